/*
 * Moves a rat in a straight line between holes and settles what a slice does to it.
 * SetTargetPosition fixes the direction once, and the per-frame behaviour then keeps feeding it to
 * the base class as motion and removes the rat at a hole. OnSlice either knocks off one armour
 * piece or kills. KnockOff is static and works on the piece alone, so the boss uses it for its
 * armour as well.
 */
#include "mechanics/SlisableRat.h"

#include "actors/CreatureSkeletonAnimator.h"
#include "actors/SkeletonAnimator.h"
#include "engine/anim/animator.h"
#include "engine/kernel/archive.h"
#include "mechanics/ClipFields.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "mechanics/RatsHole.h"
#include "mechanics/SliceGameController.h"

LF_REGISTER_COMPONENT(SlisableRat)

namespace {
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { SlisableRat::all.clear(); });
}  // namespace

void SlisableRat::Serialize(engine::Archive& ar) {
    MovableCreature::Serialize(ar);
    ar("health", health);
    ar("onDie", onDie);
    ar("animator", animator);
    ar("targetHideout", targetHideout);
    ar("isDie", isDie);
    ar("spawnCoins", spawnCoins);
    clip_fields::Field(ar, "onHitSound", onHitSound);
    clip_fields::Field(ar, "onDieSound", onDieSound);
    clip_fields::Field(ar, "onArmorHitSounds", onArmorHitSounds);
    ar("removablePart", removablePart);
    ar("exitFrom", exitFrom);
}

void SlisableRat::Awake() { all.emplace_back(this); }

void SlisableRat::OnDestroy() {
    MovableCreature::OnDestroy();
    std::erase_if(all, [this](const engine::Ref<SlisableRat>& r) { return !r || r.get() == this; });
}

// The direction is worked out once, so a target that moves later is not followed. Height is
// dropped to keep the run level, and a null hideout gives a zero direction.
void SlisableRat::SetTargetPosition(engine::Transform* ratHideout, engine::Transform* _exitFrom) {
    targetHideout = ratHideout ? ratHideout->gameObject() : nullptr;
    const engine::Vec3 me = transform().position();
    const engine::Vec3 to = ratHideout ? ratHideout->position() : me;
    dirToTarget = {to.x - me.x, 0, to.z - me.z};
    exitFrom = _exitFrom ? _exitFrom->gameObject() : nullptr;
    // A rat drawn without a skeleton faces where it runs (its sprites are drawn facing right).
    if (!m_creatureAnimator)
        for (engine::SpriteRenderer* s : GetComponentsInChildren<engine::SpriteRenderer>(true)) s->flipX = dirToTarget.x < 0;
}

void SlisableRat::CreateureBehaviour() {
    if (isDie) return;
    MovableCreature::CreateureBehaviour();
    // Holes are tested on even frames only, while the motion below is set on each frame.
    if (engine::Time::frameCount % 2 == 0) {
        const engine::Vec3 me = transform().position();
        for (const engine::Ref<RatsHole>& ref : std::vector<engine::Ref<RatsHole>>(RatsHole::all)) {
            RatsHole* hole = ref.get();
            // The rat starts at this hole and would vanish at once if it counted.
            if (!hole || hole->gameObject() == exitFrom.get()) continue;
            dir = hole->HideoutPosition() - me;
            holeDist = dir.Length();
            // Any other hole ends the run, not just the target. The rat goes without touching
            // ratsDead or throwing coins.
            if (holeDist < 0.15f) {
                engine::Object::Destroy(gameObject());
                return;
            }
        }
    }
    SetMotionVector(dirToTarget.Normalized(), controllOwner.get());
}

void SlisableRat::KnockOff(engine::Rigidbody2D* piece) {
    if (!piece) return;
    // The piece is detached with its world pose kept, so it stays where it was on the rat, and is
    // made a simulated dynamic body before it gets its speed.
    piece->transform().SetParent(nullptr, true);
    piece->SetSimulated(true);
    piece->SetBodyType(engine::RigidbodyType2D::Dynamic);
    engine::Random& rng = engine::Random::Global();
    // Upward speed is 1 to 5 and sideways speed up to 2 either way, so a piece always starts
    // upwards.
    piece->SetVelocity(engine::Vec2{0, rng.Range(1.0f, 5.0f)} + engine::Vec2{rng.Range(-2.0f, 2.0f), 0});
    piece->SetAngularVelocity(rng.Range(-25.0f, 25.0f));
    if (auto* a = piece->GetComponent<engine::Animator>()) a->SetTrigger("Hit");
}

// With two armour pieces the first two slices take one piece each and the third kills, however
// small its damage, since health is not compared after the subtraction. Rock hits come through
// here too and also cost one piece.
void SlisableRat::OnSlice(float damage) {
    if (isDie) return;
    if (health > 0) {
        // Pieces destroyed elsewhere are dropped first, or an empty reference would absorb a
        // slice.
        std::erase_if(removablePart, [](const engine::Ref<engine::Rigidbody2D>& p) { return !p; });
        if (!removablePart.empty()) {
            KnockOff(removablePart.front().get());
            removablePart.erase(removablePart.begin());
            SliceGameController::PlayRandomClip(m_audioSource.get(), onArmorHitSounds);
            return;
        }
        SliceGameController::PlayRandomClip(m_audioSource.get(), onHitSound);
    }
    // Set before the kill is counted, so a second slice during the death animation cannot raise
    // ratsDead or throw coins again.
    isDie = true;
    health -= damage;
    if (SliceGameController* round = SliceGameController::Get()) round->ratsDead += 1;
    StopCharacter(100);
    motionDirrectionRaw = {};
    motionDirrection = {};
    float duration = 0;
    if (SkeletonAnimator* a = animator.get(); a && onDie) duration = a->PlayAnimation(onDie.get());
    // The object stays for the length of the death animation, or goes with no delay when there is
    // none. The coins below are thrown at once in either case.
    engine::Object::Destroy(gameObject(), std::max(duration, 0.0f));
    for (int i = 0; i < spawnCoins; ++i) SliceGameController::ThrowCoin(transform().position());
}
