// Every liquid level's winning and losing script, played headless with its state taken every five seconds:
// no live particle is ever outside the level's world bound (the solver ends those that leave it),
// and the runs log neither a missing back wall nor a drowning marker without a solver.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_folder.h"

namespace {
using Json = nlohmann::json;

constexpr int kSample = 300, kLast = 1800;  // frames: every 5 s up to 30 s

class LiquidBounds : public RunFolderTest, public ::testing::WithParamInterface<const char*> {
protected:
    LiquidBounds() : RunFolderTest("lornfield-liquid-bounds") {}
    static std::string Script(const std::string& name) {
        return std::string(LORNFIELD_CONTENT_DIR) + "/../tests/e2e/levels/" + name + ".txt";
    }
    // The solvers' entries of a saved state.
    static void Solvers(const Json& objects, std::vector<Json>& out) {
        for (const Json& o : objects) {
            for (const Json& c : o["components"])
                if (c.value("type", std::string()) == "FluidSolver") out.push_back(c);
            Solvers(o["children"], out);
        }
    }
};

TEST_P(LiquidBounds, NoParticleOutsideTheWorldAtAnySampleAndNoErrorLine) {
    const std::string level = GetParam();
    for (const char* kind : {"win", "lose"}) {
        // One run to the last sample, writing the state at every sample on the way.
        const auto log = RunLogged("--scene " + level + " --input " + Script(level + "_" + kind) + " --frames " +
                                       std::to_string(kLast) + " --seed 1 --data-dir " + dir_ + "/data-" + kind +
                                       " --state " + dir_ + "/" + kind + ".json --state-every " + std::to_string(kSample),
                                   kind);
        for (int frames = kSample; frames <= kLast; frames += kSample) {
            const std::string tag = std::string(kind) + "-" + std::to_string(frames);
            SCOPED_TRACE(level + " " + tag);
            std::ifstream in(dir_ + "/" + tag + ".json");
            const Json doc = Json::parse(in, nullptr, false);
            ASSERT_TRUE(doc.is_object());
            std::vector<Json> solvers;
            Solvers(doc["state"]["objects"], solvers);
            ASSERT_EQ(solvers.size(), 1u);
            ASSERT_TRUE(solvers[0].contains("outsideBound")) << "the level bounds its solver";
            EXPECT_EQ(solvers[0]["outsideBound"].get<int>(), 0);
        }
        EXPECT_EQ(Count(log, "[BackGround]"), 0);
        EXPECT_EQ(Count(log, "Sovler not found"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(LiquidLevels, LiquidBounds,
                         ::testing::Values("Level_016", "Level_017", "Level_018", "Level_019", "Level_020"));

}  // namespace
