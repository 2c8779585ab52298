#pragma once
// The liquid kinds. An emitter's kind is the physics layer of its object; a particle's kind is the
// first component (x) of its user data, which the solver blends between touching particles, so a
// particle whose code equals its kind's pure value has not mixed and one where two liquids meet
// carries a code between the two.
namespace LiquidLayer {
constexpr int Lava = 9;
constexpr int Water_01 = 10;
constexpr int Acid = 13;
constexpr int Oil = 14;
constexpr int Floor = 15;
constexpr int Gas = 19;
}  // namespace LiquidLayer

// Pure kind codes, as the fluid materials give them (gas has none).
namespace LiquidCode {
constexpr float Water = 1;
constexpr float Acid = 3;
constexpr float Oil = 5;
constexpr float Lava = 9;
}  // namespace LiquidCode
