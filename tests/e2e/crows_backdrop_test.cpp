// The crow levels with no input: crows come down and perch on the ledges of Level_022 and Level_023
// (a screenshot of Level_022 with them is kept), and the level camera pins Level_022's backdrop to
// the corners and middle of its limit area before the first frame.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_folder.h"

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::json;

class CrowsAndBackdrop : public RunFolderTest {
protected:
    CrowsAndBackdrop() : RunFolderTest("lornfield-crows") {}
    Json State(const std::string& scene, int frames, const std::string& tag) {
        RunLogged("--scene " + scene + " --frames " + std::to_string(frames) + " --seed 1 --data-dir " + dir_ + "/data-" +
                      tag + " --state " + dir_ + "/" + tag + ".json",
                  tag);
        std::ifstream in(dir_ + "/" + tag + ".json");
        const Json doc = Json::parse(in, nullptr, false);
        return doc.is_object() ? doc["state"]["objects"] : Json::array();
    }
    static const Json* Find(const Json& objects, const std::string& name) {
        for (const Json& o : objects) {
            if (o.value("name", std::string()) == name) return &o;
            if (const Json* inner = Find(o["children"], name)) return inner;
        }
        return nullptr;
    }
    // Each crow's CrownAI fields with its world position (a perched crow is a child of its perch;
    // the level's pieces are neither turned nor scaled).
    static void Crows(const Json& objects, std::vector<std::pair<Json, std::pair<float, float>>>& out, float px = 0,
                      float py = 0) {
        for (const Json& o : objects) {
            const float x = px + o["position"][0].get<float>(), y = py + o["position"][1].get<float>();
            for (const Json& c : o["components"])
                if (c.value("type", std::string()) == "CrownAI") out.push_back({c["fields"], {x, y}});
            Crows(o["children"], out, x, y);
        }
    }
};

TEST_F(CrowsAndBackdrop, CrowsPerchInBothCrowLevels) {
    for (const char* level : {"Level_022", "Level_023"}) {
        SCOPED_TRACE(level);
        const Json objects = State(level, 600, level);  // 10 s: down from above the screen and settled
        std::vector<std::pair<Json, std::pair<float, float>>> crows;
        Crows(objects, crows);
        ASSERT_GE(crows.size(), 1u);
        EXPECT_LE(crows.size(), 3u);
        for (const auto& [fields, at] : crows) {
            ASSERT_TRUE(fields["hasGoodPoint"].get<bool>());
            const Json& perch = fields["lastGoodPoint"]["point"];
            EXPECT_NEAR(at.first, perch[0].get<float>(), 0.05f) << "sitting on its perch";
            EXPECT_NEAR(at.second, perch[1].get<float>(), 0.05f);
            EXPECT_LT(std::abs(at.second), 5.0f) << "inside the level's height";
        }
    }
    fs::create_directories("screenshots");
    fs::copy_file(dir_ + "/Level_022.png", "screenshots/Level_022_crows.png", fs::copy_options::overwrite_existing);
}

TEST_F(CrowsAndBackdrop, TheBackdropIsPinnedToTheCameraArea) {
    const Json objects = State("Level_022", 2, "backdrop");
    const Json* left = Find(objects, "LedgeLeft");
    const Json* right = Find(objects, "LedgeRight");
    ASSERT_TRUE(left && right);
    // As stored they stand at (-4, -8) and (4, -8), below the screen; pinned, at the area's bottom
    // corners, level with each other and mirrored about its middle.
    const float ly = (*left)["position"][1], ry = (*right)["position"][1];
    const float lx = (*left)["position"][0], rx = (*right)["position"][0];
    EXPECT_GT(ly, -8.0f + 0.5f);
    EXPECT_FLOAT_EQ(ly, ry);
    EXPECT_NEAR(lx, -rx, 1e-3f);
    EXPECT_NE(lx, -4.0f);
}

}  // namespace
