// The level builder on fixture templates: backdrop and castle choice, partner lists, links, the
// game start once, and rebuilding in the editing scene with each object's settings open.
#include <gtest/gtest.h>

#include "actors/KnightPathPoint.h"
#include "core/flow/EventsController.h"
#include "engine/kernel/log.h"
#include "engine/kernel/world.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "liquids/EmitFromTemplate.h"
#include "mechanics/EnvironmentDoor.h"
#include "mechanics/EnvironmentDoor1.h"
#include "tools/editor/BaseSettings.h"
#include "tools/editor/CastleTrigger.h"
#include "tools/editor/LevelStore.h"
#include "tools/editor/DrawLine.h"
#include "tools/editor/EditorHelper.h"
#include "tools/editor/EditorScreens.h"
#include "tools/editor/LoadLevel.h"
#include "tools/editor/PathPointHelper.h"
#include "tools_fixture.h"

using namespace tools::editor;
using engine::GameObject;
using engine::Log;
using engine::World;

namespace {

// Builds levels from small templates written as JSON and counts what appears in the world. Tmpl
// pastes its arguments in as raw JSON, so components and children must be complete arrays. A play
// test usually makes a Carrier with the level data and a load variant, then a Builder on an
// inactive object, and activates it last; the variant decides whether the build runs at once or
// waits for OnGameStart. Two other routes skip the carrier: a path in LoadLevel::levelFile, and a
// direct call to LoadLevelInEditor.
std::string Tmpl(const std::string& name, const std::string& components, const std::string& children = "[]") {
    return R"({"root": {"name": ")" + name + R"(", "components": )" + components + R"(, "children": )" + children + "}}";
}

// Writes one template for each kind of object the tests place, and offers helpers for the carrier,
// the builder, a sample level and counting. Tests that need a different level change the sample
// before handing it over.
class LevelBuilderTest : public tools_test::LevelFolderTest {
protected:
    void SetUp() override {
        LevelFolderTest::SetUp();
        MainEditorUI::ResetShared();
        WriteContent("resources/T/Summer.json", Tmpl("Summer", "[]"));
        WriteContent("resources/T/Winter.json", Tmpl("Winter", "[]"));
        WriteContent("resources/Castles/Tower.json", Tmpl("Tower", "[]"));
        // This castle has the same file name as the one above, but its root is called Tower2, so
        // the tests can tell which file was used. Its Background child is what the editor test
        // looks for.
        WriteContent("resources/Castles/b/Tower.json",
                     Tmpl("Tower2", "[]", R"([{"name": "Background", "components": [{"type": "PolygonCollider2D", "enabled": false}]}])"));
        WriteContent("resources/T/Point.json", Tmpl("Point", R"([{"type": "KnightPathPoint"}])"));
        WriteContent("resources/T/Door.json", Tmpl("Door", R"([{"type": "EnvironmentDoor1"}])"));
        WriteContent("resources/T/Lava.json", Tmpl("Lava", R"([{"type": "EmitFromTemplateLava"}, {"type": "EmittersSettings"}])"));
        WriteContent("resources/T/Mixer.json", Tmpl("Mixer", "[]"));
        WriteContent("resources/T/Enemy.json", Tmpl("Enemy", R"([{"type": "EnemySettings"}])"));
    }
    void TearDown() override {
        // The path is static; left set, it would make the next test's builder read a level file
        // instead of its carrier.
        LoadLevel::levelFile.clear();
        MainEditorUI::ResetShared();
        LevelFolderTest::TearDown();
    }
    // Returns the builder on an inactive object with its templates set. The caller can still
    // change a field, and starts the build by activating the object, so the carrier or the level
    // file must be in place by then.
    template <class B>
    B* Builder(bool editor) {
        GameObject* go = GameObject::Create("Builder", nullptr);
        go->SetActive(false);
        B* b = go->AddComponent<B>();
        b->isEditor = editor;
        b->backgroundSummer = {"T/Summer"};
        b->backgroundWinter = {"T/Winter"};
        b->knightPathPoint = {"T/Point"};
        b->knigtDoor = {"T/Door"};
        b->lavaEmitter = {"T/Lava"};
        b->mixingTemplate = {"T/Mixer"};
        b->enemy = {"T/Enemy"};
        return b;
    }
    // Makes the object that hands a level to the builder. The data is copied in, so later changes
    // to d do not reach it.
    EditorHelper* Carrier(EditorHelper::VariantLoad v, const EditorLevelData& d) {
        auto* h = GameObject::Create("Helper")->AddComponent<EditorHelper>();
        h->variant = v;
        h->levelData = d;
        return h;
    }
    // The lists are partners: entry i of the positions, types and links describes path point i,
    // and entry i of the lava lists describes one emitter. A link is an index into the path
    // points, so entry 1 with link 2 leads to the third point.
    EditorLevelData Level() {
        EditorLevelData d;
        d.foregroundVariant = "Tower";
        d.levelName = "Cave";
        d.knightVector2 = {1, 2};
        d.pathPointVector2s = {{0, 0}, {1, 0}, {2, 0}};
        d.pathPointType = {1, 0, 2};
        d.pathPointLinks = {0, 2, 0};
        d.lavaVector2s = {{3, 3}};
        d.lavaCapacities = {9};
        return d;
    }
    // Counts root objects of this name that are active in the hierarchy; children are not
    // searched.
    size_t Named(const char* name) {
        size_t n = 0;
        for (GameObject* root : World::Roots())
            if (root->name() == name && root->activeInHierarchy()) ++n;
        return n;
    }
};

TEST_F(LevelBuilderTest, MenuPlayBuildsEverythingAtOnceAndLinksAsWritten) {
    Carrier(EditorHelper::VariantLoad::menuLoad, Level());
    LoadLevel* b = Builder<LoadLevel>(false);
    // The whole build happens inside this call. No frame is stepped before the checks.
    b->gameObject()->SetActive(true);
    EXPECT_EQ(Named("Summer"), 1u);
    ASSERT_EQ(World::FindObjectsOfType<EnvironmentDoor1>().size(), 1u) << "the knight door is in place before the first frame";
    EXPECT_TRUE(World::FindObjectOfType<EnvironmentDoor1>()->knightSpawnPoint) << "the knight door is the level's entrance";
    EXPECT_EQ(World::FindObjectsOfType<EmitFromTemplateLava>().size(), 1u);
    EXPECT_EQ(Named("Mixer"), 1u) << "one mixing object for the emitters";
    auto points = World::FindObjectsOfType<KnightPathPoint>();
    ASSERT_EQ(points.size(), 3u);
    auto linked = [](KnightPathPoint* p, KnightPathPoint* q) {
        for (auto& r : p->linkedPoints)
            if (r.get() == q) return true;
        return false;
    };
    // With links {0, 2, 0}, point 0 leads to itself, point 1 to point 2 and point 2 back to point
    // 0. Zero is a real index and not a mark for no link. The checks rely on the points being
    // found in list order.
    EXPECT_TRUE(linked(points[0], points[0])) << "an entry of 0 links to the first point";
    EXPECT_TRUE(linked(points[1], points[2]));
    EXPECT_TRUE(linked(points[2], points[0]));
    for (KnightPathPoint* p : points) {
        EXPECT_EQ(p->okDistance, 1.0f);
        EXPECT_NE(p->GetComponent<PathPointHelper>(), nullptr);
    }
    EXPECT_EQ(static_cast<int>(World::FindObjectOfType<EmitFromTemplateLava>()->capacity), 9);
    // The menu route has already started the level, so this second start must add no second door.
    b->IsGameStart();
    EXPECT_EQ(World::FindObjectsOfType<EnvironmentDoor1>().size(), 1u) << "the level starts once per builder";
}

TEST_F(LevelBuilderTest, PlayTestAfterSavingWaitsForTheGameStart) {
    // Under editorLoad, activation alone places no door. The first OnGameStart brings it, and the
    // second must change nothing.
    Carrier(EditorHelper::VariantLoad::editorLoad, Level());
    Builder<LoadLevel>(false)->gameObject()->SetActive(true);
    EXPECT_TRUE(World::FindObjectsOfType<EnvironmentDoor1>().empty());
    EventsController::OnGameStart.Invoke();
    EXPECT_EQ(World::FindObjectsOfType<EnvironmentDoor1>().size(), 1u);
    EventsController::OnGameStart.Invoke();
    EXPECT_EQ(World::FindObjectsOfType<EnvironmentDoor1>().size(), 1u);
}

TEST_F(LevelBuilderTest, BackdropAndCastleChoice) {
    // Each row holds the backdrop variant, the castle name and the expected number of summer and
    // winter backdrops: 0 gives summer, 1 gives winter and 2 gives neither.
    const std::tuple<int, const char*, size_t, size_t> cases[] = {
        {0, "Tower", 1, 0}, {1, "Tower", 0, 1}, {2, "Tower", 0, 0},
    };
    for (auto& [variant, castle, summer, winter] : cases) {
        // The counts cover the whole world, so the objects of the row before, its carrier
        // included, have to go first.
        World::Reset();
        EditorLevelData d = Level();
        d.backgroundVariant = variant;
        d.foregroundVariant = castle;
        Carrier(EditorHelper::VariantLoad::baseLoad, d);
        Builder<LoadLevel>(false)->gameObject()->SetActive(true);
        EXPECT_EQ(Named("Summer"), summer) << variant;
        EXPECT_EQ(Named("Winter"), winter) << variant;
        EXPECT_EQ(Named("Tower2"), 1u) << "the later of two castles of one name is used";
        EXPECT_EQ(Named("Tower"), 0u);
    }
}

TEST_F(LevelBuilderTest, HostileRecordsStopTheirStepWithoutThrowing) {
    EditorLevelData d = Level();
    // The castle is looked up after the backdrop is built and before the path points, so an
    // unknown name leaves the first and prevents the second.
    d.foregroundVariant = "Nowhere";
    Carrier(EditorHelper::VariantLoad::menuLoad, d);
    Builder<LoadLevel>(false)->gameObject()->SetActive(true);
    EXPECT_TRUE(Log::Contains("no castle named \"Nowhere\" in Castles"));
    EXPECT_EQ(Named("Summer"), 1u) << "the backdrop built before stays";
    EXPECT_TRUE(World::FindObjectsOfType<KnightPathPoint>().empty());

    // A fresh world and a fresh log capture keep the first build out of the counts below.
    World::Reset();
    Log::StartCapture();
    d = Level();
    // Three positions but one type: entry 0 is complete and gets built, entry 1 has no type, so
    // the build of points stops there with one point standing.
    d.pathPointType = {1};           // unequal partners
    d.pathPointLinks = {99, 1, -1};  // a link naming no point
    // One lava position is left without a capacity, so no emitter may appear.
    d.lavaCapacities.clear();
    d.enemyVector2s = {{0, 0}, {1, 1}};
    Carrier(EditorHelper::VariantLoad::menuLoad, d);
    LoadLevel* b = Builder<LoadLevel>(false);
    // Two enemies ask for this template, yet the message must be logged only once.
    b->enemy = {"T/Missing"};
    b->gameObject()->SetActive(true);
    EXPECT_EQ(World::FindObjectsOfType<KnightPathPoint>().size(), 1u);
    EXPECT_TRUE(Log::Contains("pathPoint lists differ in length; the build stops at entry 1"));
    EXPECT_TRUE(Log::Contains("pathPointLinks[0] = 99 names no point"));
    EXPECT_TRUE(World::FindObjectsOfType<EmitFromTemplateLava>().empty());
    size_t missing = 0;
    for (auto& e : Log::Captured())
        if (e.message.find("no enemy template") != std::string::npos) ++missing;
    EXPECT_EQ(missing, 1u) << "a missing template is logged once";
}

TEST_F(LevelBuilderTest, RebuiltInTheEditorWithSettingsOpenAndTheWayLineBack) {
    EditorLevelData d = Level();
    d.enemyVector2s = {{4, 4}};
    // The way line is no object of its own in the build; a DrawLine created after the load must
    // pick up these vertices.
    d.wayLineVector3s = {{0, 0, 0}, {1, 1, 0}};
    LoadLevelEditor* b = Builder<LoadLevelEditor>(true);
    b->gameObject()->SetActive(true);
    EXPECT_TRUE(World::FindObjectsOfType<KnightPathPoint>().empty()) << "the editing scene builds on request only";
    b->LoadLevelInEditor(d);
    auto* castle = World::FindObjectOfType<BaseSettingsCastle>();
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->gameObject()->layer(), kBackdropLayer);
    engine::Transform* area = castle->transform().Find("Background");
    ASSERT_NE(area, nullptr);
    // The template's Background carries only a collider, so a CastleTrigger found here was added
    // by the build.
    EXPECT_NE(area->gameObject()->GetComponent<CastleTrigger>(), nullptr);
    auto* lava = World::FindObjectOfType<EmittersSettings>();
    ASSERT_NE(lava, nullptr);
    EXPECT_EQ(lava->lastPositions.size(), 1u) << "each rebuilt object opens its settings";
    EXPECT_EQ(static_cast<int>(lava->GetComponent<EmitFromTemplate>()->capacity), 9) << "the capacity is set before";
    EXPECT_EQ(World::FindObjectOfType<EnemySettings>()->lastPositions.size(), 1u);
    auto* line = GameObject::Create("Line")->AddComponent<DrawLine>();
    EXPECT_EQ(line->Vertices(), d.wayLineVector3s);
    EXPECT_EQ(line->color(), engine::Color::Green());
}

