/*
 * Pays coin income into a static list of records and works out the level reward from the win
 * streak. LoadData takes the settings first, then the daily chest, then the boosts, streak and
 * strange chest, because the chest steps measure against those settings. After that FrameStep
 * moves the countdowns and pays a record through AddReward when its period has passed, while
 * CheckTimeReward does the same for an absence. A scene switch sets the level's reward, and
 * GameOver pays the creatures and moves the streak. Income is saved on payouts and again on
 * disable, pause and quit.
 */
#include "meta/castle/RewardManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/flow/EventsController.h"
#include "core/flow/GameplayController.h"
#include "core/flow/LevelsManager.h"
#include "core/flow/SceneLoader.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/scene.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "mechanics/GoldBag.h"
#include "meta/Princess.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/CastleUpgradeController.h"
#include "meta/castle/FloorData.h"
#include "meta/castle/PrincessesData.h"
#include "meta/castle/PrincessesDataController.h"
#include "meta/castle/StoredRecord.h"

using engine::Log;
using engine::Prefs;

LF_REGISTER_COMPONENT(RewardManager)

static const int kResetIncomeRecords = engine::RunState::OnReset([] {
    // Static records outlive the component. Left in place, they would make AddNewPrincessData take
    // the next run's creatures for ones it already holds.
    RewardManager::rewardDatas.clear();
    RewardManager::dynamicSecondsToDailyReward = 0;
});

namespace {
// One error per cause and run for settings that would make a timer never end or pay at once.
bool& ReportedBadPeriod() {
    static bool reported = false;
    // A local static initialises once, so the reset is registered on the first call only; it
    // clears the same flag that callers get by reference.
    [[maybe_unused]] static const int reset = engine::RunState::OnReset([] { ReportedBadPeriod() = false; });
    return reported;
}
void ReportBadPeriod(const std::string& what) {
    // PrincessesRewardLogic comes here on each frame for each record with a bad period, so without
    // the flag the log would flood.
    if (ReportedBadPeriod()) return;
    ReportedBadPeriod() = true;
    Log::Error(what + ": the income period is 0 or less; nothing is paid");
}

std::string Number(double v) {
    char buf[32];
    // %g drops trailing zeros: 30 prints as "30" and 1.5 as "1.5", where std::to_string would
    // print six decimals.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

int ClampAdd(int64_t base, int64_t add, int capacity) {
    // The sum is taken in 64 bits so that a large payout cannot overflow before it is limited. 95
    // + 10 at capacity 100 gives 100, and a store already above its capacity is lowered to it.
    const int64_t v = base + add;
    if (v < 0) return 0;
    if (v > capacity) return capacity;
    return static_cast<int>(v);
}
}  // namespace

// ---------------------------------------------------------------- component
void RewardManager::Serialize(engine::Archive& ar) {
    ar("debugBoosMultiply", debugBoosMultiply);
    ar("additionalBoostTimes", additionalBoostTimes);
}

void RewardManager::Awake() {
    // startTime and timer belong together: PrincessesRewardLogic reads the seconds since startTime
    // and subtracts timer, so both restart here.
    startTime = engine::Clock::UtcNow();
    timer = 0;
}

void RewardManager::OnEnable() {
    // A second subscription would run each handler twice per event, for example counting one win
    // as two streak steps.
    if (subscribed_) return;
    subscribed_ = true;
    GoldBag::CoinTakeAction.Add(this, &RewardManager::GoldBagUpdate);
    SceneLoader::SceneSwitched.Add(this, &RewardManager::CalculateLevelReward);
    EventsController::OnGameOver.Add(this, &RewardManager::GameOver);
    OnPrincessRewardCharged.Add(this, &RewardManager::OnRewardCharged);
}

void RewardManager::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    GoldBag::CoinTakeAction.Remove(this, &RewardManager::GoldBagUpdate);
    SceneLoader::SceneSwitched.Remove(this, &RewardManager::CalculateLevelReward);
    EventsController::OnGameOver.Remove(this, &RewardManager::GameOver);
    OnPrincessRewardCharged.Remove(this, &RewardManager::OnRewardCharged);
    for (const PrincessRewardData& r : rewardDatas) r.Save();
}

