// The flask controls: records bound to their bottle buttons, aiming through the slicing surface
// (which takes the pointer only while a flask is aimed), the throw from above the knight, the hidden
// liquids prepared before the liquid hub whatever the scene's order, and the excluded scenes.
#include <memory>

#include <nlohmann/json.hpp>

#include "actors/Hero.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/loader.h"
#include "engine/prefs.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/graphic.h"
#include "engine_test.h"
#include "liquids/FluidInteraction.h"
#include "mechanics/SliceRect.h"
#include "ui/controls/UIFlasksController.h"
#include "ui_rig.h"

using engine::GameObject;
using nlohmann::json;
using Type = Flask::EFlaskType;

namespace {

// Builds a small scene from JSON nodes and drives the flask controls in it. The fixture installs
// its own configs with two flask records, Level wires the controls to buttons by id, and the tests
// then press a button to aim and send pointer events to the slicing surface to throw. The second
// fixture opens a real level instead, for the scene where the controls refuse to start.
class FlaskControlsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::OpenInMemory();
        configs_ = std::make_unique<GlobalConfigs>();
        configs_->flaskGameplayEnabled = true;
        // Lava and water get records while the scene has lava and acid buttons, so one button has
        // no record and one record has no button.
        for (Type t : {Type::Lava, Type::Water}) {
            Flask f;
            f.flaskType = t;
            f.nameDescrpt = Flask::TypeName(t) + " flask";
            f.maxFlaskCount = 2;
            f.capacity = EmitFromTemplate::Capacity::Em60;
            f.liquidTemplate = {"Templates/Placeholder " + Flask::TypeName(t)};
            configs_->flasks.push_back(f);
        }
        // Only a raw pointer is handed over; the fixture stays the owner and must keep the object
        // alive while the scene uses it.
        GlobalConfigs::Set(configs_.get());
    }
    void TearDown() override {
        // The base teardown comes first, so anything it runs can still read the configs through
        // that pointer.
        EngineTest::TearDown();
        configs_.reset();
    }

    // The id is what a "ref" elsewhere in the node list points at.
    static json ButtonNode(const char* name, int id) {
        return {{"name", name}, {"components", json::array({{{"type", "Button"}, {"id", id}}})}};
    }
    // The slicing surface, a water body, the liquid rig and the controls (lava and acid buttons),
    // in the order given: the hub first when `hubFirst`.
    UIFlasksController* Level(bool hubFirst) {
        json surface = {{"name", "SliceRect"},
                        {"components", json::array({{{"type", "Image"}}, {{"type", "SliceRect"}, {"sliceLogic", 1}}})}};
        json water = {{"template", "Templates/Placeholder Water"}, {"position", {0, 0, 0}}};
        json rig = {{"template", "Templates/Liquid Rig"}};
        // Refs 1 and 2 are the two buttons, 10 the bottle panel and 11 the throw marker. Panel and
        // marker start inactive, so finding them active later proves that the controls switched
        // them on.
        json controls = {{"name", "FlaskPanel"},
                         {"components", json::array({{{"type", "UIFlasksController"},
                                                      {"flasksPanel", {{"ref", 10}}},
                                                      {"throwPointer", {{"ref", 11}}},
                                                      {"throwers", json::array({{{"flaskType", 0}, {"flaskButton", {{"ref", 1}}}},
                                                                                {{"flaskType", 2}, {"flaskButton", {{"ref", 2}}}}})}}})},
                         {"children", json::array({ButtonNode("LavaButton", 1), ButtonNode("AcidButton", 2),
                                                   {{"name", "Bottles"}, {"id", 10}, {"active", false}},
                                                   {{"name", "Marker"}, {"id", 11}, {"active", false}}})}};
        json nodes = hubFirst ? json::array({surface, water, rig, controls}) : json::array({surface, controls, water, rig});
        std::vector<GameObject*> made = engine::DataLoader::Build(nodes, "test", {});
        Step(0.02f);
        // The argument lets the search find the controls even on an inactive object.
        return engine::World::FindObjectOfType<UIFlasksController>(true);
    }
    static bool SurfaceTakesPointer() {
        // One graphic that accepts raycasts is enough for the surface to catch the pointer, so all
        // of them are looked at.
        for (engine::Graphic* g : SliceRect::Get()->GetComponents<engine::Graphic>())
            if (g->raycastTarget) return true;
        return false;
    }
    std::unique_ptr<GlobalConfigs> configs_;
};

