#pragma once
// A loose coin of a level: a small body on the layer "Gold" that the knight touches to take the
// level's gold. The coin run takes every coin (Take), stops its body and sets it off (its animator
// `myAnim`); the burst (BlowUp) reports the coin as taken and removes it. An enemy that touches a
// coin burns it (DestroyCoin): the coin shrinks away where it lies.
#include <vector>

#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

namespace engine {
class Rigidbody2D;
}
class RandomPlaySound;

class Coin : public engine::Component {
public:
    // The coins of the scene (joined at start, left at destruction) and the taken ones.
    static inline std::vector<engine::Ref<Coin>> allCoins;
    static inline std::vector<engine::Ref<Coin>> pickedCoins;
    static inline engine::Event<engine::Transform*, Coin*> CoinPickedEvent;
    static inline engine::Event<> CoinTaken;

    engine::Ref<engine::Rigidbody2D> m_rigidbody;
    // The animation that sets a collected coin off; enabled by the coin run. Without one, the coin
    // bursts at once.
    engine::Ref<engine::Component> myAnim;
    engine::Ref<RandomPlaySound> pickUpSound;
    engine::Ref<engine::GameObject> lavaParticles;
    float globalSpeed = 0;

    bool IsTaken() const { return taken_; }
    void Take();
    // Burns the coin: it shrinks to nothing where it is and shows its lava effect.
    void DestroyCoin();
    // The burst: raises CoinTaken and removes the coin 5 s later.
    void BlowUp();
    // Sets the coin off: stops its body and starts its animation (or bursts without one).
    void SetOff();

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Sequence Shrink();
    bool taken_ = false;
    bool blown_ = false;
};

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
