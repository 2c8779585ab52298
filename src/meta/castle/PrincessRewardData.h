#pragma once
// One castle princess's reward record: what her coin income is multiplied by. The skin she wears
// sets the multiplier.
//
// Only the multiplier for now; the income timers and the saved part come with the castle economy.
#include <cstdint>

struct PrincessRewardData {
    std::int32_t coinsMultiply = 1;
};
