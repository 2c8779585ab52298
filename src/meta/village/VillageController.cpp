/*
 * Keeps the citizens count in preferences, derives the village level from it on demand, and drives
 * the village screen. Both components publish themselves through a static get, which the building
 * code uses to reach them. A click on a building enters OpenBuilding, which stores it in selected;
 * UpgradeSelected then starts or resumes its upgrade, and Update redraws the panel while that
 * runs. When a step completes, the building calls setCitizensCount, which also rewrites the
 * citizens texts.
 */
#include "meta/village/VillageController.h"

#include "core/flow/SceneLoader.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/scene.h"
#include "engine/localization/localization_manager.h"
#include "engine/prefs.h"
#include "meta/village/VillageBuilding.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(VillageController)
LF_REGISTER_COMPONENT(VillageUI)
LF_REGISTER_METHOD(VillageUI, ReturnToMap)
LF_REGISTER_METHOD(VillageUI, UpgradeSelected)

void VillageController::Serialize(engine::Archive& ar) {
    ar("startCitizensCount", startCitizensCount);
    ar("villageLevelByCitizens", villageLevelByCitizens);
}

void VillageController::Awake() {
    if (get && get.get() != this) {
        // The duplicate leaves get alone, so the first controller stays the one in force.
        engine::Object::Destroy(gameObject());
        return;
    }
    get = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void VillageController::Start() {
    // The test against get keeps a duplicate awaiting destruction from seeding the count. A stored
    // 0 and a missing value look the same, so both are given startCitizensCount.
    if (get.get() == this && citizensCount() == 0) setCitizensCount(startCitizensCount);
}

int32_t VillageController::citizensCount() { return engine::Prefs::GetInt("village_citizens", 0); }

void VillageController::setCitizensCount(int32_t count) {
    VillageController* c = get.get();
    // The old level comes from the stored count, so this comparison has to precede the write
    // below. With the default thresholds, going from 28 to 33 citizens crosses 30 and raises the
    // level from 0 to 1.
    if (c && c->VillageLevel(count) > c->VillageLevel(citizensCount())) c->OnVillageLevelRise(c->VillageLevel(count));
    engine::Prefs::SetInt("village_citizens", count);
    if (VillageUI* ui = VillageUI::get.get())
        for (auto& t : ui->citizensDisplayTexts)
            if (engine::Text* x = t.get()) x->SetText(std::to_string(count));
}

int32_t VillageController::VillageLevel(int32_t citizens) const {
    // The thresholds must ascend, since the first one above the count decides. With the defaults,
    // 29 gives 0, 30 gives 1 and 250 gives 5; an empty list gives 0.
    for (size_t i = 0; i < villageLevelByCitizens.size(); ++i)
        if (citizens < villageLevelByCitizens[i]) return static_cast<int32_t>(i);
    // Past every threshold is one level above the last one's (the threshold count, not one more).
    return static_cast<int32_t>(villageLevelByCitizens.size());
}

int32_t VillageController::villageLevel() {
    VillageController* c = get.get();
    // Without a controller the level is 0, below the default villageLevelRequired of 1.
    return c ? c->VillageLevel(citizensCount()) : 0;
}

void VillageController::OnVillageLevelRise(int32_t level) {
    engine::Log::Info("Village rise to new level: " + std::to_string(level));
    if (VillageUI* ui = VillageUI::get.get()) ui->RefreshUI();
}

// ---------------------------------------------------------------- VillageUI
void VillageUI::Serialize(engine::Archive& ar) {
    ar("citizensDisplayTexts", citizensDisplayTexts);
    ar("villageLevelTexts", villageLevelTexts);
    ar("buildingPanel", buildingPanel);
    ar("buildingTitle", buildingTitle);
    ar("buildingNeeds", buildingNeeds);
    ar("buildingState", buildingState);
}

void VillageUI::Awake() { get = this; }

void VillageUI::Start() {
    // The return values are unused; each read announces its stock, which fills the resource
    // displays already listening.
    for (int t = 0; t <= static_cast<int>(village::EResourceType::Gold); ++t)
        PlayerData::GetResourceCount(static_cast<village::EResourceType>(t));
    RefreshUI();
}

void VillageUI::RefreshUI() {
    const std::string citizens = std::to_string(VillageController::citizensCount());
    const std::string level = std::to_string(VillageController::villageLevel());
    for (auto& t : citizensDisplayTexts)
        if (engine::Text* x = t.get()) x->SetText(citizens);
    for (auto& t : villageLevelTexts)
        if (engine::Text* x = t.get()) x->SetText(level);
}

void VillageUI::ReturnToMap() {
    if (SceneLoader* loader = CoreSingleton<SceneLoader>::Get()) loader->LoadMap();
}

void VillageUI::OpenBuilding(VillageBuilding* building) {
    if (!building) return;
    // RefreshBuildingPanel works on selected, so it is set first.
    selected = building;
    if (UI_Panel* p = buildingPanel.get()) p->Show();
    RefreshBuildingPanel();
}

void VillageUI::RefreshBuildingPanel() {
    VillageBuilding* b = selected.get();
    if (!b) return;
    auto term = [](const char* key) { return engine::LocalizationManager::GetTranslation(key); };
    if (engine::Text* t = buildingTitle.get()) t->SetText(term(("Village/" + b->gameObject()->name()).c_str()));
    std::string needs;
    if (const BuildingStateInfo* next = b->NextState()) {
        for (const auto& r : next->requiredResources) {
            if (!needs.empty()) needs += "\n";
            // With 3 wood in stock and 10 needed, the line ends in "3 / 10".
            needs += term((std::string("Village/") + village::ToString(r.itemType)).c_str()) + ": " +
                     std::to_string(PlayerData::GetResourceCount(r.itemType)) + " / " + std::to_string(r.count);
        }
        needs += "\n" + term("Village/NeedLevel") + ": " + std::to_string(next->villageLevelRequired);
    } else {
        needs = term("Village/MaxStep");
    }
    if (engine::Text* t = buildingNeeds.get()) t->SetText(needs);
    if (engine::Text* t = buildingState.get()) {
        std::string s = term("Village/Step") + " " + std::to_string(std::max(0, b->buildingStateIndex));
        // The cast truncates, so a progress of 0.425 shows as 42%.
        if (b->isInUpgradeProcess)
            s += "  " + std::to_string(static_cast<int>(b->buildingUpgradeProgress * 100)) + "%";
        t->SetText(s);
    }
}

void VillageUI::UpgradeSelected() {
    VillageBuilding* b = selected.get();
    // A running upgrade is left alone, so pressing again during it cannot charge twice.
    if (!b || b->isInUpgradeProcess) return;
    if (b->buildingUpgradeProgress > 0) {
        // A step begun before leaving the village was paid for: it resumes free.
        b->UpgradeBuilding(false);
    } else if (b->IsUpgradeAllowed()) {
        b->UpgradeBuilding(true);
    }
    RefreshBuildingPanel();
}

void VillageUI::Update() {
    if (VillageBuilding* b = selected.get(); b && b->isInUpgradeProcess) RefreshBuildingPanel();
}
