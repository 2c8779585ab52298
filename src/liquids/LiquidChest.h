#pragma once
// What lava does to the level's chest when it reaches it unopened.
class Chest;

namespace LiquidChest {
void Melt(Chest* chest);
}
