/*
 * Places a figure on the beetle button and, when asked, flies a copy of it to a hidden reward.
 * Start must have created the figure first, since the flight clones it and shrinks toward a
 * fraction of the scale stored there. FlyToHiddenReward does the checks and the payment, then
 * hands over to the IEFlyToPosition coroutine, which steers frame by frame, picks the reward and
 * shrinks the copy. The original stays on the button, darkened, as the mark of a used beetle.
 */
#include "ui/hud/BeetleController.h"

#include <algorithm>
#include <cmath>

#include "actors/Hero.h"
#include "actors/SkeletonAnimator.h"
#include "core/rig/SaveLoad.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "mechanics/HiddenReward.h"
#include "ui/hud/UI_GameCanvas.h"

LF_REGISTER_COMPONENT(BeetleController)
LF_REGISTER_METHOD(BeetleController, FlyToHiddenReward)

using engine::Quat;
using engine::Vec3;

namespace {
constexpr float kArrival = 50.2f;  // screen pixels

// Goes at most maxStep along the straight line and lands exactly on the end when it is nearer than
// that: from 0 toward 10 with a step of 3 gives 3, from 8 it gives 10. The test for zero length
// guards the division.
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    const Vec3 d = to - from;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len <= maxStep || len == 0) return to;
    return from + d * (maxStep / len);
}

float Distance(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// The skeleton may sit on a child of the figure. A missing figure, clip or skeleton just means no
// animation, so callers pass their references unchecked.
void Play(engine::GameObject* figure, engine::AnimationReference* ref, bool loop) {
    if (!figure || !ref) return;
    if (SkeletonAnimator* a = figure->GetComponentInChildren<SkeletonAnimator>()) a->PlayAnimation(ref, loop, true, 0.1f);
}
}  // namespace

void BeetleController::Serialize(engine::Archive& ar) {
    ar("beetleTemplate", beetleTemplate);
    ar("beetleCountText", beetleCountText);
    ar("beetleInstance", beetleInstance);
    ar("idle", idle);
    ar("walk", walk);
    ar("tap", tap);
    ar("beetlepathNoise", beetlepathNoise);
    ar("beeMotionAccelerationSeed", beeMotionAccelerationSeed);
    ar("beeRotationAccelerationSpeed", beeRotationAccelerationSpeed);
    ar("beeFlyScaleFactor", beeFlyScaleFactor);
    ar("beeRotationSpeed", beeRotationSpeed);
    ar("beeReturnBackRotationSpeed", beeReturnBackRotationSpeed);
    ar("beeMotionSpeed", beeMotionSpeed);
    ar("multiplayer", multiplayer);
    ar("beetleState", beetleState);
    ar("isUsed", isUsed);
}

engine::GameObject* BeetleController::Button() const {
    // The canvas above this component is preferred; the global one serves when the controller
    // lives outside it.
    const UI_GameCanvas* hud = GetComponentInParent<UI_GameCanvas>();
    if (!hud) hud = UI_GameCanvas::Get();
    engine::Button* b = hud ? hud->beetleButton.get() : nullptr;
    return b ? b->gameObject() : nullptr;
}

void BeetleController::Start() {
    engine::GameObject* button = Button();
    if (button && !beetleTemplate.empty()) {
        engine::Transform& bt = button->transform();
        engine::GameObject* figure = engine::Instantiate(beetleTemplate, bt.position(), bt.rotation());
        if (figure) {
            figure->transform().SetRotation(Quat::EulerZ(35));
            figure->transform().SetParent(bt.parent(), true);
            // Set after parenting, because a local scale is relative to the parent.
            figure->transform().SetLocalScale({1, 1, 1});
            // On the HUD the layout places widgets: the figure takes the button's place in it.
            auto* from = button->GetComponent<engine::RectTransform>();
            if (auto* to = figure->GetComponent<engine::RectTransform>(); from && to) {
                to->anchorMin = from->anchorMin;
                to->anchorMax = from->anchorMax;
                to->anchoredPosition = from->anchoredPosition;
            }
            beeStartLocalScale = figure->transform().localScale();
            startLocalPosition = figure->transform().localPosition();
            beetleInstance = figure;
            Play(figure, idle.get(), true);
        }
    } else {
        engine::Log::Error(name() + ": no beetle button or beetle template; the beetle stays away");
    }
    if (engine::Text* t = beetleCountText.get())
        if (SaveLoad* save = SaveLoad::instance()) t->text = std::to_string(save->GetBugs());
}

void BeetleController::FlyToHiddenReward() {
    if (beetleState == EBeetleState::FlyToReward) return;
    engine::Vec2 from{0, 0};
    if (Hero* knight = Hero::instance()) from = {knight->transform().position().x, knight->transform().position().y};
    HiddenReward* reward = HiddenReward::GetClosestReward(from);
    if (!reward) {
        engine::Log::Info("[REWARD] No closest reward awailable");
        return;
    }
    SaveLoad* save = SaveLoad::instance();
    // The checks all come before the payment, so a press with no reward to fly to, or with no
    // beetle saved, costs nothing.
    if (!save || save->GetBugs() <= 0 || isUsed) return;
    isUsed = true;
    save->AddBugs(-1);
    engine::Log::Info("Fly to closest reward: " + reward->name());
    beetleState = EBeetleState::FlyToReward;
    // The last two numbers are the starting turn share and the starting speed factor. At 30 the
    // speed factor is already past the limit of 1 below, so it stays constant: with the default
    // beeMotionSpeed of 8 the figure covers 240 units a second.
    StartCoroutine(IEFlyToPosition(reward->transform().position(), reward, false, 0.2f, 30));
}

