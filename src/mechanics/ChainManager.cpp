/*
 * Keeps the list of live ropes and finds the explosion effect when the scene data names none.
 */
#include "mechanics/ChainManager.h"

#include <algorithm>

#include "engine/fx/effect_library.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "mechanics/Chain.h"

LF_REGISTER_COMPONENT(ChainManager)
LF_REGISTER_METHOD(ChainManager, SetupChainsDragControll)

void ChainManager::Serialize(engine::Archive& ar) { ar("explodeRope", explodeRope); }

void ChainManager::Awake() {
    // An effect stored with the scene takes precedence over the search by name.
    if (!explodeRope.empty()) return;
    for (const engine::EffectTemplate& e : engine::LoadAllParticleEffects("VFX"))
        if (e.name == "vfx_Explosion_GoldRope") explodeRope = e.tmpl;
}

void ChainManager::AddChain(Chain* chain) {
    // Dead references go first, so the list does not grow as ropes come and go.
    std::erase_if(chainsInLevel, [](const engine::Ref<Chain>& c) { return !c; });
    if (std::find(chainsInLevel.begin(), chainsInLevel.end(), engine::Ref<Chain>(chain)) == chainsInLevel.end())
        chainsInLevel.emplace_back(chain);
}
