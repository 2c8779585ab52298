/*
 * Sets the multiplier caption and picture when the component is enabled. OnEnable reads the
 * settings and RewardManager once and hands the values to StepUp, so the second caption agrees
 * with the first.
 */
#include "ui/result/RewardMultiplyer.h"

#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "meta/castle/RewardManager.h"

LF_REGISTER_COMPONENT(RewardMultiplyer)

void RewardMultiplyer::Serialize(engine::Archive& ar) {
    ar("collectParams", collectParams);
    ar("ButtonImage", ButtonImage);
    ar("x2", x2);
    ar("x3", x3);
    ar("x4", x4);
    ar("x5", x5);
}

void RewardMultiplyer::SetMult(const std::string& value) {
    if (engine::LocalizationParams* p = collectParams.get()) p->SetParameterValue("mult", value);
}

void RewardMultiplyer::OnEnable() {
    const GlobalConfigs* configs = GlobalConfigs::Get();
    const bool capped = configs && configs->maxRewardIsX2;
    const RewardManager* rewards = CoreSingleton<RewardManager>::Get();
    const int m = rewards ? rewards->curRewardMultiply : 1;
    engine::Image* picture = ButtonImage.get();
    if (capped) {
        SetMult("X2");
        if (picture) picture->sprite = x2;
    } else {
        const bool atMax = rewards && rewards->maxMultiply;
        // At multiplier 3 this writes "X2" and StepUp then writes "X3". At 1, or with maxMultiply
        // set, the current value is written at once.
        SetMult("X" + std::to_string(m - 1 > 0 && !atMax ? m - 1 : m));
        // The picture follows m, not the lowered caption; values outside 3 to 5 use x2.
        if (picture) picture->sprite = m == 3 ? x3 : m == 4 ? x4 : m == 5 ? x5 : x2;
    }
    StartCoroutine(StepUp(m, capped));
}

engine::Sequence RewardMultiplyer::StepUp(int m, bool capped) {
    co_await engine::WaitForSeconds(0);
    SetMult(capped ? "X2" : "X" + std::to_string(m));
}
