#pragma once
// The light tunnel behind the result panels: the level HUD calls Activate for every result panel it
// shows, and the tunnel (and the loss's big bubble) moves to the place set for that result; a loss
// by the knight's death takes the ghost places. A win in the level editor's play-test scene is also
// announced (OnCalledWinPanel).
#include "core/rig/Core.h"
#include "core/flow/WinLooseCondition.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/widgets/rect_transform.h"

class LightTunnelActivator : public engine::Component {
public:
    // --- fields, in declaration order ---
    engine::Ref<engine::RectTransform> winTunnel, looseTunnel, bigBubble;
    engine::Vec2 tunnelOffsetWin, tunnelOffset, bubbleOffset, tunnelOffsetGhost, bubbleOffsetGhost;
    static inline engine::Event<> OnCalledWinPanel;

    void Serialize(engine::Archive& ar) override;
    void Activate(WinLooseCondition::Condition condition, Core::EGameEvent gameEvent);
};
