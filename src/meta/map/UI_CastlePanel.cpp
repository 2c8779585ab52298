/*
 * Builds the row of castles for a map point or a location and starts the level that comes next.
 * Both DrawCastles overloads end in Draw, which throws away the old entries and copies the
 * template once for each level that is present. The location overload then picks out the first
 * castle still to be won. Starting a level works on the shared current location data, which is
 * updated before the scene loader is called.
 */
#include "meta/map/UI_CastlePanel.h"

#include "core/flow/SceneLoader.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "meta/map/MapWalkController.h"
#include "meta/map/MinimapPoint.h"

LF_REGISTER_COMPONENT(UI_CastlePanel)
LF_REGISTER_METHOD(UI_CastlePanel, StartCurrentCaslteLevel)
LF_REGISTER_METHOD(UI_CastlePanel, StartNextLoopLevel)

void UI_CastlePanel::Serialize(engine::Archive& ar) {
    UI_MapBasePanel::Serialize(ar);
    ar("map", map);
    ar("dontHide", dontHide);
    ar("lootParent", lootParent);
    ar("coinLootTemplate", coinLootTemplate);
    ar("crownLootTemplate", crownLootTemplate);
    ar("waterBottleLootTemplate", waterBottleLootTemplate);
}

// The static reference is set before the panel hides itself, so other code can reach the panel
// while it is inactive.
void UI_CastlePanel::Awake() {
    UI_MapBasePanel::Awake();
    get = this;
    if (!dontHide) gameObject()->SetActive(false);
}

// Rebuilds the entries from the template in map, which itself stays hidden and is never part of
// castles. With grey set, the entries come out dimmed and the caller brightens the one it wants.
void UI_CastlePanel::Draw(const std::vector<engine::AssetRef<LevelData>>& levels, bool grey) {
    UI_CastleMap* tmpl = map.get();
    if (tmpl) tmpl->gameObject()->SetActive(false);
    for (auto& c : castles)
        if (UI_CastleMap* m = c.get()) engine::Object::Destroy(m->gameObject());
    castles.clear();
    if (levels.empty() || !tmpl) return;
    for (auto& l : lootIcons)
        if (engine::GameObject* g = l.get()) engine::Object::Destroy(g);
    lootIcons.clear();
    engine::Transform* parent = tmpl->transform().parent();
    for (const auto& ref : levels) {
        LevelData* level = ref.get();
        // Null levels get no entry, so an index into castles need not match the index into levels.
        if (!level) continue;
        engine::GameObject* copy = engine::Instantiate(tmpl->gameObject(), parent);
        copy->SetActive(true);
        UI_CastleMap* entry = copy->GetComponent<UI_CastleMap>();
        if (!entry) continue;
        entry->SetCurComplexity(level->_complexity);
        entry->SetPurpose(level->winConditions);
        entry->SetComplete(level->isCompleteByMap());
        if (grey) entry->SetGrayColorToCastleImg(true);
        // This reads curPurpose, so it has to come after SetPurpose. Goals other than crown and
        // coins get no loot icon.
        engine::GameObject* loot = entry->curPurpose == UI_CastleMap::Purpose::Crown   ? crownLootTemplate.get()
                                   : entry->curPurpose == UI_CastleMap::Purpose::Coins ? coinLootTemplate.get()
                                                                                       : nullptr;
        if (loot) {
            engine::GameObject* icon =
                engine::Instantiate(loot, lootParent ? &lootParent->transform() : loot->transform().parent());
            icon->SetActive(true);
            lootIcons.emplace_back(icon);
        }
        castles.emplace_back(entry);
    }
    // The arrow leads on to the next castle, and the last entry has none. This runs after the loop
    // because skipped levels make the last entry unknown until then.
    if (!castles.empty())
        if (UI_CastleMap* last = castles.back().get()) last->EnableArrows(false);
}

void UI_CastlePanel::DrawCastles(MinimapPoint* point) {
    if (point) Draw(point->pointLevelsPack, false);
}

void UI_CastlePanel::DrawCastles(const MapLocationsController::CurrentLocationData& location) {
    if (location.scriptables.empty()) {
        if (UI_CastleMap* t = map.get()) t->gameObject()->SetActive(false);
        return;
    }
    Draw(location.scriptables, true);
    // With a walk controller on the map the entries all stay grey. Without one, the first
    // incomplete castle is selected and gets its colour back: if the first two of four are
    // complete, the third is chosen.
    if (MapWalkController::Get()) return;
    for (auto& c : castles)
        if (UI_CastleMap* m = c.get(); m && !m->complete) {
            currentCastle = m;
            m->SetSelected(true);
            m->SetGrayColorToCastleImg(false);
            return;
        }
}

void UI_CastlePanel::StartCurrentCaslteLevel() {
    if (SceneLoader* loader = CoreSingleton<SceneLoader>::Get()) loader->LoadCastleWithoutAD();
}

// Scans the location in order for the first level not yet complete; scriptables and buildIndexes
// are matched by position. If that level has no build index, nothing is loaded and later levels
// are not tried.
void UI_CastlePanel::StartNextLoopLevel() {
    auto& loc = MapLocationsController::currentLocationData();
    for (size_t i = 0; i < loc.scriptables.size(); ++i) {
        LevelData* d = loc.scriptables[i].get();
        if (!d || d->isCompleteByMap()) continue;
        if (i >= loc.buildIndexes.size()) return;
        // loc refers to the shared location data, so the level and scene index are recorded before
        // the load and remain there for the code that runs afterwards.
        loc.currentData = loc.scriptables[i];
        loc.curSceneIndex = loc.buildIndexes[i];
        if (SceneLoader* loader = CoreSingleton<SceneLoader>::Get()) loader->LoadLevelFromMap(loc.curSceneIndex);
        return;
    }
}

bool UI_CastlePanel::IsNextLoopLevelAwailable() const {
    return MapLocationsController::GetLasstUncompliteLevel(MapLocationsController::currentLocationData().scriptables) != nullptr;
}
