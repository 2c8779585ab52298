/*
 * Turns the animator's current state and its time into a fade and a uniform scale. OnEnable
 * restarts the default state and applies its pose at once; LateUpdate then repeats this each
 * frame.
 */
#include "ui/panels/AnimatorPose.h"

#include <algorithm>

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(AnimatorPose)

void AnimatorPose::Pose::Serialize(engine::Archive& ar) {
    ar("state", state);
    ar("fromAlpha", fromAlpha);
    ar("toAlpha", toAlpha);
    ar("fromScale", fromScale);
    ar("toScale", toScale);
}

void AnimatorPose::Serialize(engine::Archive& ar) {
    ar("animator", animator);
    ar("group", group);
    ar("target", target);
    ar("poses", poses);
}

void AnimatorPose::Awake() {
    if (!animator) animator = GetComponent<engine::Animator>();
    if (!target) target = gameObject();
}

void AnimatorPose::OnEnable() {
    engine::Animator* a = animator.get();
    if (a && !a->defaultState.empty() && a->HasState(a->defaultState)) a->Play(a->defaultState);
    // Applied here so that the object does not show its old pose before the first LateUpdate.
    LateUpdate();
}

void AnimatorPose::LateUpdate() {
    engine::Animator* a = animator.get();
    if (!a) return;
    const std::string& state = a->currentState();
    auto it = std::find_if(poses.begin(), poses.end(), [&](const Pose& p) { return p.state == state; });
    // A state without a pose leaves alpha and scale as the last pose set them.
    if (it == poses.end()) return;
    // A state without a duration holds its end pose.
    float t = 1;
    for (const engine::AnimatorStateData& s : a->states)
        if (s.name == state && s.duration > 0) t = std::clamp(a->stateTime() / s.duration, 0.0f, 1.0f);
    // Fast at first, then slowing: halfway through, t = 0.5 gives 0.75, so a fade from 0 to 1 is
    // already at 0.75.
    const float eased = 1 - (1 - t) * (1 - t);
    if (engine::CanvasGroup* g = group.get()) g->alpha = it->fromAlpha + (it->toAlpha - it->fromAlpha) * eased;
    if (engine::GameObject* o = target.get()) {
        const float s = it->fromScale + (it->toScale - it->fromScale) * eased;
        o->transform().SetLocalScale({s, s, 1});
    }
}
