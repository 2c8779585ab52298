/*
 * Runs a building's upgrades from payment to new look. VillageUI checks IsUpgradeAllowed and calls
 * UpgradeBuilding, which takes the resources and sets isInUpgradeProcess; Update fills
 * buildingUpgradeProgress up to 1, and OnBuildingUpgraded then moves to the next step, adds its
 * citizens and swaps the sprite. buildingStateIndex indexes both buildingStates and the sprites of
 * the chosen theme. Buildings stay listed in all() from Awake to OnDestroy, and the citizens rate
 * and the developer labels walk that list.
 */
#include "meta/village/VillageBuilding.h"

#include "engine/application.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/world.h"
#include "engine/render/renderer.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "engine/prefs.h"
#include "meta/village/VillageController.h"

LF_REGISTER_COMPONENT(VillageBuilding)

namespace {
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { VillageBuilding::all().clear(); });

// The step label of every building ("lvl:<step>"), a developer's aid: drawn with the developer
// tools on (--dev), in a 400 x 20 box half the sprite's height above the building.
class StepLabels : public engine::System {
public:
    void Render() override {
        if (!engine::Application::DevMode()) return;
        const engine::Camera2D& cam = engine::Renderer::Get().MainCamera();
        for (auto& ref : VillageBuilding::all()) {
            VillageBuilding* b = ref.get();
            if (!b || !b->isActiveAndEnabled()) continue;
            engine::Vec3 at = b->transform().position();
            if (engine::SpriteRenderer* r = b->m_renderer.get()) at.y += r->bounds().extents.y;
            engine::DrawCommand cmd;
            cmd.kind = engine::DrawKind::Text;
            cmd.space = engine::DrawSpace::Screen;
            cmd.text = "lvl:" + std::to_string(b->buildingStateIndex);
            cmd.fontSize = 18;
            cmd.color = engine::Color{1, 1, 1, 1};
            cmd.align = engine::TextAlign::Left;
            cmd.center = cam.WorldPointToScreen(at) + engine::Vec2{0, -b->scrRect.height * 0.5f};
            cmd.wrapWidth = b->scrRect.width;
            cmd.sortingOrder = 1000;
            cmd.owner = b->gameObject()->name();
            engine::Renderer::Get().Submit(std::move(cmd));
        }
    }
};
StepLabels& Labels() {
    // The world is given a bare pointer, so the object is a static that outlives the buildings
    // whose Awake registers it.
    static StepLabels s;
    engine::World::AddSystem(&s);
    return s;
}
}  // namespace

void BuildingStateInfo::Serialize(engine::Archive& ar) {
    ar("onCompleteCitizens", onCompleteCitizens);
    ar("citizenPerHour", citizenPerHour);
    ar("requiredResources", requiredResources);
    ar("villageLevelRequired", villageLevelRequired);
    ar("upgradeTimeMinutes", upgradeTimeMinutes);
}

std::vector<engine::Ref<VillageBuilding>>& VillageBuilding::all() {
    static std::vector<engine::Ref<VillageBuilding>> list;
    return list;
}

void VillageBuilding::Serialize(engine::Archive& ar) {
    ar("skinThemeIndex", skinThemeIndex);
    ar("skins", skins);
    ar("m_renderer", m_renderer);
    ar("buildingStates", buildingStates);
}

const BuildingStateInfo* VillageBuilding::CurrentState() const {
    // Step 0 has no record in force, so entry 0 of buildingStates is never returned here. With 4
    // entries, steps 1 to 3 give a record.
    if (buildingStateIndex < 1 || buildingStateIndex >= static_cast<int32_t>(buildingStates.size())) return nullptr;
    return &buildingStates[static_cast<size_t>(buildingStateIndex)];
}

const BuildingStateInfo* VillageBuilding::NextState() const {
    // With 4 entries, step 0 leads to entry 1 and step 3 to none, which callers take as fully
    // upgraded.
    const int32_t next = buildingStateIndex + 1;
    if (next < 0 || next >= static_cast<int32_t>(buildingStates.size())) return nullptr;
    return &buildingStates[static_cast<size_t>(next)];
}

void VillageBuilding::Awake() {
    Labels();
    all().emplace_back(this);
    if (!m_renderer) m_renderer = engine::Ref<engine::SpriteRenderer>(GetComponent<engine::SpriteRenderer>());
    // Only progress and step are restored, not isInUpgradeProcess, so a half-done upgrade stands
    // still until UpgradeBuilding is called again.
    buildingUpgradeProgress = engine::Prefs::GetFloat(Key("_bup"), 0);
    buildingStateIndex = engine::Prefs::GetInt(Key("_bsi"), 0);
}

void VillageBuilding::Start() { RefreshVisual(); }

