// The developer tools exist only in developer runs: without --dev nothing opens them, and a tool
// that a scene or template carries by mistake removes itself before it builds or reads anything.
// Nothing shipped outside "Debug/" carries one, and no shipped scene has an image renderer without
// its sprite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "debug_rig.h"
#include "engine/kernel/scene.h"
#include "tools/debug/DebugOverlays.h"

namespace {
namespace fs = std::filesystem;

// The names are the "type" strings that scene and template data use. The refusal test creates each
// one and the content scan compares against the same set, so a tool left out of the list is
// covered by neither.
const std::set<std::string> kDebugComponents = {
    "DebugTests",   "DebugPanel",       "DebugScene",        "DebugToolsOpener", "FPSometr",
    "GUIDevSimple", "InfoHelper",       "BannerImitator",    "SpriteNullCheck",  "HiResScreenShots",
    "ScreenChanger", "ButtonChangeSize", "ButtonChangeDynamicResolution", "ButtonChangeQuality", "SceneManagerEditor"};

class PlayBuild : public debug_rig::DebugRigTest {
protected:
    void SetUp() override {
        DebugRigTest::SetUp();
        // The flag goes off after the base set-up, so it holds when a test body opens its scene,
        // whatever the base left it at.
        engine::Application::SetDevMode(false);
    }
};

TEST_F(PlayBuild, NoOpenerAndBackQuoteDoesNothing) {
    Open("Level_001");
    Step();
    EXPECT_EQ(DebugToolsOpener::Get(), nullptr);
    // Ensure is asked as well as Get: even an explicit request must yield no opener.
    EXPECT_EQ(DebugToolsOpener::Ensure(), nullptr);
    engine::Input::InjectKeyDown(engine::KeyCode::BackQuote);
    Steps(2);
    EXPECT_EQ(DebugTests::Get(), nullptr);
    EXPECT_EQ(engine::World::FindObjectOfType<DebugTests>(true), nullptr);
}

TEST_F(PlayBuild, EveryDebugToolRefusesItselfAtCreation) {
    Open("Level_001");
    for (const std::string& type : kDebugComponents) {
        SCOPED_TRACE(type);
        engine::GameObject* g = engine::GameObject::Create("Carrier");
        // The reference is taken before the tool is added. After the Step the raw pointer may
        // dangle, while the reference reads false once the object is gone.
        const engine::Ref<engine::GameObject> ref(g);
        // AddComponent still returns a component for a refused tool. The refusal is logged during
        // that call, and the carrier object goes by the end of the next frame.
        ASSERT_NE(g->AddComponent(type), nullptr);
        EXPECT_TRUE(Logged("Debug tool refused outside a developer run: " + type));
        Step();
        EXPECT_FALSE(ref) << "its object stays";
    }
}

TEST_F(PlayBuild, AFixtureSceneCarryingTheConsoleBuildsNoButton) {
    // the console's own template placed in a scene of a play build
    const std::string shipped = std::string(LORNFIELD_CONTENT_DIR) + "/resources/Debug/DebugConsole.json";
    std::ifstream in(shipped);
    // A template file wraps its object in "root", while a scene is an array of objects. The inner
    // object is therefore taken out here, put in brackets for the scene and wrapped again for the
    // template.
    nlohmann::json console = nlohmann::json::parse(in)["root"];
    WriteBuild({{"Fixture", "[" + console.dump() + "]"}});
    WriteContent("resources/Debug/DebugConsole.json", nlohmann::json{{"root", console}}.dump());
    Open("Fixture");
    // Both checks come before any frame runs, so the refusal must happen while the scene opens;
    // the object itself need only be gone after the Step.
    EXPECT_TRUE(Logged("Debug tool refused outside a developer run: DebugTests"));
    EXPECT_EQ(DebugTests::Get(), nullptr);
    Step();
    EXPECT_EQ(engine::World::FindObjectOfType<DebugTests>(true), nullptr);
    // The trailing space is part of the name; without it the lookup would be for a different
    // object and prove nothing.
    EXPECT_EQ(engine::GameObject::Find("LOSE EVENT "), nullptr);
}

// Walks a data file's objects for components of these types.
void CollectTypes(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        // Any string under "type" is collected, at any depth, and the walk still goes into the
        // object's other values: {"type":"A","children":[{"type":"B"}]} gives A and B. Names that
        // are not components do no harm, since the result is only compared with the tool list.
        if (auto t = j.find("type"); t != j.end() && t->is_string()) out.insert(t->get<std::string>());
        for (const auto& [k, v] : j.items()) CollectTypes(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j) CollectTypes(v, out);
    }
}

TEST(ShippedContent, NothingOutsideTheDebugFolderCarriesADebugTool) {
    const fs::path root(LORNFIELD_CONTENT_DIR);
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string rel = fs::relative(entry.path(), root).string();
        // rfind with position 0 can match only at the start, which makes it a prefix test on the
        // path relative to the content root.
        if (rel.rfind("resources/Debug/", 0) == 0 || rel == "resources/Debug.json") continue;
        if (rel.rfind("scenes/", 0) != 0 && rel.rfind("resources/", 0) != 0) continue;
        std::ifstream in(entry.path());
        // With the last argument false, a malformed file gives a discarded value instead of an
        // exception; it is then skipped and not counted.
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded()) continue;
        std::set<std::string> types;
        CollectTypes(j, types);
        for (const std::string& t : types) EXPECT_EQ(kDebugComponents.count(t), 0u) << rel << " carries " << t;
        ++files;
    }
    // A wrong root or a filter that matches nothing would otherwise pass without checking a single
    // file.
    EXPECT_GT(files, 100);
}

// The sprite check is itself one of the refused tools, so this fixture does not switch developer
// mode off.
class ShippedScenes : public debug_rig::DebugRigTest {};

TEST_F(ShippedScenes, NoImageRendererLacksItsSprite) {
    const int count = engine::SceneManager::sceneCountInBuildSettings();
    ASSERT_GT(count, 20);
    for (int i = 0; i < count; ++i) {
        const std::string name = engine::SceneManager::GetSceneByBuildIndex(i).name;
        SCOPED_TRACE(name);
        Open(name);
        Step();
        // A new checker for each scene starts with empty lists, so what it reports belongs to the
        // scene named in the trace.
        auto* check = engine::GameObject::Create("Check")->AddComponent<SpriteNullCheck>();
        EXPECT_FALSE(check->Check());
        for (const auto& o : check->spriteObjects)
            if (o) ADD_FAILURE() << o->name();
    }
}

}  // namespace
