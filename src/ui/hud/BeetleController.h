#pragma once
// The HUD beetle: a small figure resting on the level HUD's beetle button. Pressing the button sends
// it (once per level, one saved beetle each) to the nearest hidden reward the camera sees: a clone
// of the figure flies there across the screen, picks the reward and shrinks away.
#include <string>

#include "engine/anim/animation_curve.h"
#include "engine/anim/animation_reference.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/math.h"

namespace engine {
class Text;
}
class HiddenReward;

class BeetleController : public engine::Component {
public:
    enum class EBeetleState { Idle = 0, FlyToReward = 1 };
    using AnimRef = engine::AssetRef<engine::AnimationReference>;

    // --- fields, in declaration order ---
    engine::TemplateRef beetleTemplate;
    engine::Ref<engine::Text> beetleCountText;
    engine::Ref<engine::GameObject> beetleInstance;
    AnimRef idle, walk, tap;
    engine::AnimationCurve beetlepathNoise;
    float beeMotionAccelerationSeed = 1;
    float beeRotationAccelerationSpeed = 1;
    float beeFlyScaleFactor = 0.5f;
    float beeRotationSpeed = 210;
    float beeReturnBackRotationSpeed = 950;
    float beeMotionSpeed = 8;
    engine::Vec3 beeStartLocalScale{1, 1, 1};
    engine::Vec3 startLocalPosition;
    engine::Vec2 multiplayer{1, 1};  // kept for the data; nothing reads it
    EBeetleState beetleState = EBeetleState::Idle;
    engine::Vec3 worldPosition;      // kept for the data; nothing reads it
    bool isUsed = false;

    void Serialize(engine::Archive& ar) override;
    void Start() override;

    // Sends the beetle to the closest collectable hidden reward (the beetle button's action).
    void FlyToHiddenReward();
    // The flight to `target` (a world point) that picks `reward` on arrival; returnToBase is not
    // supported (nothing asks for it).
    engine::Sequence IEFlyToPosition(engine::Vec3 target, HiddenReward* reward, bool returnToBase, float rm, float sm);

    // The button the figure rests on: the HUD's beetle button.
    engine::GameObject* Button() const;
};
