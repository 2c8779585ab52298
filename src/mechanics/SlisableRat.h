#pragma once
// A rat of the rats round: it runs straight from the hole it came out of to its target hole and
// escapes (silently) when it reaches any other hole. Its first unarmoured slice kills it; each armour
// piece takes one slice and flies off. A dead rat throws out its coins, plays its death animation
// and goes when that ends.
#include <vector>

#include "actors/KnightPathPoint.h"
#include "actors/MovableCreature.h"
#include "engine/anim/animation_reference.h"
#include "engine/audio/audio_clip.h"
#include "mechanics/ISlisable.h"

namespace engine {
class Rigidbody2D;
}
class SkeletonAnimator;

class SlisableRat : public MovableCreature, public ISlisable {
public:
    // --- own fields, in declaration order ---
    float health = 10;
    engine::AssetRef<engine::AnimationReference> onDie;
    engine::Ref<SkeletonAnimator> animator;
    engine::Ref<engine::GameObject> targetHideout;
    bool isDie = false;
    int spawnCoins = 0;
    static inline std::vector<engine::Ref<SlisableRat>> all;
    std::vector<engine::AudioClipRef> onHitSound, onDieSound, onArmorHitSounds;
    std::vector<engine::Ref<engine::Rigidbody2D>> removablePart;  // armour pieces
    float holeDist = 0;
    engine::Vec3 dir;
    engine::Ref<engine::GameObject> exitFrom;
    engine::Vec3 dirToTarget;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;
    void CreateureBehaviour() override;
    void CreateureBehaviourFixed() override { MovableCreature::CreateureBehaviourFixed(); }

    void SetTargetPosition(engine::Transform* ratHideout, engine::Transform* _exitFrom);
    void OnSlice(float damage) override;
    void OnRockDamage(float damage) override { OnSlice(100); }

    // Knocks an armour piece off its owner: loose, dynamic, flying up and spinning; "Hit" on its
    // animator.
    static void KnockOff(engine::Rigidbody2D* piece);
};
