// The shipped levels' hint solutions: every step names a mechanism of its own scene, and the rats
// level offers none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in, nullptr, false);
}

// The hint ids set on the scene's mechanisms, with how many mechanisms carry each: on a component
// of an object, or on a template instance's field overrides.
void CollectIds(const json& node, std::map<int, int>& ids) {
    if (node.is_object()) {
        for (const char* list : {"components", "fields"})
            if (node.contains(list) && node[list].is_array())
                for (const json& c : node[list])
                    if (c.is_object() && c.contains("iD") && c["iD"].is_number_integer() && c["iD"].get<int>() >= 0)
                        ++ids[c["iD"].get<int>()];
        for (const char* list : {"objects", "children"})
            if (node.contains(list)) CollectIds(node[list], ids);
    } else if (node.is_array()) {
        for (const json& n : node) CollectIds(n, ids);
    }
}

// Every level of the build that has level data: a scene with hinted mechanisms lists at least one
// solution, each step naming exactly one mechanism of the scene; a scene without any (the rats
// round, the duel) offers no step.
TEST(LevelSolutions, EveryStepNamesOneMechanismOfItsScene) {
    const fs::path content = LORNFIELD_CONTENT_DIR;
    const json build = ReadJson(content / "scenes" / "build.json");
    ASSERT_TRUE(build.is_object() && build["scenes"].is_array());
    int checked = 0, levels = 0;
    for (const json& entry : build["scenes"]) {
        const fs::path scene = content / entry.get<std::string>();
        const std::string level = scene.stem().string();
        const fs::path dataFile = content / "resources" / "LevelData" / (level + ".json");
        if (!fs::exists(dataFile)) continue;
        ++levels;
        const json data = ReadJson(dataFile);
        ASSERT_TRUE(data.is_object()) << level;
        std::map<int, int> ids;
        CollectIds(ReadJson(scene), ids);
        const bool hasSolutions = data.contains("solutions") && !data["solutions"].empty();
        EXPECT_EQ(hasSolutions, !ids.empty()) << level << (ids.empty() ? ": steps but no hinted mechanism"
                                                                         : ": hinted mechanisms but no solution");
        if (!hasSolutions) continue;
        for (const json& s : data["solutions"]) {
            EXPECT_FALSE(s["path"].empty()) << level << ": an empty solution";
            for (const json& id : s["path"]) {
                ++checked;
                EXPECT_EQ(ids[id.get<int>()], 1) << level << ": step " << id << " names no single mechanism";
            }
        }
    }
    EXPECT_GT(levels, 20);
    EXPECT_GT(checked, 0);
    const json rats = ReadJson(content / "resources" / "LevelData" / "Level_Rats_01.json");
    EXPECT_TRUE(!rats.contains("solutions") || rats["solutions"].empty());
}

}  // namespace