void VillageBuilding::OnDestroy() {
    engine::Prefs::SetFloat(Key("_bup"), buildingUpgradeProgress);
    engine::Prefs::SetInt(Key("_bsi"), buildingStateIndex);
    engine::Prefs::Save();
    auto& v = all();
    for (auto it = v.begin(); it != v.end();)
        if (it->get() == this || !it->get()) it = v.erase(it);
        else ++it;
}

bool VillageBuilding::IsUpgradeAllowed() {
    const BuildingStateInfo* next = NextState();
    if (!next) return false;
    // The first shortage ends the check, so the village level is looked at only when every stock
    // suffices.
    for (const auto& r : next->requiredResources)
        if (PlayerData::GetResourceCount(r.itemType) < r.count) {
            engine::Log::Info(std::string("Not enough resource ") + village::ToString(r.itemType));
            return false;
        }
    if (VillageController::villageLevel() >= next->villageLevelRequired) return true;
    engine::Log::Info("Vaillage level not high enough for ugrade " + gameObject()->name() + ", need=> " +
                      std::to_string(next->villageLevelRequired));
    return false;
}

// Stocks are not tested here, so a paying caller must first have had IsUpgradeAllowed return true.
// With 12 wood and a need of 10, 2 remain. Passing false continues a step without charging for it.
void VillageBuilding::UpgradeBuilding(bool spendResources) {
    const BuildingStateInfo* next = NextState();
    if (!next) return;
    if (spendResources)
        for (const auto& r : next->requiredResources) PlayerData::IncrementResourceCount(r.itemType, -r.count);
    isInUpgradeProcess = true;
}

void VillageBuilding::Update() {
    if (!isInUpgradeProcess) return;
    const BuildingStateInfo* next = NextState();
    if (!next) {
        isInUpgradeProcess = false;
        return;
    }
    // A step without a positive time finishes on this frame, which also keeps a zero divisor out
    // of the division below.
    if (next->upgradeTimeMinutes <= 0) buildingUpgradeProgress = 1;
    else buildingUpgradeProgress += engine::Time::deltaTime / next->upgradeTimeMinutes;
    if (buildingUpgradeProgress >= 1) OnBuildingUpgraded();
}

void VillageBuilding::OnBuildingUpgraded() {
    if (!NextState()) return;
    isInUpgradeProcess = false;
    buildingUpgradeProgress = 0;
    // The index must move before the next two calls: UpgradeVillageByState reads the completed
    // step through CurrentState, and RefreshVisual picks the sprite by the same index.
    ++buildingStateIndex;
    UpgradeVillageByState();
    RefreshVisual();
}

void VillageBuilding::UpgradeVillageByState() {
    const BuildingStateInfo* cur = CurrentState();
    if (!cur) return;
    VillageController::setCitizensCount(VillageController::citizensCount() + cur->onCompleteCitizens);
    if (VillageController* c = VillageController::get.get()) {
        // The rate is summed afresh over the listed buildings instead of being added to, so a
        // step's rate replaces that of the step before. Steps giving 2 and 3.5 plus a building at
        // step 0 make 5.5.
        float sum = 0;
        for (auto& b : all())
            if (VillageBuilding* x = b.get())
                if (const BuildingStateInfo* s = x->CurrentState()) sum += s->citizenPerHour;
        c->citizensPerHour = sum;
    }
}

void VillageBuilding::RefreshVisual() {
    if (buildingStateIndex < 0) return;
    engine::SpriteRenderer* r = m_renderer.get();
    if (!r) return;
    // The checks run left to right: the theme and step ranges must hold before the last one
    // indexes the sprite path. With 3 sprites, step 3 fails the range test.
    if (skinThemeIndex < 0 || skinThemeIndex >= static_cast<int32_t>(skins.size()) ||
        buildingStateIndex >= static_cast<int32_t>(skins[static_cast<size_t>(skinThemeIndex)].skinsByProgress.size()) ||
        skins[static_cast<size_t>(skinThemeIndex)].skinsByProgress[static_cast<size_t>(buildingStateIndex)].empty()) {
        engine::Log::Error("VillageBuilding " + gameObject()->name() + ": no sprite for step " +
                           std::to_string(buildingStateIndex) + " of theme " + std::to_string(skinThemeIndex) + "; look kept");
        return;
    }
    r->shape = engine::SpriteShape::Image;
    r->sprite = skins[static_cast<size_t>(skinThemeIndex)].skinsByProgress[static_cast<size_t>(buildingStateIndex)];
}

void VillageBuilding::OnPointerClick(engine::PointerEventData&) {
    if (VillageUI* ui = VillageUI::get.get()) ui->OpenBuilding(this);
}
