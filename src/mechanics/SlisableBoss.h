#pragma once
// The boss rat of the rats round. It comes out of a boss door, walks the level's path graph to the
// gold bag (passing through teleport doors) and, if it reaches the free bag, takes it, turns round
// and fades away with it: the round is lost. The finger slices it like a rat, but it has a health bar
// and drops a coin for every percentToDropMonet % of its maximum health dealt; armour makes it
// immune to the finger until a falling object knocks the armour off. Its death wins the round
// 3 s later, once no other boss lives.
#include <memory>
#include <vector>

#include "actors/KnightPathPoint.h"
#include "actors/MovableCreature.h"
#include "engine/anim/animation_reference.h"
#include "engine/anim/material.h"
#include "engine/audio/audio_clip.h"
#include "engine/kernel/persistent_event.h"
#include "mechanics/ISlisable.h"

namespace engine {
class Rigidbody2D;
class SkeletonAnimation;
}  // namespace engine
class Health;
class HealthBar;

class SlisableBoss : public MovableCreature, public ISlisable {
public:
    using AnimRef = engine::AssetRef<engine::AnimationReference>;

    // --- own fields, in declaration order ---
    float health = 100;
    std::vector<engine::AudioClipRef> onHitSounds, onDieSounds;
    engine::Ref<Health> m_healthForTint;
    engine::MaterialRef m_materialInstance;
    engine::Ref<engine::SkeletonAnimation> mr;
    AnimRef takeBag, walkWithBag;
    float percentToDropMonet = 3;
    int spawnCoins = 15;
    float maxHealth = 0;
    engine::Ref<HealthBar> healthBar;
    engine::Ref<engine::GameObject> score;
    engine::PersistentEvent<> onHitByRock;
    bool isArmored = false;
    std::vector<engine::AudioClipRef> onArmorHitSounds;
    engine::Ref<engine::Rigidbody2D> armor;
    static inline std::vector<engine::Ref<SlisableBoss>> all;
    bool recheckVisiblePathWhenGrounded = false;
    bool isNearDoor = false;
    engine::SequenceHandle takeGoldBag;
    bool isDie = false;
    float damageStored = 0;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void CreateureBehaviour() override;
    void CreateureBehaviourFixed() override { MovableCreature::CreateureBehaviourFixed(); }
    void OnGrounded() override;

    void SetArmored(bool armored);
    void OnSlice(float damage) override;
    void OnRockDamage(float damage) override;
    void SpawnCoin();

    // The coins a hit drops, with what is left stored: every whole threshold of the stored damage
    // pays one coin and is taken off the store.
    static int CoinsForDamage(float& stored, float damage, float threshold);

    engine::Sequence IETakeGoldBag();

private:
    void ShowHealth();
    bool teleporting_ = false;
};
