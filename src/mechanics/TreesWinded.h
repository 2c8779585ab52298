#pragma once
// A tree swaying in the wind: each frame every bone of the tree turns away from its rest rotation
// and sinks a little by the same Perlin noise, which drifts with time and differs from tree to tree
// by their place. WindConfig is a settings asset of wind curves that nothing reads yet.
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"
#include "engine/math.h"

class WindConfig : public engine::Asset {
public:
    std::vector<engine::AnimationCurve> windCurves;
    void Serialize(engine::Archive& ar) override;
    // The first curve (a flat one when there is none).
    const engine::AnimationCurve& GetWindCurve() const;
};

class TreesWinded : public engine::Component {
public:
    // --- fields, in declaration order ---
    std::vector<engine::Ref<engine::GameObject>> windedBones;  // the bones' objects
    float windSpeed = 0.6f;
    float windStrength = 25;  // degrees
    float posOffsetStrength = 0.3f;
    std::vector<engine::Quat> defaultRotations;  // world
    std::vector<engine::Vec3> defaultPositions;  // local
    float angle = 0;
    float windProgress = 0;
    float noise = 0;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Update() override;

    // The editor's step: with no bones listed, every transform under the first child (that child
    // left out) becomes a bone; then each bone's rest pose is recorded.
    void OnValidate();
};
