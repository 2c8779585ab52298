// Saving the edited scene: what the record takes from the scene, the file step and its failures, and
// the level-name field's default name and accept test.
#include <gtest/gtest.h>

#include "actors/KnightPathPoint.h"
#include "engine/json_record.h"
#include "engine/kernel/log.h"
#include "engine/prefs.h"
#include "engine/widgets/input_field.h"
#include "liquids/EmitFromTemplate.h"
#include "mechanics/EnvironmentDoor.h"
#include "mechanics/EnvironmentDoor1.h"
#include "tools/editor/BaseSettings.h"
#include "tools/editor/EditorHelper.h"
#include "tools/editor/EditorScreens.h"
#include "tools/editor/InputFieldStandardText.h"
#include "tools/editor/SaveLevel.h"
#include "tools_fixture.h"

using namespace tools::editor;
using engine::GameObject;
using engine::Log;

namespace {

// Covers the path from the edited scene to the level file. GatherLevel turns the objects of the
// scene and the shared MainEditorUI names into a record; SaveLevelToJson hides the name dialog,
// which passes its text on, writes the record through LevelStore and hands it to EditorHelper.
// When the knight door is missing or the store refuses, the log says why, the editor controls
// return and nothing is handed over. The last fixture checks the default name that the field picks
// from a stored index and the known levels.
class SaveLevelTest : public tools_test::LevelFolderTest {
protected:
    // Prefs are opened in memory so that a name index stored on the machine is neither read nor
    // changed. LevelName and NameCastle are static and would carry over from one test to the next.
    void SetUp() override {
        LevelFolderTest::SetUp();
        engine::Prefs::OpenInMemory();
        MainEditorUI::ResetShared();
    }
    void TearDown() override {
        MainEditorUI::ResetShared();
        engine::Prefs::DeleteAll();
        LevelFolderTest::TearDown();
    }
    // Places the object at z = 0 and turns it about z by degrees, then returns the new component
    // so that a test can set its fields in the same expression.
    template <class T>
    T* Make(const char* name, engine::Vec2 at, float turn = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition({at.x, at.y, 0});
        go->transform().SetRotation(engine::Quat::EulerZ(turn));
        return go->AddComponent<T>();
    }
    EditorLevelData Expected(const char* name, engine::Vec2 knight) {
        EditorLevelData d;
        d.levelName = name;
        d.knightVector2 = knight;
        d.author = LevelStore::LocalUserName();
        return d;
    }
};

TEST_F(SaveLevelTest, KnightDoorAloneGivesEveryListEmpty) {
    Make<EnvironmentDoor1>("Door", {2.5f, -1});
    MainEditorUI::LevelName = "Cave";
    MainEditorUI::NameCastle = "Tower";
    EditorLevelData want = Expected("Cave", {2.5f, -1});
    want.foregroundVariant = "Tower";
    // The user name goes through the JSON writer so that quotes or other special characters in it
    // are escaped as in the real line.
    EXPECT_EQ(LevelToText(GatherLevel()),
              "{\"simplyDoorVector2s\":[],\"simplyDoorQuaternions\":[],\"simplyDoorSize\":[],\"returnableDoorVector2s\":[],"
              "\"returnableDoorQuaternions\":[],\"returnableDoorSize\":[],\"lavaVector2s\":[],\"lavaCapacities\":[],"
              "\"waterVector2s\":[],\"waterCapacities\":[],\"acidVector2s\":[],\"acidCapacities\":[],\"oilVector2s\":[],"
              "\"oilCapacities\":[],\"greenGazVector2s\":[],\"frozenGazVector2s\":[],\"coinsVector2s\":[],"
              "\"coinsQuaternions\":[],\"chestVector2s\":[],\"chestQuaternions\":[],\"backgroundVariant\":0,"
              "\"foregroundVariant\":\"Tower\",\"knightVector2\":{\"x\":2.5,\"y\":-1},\"levelName\":\"Cave\","
              "\"pathPointVector2s\":[],\"pathPointType\":[],\"pathPointLinks\":[],\"wayLineVector3s\":[],"
              "\"deathballVector2s\":[],\"cargoVector2s\":[],\"enemyVector2s\":[],\"enemyRatVector2s\":[],\"author\":" +
                  engine::json::Json(LevelStore::LocalUserName()).dump() + "}\n");
    EXPECT_EQ(GatherLevel(), want);
}

TEST_F(SaveLevelTest, SceneObjectsGoToTheirListsInFindOrder) {
    Make<EnvironmentDoor1>("Door", {0, 0});
    auto* back = Make<EnvironmentDoor>("Back", {1, 1}, 90);
    // The flag picks the group of lists: this door goes to the returnable ones, while Plain, left
    // without it, goes to the simple ones.
    back->returnable = true;
    back->barSize = 1.5f;
    auto* plain = Make<EnvironmentDoor>("Plain", {2, 2});
    plain->barSize = 0.5f;
    Make<EmitFromTemplateLava>("Lava", {3, 3})->capacity = EmitFromTemplate::Capacity::Em240;
    Make<EmitFromTemplateWaterOrAcid>("Mixed", {4, 4});  // a kind the file does not hold
    Make<EmitFromTemplateGas>("Gas", {4, 5});
    Make<GreenGazEditor>("Green", {5, 5});
    Make<DeathballSettings>("Ball", {6, 6});
    Make<EnemyRatSettings>("Rat", {7, 7});
    Make<CargoSettings>("Hidden", {8, 8})->gameObject()->SetActive(false);  // removed by its panel
    // Created in the order C, A, B so that creation order and name order differ. The record
    // follows creation: C is index 0, A is 1 and B is 2.
    auto* c = Make<KnightPathPoint>("C", {10, 0});
    auto* a = Make<KnightPathPoint>("A", {11, 0});
    auto* b = Make<KnightPathPoint>("B", {12, 0});
    a->linkedPoints = {engine::Ref<KnightPathPoint>(b)};
    b->linkedPoints = {engine::Ref<KnightPathPoint>(c)};
    c->linkedPoints.clear();
    c->pointType = KnightPathPoint::EPointType::StartPoint;

    const EditorLevelData d = GatherLevel();
    EXPECT_EQ(d.returnableDoorVector2s, (std::vector<engine::Vec2>{{1, 1}}));
    EXPECT_EQ(d.returnableDoorSize, (std::vector<float>{1.5f}));
    EXPECT_EQ(d.returnableDoorQuaternions.size(), 1u);
    EXPECT_NEAR(d.returnableDoorQuaternions[0].z, std::sqrt(0.5f), 1e-6);
    EXPECT_EQ(d.simplyDoorVector2s, (std::vector<engine::Vec2>{{2, 2}}));
    EXPECT_EQ(d.simplyDoorSize, (std::vector<float>{0.5f}));
    EXPECT_EQ(d.lavaCapacities, (std::vector<int>{9}));
    EXPECT_TRUE(d.waterVector2s.empty() && d.acidVector2s.empty());
    EXPECT_EQ(d.greenGazVector2s, (std::vector<engine::Vec2>{{5, 5}}));
    EXPECT_EQ(d.deathballVector2s, (std::vector<engine::Vec2>{{6, 6}}));
    EXPECT_EQ(d.enemyRatVector2s, (std::vector<engine::Vec2>{{7, 7}}));
    EXPECT_TRUE(d.cargoVector2s.empty()) << "hidden objects are not saved";
    EXPECT_EQ(d.pathPointVector2s, (std::vector<engine::Vec2>{{10, 0}, {11, 0}, {12, 0}}));
    EXPECT_EQ(d.pathPointType, (std::vector<int>{1, 0, 0}));
    // A links to B at index 2 and B links to C at index 0; C has no link and also gets 0.
    EXPECT_EQ(d.pathPointLinks, (std::vector<int>{0, 2, 0})) << "no link and a link to the first point both read 0";
}

// Builds the editor side of a save: two bars as controls, a dialog with its name field and
// buttons, the carrier that receives the record, and SaveLevel itself. The references have to be
// set before Step, which runs the first frame of the components.
class SaveFlowTest : public SaveLevelTest {
protected:
    void SetUp() override {
        SaveLevelTest::SetUp();
        GameObject* ui = GameObject::Create("EditorUI");
        editorUi = ui->AddComponent<MainEditorUI>();
        for (const char* name : {"TopBar", "BottomBar"}) GameObject::Create(name, &ui->transform());
        dialog = GameObject::Create("NameDialog");
        GameObject* fieldGo = GameObject::Create("Field", &dialog->transform());
        field = fieldGo->AddComponent<engine::InputField>();
        names = fieldGo->AddComponent<InputFieldStandardText>();
        names->inputField = engine::Ref<engine::InputField>(field);
        accept = GameObject::Create("Accept", &dialog->transform());
        reject = GameObject::Create("Reject", &dialog->transform());
        names->acceptButton = engine::Ref<GameObject>(accept);
        names->notAcceptButton = engine::Ref<GameObject>(reject);
        GameObject* holder = GameObject::Create("Helper");
        carrier = holder->AddComponent<EditorHelper>();
        save = GameObject::Create("Save")->AddComponent<SaveLevel>();
        save->ChoiceLevelName = engine::Ref<GameObject>(dialog);
        Step();
    }
    // Looks at the active flags of the direct children; one hidden bar is enough for false.
    bool ControlsShown() {
        for (engine::Transform* t : editorUi->transform().children())
            if (!t->gameObject()->activeSelf()) return false;
        return true;
    }
    MainEditorUI* editorUi = nullptr;
    GameObject *dialog = nullptr, *accept = nullptr, *reject = nullptr;
    engine::InputField* field = nullptr;
    InputFieldStandardText* names = nullptr;
    EditorHelper* carrier = nullptr;
    SaveLevel* save = nullptr;
};

TEST_F(SaveFlowTest, WithoutAKnightDoorNothingIsWrittenAndTheControlsComeBack) {
    // Hides the controls first, as otherwise finding them shown at the end would prove nothing.
    editorUi->SetNotActive();
    EXPECT_FALSE(ControlsShown());
    save->SaveLevelToJson();
    EXPECT_TRUE(Log::Contains("Knight not found"));
    EXPECT_TRUE(ControlsShown());
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_FALSE(carrier->levelData.has_value());
}

TEST_F(SaveFlowTest, ANamedSaveWritesTheFileAndHandsTheRecordOver) {
    Make<EnvironmentDoor1>("Door", {1, 2});
    field->SetText("Cave");
    editorUi->SetNotActive();
    save->SaveLevelToJson();
    EXPECT_EQ(MainEditorUI::LevelName, "Cave") << "the dialog hands its name over as it hides";
    ASSERT_TRUE(carrier->levelData.has_value());
    EXPECT_EQ(carrier->variant, EditorHelper::VariantLoad::editorLoad);
    EXPECT_EQ(ReadFile(In("Cave.json")), LevelToText(*carrier->levelData));
}

TEST_F(SaveFlowTest, ANameNotAllowedIsRefusedAtTheFileStepAndTheEditorStays) {
    Make<EnvironmentDoor1>("Door", {1, 2});
    for (const char* bad : {"", "../Cave", ".hidden", "Cave."}) {
        Log::StartCapture();
        // The dialog has to be showing before the save, because the name is handed over when it
        // hides.
        dialog->SetActive(true);
        field->SetText(bad);
        EXPECT_TRUE(reject->activeSelf() && !accept->activeSelf()) << "the field rejects " << bad;
        editorUi->SetNotActive();
        // The buttons guide the user but do not hold back the save: it is called here despite the
        // rejection, so the store's own name check has to refuse.
        save->SaveLevelToJson();
        EXPECT_TRUE(Log::Contains("not saved: the level name is not allowed")) << bad;
        EXPECT_TRUE(ControlsShown()) << bad;
        EXPECT_TRUE(dialog->activeSelf()) << "the name is asked for again";
        EXPECT_TRUE(reject->activeSelf() && !accept->activeSelf());
        EXPECT_TRUE(MainEditorUI::LevelName.empty()) << "the next save asks for a name again";
        EXPECT_FALSE(carrier->levelData.has_value());
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(SaveFlowTest, AnUnwritableStoreLogsWhyAndKeepsTheEditor) {
    Make<EnvironmentDoor1>("Door", {1, 2});
    // A plain file will stand where the folder should be. The name is allowed, so the save gets as
    // far as the store, which cannot make the folder.
    LevelStore::SetFolderForTests((Root() / "file").string());
    WriteFile((Root() / "file").string(), "x");
    field->SetText("Cave");
    editorUi->SetNotActive();
    save->SaveLevelToJson();
    EXPECT_TRUE(Log::Contains("Level \"Cave\" not saved: the level folder"));
    EXPECT_TRUE(ControlsShown());
    EXPECT_FALSE(carrier->levelData.has_value());
}

class DefaultNameTest : public SaveLevelTest {
protected:
    // The index is written only when stored is above 0, so 0 stands for a first run. Levels and
    // references must be in place before Step, since the default name is picked there. The field
    // and the reject button are kept in members so that a test can go on typing.
    std::string DefaultName(const std::vector<std::string>& levels, int stored, bool* accepted = nullptr) {
        if (stored > 0) engine::Prefs::SetInt("indexEditorLevel", stored);
        auto* list = GameObject::Create("List")->AddComponent<LoadLocalLevels>();
        for (const std::string& n : levels) {
            EditorLevelData d;
            d.levelName = n;
            list->items.push_back(d);
        }
        GameObject* go = GameObject::Create("Field");
        auto* field = go->AddComponent<engine::InputField>();
        auto* names = go->AddComponent<InputFieldStandardText>();
        names->inputField = engine::Ref<engine::InputField>(field);
        names->localLevels = engine::Ref<LoadLocalLevels>(list);
        GameObject* accept = GameObject::Create("Accept");
        names->acceptButton = engine::Ref<GameObject>(accept);
        names->notAcceptButton = engine::Ref<GameObject>(GameObject::Create("Reject"));
        Step();
        if (accepted) *accepted = accept->activeSelf();
        field_ = field;
        reject_ = names->notAcceptButton.get();
        return field->text;
    }
    engine::InputField* field_ = nullptr;
    GameObject* reject_ = nullptr;
};

TEST_F(DefaultNameTest, IndexSkipsTakenNamesInListOrder) {
    bool accepted = false;
    // One pass through the list: MyLevel1 is taken, so the index becomes 2; MyLevel2 is taken too,
    // so it becomes 3. The index reached is stored for the next run.
    EXPECT_EQ(DefaultName({"MyLevel1", "MyLevel2"}, 1, &accepted), "MyLevel3");
    EXPECT_TRUE(accepted);
    EXPECT_EQ(engine::Prefs::GetInt("indexEditorLevel"), 3);
}

TEST_F(DefaultNameTest, OppositeOrderGivesANameTheTestRejects) {
    bool accepted = true;
    // The same single pass in the other order: MyLevel2 does not match index 1, then MyLevel1 does
    // and raises it to 2. The list is not started over, so the name is one that exists and the
    // accept test turns it down.
    EXPECT_EQ(DefaultName({"MyLevel2", "MyLevel1"}, 1, &accepted), "MyLevel2");
    EXPECT_FALSE(accepted);
}

TEST_F(DefaultNameTest, FirstRunAndTypingAnExistingName) {
    bool accepted = false;
    // Without a stored index the count starts at 1, and Cave does not collide with it, so 1 is
    // both used and stored.
    EXPECT_EQ(DefaultName({"Cave"}, 0, &accepted), "MyLevel1");
    EXPECT_TRUE(accepted);
    EXPECT_EQ(engine::Prefs::GetInt("indexEditorLevel"), 1);
    // SetText runs the accept test at once, without a Step. Cave is taken; Cove differs by one
    // letter and passes.
    field_->SetText("Cave");
    EXPECT_TRUE(reject_->activeSelf());
    field_->SetText("Cove");
    EXPECT_FALSE(reject_->activeSelf());
    field_->SetText("");
    EXPECT_TRUE(reject_->activeSelf()) << "an empty name does not pass";
}

}  // namespace