TEST_F(LevelBuilderTest, LevelFileInAShellPlacesTheObjectsAtCreation) {
    EditorLevelData d = Level();
    std::string why;
    ASSERT_TRUE(LevelStore::Save(folder, d, why)) << why;
    // With a level file set, no carrier is needed, and the path points and lava are placed on
    // activation without waiting for OnGameStart.
    LoadLevel::levelFile = In("Cave.json");
    Builder<LoadLevel>(false)->gameObject()->SetActive(true);
    EXPECT_EQ(World::FindObjectsOfType<KnightPathPoint>().size(), 3u);
    EXPECT_EQ(World::FindObjectsOfType<EmitFromTemplateLava>().size(), 1u);
    EXPECT_TRUE(World::FindObjectsOfType<EnvironmentDoor1>().empty()) << "the shell keeps its own entrance";
    EXPECT_EQ(Named("Summer") + Named("Tower2"), 0u) << "and its backdrop and castle";
}

// A pin lays its bar out from its size when it is made: the builder sets the file's size first, so a
// pin of the file stands at that size (not at the template's) in play, in a shell and in the editor.
TEST_F(LevelBuilderTest, APinIsMadeAtTheFilesBarSize) {
    // The references 2 and 3 tie the door to the collider and the sprite on its Bar child. The
    // template's size of 1 differs from the level's 2.2, so the checks can tell which one the bar
    // was laid out with.
    WriteContent("resources/T/Pin.json", Tmpl("Pin", R"([{"type": "EnvironmentDoor", "barSize": 1, "barCollider": {"ref": 2},
        "barSprite": {"ref": 3}}])", R"([{"name": "Bar", "components": [{"type": "BoxCollider2D", "id": 2},
        {"type": "SpriteRenderer", "id": 3, "drawMode": 1}]}])"));
    EditorLevelData d = Level();
    // A pin takes one entry from each of the three lists, so all of them get exactly one.
    d.simplyDoorVector2s = {{0, 0}};
    d.simplyDoorQuaternions = {engine::Quat::Identity()};
    d.simplyDoorSize = {2.2f};
    std::string why;
    ASSERT_TRUE(LevelStore::Save(folder, d, why)) << why;
    LoadLevel::levelFile = In("Cave.json");
    LoadLevel* b = Builder<LoadLevel>(false);
    b->simplyDoor = {"T/Pin"};
    b->gameObject()->SetActive(true);
    auto* pin = World::FindObjectOfType<EnvironmentDoor>();
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->barSize, 2.2f);
    EXPECT_TRUE(pin->runtimeUpdate);
    GameObject* bar = pin->transform().Find("Bar")->gameObject();
    // The bar's centre lies at half its length from the pin: 2.2 / 2 = 1.1.
    EXPECT_FLOAT_EQ(bar->transform().localPosition().x, 1.1f) << "the bar laid out at 2.2, not at the template's 1";
    EXPECT_FLOAT_EQ(bar->GetComponent<engine::SpriteRenderer>()->size.x, 2.2f);
}

}  // namespace