void RewardManager::OnApplicationPause(bool paused) {
    // A paused app can be ended by the system without a quit call, so the pause may be the last
    // chance to save.
    if (paused) SaveIncomeState();
}

void RewardManager::OnApplicationQuit() { SaveIncomeState(); }

void RewardManager::OnApplicationFocus(bool focused) {
    if (!focused) return;
    // The countdowns move only with frames, so after time in the background they are set again
    // from their stored times.
    LoadPrincessIdleBoostRewardLimit();
    LoadPrincessLevelBoostRewardLimit();
    LoadWarpRewardTime();
    LoadRewardMultiply();
}

void RewardManager::SaveIncomeState() {
    for (const PrincessRewardData& r : rewardDatas) r.Save();
    // With no creatures loaded and no stored creature record there is nothing to keep; stopping
    // here avoids creating that key for an empty list.
    if (PrincessesDataController::m_princesses().empty() && !Prefs::HasKey(PrincessesData::kKey)) {
        Prefs::Save();
        return;
    }
    PrincessesData::SaveData();
}

// The event has two thresholds: AddReward raises it above half the floor's capacity,
// AddCompleteLevelReward above 9 coins.
void RewardManager::OnRewardCharged() { Log::Info("<color=magenta> PRINCESS CHARGED MORE THAN 10 COINS </color>"); }

// ---------------------------------------------------------------- settings and the saved part
void RewardManager::GlobalConfigsInit() {
    const GlobalConfigs* c = GlobalConfigs::Get();
    if (!c) {
        // The static settings keep their values, which are 0 at first; the income period and the
        // daily period then count as unusable and nothing is paid.
        Log::Error("RewardManager: no GlobalConfigs; the castle economy has no settings");
        return;
    }
    minutesToAddCoin = c->minutesToAddCoin;
    coinsForTimeReward = c->coinsForTimeReward;
    princessLevelCompleteCoinReward = c->princessLevelCompleteCoinReward;
    frogLevelCompelteCoinReward = c->frogLevelCompelteCoinReward;
    hoursToChargeDailyReward = c->hoursToChargeDailyReward;
    // Turned into seconds here, so a cooldown of 4 is held as 14400.
    hoursToResetStrangeChest = c->strangeChestCooldown * 60 * 60;
}

void RewardManager::LoadData(const std::string& data) {
    // Must come first: CheckDailyReward and Init below compare elapsed times with the periods set
    // here.
    GlobalConfigsInit();
    record_ = PackingStruct{};
    // Stays empty when there is no data or it does not read; the chest then looks at the keys of
    // older saves.
    std::string chestText;
    if (!data.empty()) {
        PackingStruct strict;
        std::string error;
        if (castle::ReadStrict(data, strict, error)) {
            chestText = strict.dCCD;
        } else {
            Log::Error("rM: the stored economy part does not read (" + error + "); the daily chest starts anew");
        }
        packed_.Load(data, record_);
    } else {
        packed_.Clear();
    }
    dailyCastleChestData = DailyCastleChestData{};
    dailyCastleChestData.LoadData(chestText);
    CheckDailyReward();
    // Runs after the chest is loaded, because dailyRewardAvailable is copied from its Available
    // flag.
    Init();
}

std::string RewardManager::SaveData() const {
    // Starts from the record as loaded and replaces only the chest, whose own JSON is nested as a
    // string.
    PackingStruct out = record_;
    out.dCCD = dailyCastleChestData.SaveData();
    return packed_.Write(out);
}

void RewardManager::Init() {
    dailyRewardAvailable = dailyCastleChestData.GetFlag(DailyCastleChestData::Flag::Available);
    LoadPrincessIdleBoostRewardLimit();
    LoadPrincessLevelBoostRewardLimit();
    LoadWarpRewardTime();
    LoadRewardMultiply();
    // Needs the cooldown from GlobalConfigsInit; with 0 there, any stored collection time would
    // count as ready.
    CheckStrangeChestOfflineTime();
}

