// The level render set-up: sky, ambient colour, light and visuals of a liquid level, left alone in
// the castle; the quality tuner's record emptied per level; the preset cursor.
#include <filesystem>
#include <fstream>

#include "core/flow/OptimizationController.h"
#include "engine/kernel/scene.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine_test.h"
#include "liquids/QualitySettings.h"
#include "engine/fluid/fluid_renderer.h"

using namespace engine;

namespace {

class RenderSetupTest : public testing_support::EngineTest {
protected:
    // The object is inactive while the component is added, so `disabled` and the record are in
    // place before its creation step. SetActive(true) then runs the set-up at once, which is why
    // tests can check most results without a step. The record starts non-empty to make its
    // emptying visible.
    OptimizationController* Make(bool disabled = false, std::vector<int> record = {4}) {
        GameObject* g = GameObject::Create("Render Set-up");
        g->SetActive(false);
        auto* oc = g->AddComponent<OptimizationController>();
        oc->disabled = disabled;
        oc->qualitySettingsIndex = std::move(record);
        g->SetActive(true);
        return oc;
    }
    GameObject* Sprite(const std::string& name, Transform* parent = nullptr) {
        GameObject* g = GameObject::Create(name, parent);
        g->AddComponent<SpriteRenderer>();
        return g;
    }
};

TEST_F(RenderSetupTest, LevelLosesItsSkyGetsGreyAmbientTurnsTheSunAndPushesVisualsBack) {
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->type = LightType::Directional;
    GameObject* visual = GameObject::Create("Visual");
    GameObject* inside = Sprite("Wall", &visual->transform());
    GameObject* outside = Sprite("Loose");
    OptimizationController* oc = Make();
    EXPECT_TRUE(oc->qualitySettingsIndex.empty());
    EXPECT_TRUE(RenderSettings::skybox.empty());
    EXPECT_FLOAT_EQ(RenderSettings::ambientSkyColor.r, 0.783f);
    // The Visual object moves by 0.1 and carries its child along. Were the sprite inside moved on
    // its own as well, it would end at 0.2. The loose sprite stays at 0, because with a Visual
    // present sprites are not moved one by one.
    EXPECT_FLOAT_EQ(visual->transform().position().z, 0.1f);
    EXPECT_FLOAT_EQ(inside->transform().position().z, 0.1f);
    EXPECT_FLOAT_EQ(outside->transform().position().z, 0);
    // The sun is the delayed part: its angle is still unchanged right after the set-up and reaches
    // 33 degrees within the 15 steps of 0.02 s.
    EXPECT_NE(sun->transform().localEulerAngles().x, 33);
    Steps(15, 0.02f);  // 0.3 s
    EXPECT_NEAR(sun->transform().localEulerAngles().x, 33, 1e-3f);
}

TEST_F(RenderSetupTest, WithoutVisualEverySpriteMovesBackAndOtherLightsStay) {
    GameObject* a = Sprite("A");
    GameObject* b = Sprite("B");
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->AddComponent<Light>()->type = LightType::Point;
    Make();
    // Waits as long as the directional light needs to turn, so that the lamp's angle of 0 means it
    // was left alone and not merely looked at too early.
    Steps(15, 0.02f);
    EXPECT_FLOAT_EQ(a->transform().position().z, 0.1f);
    EXPECT_FLOAT_EQ(b->transform().position().z, 0.1f);
    EXPECT_FLOAT_EQ(lamp->transform().localEulerAngles().x, 0);
}

TEST_F(RenderSetupTest, DisabledOnlyEmptiesTheRecord) {
    GameObject* a = Sprite("A");
    OptimizationController* oc = Make(true);
    EXPECT_TRUE(oc->qualitySettingsIndex.empty());
    // The starting value of the skybox, which the set-up of a level would have cleared.
    EXPECT_EQ(RenderSettings::skybox, "Default-Skybox");
    EXPECT_FLOAT_EQ(a->transform().position().z, 0);
}

TEST_F(RenderSetupTest, CastleKeepsEverything) {
    const std::string file = std::filesystem::temp_directory_path() / "lornfield-render-castle.json";
    std::ofstream(file) << R"({"name": "Castle", "objects": []})";
    std::vector<SceneInfo> list;
    // Three build entries share the one file, because the castle has to be loaded from build index
    // 2 and the list must reach that far.
    for (int i = 0; i < 3; ++i) list.push_back({i, file, "Scene" + std::to_string(i)});
    SceneManager::SetBuildList(list);
    ASSERT_TRUE(SceneManager::LoadSceneImmediate(2));
    // Created after the load, since a scene switch removes the objects of the scene before it.
    GameObject* a = Sprite("A");
    OptimizationController* oc = Make(false, {1, 2});
    // Unlike the disabled case, the castle keeps even the record, so the quality tuner's entries
    // survive a visit.
    EXPECT_EQ(oc->qualitySettingsIndex, (std::vector<int>{1, 2}));
    EXPECT_EQ(RenderSettings::skybox, "Default-Skybox");
    EXPECT_FLOAT_EQ(a->transform().position().z, 0);
    std::filesystem::remove(file);
}

TEST_F(RenderSetupTest, PresetCursorChoosesMovesAndResetsToFive) {
    // Created before Make(), as the test does not set oc->ofr itself and presets are chosen only
    // while a fluid renderer is known.
    GameObject::Create("Fluid")->AddComponent<FluidRenderer>();
    OptimizationController* oc = Make();
    const std::string dir = "QualitySettingsSO/AndroidQual/";
    oc->QualSettings = {AssetRef<QualitySettings>(dir + "0 Best"), AssetRef<QualitySettings>(dir + "1 High"),
                        AssetRef<QualitySettings>(dir + "2 Normal")};
    QualitySettings* p1 = oc->QualSettings[1].get();
    QualitySettings* p2 = oc->QualSettings[2].get();
    ASSERT_NE(p1, nullptr);
    // The cursor starts at 1: the first call takes preset 1 and moves to 2, the second takes
    // preset 2 and moves to 3. Three is past the last of the three presets, so the third call
    // keeps preset 2 and sets the cursor to 5.
    oc->qualIndex = 1;
    oc->ChooseFluidSettings(1);
    EXPECT_EQ(oc->curSettings, p1);
    EXPECT_EQ(oc->qualIndex, 2);
    oc->ChooseFluidSettings(1);
    EXPECT_EQ(oc->curSettings, p2);
    EXPECT_EQ(oc->qualIndex, 3);
    oc->ChooseFluidSettings(1);
    EXPECT_EQ(oc->curSettings, p2);
    EXPECT_EQ(oc->qualIndex, 5);
    // No fluid renderer: nothing moves.
    oc->ofr = nullptr;
    // 0 is a valid preset position, so an unchanged cursor comes from the missing renderer and not
    // from running past the list.
    oc->qualIndex = 0;
    oc->ChooseFluidSettings(1);
    EXPECT_EQ(oc->qualIndex, 0);
}

}  // namespace
