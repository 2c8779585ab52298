#pragma once
// A small world map built in code over the booted rig: a road strip 12 units long along x with a
// spur, an island, the knight's walker, the map screen with its bottom buttons and panels, and
// points made on demand.
#include <string>
#include <vector>

#include "core/economy/EnergyController.h"
#include "engine/kernel/object.h"
#include "engine/nav/navmesh.h"
#include "engine/prefs.h"
#include "flow_fixture.h"
#include "meta/map/MapLocationsController.h"
#include "meta/map/MapWalkController.h"
#include "meta/map/MinimapPoint.h"
#include "meta/map/UIEnergyPanel.h"
#include "meta/map/UI_CastlePanel.h"
#include "meta/map/UI_MapCanvas.h"

namespace map_fixture {

class MapTest : public flow::FlowTest {
protected:
    void SetUp() override;
    // The walker and the screen; the first frame runs (the walker's start, the game start).
    void BuildMap(bool firstFrame = true);
    void MakeWalker();
    MinimapPoint* Point(const std::string& name, MinimapPoint::EPointType type, engine::Vec3 at, int id,
                        std::vector<std::string> levels = {}, std::vector<int> buildIndexes = {});
    // Steps `dt` frames until the walk ends (false when it does not within `maxFrames`).
    bool WalkUntilArrived(float dt = 1.0f, int maxFrames = 5000);
    bool Active(const engine::Ref<engine::GameObject>& go) const { return go && go->activeSelf(); }
    static bool Open(UI_Panel* p) { return p && p->gameObject()->activeSelf(); }
    static void SetEnergy(int e) { engine::Prefs::SetInt(EnergyController::kCountKey, e); }
    static int Energy() { return EnergyController::currentEnergyCount(); }

    engine::NavMeshSurface* ground = nullptr;
    MapWalkController* walker = nullptr;
    UI_MapCanvas* canvas = nullptr;
    engine::GameObject* dot = nullptr;
    std::vector<engine::Ref<engine::Text>> panelTexts;
};

}  // namespace map_fixture
