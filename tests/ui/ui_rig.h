#pragma once
// Fixtures for the level screens: the core rig booted headless over the shipped build list with a
// test advertisement adapter, the renderer drawing offscreen at 540 x 960, the pointer pressed
// through the engine's routing, screenshots into the build folder, and the check that every label
// on the screen reads well.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/kernel/object.h"
#include "engine/widgets/text.h"
#include "flow_fixture.h"
#include "neighbours.h"
#include "services/ads/AdStandInSdk.h"

class RewardManager;
class UI_GameCanvas;
class UI_Panel;

namespace ui_rig {

class UiRigTest : public flow::FlowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a build scene at once and runs its first frame.
    void OpenLevel(const std::string& sceneName);
    static UI_GameCanvas* Hud();
    static RewardManager* Rewards();
    // The first object of that name below `root` (depth first, inactive ones too); fails when none.
    static engine::GameObject* Child(engine::GameObject* root, const std::string& name);
    static engine::GameObject* HudChild(const std::string& name);
    // Presses and releases the pointer on the middle of a widget, one frame each, then one more frame.
    void Tap(engine::GameObject* widget);
    // Presses and releases the pointer on a screen point, one frame each.
    void TapAt(engine::Vec2 at);
    // Steps frames of 1/60 s for `seconds`.
    void Run(float seconds);
    // A panel on a closed object of its own, and whether a panel's object is open.
    static UI_Panel* ClosedPanel(const char* name);
    static bool PanelOpen(const engine::Ref<UI_Panel>& panel);
    // Advertisements off for the store (store type CHINA with a device that says none).
    void AdsOff();

    static std::string Shot(const std::string& name);
    void SaveShot(const std::string& name);
    // Every visible label on the screen canvases: at least 14 px, its text inside its own rectangle
    // and inside the button or framed picture it sits on, and no two labels overlapping.
    void ExpectLabelsReadable(const std::string& screen);
    // The visible labels' texts, in drawing order.
    static std::vector<std::string> VisibleTexts();

    neighbours::FakeAdAdapter* ads = nullptr;
    neighbours::FakeRemoteConfig* remote = nullptr;
};

}  // namespace ui_rig