// ---------------------------------------------------------------- per frame
void RewardManager::FrameStep() {
    UpdateDailyReward();
    if (engine::Application::DevMode() && engine::Input::GetKeyDown(engine::KeyCode::N)) RefreshRewardData();
    // Income reads the boost flags before the boost timers move in the same frame, so keep this
    // call ahead of them.
    PrincessesRewardLogic();
    PrincessesTimeRewardTimer();
    PrincessesRewardTimer();
    UpdateStrangeChestTime();
    PrincessesWarpTimer();
}

// A multiplier of 0 would freeze the chest countdowns and a negative one would make them grow, so
// both count as 1.
float RewardManager::BoostFactor() const { return debugBoosMultiply > 0 ? debugBoosMultiply : 1.0f; }

void RewardManager::PrincessesRewardLogic() {
    const double t = castle::ElapsedSeconds(startTime, engine::Clock::UtcNow());
    // The difference of two clock readings also covers time in which no frame ran. If the clock
    // goes back the step is 0, and counting goes on from the new reading.
    const double delta = std::max(0.0, t - timer);
    timer = t;
    for (size_t i = 0; i < rewardDatas.size(); ++i) {
        PrincessRewardData& r = rewardDatas[i];
        const float s = debugBoosMultiply * (princessTimeBoost() ? 2.0f : 1.0f);
        // The time boost speeds up the timer rather than shortening the period: 20 seconds with
        // the boost and a multiplier of 1 add 40.
        r.coinsTimer += static_cast<float>(s * delta);
        // A record with no creature at its index keeps gathering time but is not paid yet.
        if (i >= Princess::all.size()) continue;
        const int own = r.princessData ? r.princessData->minutesToTakeCoin : 0;
        // The creature's own minutes win over the shared setting: 3 gives 180 seconds, while 0
        // falls back to minutesToAddCoin.
        const float period = (own >= 1 ? static_cast<float>(own) : minutesToAddCoin) * 60.0f;
        if (period <= 0) {
            ReportBadPeriod("GlobalConfigs.minutesToAddCoin");
            continue;
        }
        // The coin bubble's progress and time text belong to the castle creature's bubble.
        if (r.coinsTimer > period) {
            Log::Info("Add reward");
            // AddReward sets coinsTimer to 0, so the excess is dropped and a long gap between
            // frames pays one period, not several.
            AddReward(r, coinsForTimeReward, false);
            UpdateFloorPrincessIncomeData();
        }
    }
}

// ---------------------------------------------------------------- income records
void RewardManager::AddNewPrincessData(const std::shared_ptr<PrincessData>& data) {
    if (!data) return;
    for (const PrincessRewardData& r : rewardDatas)
        if (r.princessData && r.princessData->princessName == data->princessName) return;
    // Growing the vector can move its records, so a pointer from GetPrincessRewardDataByInstance
    // must not be kept across this call.
    rewardDatas.emplace_back(data, static_cast<int>(rewardDatas.size()), data->coins, data->skinName, 0);
}

void RewardManager::AddReward(PrincessRewardData& record, int coins, bool ignoreBoosters) {
    RewardManager* self = Get();
    const int ring = record.princessData ? std::max(0, record.princessData->ringIncomeBonus) : 0;
    const int64_t m = std::clamp(record.coinsMultiply, 1, 1);
    // This method is static and may run without a RewardManager; the double boost then counts as
    // off.
    const int64_t d = self && self->princessDoubleBoost() ? 2 : 1;
    const int64_t base = static_cast<int64_t>(coins) + ring;
    // The ring bonus is added before doubling: 1 coin with a bonus of 2 pays 3, or 6 under the
    // double boost. ignoreBoosters leaves it at 3.
    const int64_t added = ignoreBoosters ? base : base * m * d;
    const FloorData* floor = GetFloorDataByPrincess(record);
    // A record whose floor is not found has capacity 0, so ClampAdd brings its store to 0.
    const int capacity = floor ? floor->GetGoldCapacity() : 0;
    record.coinsCount = ClampAdd(record.coinsCount, added, capacity);
    record.coinsTimer = 0;
    if (LevelsManager::CurLevelIsCastle()) InitRewards();
    // Strictly more than half: at capacity 50 the event starts at 26 coins, and it repeats on each
    // later payout above that.
    if (capacity * 0.5f < record.coinsCount) OnPrincessRewardCharged.Invoke();
    PrincessesData::SaveData();
}

