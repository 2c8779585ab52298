/*
 * Moves a coin image by easing: the step shrinks with the distance, so the coin starts fast and
 * slows down near the target. The creator sets both ends first and then calls FlyToTarget, which
 * runs the flight as a coroutine. Every way out of the loop leads to the same ending, so a coin
 * with no target still raises both events and is destroyed.
 */
#include "ui/hud/UI_FlyCoin_Container.h"

#include <algorithm>
#include <cmath>

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "ui/hud/UI_GameCanvas.h"

LF_REGISTER_COMPONENT(UI_FlyCoin_Container)
LF_REGISTER_METHOD(UI_FlyCoin_Container, FlyToTarget)

namespace {
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { UI_FlyCoin_Container::DestroyedEvent.Clear(); });
}  // namespace

void UI_FlyCoin_Container::Serialize(engine::Archive& ar) {
    ar("animator", animator);
    ar("UI_FlyCoin", UI_FlyCoin);
    ar("StartTarget", StartTarget);
    ar("FinalTarget", FinalTarget);
    ar("publicVibration", publicVibration);
    ar("SparksBurstParticleSystem", SparksBurstParticleSystem);
}

engine::Animator* UI_FlyCoin_Container::GetAnimator() {
    return animator ? animator.get() : GetComponent<engine::Animator>();
}

void UI_FlyCoin_Container::Start() {
    // The container starts where the coin comes from, carrying the coin sprite along.
    if (engine::RectTransform* start = StartTarget.get()) transform().SetPosition(start->transform().position());
}

void UI_FlyCoin_Container::FlyToTarget() {
    // Stopped first, since a running animator could write over the positions the flight sets.
    if (engine::Animator* a = animator.get()) a->SetEnabled(false);
    StartCoroutine(FlyToTargetRoutine());
}

engine::Sequence UI_FlyCoin_Container::FlyToTargetRoutine() {
    // A coin sent off without a target goes to the level HUD's coin counter.
    if (!FinalTarget)
        if (UI_GameCanvas* canvas = UI_GameCanvas::Get()) FinalTarget = canvas->coinsFlyTargetPos;
    bool sparks = false;
    while (true) {
        engine::RectTransform* coin = UI_FlyCoin.get();
        engine::RectTransform* target = FinalTarget.get();
        if (!coin || !target) break;  // nothing to fly, or nowhere to go: the coin just goes
        const engine::Vec3 at = coin->transform().position();
        const engine::Vec3 to = target->transform().position();
        const float dx = to.x - at.x, dy = to.y - at.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // Steps that are a share of the remaining way only creep toward zero, so arrival needs a
        // distance of its own.
        if (distance <= 10) break;
        // The flag limits the burst to one, although the coin usually spends several frames
        // between 50 and 10.
        if (!sparks && distance < 50) {
            sparks = true;
            if (!SparksBurstParticleSystem.empty()) {
                engine::Transform* parent = transform().parent();
                engine::Instantiate(SparksBurstParticleSystem, to, engine::Quat::Identity(), parent);
            }
        }
        // At 60 frames a second the share is 0.125, so 400 units shrink to 350 in one frame. A
        // slow frame of 0.2 seconds would give 1.5 and overshoot; the cap lands the coin on the
        // target instead.
        const float share = std::min(1.0f, 7.5f * engine::Time::unscaledDeltaTime);
        coin->transform().SetPosition({at.x + dx * share, at.y + dy * share, 0});
        co_await engine::WaitForEndOfFrame();
    }
    if (PublicVibration* v = publicVibration.get()) v->Vibration_LightImpact();
    // Both events go out before the destruction, while the coin still exists for its listeners.
    DestroyedEvent.Invoke();
    DestroyedEventToParent.Invoke();
    engine::Object::Destroy(gameObject());
}
