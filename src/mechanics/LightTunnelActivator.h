#pragma once
// The light tunnel behind the result panels, as the level HUD calls it when a game-over panel opens.
//
// Only the call for now; the tunnel's light comes with the level props.
#include "core/rig/Core.h"
#include "core/flow/WinLooseCondition.h"
#include "engine/kernel/object.h"

class LightTunnelActivator : public engine::Component {
public:
    void Activate(WinLooseCondition::Condition condition, Core::EGameEvent gameEvent) {}
};
