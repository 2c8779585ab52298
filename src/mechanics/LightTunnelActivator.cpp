/*
 * Moves the tunnel and bubble of the end screen to the offsets that fit how the level ended.
 * Activate chooses by game event first, and only a loss looks at the condition as well.
 */
#include "mechanics/LightTunnelActivator.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/scene.h"

LF_REGISTER_COMPONENT(LightTunnelActivator)

namespace {
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { LightTunnelActivator::OnCalledWinPanel.Clear(); });

// An unassigned rectangle is skipped, so a level may leave some of them out.
void Place(const engine::Ref<engine::RectTransform>& rect, engine::Vec2 at) {
    if (engine::RectTransform* r = rect.get()) r->anchoredPosition = at;
}
}  // namespace

void LightTunnelActivator::Serialize(engine::Archive& ar) {
    ar("winTunnel", winTunnel);
    ar("looseTunnel", looseTunnel);
    ar("bigBubble", bigBubble);
    ar("tunnelOffsetWin", tunnelOffsetWin);
    ar("tunnelOffset", tunnelOffset);
    ar("bubbleOffset", bubbleOffset);
    ar("tunnelOffsetGhost", tunnelOffsetGhost);
    ar("bubbleOffsetGhost", bubbleOffsetGhost);
}

void LightTunnelActivator::Activate(WinLooseCondition::Condition condition, Core::EGameEvent gameEvent) {
    switch (gameEvent) {
    case Core::EGameEvent::Loose:
        // A dead player gets the ghost offsets; every other cause of a loss gets the plain ones.
        if (condition == WinLooseCondition::Condition::PLAYER_DIE) {
            Place(looseTunnel, tunnelOffsetGhost);
            Place(bigBubble, bubbleOffsetGhost);
        } else {
            Place(looseTunnel, tunnelOffset);
            Place(bigBubble, bubbleOffset);
        }
        break;
    case Core::EGameEvent::Win:
        Place(winTunnel, tunnelOffsetWin);
        // The tunnel is placed in any scene, but listeners are told only in this one.
        if (engine::SceneManager::GetActiveScene().name == "EditorEmpty") OnCalledWinPanel.Invoke();
        break;
    case Core::EGameEvent::Restart: break;
    }
}
