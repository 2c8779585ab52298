#pragma once
// The scene's rope registry and the explosion effect that cut links play.
#include <vector>

#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"

class Chain;

class ChainManager : public engine::Component {
public:
    std::vector<engine::Ref<Chain>> chainsInLevel;
    engine::TemplateRef explodeRope;  // the effect played where a link explodes

    // Lists the rope once, and drops entries whose rope is gone.
    void AddChain(Chain* chain);
    void SetupChainsDragControll() {}

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};
