// The laser's acts that reach the rope mechanisms and its hint glow, apart from the tracing. The
// fire-pit and chest acts stay empty until those mechanisms offer their entries.
#include "mechanics/Chain.h"
#include "mechanics/ChainGlow.h"
#include "mechanics/laser/Laser.h"

void Laser::TakeBombs() {}
void Laser::TakeGlow() { glow = GetComponent<ChainGlow>(); }

void Laser::SetGlow(float endAlpha) {
    if (ChainGlow* g = glow.get()) g->Higlighter(endAlpha);
}

void Laser::CutRopes(engine::GameObject* target) { Chain::CutMe(target, true, Chain::CutType::LASER); }
void Laser::ExplodeBomb(engine::GameObject*) {}
void Laser::DestroyChest(engine::GameObject*) {}
