/*
 * Steps one 64-bit state per draw and scrambles the old state into 32 bits, from which the floats,
 * integers and vectors are built. The integer and vector draws may reject outputs, so they use up
 * a varying number of them, and adding or reordering a draw changes what the same instance gives
 * afterwards.
 */
#include "engine/random.h"

#include <cmath>

#include "engine/kernel/run_state.h"

namespace engine {
namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;  // odd: selects the PCG stream
[[maybe_unused]] const int kResetRegistered =
    RunState::OnReset([] { Random::InitState(Random::kDefaultSeed); });
}  // namespace

// The first step turns state 0 into the bare increment; the seed is added to that and the second
// step mixes it through.
void Random::Seed(uint64_t seed) {
    state_ = 0;
    NextU32();
    state_ += seed;
    NextU32();
}

uint32_t Random::NextU32() {
    uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    auto xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    auto rot = static_cast<uint32_t>(old >> 59);
    // The mask keeps the left shift at 0 when rot is 0, since shifting 32 bits by 32 is undefined.
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

float Random::Value() { return static_cast<float>(NextU32() * (1.0 / 4294967295.0)); }

float Random::Range(float a, float b) {
    double u = NextU32() * (1.0 / 4294967295.0);
    // Rounding a value between two floats to float cannot leave the interval they bound.
    return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

int Random::Range(int a, int b) {
    int64_t lo = a < b ? a : b;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(a < b ? b : a) - lo) + 1;
    // Only the full int range gets here: its span of 2^32 would become a bound of 0 and divide by
    // zero below.
    if (span > 0xffffffffULL) return static_cast<int>(lo + NextU32());
    // Reject the few lowest outputs that would make some results more likely than others.
    uint32_t bound = static_cast<uint32_t>(span);
    // This is 2^32 mod bound: for a die, Range(1, 6), it is 4, so outputs 0 to 3 are redrawn.
    uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        uint32_t r = NextU32();
        if (r >= threshold) return static_cast<int>(lo + r % bound);
    }
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        // Braces evaluate left to right, which fixes x as the first draw.
        Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrLength() <= 1.0f) return p;
    }
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrLength() <= 1.0f) return p;
    }
}

Vec3 Random::OnUnitSphere() {
    for (;;) {
        Vec3 p = InsideUnitSphere();
        float sq = p.SqrLength();
        if (sq > 1e-6f) return p / std::sqrt(sq);
    }
}

Random& Random::Global() {
    static Random global;
    return global;
}

}  // namespace engine