engine::Sequence BeetleController::IEFlyToPosition(Vec3 target, HiddenReward* rewardPtr, bool returnToBase, float rm, float sm) {
    (void)target;
    (void)returnToBase;
    // Held as a Ref because the reward can be destroyed during the waits; the loop below tests it
    // every frame.
    engine::Ref<HiddenReward> reward(rewardPtr);
    engine::GameObject* figure = beetleInstance.get();
    if (!figure) {
        engine::Log::Error(name() + ": no beetle figure to fly");
        co_return;
    }
    engine::GameObject* clone = engine::Instantiate(figure, figure->transform().parent());
    clone->transform().SetLocalPosition(figure->transform().localPosition());
    clone->transform().SetLocalRotation(figure->transform().localRotation());
    clone->transform().SetLocalScale(figure->transform().localScale());
    engine::Ref<engine::GameObject> fly(clone);
    const engine::Color dark = engine::Color::Lerp(engine::Color::White(), engine::Color::Black(), 0.8f);
    // Darkened only after the clone was made, so the flying copy keeps its colours. A blend of 0.8
    // from white to black leaves a grey of 0.2.
    for (engine::SkeletonComponent* s : figure->GetComponentsInChildren<engine::SkeletonComponent>(true)) s->color = dark;
    float tapLength = 0;
    if (engine::AnimationReference* t = tap.get()) {
        Play(clone, t, false);
        tapLength = t->Duration();
    }
    co_await engine::WaitForSeconds(tapLength);
    Play(fly.get(), walk.get(), true);

    float speed = sm, turn = rm, scaleProgress = 0, wobbleTime = 0;
    // The starting scale stays fixed while scaleProgress, the distance moved from it, grows by
    // 0.35 a second. From 1 to 0.5 on three axes that distance is about 0.87, so the shrinking
    // takes roughly 2.5 seconds.
    Vec3 scale = fly ? fly->transform().localScale() : Vec3{1, 1, 1};
    Quat heading = fly ? fly->transform().rotation() : Quat::Identity();
    while (fly && reward) {
        const Vec3 world = reward->transform().position();
        const engine::Vec2 s = engine::RectTransformUtility::WorldToScreenPoint(nullptr, world);
        // Worked out anew each frame, so the flight follows a reward that shifts on the screen.
        // Borrowing the figure's own z keeps the distance flat.
        const Vec3 goal{s.x, s.y, fly->transform().position().z};
        const Vec3 at = fly->transform().position();
        const float d = Distance(at, goal);
        if (d <= kArrival) break;
        const float dt = engine::Time::deltaTime;
        if (speed < 1) speed += dt * 0.35f * beeMotionAccelerationSeed;
        // The turn share climbs from 0.2 to about 1, so with the defaults the figure turns at 42
        // degrees a second at first and at 210 after some 2.7 seconds, which makes the path start
        // as a wide curve.
        if (turn < 1) turn += dt * 0.3f * beeRotationAccelerationSpeed;
        if (scaleProgress < 1) scaleProgress += dt * 0.35f;
        fly->transform().SetLocalScale(MoveTowards(scale, beeStartLocalScale * beeFlyScaleFactor, scaleProgress));
        const Vec3 up = goal - at;
        const Quat look = Quat::LookRotation({0, 0, 1}, up);
        heading = Quat::RotateTowards(heading, look, dt * beeRotationSpeed * turn);
        // The sway fades out near the goal so that it cannot spoil the arrival: full from 450
        // pixels away, half at 275, none at 100 or less. The noise curve is read over 0 to 1 and
        // repeats.
        const float wobble = std::clamp((d - 100) / 350, 0.0f, 1.0f) * beetlepathNoise.Evaluate(std::fmod(wobbleTime, 1.0f)) * -45;
        // The sway is added to the drawn rotation only. Stored in heading it would pile up from
        // frame to frame.
        fly->transform().SetRotation(heading * Quat::AngleAxis(wobble, {0, 0, 1}));
        const Vec3 forward = fly->transform().rotation() * Vec3{0, 1, 0};
        fly->transform().SetPosition(at + forward * (dt * beeMotionSpeed * speed));
        wobbleTime += dt * 0.75f;
        co_await engine::NextFrame();
    }
    // Also reached when the copy vanished on the way: the beetle is paid for, so a reward that
    // still exists counts as picked.
    if (HiddenReward* r = reward.get()) {
        r->rewardState = HiddenReward::ERewardState::Picked;
        r->gameObject()->SetActive(false);
    }
    if (!fly) co_return;
    const Vec3 arrived = fly->transform().localScale();
    float t = 0;
    while (t < 1 && fly) {
        // Capped at 1 so the last scale is exactly zero and not negative; the shrinking takes a
        // third of a second.
        t = std::min(1.0f, t + 3 * engine::Time::deltaTime);
        fly->transform().SetLocalScale(arrived * (1 - t));
        co_await engine::NextFrame();
    }
    engine::Log::Info("fly done");
}