TEST_F(FlaskControlsTest, ControlsBindTheirButtonsAndPrepareTheLiquidsBeforeTheHubInEitherOrder) {
    for (bool hubFirst : {true, false}) {
        SCOPED_TRACE(hubFirst);
        // Clears the previous pass's scene and gives it a frame to go, so that the lookups find
        // the new controls and not the old ones.
        engine::World::UnloadSceneObjects();
        Step(0.02f);
        UIFlasksController* c = Level(hubFirst);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(FluidInteraction::LavaFlask.size(), 2u);
        EXPECT_EQ(FluidInteraction::WaterFlask.size(), 2u);
        EXPECT_TRUE(Logged("Init flasks"));
        EXPECT_TRUE(Logged("Button: LavaButton configured OK!"));
        EXPECT_FALSE(Logged("Button: AcidButton"));  // no acid record
        EXPECT_EQ(c->throwers[0].m_flask.flaskType, Type::Lava);
        EXPECT_EQ(c->throwers[0].m_flask.maxFlaskCount, 2);
        EXPECT_TRUE(c->flasksPanel->activeSelf());
        EXPECT_FALSE(SurfaceTakesPointer());
    }
    // The records were copied once for the run.
    EXPECT_EQ(Flask::all.size(), 2u);
}

TEST_F(FlaskControlsTest, AimingThrowsFromAboveTheKnightOnReleaseAndOnlyWhileAimed) {
    GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    UIFlasksController* c = Level(true);
    ASSERT_NE(c, nullptr);
    SliceRect* surface = SliceRect::Get();
    engine::PointerEventData data;
    data.position = {270, 480};
    // A release without a flask aimed does nothing.
    surface->OnPointerUp(data);
    EXPECT_EQ(GameObject::Find("Lava flask"), nullptr);

    c->throwers[0].flaskButton->Press();
    EXPECT_TRUE(Logged("Start throw action"));
    EXPECT_TRUE(c->isAiming());
    EXPECT_EQ(surface->sliceLogic, SliceRect::ESliceLogic::ThrowBottle);
    EXPECT_TRUE(c->throwPointer->activeSelf());
    EXPECT_TRUE(SurfaceTakesPointer());
    data.position = {300, 500};
    surface->OnDrag(data);
    // The marker takes the pointer's own screen coordinate, 300, with no conversion to world
    // units.
    EXPECT_FLOAT_EQ(c->throwPointer->transform().position().x, 300);

    // No knight: the throw is refused (logged) and aiming ends.
    surface->OnPointerUp(data);
    EXPECT_TRUE(Logged("no knight to throw the flask from"));
    EXPECT_FALSE(c->isAiming());
    EXPECT_EQ(surface->sliceLogic, SliceRect::ESliceLogic::MainGame);
    // A refused throw must still hand the pointer back, or the surface would go on swallowing taps
    // meant for the game.
    EXPECT_FALSE(SurfaceTakesPointer());

    // The knight is added only now, so one scene covers both the refused throw and the real one.
    GameObject* knight = engine::DataLoader::Build(json::array({{{"template", "Templates/Knight"}, {"position", {-2, 0, 0}}}}),
                                                   "test", {}).front();
    ASSERT_NE(Hero::instance(), nullptr);
    Step(0.02f);
    c->throwers[0].flaskButton->Press();
    surface->OnPointerUp(data);
    // The bottle is named after its record: the type name "Lava" plus " flask", as set in SetUp.
    GameObject* bottle = GameObject::Find("Lava flask");
    ASSERT_NE(bottle, nullptr);
    Step(0.02f);
    // The bottle starts at the knight raised by 1.5.
    EXPECT_NEAR(bottle->transform().position().y, knight->transform().position().y + 1.5f, 0.3f);
}

TEST_F(FlaskControlsTest, DestroyedControlsDropTheirSubscriptions) {
    UIFlasksController* c = Level(true);
    ASSERT_NE(c, nullptr);
    // Taken before the controls go. Only the component is destroyed below, so the button, on a
    // child object, is still there to be pressed.
    engine::Button* lava = c->throwers[0].flaskButton.get();
    engine::Object::DestroyImmediate(c);
    Step(0.02f);
    lava->Press();
    EXPECT_FALSE(Logged("Start throw action"));
    engine::PointerEventData data;
    SliceRect::Get()->OnPointerUp(data);  // nothing listens any more
    SUCCEED();
}

class FlaskControlsSceneTest : public ui_rig::UiRigTest {};

TEST_F(FlaskControlsSceneTest, ExcludedScenesOnlyLogThatLiquidsDoNotWork) {
    OpenLevel("Level_Rats_01");
    // The controls are added by hand to a scene that excludes them. They log their notice and stop
    // before the "Init flasks" step.
    GameObject::Create("Flasks")->AddComponent<UIFlasksController>();
    EXPECT_TRUE(Logged("Жидкости не работают на этой сцене"));
    EXPECT_FALSE(Logged("Init flasks"));
}

}  // namespace