int RewardManager::CheckCoinReward(const std::string& princessName) {
    for (const PrincessRewardData& r : rewardDatas)
        if (r.princessData && r.princessData->princessName == princessName) return r.coinsCount;
    return 0;
}

int RewardManager::GetAndClearCoinReward(const std::string& princessName) {
    for (PrincessRewardData& r : rewardDatas) {
        if (!r.princessData || r.princessData->princessName != princessName) continue;
        const int coins = r.coinsCount;
        // Emptied before the amount is returned, so a second call gives 0 until new income
        // arrives.
        r.coinsCount = 0;
        Log::Info("Clear coins");
        return coins;
    }
    return 0;
}

PrincessRewardData* RewardManager::GetPrincessRewardDataByInstance(Princess* princess) {
    CastleController* castle = CastleController::Get();
    if (!princess || !castle) return nullptr;
    const auto& active = castle->allActivePrincesses;
    for (size_t i = 0; i < active.size(); ++i) {
        if (active[i].get() != princess) continue;
        // The two lists are matched by position, so the active creatures and the income records
        // must keep the same order.
        return i < rewardDatas.size() ? &rewardDatas[i] : nullptr;
    }
    return nullptr;
}

const FloorData* RewardManager::GetFloorDataByPrincess(const PrincessRewardData& record) {
    if (!record.princessData) return nullptr;
    const int floor = PrincessData::FloorOfSkin(record.princessData->princessSkin);
    const auto& floors = CastleUpgradeController::floordsData;
    // A skin without a floor, or a floor list not yet filled, gives null, which the callers treat
    // as capacity 0.
    if (floor < 0 || floor >= static_cast<int>(floors.size())) return nullptr;
    return &floors[static_cast<size_t>(floor)];
}

FloorData* RewardManager::KostylGetFloorDataByPrincess(const PrincessRewardData& record) {
    CastleUpgradeController* castle = CastleUpgradeController::Get();
    if (!castle || !record.princessData) return nullptr;
    const int floor = PrincessData::FloorOfSkin(record.princessData->princessSkin);
    if (floor < 0 || floor >= static_cast<int>(castle->floors.size())) return nullptr;
    CastleFloor& f = castle->floors[static_cast<size_t>(floor)];
    // Unlike GetFloorDataByPrincess, this reaches into the live controller's floors and returns
    // data that may be written; a floor without data gives null.
    return f.hasFloorData ? &f.floorData : nullptr;
}

void RewardManager::UpdateFloorPrincessIncomeData() {
    for (const PrincessRewardData& r : rewardDatas) {
        FloorData* fd = KostylGetFloorDataByPrincess(r);
        if (!fd || !r.princessData) continue;
        const PrincessData& p = *r.princessData;
        fd->princessGoldIncome = p.ringIncomeBonus + (princessDoubleBoost() ? 2 : 1);
        if (p.minutesToTakeCoin >= 1) {
            fd->princessGoldTimeIncome =
                princessTimeBoost() ? static_cast<float>(p.minutesToTakeCoin / 2) : static_cast<float>(p.minutesToTakeCoin);
        } else {
            // The time boost doubles the timer's speed, so the figure is halved: 3 minutes become
            // 1.5.
            fd->princessGoldTimeIncome = minutesToAddCoin * (princessTimeBoost() ? 0.5f : 1.0f);
        }
        Log::Info("<color=magenta>" + r.currentPrincessSkin + " -- time : " + Number(fd->princessGoldTimeIncome) +
                  " -- gold : " + std::to_string(fd->princessGoldIncome) + "</color>");
    }
}

