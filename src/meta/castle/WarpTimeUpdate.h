#pragma once
// The warp's cooldown on the castle screen: while the warp cools down its timer is shown and the
// objects of timerDisabledObj are hidden; once it is ready, the other way round.
#include <vector>

#include "engine/kernel/object.h"

namespace engine {
class Text;
}

class WarpTimeUpdate : public engine::Component {
public:
    engine::Ref<engine::Text> warpTimer;
    std::vector<engine::Ref<engine::GameObject>> timerDisabledObj;

    void Refresh();

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool wasCharging_ = false;
    bool subscribed_ = false;
};
