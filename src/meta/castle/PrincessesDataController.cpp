/*
 * Owns the live creature records and turns game events into new ones. A win that saves a princess
 * picks an unlock by her skin; Unlock refuses a kind that exists, creates the record, appends it,
 * saves, and for kinds other than the frog opens a floor and refreshes the castle. Init has to run
 * before the list reflects the stored records. Code elsewhere reaches the list through
 * m_princesses, which also works without a live controller.
 */
#include "meta/castle/PrincessesDataController.h"

#include "core/flow/EventsController.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/scene.h"
#include "engine/prefs.h"
#include "meta/Princess.h"
#include "meta/castle/CastleUpgradeController.h"
#include "meta/castle/RewardManager.h"

using engine::Log;
using engine::Prefs;
using Type = PrincessData::EPrincessType;
using Skin = PrincessData::EPrincessSkin;

LF_REGISTER_COMPONENT(PrincessesDataController)

std::vector<std::shared_ptr<PrincessData>>& PrincessesDataController::m_princesses() {
    if (PrincessesDataController* self = Get()) return self->princesses;
    static std::vector<std::shared_ptr<PrincessData>> none;
    // Without a controller callers still get a valid list. It is emptied at each call, so whatever
    // one caller pushes into it does not reach the next.
    none.clear();
    return none;
}

void PrincessesDataController::Serialize(engine::Archive& ar) { ar("princessesData", princessesData); }

void PrincessesDataController::Awake() {
    // The flag keeps a repeated Awake from subscribing twice and lets OnDestroy remove only what
    // was added.
    if (subscribed_) return;
    subscribed_ = true;
    EventsController::OnGameOver.Add(this, &PrincessesDataController::OnGameOver);
}

void PrincessesDataController::OnDestroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    EventsController::OnGameOver.Remove(this, &PrincessesDataController::OnGameOver);
}

void PrincessesDataController::Init() {
    if (!princessesData) Log::Error("PrincessesDataController: the rig has no PrincessesData asset");
    // These income records last only when no readable records are stored; otherwise LoadData
    // clears them and replaces the list.
    for (const auto& p : princesses) RewardManager::AddNewPrincessData(p);
    PrincessesData::LoadData();
    // Set even when the stored records were refused, since the game then goes on without them.
    isInitialized = true;
}

void PrincessesDataController::Update() {
    // The key works in development mode only.
    if (engine::Application::DevMode() && engine::Input::GetKeyDown(engine::KeyCode::I)) DebugPrincessInit();
}

bool PrincessesDataController::HasType(Type type) {
    for (const auto& p : m_princesses())
        if (p && p->princessType == type) return true;
    return false;
}

void PrincessesDataController::Unlock(Type type, Skin skin, const char* baseName) {
    // One record per kind: a second one would have no floor, spawn point or capacity of its own.
    if (HasType(type)) {
        Log::Info(std::string("A creature of kind ") + PrincessData::TypeName(type) + " is unlocked already");
        return;
    }
    // CreateNewPrincess numbers the name by the list size, so it must run before the record is
    // appended. The save follows the append, or the new creature would be missing from the stored
    // text.
    m_princesses().push_back(PrincessesData::CreateNewPrincess(type, skin, baseName));
    PrincessesData::SaveData();
    // A frog opens no floor and triggers no castle refresh here.
    if (type == Type::Frog) return;
    CastleUpgradeController::UnlockNextFloor();
    if (CastleUpgradeController* castle = CastleUpgradeController::Get()) castle->RefreshCastle();
}

void PrincessesDataController::UnlockPrincess(Skin skin) { Unlock(Type::Olivia, skin, "Princess"); }
void PrincessesDataController::UnlockSofia(Skin skin) { Unlock(Type::Sofia, skin, "Princess2"); }
void PrincessesDataController::UnlockFrog() { Unlock(Type::Frog, Skin::Frog, "Frog"); }

static void LogCount() {
    Log::Info("<color=gree>[PRINCESS] Princess unlocked, princess count: " +
              std::to_string(PrincessesDataController::m_princesses().size()) + " </color>");
}

void PrincessesDataController::OnGameOver(WinLooseCondition::Condition condition, Core::EGameEvent gameEvent) {
    if (condition != WinLooseCondition::Condition::PRINCESS_SAVED || gameEvent != Core::EGameEvent::Win) return;
    // The flag belongs to the active scene: in a scene named Forest the key is
    // "Forest_princessesUnlocked". Renaming a scene makes its unlock available again.
    const std::string key = engine::SceneManager::GetActiveScene().name + "_princessesUnlocked";
    if (Prefs::GetInt(key, 0) != 0) {
        Log::Info("Princess already unlock on that scene");
        LogCount();
        return;
    }
    Log::Info("<color=orange>[PRINCESS] Unlock new princess on scene</color>");
    Princess* princess = Princess::get();
    // With no princess in the scene the value is -1, which falls to the default case.
    const int skin = princess ? static_cast<int>(princess->princessSkin) : -1;
    switch (skin) {
        case static_cast<int>(Skin::Frog):
            UnlockFrog();
            break;
        case static_cast<int>(Skin::Sofia):
            UnlockSofia(Skin::Sofia);
            CastleUpgradeController::UnlockNextFloor();
            break;
        case static_cast<int>(Skin::Olivia):
            UnlockPrincess(Skin::Olivia);
            CastleUpgradeController::UnlockNextFloor();
            break;
        default:
            LogCount();
            // Leaving here skips the flag, so a win without a known skin does not use up the
            // scene's unlock.
            return;
    }
    // The scene counts as used even when Unlock found the kind already present and added nothing.
    Prefs::SetInt(key, 1);
    LogCount();
}

void PrincessesDataController::DebugPrincessInit() {
    // The choice goes by the princess objects that exist now, not by the stored records: none
    // gives the frog, one gives Olivia, two or more give Sofia. If that kind has a record already,
    // Unlock only logs it.
    const size_t n = Princess::all.size();
    if (n == 0) UnlockFrog();
    else if (n == 1) UnlockPrincess(Skin::Olivia);
    else UnlockSofia(Skin::Sofia);
    // The castle hub spawns its creatures and pairs its walkers again on its next refresh.
    LogCount();
}
