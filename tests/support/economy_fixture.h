#pragma once
// A fixture for the economy services: the rig booted headless with a frozen UTC clock, and the
// settings asset's life values chosen by the test.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/rig/SaveLoad.h"
#include "engine/application.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/json_record.h"
#include "engine/kernel/log.h"
#include "engine/prefs.h"
#include "engine/kernel/world.h"
#include "neighbours.h"

namespace economy {

using engine::DateTime;

// 2026-03-10 12:00:00 UTC
inline DateTime StartTime() { return DateTime::FromYMDHMS(2026, 3, 10, 12, 0, 0, DateTime::Kind::Utc); }

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class EconomyTest : public neighbours::CoreRigTest {
protected:
    void SetUp() override {
        CoreRigTest::SetUp();
        engine::Clock::SetUtcOverride(StartTime());
        engine::Clock::SetLocalOffsetOverride(0);
    }
    void TearDown() override {
        engine::Application::SetDevMode(false);
        CoreRigTest::TearDown();
    }

    // The shipped rig with a settings asset whose life values are these.
    void UseLifeSettings(int limit, double minutesToRecover, double godModeHours = 0) {
        const std::string shipped = std::string(LORNFIELD_CONTENT_DIR) + "/resources/";
        WriteContent("resources/CoreRig.json", ReadText(shipped + "CoreRig.json"));
        engine::json::OrderedJson configs =
            engine::json::OrderedJson::parse(ReadText(shipped + "GlobalConfigs.json"), nullptr, false);
        ASSERT_TRUE(configs.is_object());
        configs["recoverableLifeLimit"] = limit;
        configs["minutesToRecoverLife"] = minutesToRecover;
        configs["godModeTime"] = godModeHours;
        WriteContent("resources/GlobalConfigs.json", engine::json::Dump(configs));
    }

    // A stored saved game holding these fields (and nothing else).
    static void StoreRecord(const engine::json::OrderedJson& record) {
        engine::Prefs::SetString(SaveLoad::saveGameName, engine::json::Dump(record));
    }
    static engine::json::OrderedJson Stored() {
        auto j = engine::json::OrderedJson::parse(engine::Prefs::GetString(SaveLoad::saveGameName), nullptr, false);
        return j.is_discarded() ? engine::json::OrderedJson() : j;
    }
    // Ends this run of the game and starts a new one `secondsLater` (clock moved on), keeping the
    // preference keys of the economy as a device keeps them; the caller boots again.
    void Relaunch(double secondsLater) {
        using engine::Prefs;
        const char* strings[] = {"saveGame", "GodMode_v2", "OfflineTimer", "EnergyLastUpdateTime"};
        const char* ints[] = {"RecoverableLifeLimit", "RingAdditionalLifes", "EnergyCount", "EnergyLimit"};
        std::vector<std::pair<std::string, std::string>> keptStrings;
        std::vector<std::pair<std::string, int>> keptInts;
        for (const char* k : strings)
            if (Prefs::HasKey(k)) keptStrings.emplace_back(k, Prefs::GetString(k));
        for (const char* k : ints)
            if (Prefs::HasKey(k)) keptInts.emplace_back(k, Prefs::GetInt(k));
        const DateTime later = Now().AddSeconds(secondsLater);
        engine::World::Reset();
        engine::Log::StartCapture();
        engine::Clock::SetUtcOverride(later);
        engine::Clock::SetLocalOffsetOverride(0);
        for (auto& [k, v] : keptStrings) Prefs::SetString(k, v);
        for (auto& [k, v] : keptInts) Prefs::SetInt(k, v);
    }
    // A new run of the game at the start time with an empty store.
    void FreshRun() {
        engine::World::Reset();
        engine::Log::StartCapture();
        engine::Clock::SetUtcOverride(StartTime());
        engine::Clock::SetLocalOffsetOverride(0);
    }
    // One frame with `key` pressed, as the application delivers a key press.
    void Press(engine::KeyCode key) {
        engine::Input::BeginFrame();
        engine::Input::InjectKeyDown(key);
        Step();
        engine::Input::BeginFrame();
        engine::Input::InjectKeyUp(key);
    }
    static DateTime Now() { return engine::Clock::UtcNow(); }
    static std::string Serial(DateTime t) { return t.ToBinaryString(); }
};

}  // namespace economy
