#pragma once
// The crow: it sits on a perch and caws every 5 to 15 s; whenever a mechanism of the level turns on
// or off (at any distance) it takes off away from it, flies off for 4 s, hovers where it got to for
// 3 to 12 s and flies back to its perch. The escape and the flights are step sequences started on
// the crow, so a new fright stops them all at once.
//
// A crow needs the world skeleton of its animator; without one it logs once and does nothing. A crow
// with no perch to go back to (none given yet, or the perch's object gone) stays hovering in Idle.
#include "actors/EnvCreature.h"
#include "actors/SkeletonAnimator.h"
#include "engine/anim/animation_reference.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/math.h"
#include "mechanics/GoodPoint.h"

class InteractableObject;

class CrownAI : public engine::Component, public EnvCreature {
public:
    using AnimRef = engine::AssetRef<engine::AnimationReference>;
    enum class ECrownState { Idle = 0, PrepareFly = 1, FlyAway = 2, Fly = 3 };

    // --- fields, in declaration order ---
    AnimRef idle;
    AnimRef Up;
    AnimRef Fly;
    AnimRef down;
    AnimRef caar;
    engine::Ref<SkeletonAnimator> m_skeletonAnimator;
    ECrownState crowState = ECrownState::Idle;
    engine::SequenceHandle scaredRoutine;
    engine::Vec3 motionDirrection;
    GoodPoint lastGoodPoint;
    bool hasGoodPoint = false;  // false: no perch given yet (lastGoodPoint is none)
    float flySpeed = 1;
    float t_caarTime = 0;

    // Listener of InteractableObject::ImTurnOn and ImTurnOff.
    void ReactOnObject(InteractableObject* mechanism);
    // Starts an escape from the point unless one runs or the crow is flying away.
    void OnScared(engine::Vec3 point);
    engine::Sequence FlyFromPoint(engine::Vec3 point);
    engine::Sequence FlyToPoint(GoodPoint point);
    void IdleState();
    void FlyAway();
    void FlyByVector(engine::Vec3 flyVec, float speed, bool rotate, bool flip);
    void SetFinePosition(const GoodPoint& point) override;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::SkeletonAnimation* Skeleton();
    bool reportedSkeleton_ = false;
    bool reportedPerch_ = false;
    bool subscribed_ = false;
};
