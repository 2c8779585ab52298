/*
 * Turns the edited scene into a level record, stores it and starts the play-test with it.
 * SaveLevelToJson leads the way: it requires a knight, hides the name dialog, lets GatherLevel
 * read the scene and the static choices of MainEditorUI, and writes the result through
 * LevelDataToJson. Only after a successful write does the carrier receive the record and the scene
 * change. On a refusal or a failed write the hidden editor interface is shown again and the
 * editing scene stays.
 */
#include "tools/editor/SaveLevel.h"

#include <typeinfo>

#include "actors/KnightPathPoint.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/world.h"
#include "liquids/EmitFromTemplate.h"
#include "mechanics/Chest.h"
#include "mechanics/Coin.h"
#include "mechanics/EnvironmentDoor.h"
#include "mechanics/EnvironmentDoor1.h"
#include "tools/editor/BaseSettings.h"
#include "engine/render/line_renderer.h"
#include "tools/editor/EditorHelper.h"
#include "tools/editor/EditorScreens.h"
#include "tools/editor/InputFieldStandardText.h"
#include "tools/editor/LevelStore.h"

namespace tools::editor {

using namespace engine;

LF_REGISTER_COMPONENT(SaveLevel)
LF_REGISTER_METHOD(SaveLevel, SaveLevelToJson)

namespace {
Vec2 At(const Component* c) {
    const Vec3 p = c->transform().position();
    return {p.x, p.y};
}
template <class T>
void Positions(std::vector<Vec2>& out) {
    for (T* t : World::FindObjectsOfType<T>()) out.push_back(At(t));
}
}  // namespace

// The record keeps an object's properties in parallel lists, so each loop appends to all lists of
// a kind in the same pass; skipping one append would shift every later entry against its partners
// when the level is rebuilt.
EditorLevelData GatherLevel() {
    EditorLevelData d;
    d.levelName = MainEditorUI::LevelName;
    d.backgroundVariant = MainEditorUI::backgroundVariant;
    d.foregroundVariant = MainEditorUI::NameCastle;
    if (auto* knight = World::FindObjectOfType<EnvironmentDoor1>()) d.knightVector2 = At(knight);
    for (EnvironmentDoor* pin : World::FindObjectsOfType<EnvironmentDoor>()) {
        // One flag picks the whole set of three lists, which keeps position, rotation and bar size
        // of a pin at the same index.
        const bool back = pin->returnable;
        (back ? d.returnableDoorVector2s : d.simplyDoorVector2s).push_back(At(pin));
        (back ? d.returnableDoorQuaternions : d.simplyDoorQuaternions).push_back(pin->transform().rotation());
        (back ? d.returnableDoorSize : d.simplyDoorSize).push_back(pin->barSize);
    }
    for (EmitFromTemplate* e : World::FindObjectsOfType<EmitFromTemplate>()) {
        // Exact types are compared, so a class derived from one of these four is passed over
        // instead of being stored as its base.
        const std::type_info& kind = typeid(*e);
        std::vector<Vec2>* at = nullptr;
        std::vector<int>* cap = nullptr;
        if (kind == typeid(EmitFromTemplateLava)) at = &d.lavaVector2s, cap = &d.lavaCapacities;
        else if (kind == typeid(EmitFromTemplateWater)) at = &d.waterVector2s, cap = &d.waterCapacities;
        else if (kind == typeid(EmitFromTemplateAcid)) at = &d.acidVector2s, cap = &d.acidCapacities;
        else if (kind == typeid(EmitFromTemplateOil)) at = &d.oilVector2s, cap = &d.oilCapacities;
        if (!at) continue;  // other kinds the file does not hold
        at->push_back(e->GetPositions());
        cap->push_back(static_cast<int>(e->capacity));
    }
    for (BaseGazEditor* g : World::FindObjectsOfType<BaseGazEditor>()) {
        if (typeid(*g) == typeid(GreenGazEditor)) d.greenGazVector2s.push_back(g->GetPosition());
        else if (typeid(*g) == typeid(FrozenGazEditor)) d.frozenGazVector2s.push_back(g->GetPosition());
    }
    for (Coins* c : World::FindObjectsOfType<Coins>()) {
        d.coinsVector2s.push_back(At(c));
        d.coinsQuaternions.push_back(c->transform().rotation());
    }
    for (Chest* c : World::FindObjectsOfType<Chest>()) {
        d.chestVector2s.push_back(At(c));
        d.chestQuaternions.push_back(c->transform().rotation());
    }
    // The search result is kept because links are stored as indices into it, and the positions
    // below are appended in the same order. With points A, B and C, a link from B to C is written
    // as 2.
    const std::vector<KnightPathPoint*> points = World::FindObjectsOfType<KnightPathPoint>();
    for (KnightPathPoint* p : points) {
        d.pathPointVector2s.push_back(At(p));
        d.pathPointType.push_back(static_cast<int>(p->pointType));
        int link = 0;
        // Only the first linked point is stored; a point without links, or whose link is not among
        // the found points, gets 0.
        if (!p->linkedPoints.empty())
            for (size_t i = 0; i < points.size(); ++i)
                if (points[i] == p->linkedPoints.front().get()) {
                    link = static_cast<int>(i);
                    break;
                }
        d.pathPointLinks.push_back(link);
    }
    if (auto* line = World::FindObjectOfType<LineRenderer>()) d.wayLineVector3s = line->positions();
    Positions<DeathballSettings>(d.deathballVector2s);
    Positions<CargoSettings>(d.cargoVector2s);
    Positions<EnemySettings>(d.enemyVector2s);
    Positions<EnemyRatSettings>(d.enemyRatVector2s);
    d.author = LevelStore::LocalUserName();
    return d;
}

// True means that no name dialog is needed, not that a file was written: the result is the same
// when the save fails.
bool SaveAtOnceWhenNamed() {
    EditorHelper* carrier = EditorHelper::Find();
    if (!(carrier && carrier->levelData) && MainEditorUI::LevelName.empty()) return false;
    if (SaveLevel* save = World::FindObjectOfType<SaveLevel>()) save->SaveLevelToJson();
    return true;
}

void SaveLevel::Serialize(Archive& ar) {
    ar("helper", helper);
    ar("ChoiceLevelName", ChoiceLevelName);
}

void SaveLevel::Start() {
    if (!helper) helper = Ref<EditorHelper>(EditorHelper::Find());
}

void SaveLevel::Update() {
    if (SceneManager::GetActiveScene().name != "Editor") return;
    // Control may be held, but L counts only in the frame it goes down, so holding both keys saves
    // once.
    if (Input::GetKey(KeyCode::LeftControl) && Input::GetKeyDown(KeyCode::L)) SaveLevelToJson();
}

void SaveLevel::SaveLevelToJson() {
    GameObject* dialog = ChoiceLevelName.get();
    // Checked before anything is gathered or written, so a level without a knight never reaches
    // the store from here.
    if (!World::FindObjectOfType<EnvironmentDoor1>()) {
        Log::Info("Knight not found");
        if (dialog) dialog->SetActive(false);
        MainEditorUI::ShowHidden();
        return;
    }
    emptyLevelData = EditorLevelData{};
    if (dialog) dialog->SetActive(false);  // the name field hands its text over as it hides
    // Has to follow the hiding of the dialog, since the level name is read here and a name just
    // typed arrives only with that step.
    emptyLevelData = GatherLevel();
    // Two kinds of failure part ways here. A name that is not allowed is cleared and asked for
    // again, so that SaveAtOnceWhenNamed does not go on with it; after any other failure the name
    // is kept and the save can simply be repeated.
    if (!LevelDataToJson()) {
        MainEditorUI::ShowHidden();
        if (!IsLevelNameAllowed(emptyLevelData.levelName)) {
            // A name that cannot be a file: ask for another one, with the reject control shown.
            MainEditorUI::LevelName.clear();
            if (dialog) {
                dialog->SetActive(true);
                if (auto* field = dialog->GetComponentInChildren<InputFieldStandardText>(true)) field->ShowRejected();
            }
        }
        return;
    }
    // The stored reference is preferred; the search covers the case where it is empty or its
    // object is gone.
    EditorHelper* carrier = helper.get() ? helper.get() : EditorHelper::Find();
    if (!carrier) {
        Log::Error("Level " + emptyLevelData.levelName + " saved, but no carrier takes it to the play-test");
        return;
    }
    // The record and the variant must be on the carrier before the scene change, as LoadScene is
    // given nothing but the scene's name.
    carrier->levelData = emptyLevelData;
    carrier->variant = EditorHelper::VariantLoad::editorLoad;
    SceneManager::LoadScene("EditorEmpty");
}

bool SaveLevel::LevelDataToJson() {
    std::string why;
    if (LevelStore::Save(LevelStore::Folder(), emptyLevelData, why)) return true;
    Log::Error("Level \"" + emptyLevelData.levelName + "\" not saved: " + why);
    return false;
}

}  // namespace tools::editor