void RewardManager::InitRewards() {
    CastleController* castle = CastleController::Get();
    // The bubbles exist only with a castle controller; elsewhere the coins are still counted and
    // there is nothing to redraw.
    if (!castle) return;
    castle->InitPrincessesUIHolder();
    // The creatures' walk and reward states and their bubbles' amounts belong to the castle
    // creature; they follow coinsCount of the record of their princessName.
}

void RewardManager::RefreshRewardData() {
    // Clearing first is needed because AddNewPrincessData skips names it already holds; the
    // rebuilt list follows the order of the creature records.
    rewardDatas.clear();
    for (const auto& p : PrincessesDataController::m_princesses()) AddNewPrincessData(p);
}

void RewardManager::CheckTimeReward() {
    const engine::DateTime now = engine::Clock::UtcNow();
    // Without an earlier time the absence is 0 minutes, so a first start pays nothing.
    if (lastRewardUpdateTime == engine::DateTime::MinValue()) lastRewardUpdateTime = now;
    const double minutes = castle::ElapsedSeconds(lastRewardUpdateTime, now) / 60.0;
    // Boosted minutes: the part of the absence during which the time boost ran, counted once more.
    const engine::DateTime from = std::max(timeBoostStart_, lastRewardUpdateTime);
    const engine::DateTime to = std::min(timeBoostEnd_, now);
    // Only the overlap counts. A boost from 10:00 to 10:30, last paid at 10:20 and read at 11:00,
    // gives 10 boosted minutes out of 40.
    const double boosted = timeBoostStart_ == engine::DateTime::MinValue() || to <= from
                               ? 0.0
                               : std::min(castle::ElapsedSeconds(from, to) / 60.0, minutes);
    totalBoostOfflineMinutes = static_cast<int32_t>(boosted);
    for (PrincessRewardData& r : rewardDatas) {
        const int own = r.princessData ? r.princessData->minutesToTakeCoin : 0;
        const double period = own > 0 ? own : minutesToAddCoin;
        if (period <= 0) {
            ReportBadPeriod("GlobalConfigs.minutesToAddCoin");
            continue;
        }
        // Real minutes are compared, before the boosted ones are added: 4 minutes at a period of 5
        // pay nothing, boosted or not.
        if (minutes < period) continue;
        double m = minutes;
        // With 40 minutes away and 10 of them boosted, 30 + 20 makes 50, which at a period of 5 is
        // 10 payouts.
        if (boosted > 0) m = minutes > boosted ? std::floor(minutes - boosted) + 2 * boosted : 2 * boosted;
        const double n = m / period;
        // Only whole periods count, and the limit of 1e9 keeps the conversion within int after a
        // very long absence.
        const int coins = static_cast<int>(std::min(n, 1e9));
        if (coins > 0) {
            // Set before AddReward, which saves the creature records at once. The minutes were
            // taken before the loop, so later records still see the full absence.
            lastRewardUpdateTime = now;
            AddReward(r, coins, false);
        }
    }
}

// ---------------------------------------------------------------- level reward and streak
void RewardManager::EnsureLevelReward() {
    // CalculateLevelReward stores the scene it ran for, so a switch into this scene has already
    // done the work.
    if (rewardScene == engine::SceneManager::GetActiveScene().buildIndex) return;
    // A level opened without a scene switch (the first scene of a run) draws its reward from a copy
    // of the shared generator: the level's own draws, and so its play, stay as they are.
    const engine::Random shared = engine::Random::Global();
    CalculateLevelReward();
    engine::Random::Global() = shared;
}

void RewardManager::CalculateLevelReward() {
    // Stored before the return below, so a scene without a level type also counts as handled and
    // EnsureLevelReward does not try it again.
    rewardScene = engine::SceneManager::GetActiveScene().buildIndex;
    if (LevelsManager::GetCurLevelType() == LevelData::LevelType::NO_ONE) return;
    const int r = LevelsManager::GetReward();
    curLevelReward = r;
    curRewardMultiply = rewardMultiply;
    if (rewardMultiply >= 2) {
        // A reward of 10 becomes 11, 12 and 13 at streaks 2, 3 and 4; a streak of 5 stays at 13
        // because of the extra step down.
        curLevelReward = r + rewardMultiply - 1;
        if (rewardMultiply >= 5) curLevelReward -= 1;
    }
    if (GameplayController* gameplay = GameplayController::Get()) gameplay->SetCoinsReward(static_cast<float>(curLevelReward));
}

