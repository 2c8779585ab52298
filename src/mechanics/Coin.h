#pragma once
// A loose coin or gem. In a level it lies among the mechanisms on the layer "Gold": the knight's gold
// run takes every coin (Take), stops its body and sets it off (its animator `myAnim`); the burst
// (BlowUp) reports it taken and removes it. Lava or an enemy melts it (DestroyCoin): it shrinks
// away where it lies and stays listed. In the castle the same coin is collected by a tap
// (PickCoin, on the release of a press over it).
//
// On its first frame a coin picks its kind at random by the kinds' weights (unless told not to).
#include <string>
#include <vector>

#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

namespace engine {
class AudioSource;
class CircleCollider2D;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine
class RandomPlaySound;

class Coin : public engine::Component {
public:
    struct CoinType {
        std::string sprite;
        float radius = 0;
        float probabilityShare = 0;
        std::string particleSprite;
        void Serialize(engine::Archive& ar);
    };

    // The coins of the scene (joined on the first frame, left at destruction) and the taken ones.
    static inline std::vector<engine::Ref<Coin>> allCoins;
    static inline std::vector<engine::Ref<Coin>> pickedCoins;
    static inline engine::Event<> CoinCollide;
    static inline engine::Event<> CoinTaken;
    static inline engine::Event<engine::Transform*, Coin*> CoinPickedEvent;

    // --- fields, in declaration order ---
    float totalprobabilityShare = 0;
    std::vector<CoinType> coins;
    engine::Ref<engine::SpriteRenderer> mySprite;
    engine::Ref<engine::CircleCollider2D> myCollider;
    engine::Ref<engine::Rigidbody2D> m_rigidbody;
    engine::Ref<engine::ParticleSystem> ParticleForLava;
    // The animation that sets a collected coin off; enabled by the gold run. Without one, the coin
    // bursts at once.
    engine::Ref<engine::Component> myAnim;
    engine::Ref<engine::GameObject> particleObject;
    engine::Ref<engine::ParticleSystem> particleSystem;
    engine::Ref<RandomPlaySound> SpawnSounds, PickUpSounds;
    int indexType = 0;
    bool pickRandomSprite = true;
    float lifeTime = 0;
    engine::Ref<engine::Component> animator;
    bool isTaken = false;
    std::vector<std::string> gems;
    bool castleMode = false;
    int coinCount = 0;
    bool isHint = false;
    bool isGem = false;
    float globalSpeed = 0;  // the coin sucker's flight speed

    // The kind a draw `r` in [0, total weight] chooses: the first after whose weight r reaches 0
    // or below; kind 0 when none.
    static int ChooseKind(const std::vector<CoinType>& kinds, float r);
    // Reserves the coin at once and takes it `delay` seconds later (the caller starts it).
    static engine::Sequence TakeCoinAfter(engine::Ref<Coin> c, float delay);

    bool IsTaken() const { return isTaken; }
    void Take();
    // Melts the coin: it shrinks to nothing where it is and shows its lava effect.
    void DestroyCoin();
    // The burst: raises CoinTaken and removes the coin 5 s later (also bindable).
    void BlowUp();
    engine::Sequence BlowUpRatMiniGame(float blowUpDelay);
    // Sets the coin off: stops its body and starts its animation (or bursts without one).
    void SetOff();
    void InitGem();
    // The castle's collection; nothing outside the castle mode.
    void PickCoin();
    void OnTaken() { Destroy(gameObject()); }

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnMouseUpAsButton() override { PickCoin(); }

private:
    void ShowSparkle(const std::string& sprite);
    bool blown_ = false;
};

// Shrinks an object's local scale by 0.9 at every end of frame until it is all but gone.
engine::Sequence ShrinkAway(engine::Transform* t);

// The animation of a coin that was set off: it rises a little and shrinks, then bursts.
class CoinBurst : public engine::Component {
public:
    float duration = 0.35f;
    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void Update() override;

private:
    float t_ = 0;
    engine::Vec3 startScale_;
};

// The clinking of a level's coins: every coin collision swells the volume, which fades away.
class Coins : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;
    float maxVol = 0.5f;
    float speedVol = 4;
    float volume = 0;

    void CheckSoundOn();
    void CoinCollide();

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

// A sparkle on every coin of a group: at creation each direct child gets a copy of `particle`.
class CoinsPS : public engine::Component {
public:
    engine::Ref<engine::GameObject> particle;
    std::vector<engine::Ref<engine::GameObject>> coins;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};
