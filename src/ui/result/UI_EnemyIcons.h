#pragma once
// A row of enemy icons on a result screen: from 1 s after it starts, four to six icons of random
// enemies appear 0.8 s apart, and each adds a random bounty to the shown reward.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/widgets/graphic.h"

class UI_EnemyIcons : public engine::Component {
public:
    struct Enemy {
        std::string sprite;
        int32_t minCost = 0;
        int32_t maxCost = 1;  // not included
        void Serialize(engine::Archive& ar);
    };
    // The bounty of one icon, in coins.
    static inline engine::Event<int32_t> RewardAction;

    engine::Ref<engine::Image> Icon;  // the icon copied for each enemy; it lies inactive
    std::vector<Enemy> enemies;

    void Serialize(engine::Archive& ar) override;
    void Start() override;

private:
    engine::Sequence ShowIcons();
};
