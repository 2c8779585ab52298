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

TEST(LevelSolutions, EveryStepNamesOneMechanismOfItsScene) {
    const fs::path content = LORNFIELD_CONTENT_DIR;
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(content / "resources" / "LevelData")) {
        const json data = ReadJson(entry.path());
        ASSERT_TRUE(data.is_object()) << entry.path();
        const std::string level = entry.path().stem().string();
        const fs::path scene = content / "scenes" / (level + ".json");
        if (!data.contains("solutions") || data["solutions"].empty()) continue;
        ASSERT_TRUE(fs::exists(scene)) << level;
        std::map<int, int> ids;
        CollectIds(ReadJson(scene), ids);
        for (const json& s : data["solutions"])
            for (const json& id : s["path"]) {
                ++checked;
                EXPECT_EQ(ids[id.get<int>()], 1) << level << ": step " << id << " names no single mechanism";
            }
    }
    EXPECT_GT(checked, 0);
    const json rats = ReadJson(content / "resources" / "LevelData" / "Level_Rats_01.json");
    EXPECT_TRUE(!rats.contains("solutions") || rats["solutions"].empty());
}

}  // namespace
