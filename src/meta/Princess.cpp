#include "meta/Princess.h"

#include <algorithm>

#include "actors/CreatureSkeletonAnimator.h"
#include "core/flow/EventsController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"

LF_REGISTER_COMPONENT(Princess)

namespace {
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { Princess::all.clear(); });
}  // namespace

void Princess::Serialize(engine::Archive& ar) {
    MovableCreature::Serialize(ar);
    ar("_pauseTime", _pauseTime);
    ar("onSaveByHero", onSaveByHero);
    ar("onPrincessSaved", onPrincessSaved);
    ar("allowFlipToPrince", allowFlipToPrince);
    ar("princessSkin", princessSkin);
}

void Princess::Awake() {
    MovableCreature::Awake();
    Init();
    EventsController::OnGameOver.Add(this, &Princess::OnGameOver);
}

void Princess::Start() {
    MovableCreature::Start();
    all.emplace_back(this);
}

void Princess::OnDestroy() {
    MovableCreature::OnDestroy();
    std::erase_if(all, [this](const engine::Ref<Princess>& p) { return !p || p.get() == this; });
    if (get_.get() == this) get_.reset();
    EventsController::OnGameOver.Remove(this, &Princess::OnGameOver);
}

void Princess::Init() {
    moveTime = static_cast<float>(engine::Random::Global().Range(5, 19));
    pauseTime = _pauseTime = 7;
    get_ = this;
    if (!m_rigidbody) m_rigidbody = GetComponent<engine::Rigidbody2D>();
    if (!m_creatureAnimator) m_creatureAnimator = GetComponentInChildren<CreatureSkeletonAnimator>();
}

void Princess::OnGameOver(WinLooseCondition::Condition condition, Core::EGameEvent outcome) {
    StopCharacter(1000);
    if (condition != WinLooseCondition::Condition::PRINCESS_SAVED || outcome != Core::EGameEvent::Win) return;
    CreatureSkeletonAnimator* a = GetAnimator();
    if (a) {
        a->PlayAnimation(onSaveByHero.get(), false, false, 0.1f);
        engine::Ref<CreatureSkeletonAnimator> animator(a);
        a->AddOnAnimationCompleteEvent([animator](engine::TrackEntry*) {
            if (CreatureSkeletonAnimator* x = animator.get()) x->PlayAnimation(x->idle.get(), true, false, 0.1f);
        });
    }
    onPrincessSaved.Invoke();
}
