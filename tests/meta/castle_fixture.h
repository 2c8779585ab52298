/*
 * Supplies the castle tests with a booted rig that can be ended and started again inside one test.
 * Setup comes first, then Start() boots, and the test works on the live managers through the
 * static accessors. RelaunchCastle() copies a fixed list of stored keys, resets the world, moves
 * the clock, puts the keys back and boots; pointers taken before it belong to the ended run and
 * have to be fetched again. The widget helpers build screen objects under an inactive root, so
 * fields can be filled before the screen is switched on.
 */
#pragma once
// The castle economy on the booted rig: a frozen UTC clock, the in-memory store, a test
// advertisement, and a relaunch that keeps the castle's stored keys as a device keeps them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/rig/CoreSingleton.h"
#include "core/rig/GlobalConfigs.h"
#include "core/rig/SaveLoad.h"
#include "economy_fixture.h"
#include "engine/prefs.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "meta/Princess.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/CastleUpgradeController.h"
#include "meta/castle/PrincessesData.h"
#include "meta/castle/PrincessesDataController.h"
#include "meta/castle/RewardManager.h"
#include "services/notifications/NotificationController.h"

namespace castle_test {

using engine::DateTime;
using engine::Prefs;

class CastleTest : public economy::EconomyTest {
protected:
    // Stops short of booting: a derived fixture or a test calls Start() itself, once a ready
    // advertisement adapter is in place.
    void SetUp() override {
        EconomyTest::SetUp();
        ads = neighbours::InstallAdAdapter();
        ads->ready = true;
        ads->rewardedReady = true;
    }
    // The notifications the running rig has queued for the next pause.
    static std::vector<NotificationController::NotificationInfo> Queued() {
        NotificationController* n = CoreSingleton<NotificationController>::Get();
        return n && n->notifications ? *n->notifications : std::vector<NotificationController::NotificationInfo>{};
    }
    void Start() {
        Boot();
        ASSERT_TRUE(StepUntilInited());
    }
    static RewardManager* Rewards() { return CoreSingleton<RewardManager>::Get(); }
    static GlobalConfigs* Configs() { return GlobalConfigs::Get(); }
    static std::vector<PrincessRewardData>& Records() { return RewardManager::rewardDatas; }

    // Ends this run and starts the next `secondsLater`, with the castle's keys kept; boots again.
    void RelaunchCastle(double secondsLater) {
        // Quitting comes before the keys are read, so whatever the manager stores on its way out
        // is part of the copy.
        if (RewardManager* r = Rewards()) r->OnApplicationQuit();
        // Keys are listed by type because they are read and written with typed calls. A key that a
        // test expects to find after the relaunch has to be in the list of its type.
        const std::vector<std::string> strings = {"saveGame", "PrincessesData", "IdleRewardBoostLimit",
                                                  "LevelRewardBoostLimit", "WarpStartTime", "StrangeChestCharge",
                                                  "princessLastTime_0", "princessLastTime_1", "princessLastTime_2",
                                                  "OfflineTimer"};
        const std::vector<std::string> floats = {"princessCoinsTimer_0", "princessCoinsTimer_1", "princessCoinsTimer_2",
                                                 "Floor_0_UpgradeEstimate", "Floor_1_UpgradeEstimate",
                                                 "Floor_2_UpgradeEstimate", "Floor_3_UpgradeEstimate"};
        std::vector<std::string> ints = {"RewardMultiply", "RewardMultiplyMax", "PrincessTutorState", "FrogTutorState"};
        // The floor index replaces {0}: Floor_{0}_isUnlocked with 2 gives Floor_2_isUnlocked,
        // twelve keys for four floors.
        for (int i = 0; i < 4; ++i)
            for (const char* k : {"Floor_{0}_isUnlocked", "Floor_{0}_isUpgrade", "Floor_{0}_Upgrade"})
                ints.push_back(FloorData::Key(k, i));
        std::vector<std::pair<std::string, std::string>> s;
        std::vector<std::pair<std::string, float>> f;
        std::vector<std::pair<std::string, int>> n;
        // An absent key is left absent, so the next run does not find a stored empty or zero value
        // in its place.
        for (const auto& k : strings)
            if (Prefs::HasKey(k)) s.emplace_back(k, Prefs::GetString(k));
        for (const auto& k : floats)
            if (Prefs::HasKey(k)) f.emplace_back(k, Prefs::GetFloat(k));
        for (const auto& k : ints)
            if (Prefs::HasKey(k)) n.emplace_back(k, Prefs::GetInt(k));
        // Read before the reset, since the new time is counted from this run's clock. A negative
        // secondsLater sets the clock back.
        const DateTime later = Now().AddSeconds(secondsLater);
        engine::World::Reset();
        engine::Log::StartCapture();
        engine::Clock::SetUtcOverride(later);
        engine::Clock::SetLocalOffsetOverride(0);
        ads = neighbours::InstallAdAdapter();
        ads->ready = true;
        ads->rewardedReady = true;
        // The stored values have to be back before Start(), because booting reads the saved state.
        for (auto& [k, v] : s) Prefs::SetString(k, v);
        for (auto& [k, v] : f) Prefs::SetFloat(k, v);
        for (auto& [k, v] : n) Prefs::SetInt(k, v);
        Start();
    }

    // A screen object: an inactive root, or a child widget of one.
    static engine::GameObject* Root(const std::string& name) {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->SetActive(false);
        g->AddComponent<engine::RectTransform>();
        return g;
    }
    template <class T>
    static engine::Ref<T> Widget(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->transform().SetParent(&parent->transform());
        g->AddComponent<engine::RectTransform>();
        return engine::Ref<T>(g->AddComponent<T>());
    }
    // A plain child object with a screen rectangle (a lock, a badge, a button's holder).
    static engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        return Widget<engine::Image>(parent, name)->gameObject();
    }

    // Null until SetUp() and replaced by RelaunchCastle(); read this field again after a relaunch
    // instead of keeping a copy.
    neighbours::FakeAdAdapter* ads = nullptr;
};

}  // namespace castle_test
