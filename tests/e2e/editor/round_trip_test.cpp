// A level built from its exported file has, where the scene had them, the same objects: kind,
// position and rotation bit for bit, bar size, capacity and path point type.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "../in_process_run.h"
#include "../level_table.h"
#include "actors/KnightPathPoint.h"
#include "engine/kernel/world.h"
#include "liquids/EmitFromTemplate.h"
#include "mechanics/Chest.h"
#include "mechanics/Coin.h"
#include "mechanics/EnvironmentDoor.h"
#include "tools/editor/LoadLevel.h"

namespace {

using Bits = std::uint32_t;
Bits B(float f) { return std::bit_cast<Bits>(f); }

// One placed object as the level file sees it.
using Seen = std::tuple<std::string, Bits, Bits, Bits, Bits, Bits, Bits, Bits, int>;

Seen Of(const std::string& kind, const engine::Component* c, float size, int value) {
    const engine::Vec3 p = c->transform().position();
    const engine::Quat q = c->transform().rotation();
    return {kind, B(p.x), B(p.y), B(q.x), B(q.y), B(q.z), B(q.w), B(size), value};
}

std::vector<Seen> Snapshot() {
    using engine::World;
    std::vector<Seen> out;
    for (EnvironmentDoor* d : World::FindObjectsOfType<EnvironmentDoor>())
        out.push_back(Of(d->returnable ? "returnable pin" : "pin", d, d->barSize, 0));
    for (EmitFromTemplate* e : World::FindObjectsOfType<EmitFromTemplate>())
        out.push_back(Of(typeid(*e).name(), e, 0, static_cast<int>(e->capacity)));
    for (Coins* c : World::FindObjectsOfType<Coins>()) out.push_back(Of("coins", c, 0, 0));
    for (Chest* c : World::FindObjectsOfType<Chest>()) out.push_back(Of("chest", c, 0, 0));
    // Links are left out: a point of the file without a link reads as linked to the first point (the
    // format's 0), and a scene's points add the way back at creation; the export test checks them.
    for (KnightPathPoint* p : World::FindObjectsOfType<KnightPathPoint>())
        out.push_back(Of("point " + std::to_string(static_cast<int>(p->pointType)), p, 0, 0));
    std::sort(out.begin(), out.end());
    return out;
}

class LevelRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/lornfield-roundtrip-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override {
        tools::editor::LoadLevel::levelFile.clear();
        if (!HasFailure()) std::filesystem::remove_all(dir_);
    }
    std::vector<Seen> FirstFrame(const std::string& scene, const std::string& levelFile) {
        std::vector<Seen> seen;
        bool taken = false;
        engine::AppOptions o;
        o.headless = true;
        o.scene = scene;
        o.frames = 1;
        o.seed = 1;
        o.dev = !levelFile.empty();
        o.levelFile = levelFile;
        o.dataDir = dir_ + "/data-" + scene + (levelFile.empty() ? "" : "-file");
        o.logFile = o.dataDir + ".log";
        std::filesystem::create_directories(o.dataDir);
        engine::Application::beforeFrame = [&] {
            if (!taken) seen = Snapshot();
            taken = true;
        };
        EXPECT_EQ(engine::Application::Run(o), 0) << scene;
        engine::Application::beforeFrame = nullptr;
        return seen;
    }
    std::string dir_;
};

TEST_F(LevelRoundTrip, EachLevelsObjectsComeBackFromItsFile) {
    engine::AppOptions o;
    o.headless = true;
    o.dev = true;
    o.exportLevels = dir_ + "/levels";
    o.dataDir = dir_ + "/data";
    ASSERT_EQ(engine::Application::Run(o), 0);
    int levels = 0;
    for (const level_table::Row& row : level_table::Rows()) {
        const std::string file = dir_ + "/levels/" + row.scene + ".json";
        if (!std::filesystem::exists(file)) continue;
        const auto original = FirstFrame(row.scene, "");
        const auto rebuilt = FirstFrame(row.scene, file);
        EXPECT_FALSE(original.empty()) << row.scene;
        EXPECT_EQ(rebuilt, original) << row.scene;
        ++levels;
    }
    EXPECT_GE(levels, 20);
}

}  // namespace
