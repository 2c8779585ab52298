/*
 * Hangs objects on skeleton bones and runs timed colour and scale changes as sequences. The fade
 * and the scaling each set their start state on the first pass, advance once per frame by the
 * frame time divided by the duration, and finish by setting the end state once more. Both hold
 * references across frames or into the first step, so the caller must keep those objects alive.
 */
#include "actors/AnimatorShared.h"

#include "engine/anim/bone_follower.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/time.h"

namespace actors {

void SpeedByAnimation::Serialize(engine::Archive& ar) {
    ar("animation", animation);
    ar("timeScale", timeScale);
}

bool AttachToSeparatorSlot(engine::SkeletonAnimation* world, const engine::Transform& owner,
                           engine::Transform* target, const std::string& boneName) {
    engine::Slot* slot = nullptr;
    for (engine::Slot* s : world->separatorSlots())
        if (s->name() == boneName) {
            slot = s;
            break;
        }
    // Nothing has been created yet, so a failed lookup leaves the target where it was.
    if (!slot) return false;
    engine::Vec2 p = slot->bone().SkeletonPosition();
    // The bone position is in skeleton space, so the owner's transform takes it to world space;
    // depth is then flattened to 0.
    engine::Vec3 at = owner.TransformPoint(engine::Vec3{p.x, p.y, 0});
    at.z = 0;
    engine::GameObject* holder = engine::GameObject::Create("BoneFollower_" + target->gameObject()->name());
    holder->transform().SetPosition(at);
    auto* follower = holder->AddComponent<engine::BoneFollower>();
    follower->followBoneRotation = false;
    follower->followSkeletonFlip = false;
    target->SetParent(&holder->transform());
    follower->SetBone(world, boneName);
    // Drops whatever offset the new parent left, so the target sits exactly on the holder.
    target->SetLocalPosition(engine::Vec3{});
    return true;
}

void SetFadeColor(engine::SkeletonMeshRenderer* r, bool white) {
    if (r) r->material().SetColor("_Color", white ? engine::Color::White() : engine::Color::Black());
}

engine::Sequence FadeRenderer(std::function<engine::SkeletonMeshRenderer*()> renderer,
                              engine::MaterialRef& lateUpdateMaterial, std::string copyName, bool toWhite,
                              float duration) {
    engine::SkeletonMeshRenderer* r = renderer();
    if (!r) co_return;
    engine::MaterialRef copy = r->material().Instantiate(copyName);
    const engine::Color end = toWhite ? engine::Color::White() : engine::Color::Black();
    const engine::Color start = toWhite ? engine::Color::Black() : engine::Color::White();
    copy->SetColor("_Color", start);
    r->SetMaterial(copy);
    // Written before the first wait, so the referenced variable must live at least until then.
    lateUpdateMaterial = copy;
    float t = 0;
    for (;;) {
        if (!(r = renderer())) co_return;  // the skeleton went away
        if (t >= 1) {
            r->SetMaterial(copy);
            co_return;
        }
        // With a duration of 0.5 and a frame of 0.1, each pass adds 0.2 to the blend.
        t = duration > 0 ? std::clamp(t + engine::Time::deltaTime / duration, 0.0f, 1.0f) : 1.0f;
        copy->SetColor("_Color", engine::Color::Lerp(start, end, t));
        // The renderer may differ from last frame's, so the copy is assigned again each pass.
        r->SetMaterial(copy);
        if (duration <= 0) co_return;  // nothing to fade over: the end colour at once
        co_await engine::NextFrame();
    }
}

engine::Sequence ScaleTransform(engine::Transform& t, float from, float to, float duration) {
    const engine::Vec3 base = t.localScale();
    // Both factors multiply the scale found at the start: base 2 with 0.5 to 1 runs from 1 to 2. A
    // later run builds on the scale this one left.
    const engine::Vec3 start = base * from, end = base * to;
    t.SetLocalScale(start);
    if (duration <= 0) {
        t.SetLocalScale(end);
        co_return;
    }
    float timer = 0;
    for (;;) {
        if (timer >= 1) {
            t.SetLocalScale(end);
            co_return;
        }
        timer += engine::Time::deltaTime / duration;
        t.SetLocalScale(engine::Vec3::Lerp(start, end, engine::mathf::Clamp01(timer)));
        co_await engine::NextFrame();
    }
}

}  // namespace actors
