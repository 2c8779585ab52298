#pragma once
// The multiplier caption and button picture of the result screen: it shows the previous multiplier
// for one frame and then steps up to the current one ("X2" always when the settings cap the reward
// at double).
#include <string>

#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/localization/localize.h"
#include "engine/widgets/graphic.h"

class RewardMultiplyer : public engine::Component {
public:
    engine::Ref<engine::LocalizationParams> collectParams;
    engine::Ref<engine::Image> ButtonImage;
    std::string x2, x3, x4, x5;  // pictures for multipliers 2 to 5

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;

private:
    engine::Sequence StepUp(int m, bool capped);
    void SetMult(const std::string& value);
};
