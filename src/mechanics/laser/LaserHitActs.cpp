// The laser's acts on the mechanisms its beam ends on (ropes, the chest, fire pits), and its hint
// glow: the parts of the laser that reach into the other mechanisms.
#include "core/rig/FindLoaded.h"
#include "mechanics/Chain.h"
#include "mechanics/ChainGlow.h"
#include "mechanics/Chest.h"
#include "mechanics/FirePit.h"
#include "mechanics/laser/Laser.h"

void Laser::TakeBombs() {
    for (FirePit* pit : FindAllLoaded<FirePit>()) Bombs.emplace_back(pit);
}

void Laser::TakeGlow() { glow = GetComponent<ChainGlow>(); }

void Laser::SetGlow(float endAlpha) {
    if (ChainGlow* g = glow.get()) g->Higlighter(endAlpha);
}

void Laser::CutRopes(engine::GameObject* target) { Chain::CutMe(target, true, Chain::CutType::LASER); }

void Laser::DestroyChest(engine::GameObject* target) {
    Chest* c = chest.get();
    if (!c) return;
    engine::Transform& ct = c->transform();
    if (ct.childCount() > 0 && ct.GetChild(0)->gameObject() == target) c->DestroyChestByLava();
    if (c->gameObject() == target) c->DestroyChestByLava();
}

void Laser::ExplodeBomb(engine::GameObject* target) {
    for (const auto& ref : Bombs)
        if (FirePit* pit = ref.get(); pit && pit->gameObject() == target) pit->Explode(nullptr);
}
