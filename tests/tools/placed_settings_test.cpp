// Settings of placed objects: the panels' Plus and Minus, the remove control, opening remembers the
// position and a move let go outside the castle goes back; swipes from the pointer.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/widgets/slider.h"
#include "liquids/EmitFromTemplate.h"
#include "mechanics/EnvironmentDoor.h"
#include "mechanics/EnvironmentDoor1.h"
#include "tools/editor/BaseSettings.h"
#include "tools/editor/EditorMenus.h"
#include "tools/editor/EditorScreens.h"
#include "tools/editor/SaveLevel.h"
#include "tools/editor/SettingsPanels.h"
#include "tools_fixture.h"

using namespace tools::editor;
using engine::GameObject;
using engine::Ref;

namespace {

// Wires one LinkSettingsUI to three closed panels and then works the settings of placed objects by
// hand: CallSettings opens the panel that fits the object and makes the object the active one, the
// panel changes its value, and closing cuts that tie. Opening also stores the object's position
// for a later return. The last test stands apart and drives SwipeManager with injected pointer
// input, which is global state and therefore reset before and after each test.
class PlacedSettingsTest : public tools_test::LevelFolderTest {
protected:
    void SetUp() override {
        LevelFolderTest::SetUp();
        engine::Input::Reset();
        links = GameObject::Create("Links")->AddComponent<LinkSettingsUI>();
        door = Panel<DoorSettingsUI>("DoorPanel", 0, 3);
        emitter = Panel<EmitterSettingsUI>("EmitterPanel", 0, 9);
        other = Panel<BaseSettingsUI>("OtherPanel", 0, 1);
        links->doorSettingsUI = Ref<DoorSettingsUI>(door);
        links->emitterSettingsUI = Ref<EmitterSettingsUI>(emitter);
        links->otherSettingsUI = Ref<BaseSettingsUI>(other);
    }
    void TearDown() override {
        engine::Input::Reset();
        LevelFolderTest::TearDown();
    }
    // Builds a panel with its slider on the same object, as a child of links, which must therefore
    // exist first. The panel starts inactive so that a test can see CallSettings open it.
    template <class P>
    P* Panel(const char* name, float lo, float hi) {
        GameObject* go = GameObject::Create(name, &links->transform());
        P* p = go->AddComponent<P>();
        auto* s = go->AddComponent<engine::Slider>();
        s->minValue = lo;
        s->maxValue = hi;
        p->slider = Ref<engine::Slider>(s);
        p->links = Ref<LinkSettingsUI>(links);
        go->SetActive(false);
        return p;
    }
    LinkSettingsUI* links = nullptr;
    DoorSettingsUI* door = nullptr;
    EmitterSettingsUI* emitter = nullptr;
    BaseSettingsUI* other = nullptr;
};

TEST_F(PlacedSettingsTest, PanelsStepTheirObjectsValue) {
    GameObject* pinGo = GameObject::Create("Pin");
    auto* pin = pinGo->AddComponent<EnvironmentDoor>();
    pin->barSize = 1.0f;
    auto* pinSettings = pinGo->AddComponent<DoorSettings>();
    pinSettings->CallSettings();
    EXPECT_TRUE(door->gameObject()->activeSelf());
    EXPECT_EQ(links->activeObject.get(), pinSettings);
    EXPECT_TRUE(pin->runtimeUpdate);
    // One step is 0.1: 1.0 goes to 1.1, then two steps down give 0.9. The tolerance covers
    // rounding, since 0.1 is not exact in a float.
    door->Plus();
    EXPECT_NEAR(pin->barSize, 1.1f, 1e-6);
    door->Minus();
    door->Minus();
    EXPECT_NEAR(pin->barSize, 0.9f, 1e-6);

    GameObject* lavaGo = GameObject::Create("Lava");
    auto* lava = lavaGo->AddComponent<EmitFromTemplateLava>();
    lava->capacity = EmitFromTemplate::Capacity::Em140;
    auto* lavaSettings = lavaGo->AddComponent<EmittersSettings>();
    pinSettings->OffSettings();
    lavaSettings->CallSettings();
    // Opening loads the slider from the object, so Em140 shows as 4; Plus then moves the capacity
    // to 5 and changes the scale with it.
    EXPECT_EQ(emitter->slider->value(), 4);
    emitter->Plus();
    EXPECT_EQ(static_cast<int>(lava->capacity), 5);
    EXPECT_NEAR(lavaGo->transform().localScale().x, 1.2f, 1e-6);
    door->slider->SetValue(2.5f);
    EXPECT_NEAR(pin->barSize, 0.9f, 1e-6) << "a closed pin no longer follows its panel";
}

TEST_F(PlacedSettingsTest, RemoveControlHidesThePickedObjectAndTheSaveLeavesItOut) {
    GameObject::Create("Door")->AddComponent<EnvironmentDoor1>();
    GameObject* ball = GameObject::Create("Ball");
    auto* s = ball->AddComponent<DeathballSettings>();
    s->CallSettings();
    EXPECT_TRUE(other->gameObject()->activeSelf());
    // The object is made inactive, not destroyed, so it is still in the scene and GatherLevel has
    // to pass over it.
    other->OffGameOject();
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_FALSE(other->gameObject()->activeSelf());
    EXPECT_TRUE(GatherLevel().deathballVector2s.empty());
}

TEST_F(PlacedSettingsTest, OpeningRemembersWhereTheObjectStood) {
    GameObject* coins = GameObject::Create("Coins");
    coins->transform().SetPosition({1, 2, 0});
    auto* s = coins->AddComponent<CoinsSettings>();
    s->CallSettings();
    coins->transform().SetPosition({7, 7, 0});
    s->CallSettings();
    coins->transform().SetPosition({9, 9, 0});
    // The two openings stored (1, 2) and (7, 7). The newest is used and stays in the list, so the
    // move to (9, 9) is undone and the size is still 2.
    s->ToLastPosition();
    EXPECT_EQ(coins->transform().position(), (engine::Vec3{7, 7, 0}));
    EXPECT_EQ(s->lastPositions.size(), 2u);
}

TEST_F(PlacedSettingsTest, MouseSwipesAreClassifiedAtRelease) {
    GameObject::Create("Swipes")->AddComponent<SwipeManager>();
    // Press and release go into separate frames, each injected between BeginFrame and Step so that
    // the component finds it in its update.
    auto swipe = [&](engine::Vec2 from, engine::Vec2 to) {
        engine::Input::BeginFrame();
        engine::Input::InjectPointerDown(from);
        Step();
        engine::Input::BeginFrame();
        engine::Input::InjectPointerUp(to);
        Step();
        return SwipeManager::swipeDirection;
    };
    // Four units of travel are too few and five are enough.
    EXPECT_EQ(swipe({100, 100}, {96, 100}), SwipeManager::Swipe::None);
    EXPECT_EQ(swipe({100, 100}, {95, 100}), SwipeManager::Swipe::Left);
    engine::Input::BeginFrame();
    Step();
    EXPECT_EQ(SwipeManager::swipeDirection, SwipeManager::Swipe::None) << "a swipe holds for its frame only";
    // With 100 units to the left, 30 units of vertical drift still count as a swipe and 60 do not.
    EXPECT_EQ(swipe({300, 100}, {200, 130}), SwipeManager::Swipe::Left);
    EXPECT_EQ(swipe({300, 100}, {200, 160}), SwipeManager::Swipe::None);
}

}  // namespace
