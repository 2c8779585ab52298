#pragma once
// The skull of a darkness level: its eye fires shrink as the darkness comes, and puff smoke when the
// hand sets out.
#include <vector>

#include "core/rig/Singleton.h"
#include "engine/anim/animation_curve.h"
#include "engine/kernel/asset.h"

class SkullIndicator : public Singleton<SkullIndicator> {
public:
    // --- fields, in declaration order ---
    std::vector<engine::Ref<engine::GameObject>> eyeFires;
    std::vector<engine::Vec3> startScale;  // the eye fires' scales at creation, in the same order
    engine::TemplateRef fireSmokeTemplate;
    engine::AnimationCurve fireScaleCurve;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;

    // Every eye fire at its start scale moved toward zero by the curve at `fireScale` (0: full, 1: gone).
    void SetEyeFireScale(float fireScale);
    // A smoke puff at every eye fire, as a child of the skull.
    void CreateSmoke();
};