void RewardManager::GoldBagUpdate(int count) {
    // The reported count replaces the level reward; it is not added to it.
    curLevelReward = count;
    if (GameplayController* gameplay = GameplayController::Get()) gameplay->SetCoinsReward(static_cast<float>(count));
}

void RewardManager::GameOver(WinLooseCondition::Condition, Core::EGameEvent gameEvent) {
    switch (gameEvent) {
        case Core::EGameEvent::Restart:
            maxMultiply = false;
            // A restart ends the streak, while a loss below leaves it as it is.
            rewardMultiply = rewardMultiplyMin;
            SaveRewardMultiply();
            break;
        case Core::EGameEvent::Win:
            AddCompleteLevelReward();
            IncreaseRewardMultiply();
            for (const std::string& key : tapPawnsNames) Prefs::SetString(key, "false");
            break;
        case Core::EGameEvent::Loose:
            break;
    }
}

void RewardManager::AddCompleteLevelReward() {
    if (rewardDatas.empty()) return;
    for (PrincessRewardData& r : rewardDatas) {
        if (!r.princessData) continue;
        const FloorData* floor = GetFloorDataByPrincess(r);
        const int capacity = floor ? floor->GetGoldCapacity() : 0;
        // A full store is passed over, and so is a record without a floor, whose capacity is 0.
        if (r.coinsCount >= capacity) continue;
        const int add = r.princessData->princessType == PrincessData::EPrincessType::Frog ? frogLevelCompelteCoinReward
                                                                                          : princessLevelCompleteCoinReward;
        // Boosts and ring bonuses do not count here, and coinsTimer is left alone, so a win does
        // not delay the next timed payout.
        r.coinsCount = ClampAdd(r.coinsCount, add, capacity);
        if (r.coinsCount > 9) OnPrincessRewardCharged.Invoke();
    }
    PrincessesData::SaveData();
}

void RewardManager::IncreaseRewardMultiply() {
    // With a maximum of 4, a win at 3 moves to 4 and leaves maxMultiply as it was; the next win
    // stays at 4 and sets it.
    if (rewardMultiply + 1 > rewardMultiplyMax) {
        rewardMultiply = rewardMultiplyMax;
        maxMultiply = true;
    } else {
        rewardMultiply += 1;
    }
    SaveRewardMultiply();
}

// The level HUD's win-streak offer acts on the streak and on the multiplier it shows.
void RewardManager::DecreaseRewardMultiply() {
    maxMultiply = false;
    rewardMultiply = rewardMultiplyMin;
    // The displayed multiplier is a copy taken when the level reward was computed, so it is set
    // along with the streak; curLevelReward keeps its amount.
    curRewardMultiply = rewardMultiplyMin;
    SaveRewardMultiply();
}

void RewardManager::SetMaxMultiply() {
    rewardMultiply = rewardMultiplyMax;
    curRewardMultiply = rewardMultiplyMax;
    maxMultiply = true;
    SaveRewardMultiply();
}

void RewardManager::LoadRewardMultiply() {
    rewardMultiply = Prefs::GetInt("RewardMultiply", 1);
    if (rewardMultiply < rewardMultiplyMin) {
        Log::Error("RewardMultiply: the stored win streak " + std::to_string(rewardMultiply) + " is below 1; it reads as 1");
        // Only the lower bound is enforced; a stored streak above the maximum is kept until the
        // next win brings it down.
        rewardMultiply = rewardMultiplyMin;
    }
    maxMultiply = Prefs::GetInt("RewardMultiplyMax", 0) == 1;
}

void RewardManager::SaveRewardMultiply() const {
    Prefs::SetInt("RewardMultiply", rewardMultiply);
    Prefs::SetInt("RewardMultiplyMax", maxMultiply ? 1 : 0);
}
