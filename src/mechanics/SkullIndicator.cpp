/*
 * Shrinks the skull's eye fires by a value passed in and spawns smoke at them. Awake records the
 * start scales by index and SetEyeFireScale works from those, so repeated calls do not add up.
 */
#include "mechanics/SkullIndicator.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"

LF_REGISTER_COMPONENT(SkullIndicator)

void SkullIndicator::Serialize(engine::Archive& ar) {
    ar("eyeFires", eyeFires);
    ar("fireSmokeTemplate", fireSmokeTemplate);
    ar("fireScaleCurve", fireScaleCurve);
}

void SkullIndicator::Awake() {
    startScale.clear();
    for (const auto& fire : eyeFires) startScale.push_back(fire ? fire->transform().localScale() : engine::Vec3{1, 1, 1});
}

void SkullIndicator::SetEyeFireScale(float fireScale) {
    // The curve's output is the part taken away: 0.25 leaves 0.75 of the start scale. The clamp
    // keeps an overshooting curve from enlarging or flipping the fire.
    const float k = engine::mathf::Clamp01(fireScaleCurve.Evaluate(fireScale));
    // The second bound matters before Awake has run, when startScale may be shorter than eyeFires.
    for (size_t i = 0; i < eyeFires.size() && i < startScale.size(); ++i)
        if (engine::GameObject* fire = eyeFires[i].get()) fire->transform().SetLocalScale(startScale[i] * (1 - k));
}

void SkullIndicator::CreateSmoke() {
    if (fireSmokeTemplate.empty()) return;
    for (const auto& ref : eyeFires)
        if (engine::GameObject* fire = ref.get())
            engine::Instantiate(fireSmokeTemplate, fire->transform().position(), engine::Quat::Identity(), &transform());
}
