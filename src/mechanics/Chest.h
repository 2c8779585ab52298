#pragma once
// The level's treasure chest: the container the knight takes to win. At creation it fills itself
// with `spawnCoinsCount` copies of its coin, 0.04 s apart; taking it opens it and ends the level
// (the state machine goes to GameOver; the reward is then given by force). It may break rocks it
// touches, and lava or a laser melts it, which reports GOLD_MELTED 20 times (one chest counts as
// 20 pieces of gold against the lose table).
#include "engine/anim/animation_reference.h"
#include "engine/kernel/sequence.h"
#include "mechanics/TakebleObject.h"

namespace engine {
class ParticleSystem;
class Rigidbody2D;
}
class SkeletonAnimator;
class RandomPlaySound;

class Chest : public TakebleObject {
public:
    // The level's chest, or none.
    static Chest* instance() { return instance_.get(); }

    // --- fields, in declaration order ---
    engine::Ref<SkeletonAnimator> sa;
    engine::AssetRef<engine::AnimationReference> open;
    bool chestKillRocks = false;
    engine::Ref<engine::ParticleSystem> VFXdest;
    bool opened = false;
    int spawnCoinsCount = 0;
    engine::Ref<engine::GameObject> coin;

    Type ObjectType() const override { return Type::CONTAINER; }
    void Take() override;
    void DestroyChestByLava();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    engine::Sequence FillCoins();
    static inline engine::Ref<Chest> instance_;
};

// The chest's knocks: a hit on a wall (contact more than 45 degrees from up) or on the floor, at the
// volume of the chest's speed, the floor sound taking precedence.
class ChestAudioManager : public engine::Component {
public:
    enum class Knock { None, Wall, Floor };
    engine::Ref<RandomPlaySound> ChestHitWallSounds, ChestHitFloorSounds;
    engine::Ref<engine::Rigidbody2D> rigidbody2;

    // What a hit at `angle` degrees from up at `speed` plays, given what is sounding now.
    static Knock Choose(float angle, float speed, bool floorPlaying, bool wallPlaying, float wallVolume);

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
