#pragma once
// The level's gold run, which ends a gold level: when the knight takes the gold, it takes every coin
// of the level, sets them off from the highest down, 9 every 3 frames, and two frames after the last
// batch reports PLAYER_GET_GOLD. It passes each coin's burst on to the screens as CoinTakeEvent.
// A scene runs it once: later calls do nothing.
#include "core/rig/Singleton.h"
#include "engine/kernel/event.h"
#include "engine/kernel/sequence.h"
#include "engine/math.h"

class Coin;
class RandomPlaySound;

class CoinsController : public Singleton<CoinsController> {
public:
    static constexpr int kBatch = 9;
    static constexpr int kFramesBetweenBatches = 3;

    // --- fields, in declaration order ---
    static inline engine::Event<> CoinTakeEvent;
    engine::Ref<RandomPlaySound> coinTakeSound;
    engine::Ref<engine::GameObject> windZone;
    engine::SequenceHandle moveAllGolds;

    // 1 when a is higher than b, -1 when lower, 0 when level.
    static int CoinsSort(const Coin* a, const Coin* b);
    void SuckCoins();
    bool Started() const { return started_; }

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void CoinTake();
    engine::Sequence MoveAllGolds();
    // The HUD's collection point as a world point (the origin without a HUD or camera).
    engine::Vec3 TargetPoint() const;
    void PlaceWindZone();
    bool started_ = false;
    mutable bool hudMissingLogged_ = false;
};

// Flies picked coins along a curved path to a target point and reports each arrival. The rats
// mini-game points it at its gold bag.
class CoinsSucker : public engine::Component {
public:
    struct CoinInfo {
        engine::Ref<engine::GameObject> tr;
        float startMagnToPoint_Inverse = 0;
        float randomValue = 1;
        int randomDirection = 1;
        engine::Ref<Coin> coin;
        engine::Vec3 startScale;
        engine::Vec3 endScale;
    };

    static inline engine::Event<> CoinTakeEvent;
    float speed = 30;
    engine::Ref<engine::GameObject> suckPoint;
    // The sucker created last (a weak handle).
    static CoinsSucker* Get() { return get_.get(); }
    std::vector<CoinInfo> pickedCoins;

    void PickedCoin(engine::Transform* tr, Coin* coin);

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static inline engine::Ref<CoinsSucker> get_;
};
