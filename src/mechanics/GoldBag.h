#pragma once
// The gold bag of a rats round. The coins the finger collects fly into it (the coin sucker's point is
// the bag's goldPosition); each arrival adds one to its count, pulses the bag and raises
// CoinTakeAction with the new count (the castle economy makes it the level's reward). At a win the
// bag bursts into half its coins; a boss that reaches it carries it off in its hand.
//
// In a developer run (--dev) the key E puts 100 coins in the bag and bursts it.
#include <string>

#include "engine/anim/animation_curve.h"
#include "engine/anim/animation_reference.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "actors/SkeletonAnimator.h"

class RandomPlaySound;
class SlisableBoss;

class GoldBag : public engine::Component {
public:
    using AnimRef = engine::AssetRef<engine::AnimationReference>;

    // --- fields, in declaration order ---
    static inline engine::Event<int> CoinTakeAction;
    engine::Ref<engine::GameObject> goldPosition;
    engine::Ref<SkeletonAnimator> m_skeletonAnimator;
    static inline engine::Ref<GoldBag> bagInstance;
    engine::Vec2 handPivotOffset;
    engine::AnimationCurve scaleCurve;
    float scaleSpeed = 5;
    AnimRef gets, knots;
    AnimationReferenceChain onTakeAnimation;
    engine::Ref<engine::GameObject> explosionParticles;  // kept for the data; nothing reads it
    int coinsCount = 0;
    engine::Ref<engine::Component> coinsText;  // a Text or a TextMesh
    engine::Ref<RandomPlaySound> pickedUpSounds;
    engine::Vec3 localScale{1, 1, 1};
    engine::SequenceHandle scaleRoutine;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void CoinTaken();
    void ExplodeBagByWin();
    void Gets(SlisableBoss* boss);
    void OnTakenByRat(SlisableBoss* boss);
    int GetCoins() const { return coinsCount; }
    static engine::Vec2 CoinPosition();

    engine::Sequence ScaleBag();

private:
    void ShowCount();
    bool subscribed_ = false;
};
