// The editing scene's step flow and its backdrop and castle choices.
#include <gtest/gtest.h>

#include "engine/kernel/world.h"
#include "engine/widgets/selectable.h"
#include "mechanics/EnvironmentDoor1.h"
#include "tools/editor/BaseSettings.h"
#include "tools/editor/EditorChoices.h"
#include "tools/editor/EditorHelper.h"
#include "tools/editor/EditorMenus.h"
#include "tools/editor/EditorScreens.h"
#include "tools/editor/InputFieldStandardText.h"
#include "tools/editor/LevelStore.h"
#include "tools/editor/LocalLevelList.h"
#include "tools/editor/SaveLevel.h"
#include "engine/widgets/text.h"
#include "tools_fixture.h"

using namespace tools::editor;
using engine::GameObject;
using engine::Ref;
using engine::World;

namespace {

// Drives the editing UI without a scene file: the tests build the panels by hand, press buttons or
// call the handlers, and check which panels are active and what was recorded. The current step and
// the chosen name, backdrop and castle are static, so they outlive the objects of one test; the
// fixtures therefore call ResetShared both before and after each test. A level leaves the UI
// either as a file in the test's folder or through an EditorHelper, whose variant tells how it is
// to be loaded.
class EditorScreensTest : public tools_test::LevelFolderTest {
protected:
    void SetUp() override {
        LevelFolderTest::SetUp();
        MainEditorUI::ResetShared();
        ui = GameObject::Create("EditorUI")->AddComponent<MainEditorUI>();
        GameObject* top = GameObject::Create("Top", &ui->transform());
        GameObject* botGo = GameObject::Create("Bottom", &ui->transform());
        bar = top->AddComponent<NewUITop>();
        bot = botGo->AddComponent<NewUIBot>();
        // These references are filled in by hand, and before the Step below, so that the first
        // frame already finds the panels linked.
        bar->newUiBot = Ref<NewUIBot>(bot);
        bar->mainEditorUi = Ref<MainEditorUI>(ui);
        bot->Next = Ref<engine::Button>(GameObject::Create("Next", &botGo->transform())->AddComponent<engine::Button>());
        bot->Generate = Ref<engine::Button>(GameObject::Create("Generate", &botGo->transform())->AddComponent<engine::Button>());
        // The loop runs over the addresses of the fields, so each assignment writes into the panel
        // itself and not into a copy. Every slot gets an object of its own, which lets the tests
        // check them separately.
        for (auto* slot : {&bot->choicePuzzle, &bot->addKnight, &bot->helpPuzzle, &bot->helperGenerate, &bot->choiceSetLevelName})
            *slot = Ref<GameObject>(GameObject::Create("Panel"));
        save = GameObject::Create("Save")->AddComponent<SaveLevel>();
        Step();
    }
    void TearDown() override {
        MainEditorUI::ResetShared();
        LevelFolderTest::TearDown();
    }
    MainEditorUI* ui = nullptr;
    NewUITop* bar = nullptr;
    NewUIBot* bot = nullptr;
    SaveLevel* save = nullptr;
};

TEST_F(EditorScreensTest, NextInThePuzzleStepWantsAKnightDoor) {
    // With no EnvironmentDoor1 in the world, Next must show the addKnight panel and stay in the
    // Puzzle step. Once a door exists, the same press moves on and closes that panel.
    bar->ChangeStateUI(NewUITop::StateUI::Puzzle);
    bot->Next->Press();
    EXPECT_TRUE(bot->addKnight->activeSelf());
    EXPECT_FALSE(bot->helpPuzzle->activeSelf());
    EXPECT_EQ(NewUITop::state, NewUITop::StateUI::Puzzle);

    GameObject::Create("Door")->AddComponent<EnvironmentDoor1>();
    bot->Next->Press();
    EXPECT_EQ(NewUITop::state, NewUITop::StateUI::GeneratePathPoint);
    EXPECT_FALSE(bot->addKnight->activeSelf());
    EXPECT_FALSE(bot->choicePuzzle->activeSelf());
}

TEST_F(EditorScreensTest, NextAfterThePathHidesTheControlsThenAsksForTheName) {
    GameObject::Create("Door")->AddComponent<EnvironmentDoor1>();
    bar->ChangeStateUI(NewUITop::StateUI::GeneratePathPoint);
    // The dialog is hidden beforehand so that finding it active afterwards proves the press opened
    // it.
    bot->choiceSetLevelName->SetActive(false);
    bot->Next->Press();
    EXPECT_FALSE(bar->gameObject()->activeSelf()) << "the editor's controls are hidden first";
    EXPECT_TRUE(bot->choiceSetLevelName->activeSelf()) << "no name yet: the dialog";

    // The first press hid the controls, so they are brought back before Next is pressed again.
    // With a name set, the press takes the saving branch instead of the dialog.
    MainEditorUI::ShowHidden();
    MainEditorUI::LevelName = "Cave";
    // The carrier has to exist before the press, because saving marks it with editorLoad.
    auto* carrier = GameObject::Create("Helper")->AddComponent<EditorHelper>();
    bot->Next->Press();
    EXPECT_TRUE(std::filesystem::exists(In("Cave.json"))) << "a named level saves at once";
    EXPECT_EQ(carrier->variant, EditorHelper::VariantLoad::editorLoad);
}

// Gives the choice panels two backdrops and three castles to pick from, and checks that the choice
// reaches MainEditorUI when a panel is deactivated.
class ChoicesTest : public tools_test::LevelFolderTest {
protected:
    void SetUp() override {
        LevelFolderTest::SetUp();
        MainEditorUI::ResetShared();
        WriteContent("resources/T/Summer.json", R"({"root": {"name": "Summer", "components": []}})");
        WriteContent("resources/T/Winter.json", R"({"root": {"name": "Winter", "components": []}})");
        for (const char* c : {"A", "B", "C"})
            WriteContent(std::string("resources/Castles/") + c + ".json",
                         std::string(R"({"root": {"name": ")") + c + R"(", "components": []}})");
    }
    void TearDown() override {
        MainEditorUI::ResetShared();
        LevelFolderTest::TearDown();
    }
    // Counts active root objects of this name. A hidden backdrop adds 0, so a sum of 1 over both
    // names means exactly one is on show.
    size_t Shown(const char* name) {
        size_t n = 0;
        for (GameObject* g : World::Roots()) n += g->name() == name && g->activeSelf();
        return n;
    }
};

TEST_F(ChoicesTest, WinterSummerWinterShowsTheSameWinterAndNeverBoth) {
    GameObject* go = GameObject::Create("Backdrops");
    // The object stays inactive until both templates are set, so the component is not enabled with
    // empty fields.
    go->SetActive(false);
    auto* choice = go->AddComponent<ChoiceBackgroundUI>();
    choice->Background1 = {"T/Summer"};
    choice->Background2 = {"T/Winter"};
    go->SetActive(true);
    choice->SetBackground(choice->Background2);
    // The pointer is kept to show that choosing winter again brings back this same object and does
    // not create a second one.
    GameObject* winter = choice->background2.get();
    ASSERT_NE(winter, nullptr);
    choice->SetBackground(choice->Background1);
    EXPECT_EQ(Shown("Summer") + Shown("Winter"), 1u);
    choice->SetBackground(choice->Background2);
    EXPECT_EQ(choice->background2.get(), winter);
    EXPECT_EQ(Shown("Winter"), 1u);
    EXPECT_EQ(Shown("Summer"), 0u);
    EXPECT_EQ(winter->layer(), kBackdropLayer);
    go->SetActive(false);
    EXPECT_EQ(MainEditorUI::backgroundVariant, 1) << "the choice counts once its panel is left";
}

TEST_F(ChoicesTest, CastleSwipesStopAtTheEndsAndTheNameIsKept) {
    GameObject* go = GameObject::Create("Castles");
    auto* choice = go->AddComponent<ChoiceForegroundUI>();
    // This stops the test when the list is short, since castles[2] is read further down.
    ASSERT_EQ(choice->castles.size(), 3u);
    choice->Previous();
    EXPECT_EQ(choice->index, 0) << "a swipe right on the first castle changes nothing";
    // Three steps from index 0 would reach 3, one past the end, so the last one must be ignored.
    choice->Next();
    choice->Next();
    choice->Next();
    EXPECT_EQ(choice->index, 2) << "a swipe left on the last castle changes nothing";
    const std::string last = choice->castles[2].path;
    // The stored name is the part of the path after the last slash.
    EXPECT_EQ(choice->nameCastle, last.substr(last.rfind('/') + 1));
    EXPECT_EQ(Shown("A") + Shown("B") + Shown("C"), 1u);
    go->SetActive(false);
    EXPECT_EQ(MainEditorUI::NameCastle, choice->nameCastle);
}

}  // namespace

namespace {

// Saves levels through LevelStore, lists them as buttons, and follows one press until the level
// sits in the EditorHelper.
class LocalLevelListTest : public tools_test::LevelFolderTest {};

TEST_F(LocalLevelListTest, AButtonPerLocalLevelPlaysItFromTheMenu) {
    WriteContent("resources/T/LevelButton.json",
                 R"({"root": {"name": "LevelButton", "components": [{"type": "Button"}],)"
                 R"( "children": [{"name": "Label", "components": [{"type": "Text"}]}]}})");
    // The levels are saved out of name order, so that Bridge at index 0 and Cave at index 1 prove
    // the list is sorted.
    for (const char* name : {"Cave", "Bridge"}) {
        EditorLevelData d;
        d.levelName = name;
        std::string why;
        ASSERT_TRUE(LevelStore::Save(folder, d, why)) << why;
    }
    auto* carrier = GameObject::Create("Helper")->AddComponent<EditorHelper>();
    GameObject* menu = GameObject::Create("Menu");
    // The menu wakes only after the list has its button template and controller, as it needs both
    // to make the buttons.
    menu->SetActive(false);
    menu->AddComponent<LoadLocalLevels>();
    auto* controller = menu->AddComponent<LoadEditorControler>();
    auto* list = menu->AddComponent<LocalLevelList>();
    list->buttonTemplate = {"T/LevelButton"};
    list->controller = Ref<LoadEditorControler>(controller);
    menu->SetActive(true);
    Step();
    ASSERT_EQ(list->buttons.size(), 2u);
    EXPECT_EQ(list->buttons[0]->GetComponentInChildren<engine::Text>()->text, "Bridge") << "in name order";
    list->buttons[1]->GetComponent<engine::Button>()->Press();
    ASSERT_TRUE(carrier->levelData.has_value());
    EXPECT_EQ(carrier->levelData->levelName, "Cave");
    EXPECT_EQ(carrier->variant, EditorHelper::VariantLoad::menuLoad);
}

}  // namespace
