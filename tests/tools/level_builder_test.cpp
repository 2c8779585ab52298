// The level builder on fixture templates: backdrop and castle choice, partner lists, links, the
// game start once, and rebuilding in the editing scene with each object's settings open.
#include <gtest/gtest.h>

#include "actors/KnightPathPoint.h"
#include "core/flow/EventsController.h"
#include "engine/kernel/loader.h"
#include "engine/kernel/log.h"
#include "engine/kernel/world.h"
#include "engine/render/line_renderer.h"
#include "liquids/EmitFromTemplate.h"
#include "mechanics/EnvironmentDoor.h"
#include "mechanics/EnvironmentDoor1.h"
#include "tools/editor/BaseSettings.h"
#include "tools/editor/CastleTrigger.h"
#include "tools/editor/LevelExport.h"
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

std::string Tmpl(const std::string& name, const std::string& components, const std::string& children = "[]") {
    return R"({"root": {"name": ")" + name + R"(", "components": )" + components + R"(, "children": )" + children + "}}";
}

class LevelBuilderTest : public tools_test::LevelFolderTest {
protected:
    void SetUp() override {
        LevelFolderTest::SetUp();
        MainEditorUI::ResetShared();
        WriteContent("resources/T/Summer.json", Tmpl("Summer", "[]"));
        WriteContent("resources/T/Winter.json", Tmpl("Winter", "[]"));
        WriteContent("resources/Castles/Tower.json", Tmpl("Tower", "[]"));
        WriteContent("resources/Castles/b/Tower.json",
                     Tmpl("Tower2", "[]", R"([{"name": "Background", "components": [{"type": "PolygonCollider2D", "enabled": false}]}])"));
        WriteContent("resources/T/Point.json", Tmpl("Point", R"([{"type": "KnightPathPoint"}])"));
        WriteContent("resources/T/Door.json", Tmpl("Door", R"([{"type": "EnvironmentDoor1"}])"));
        WriteContent("resources/T/Lava.json", Tmpl("Lava", R"([{"type": "EmitFromTemplateLava"}, {"type": "EmittersSettings"}])"));
        WriteContent("resources/T/Mixer.json", Tmpl("Mixer", "[]"));
        WriteContent("resources/T/Enemy.json", Tmpl("Enemy", R"([{"type": "EnemySettings"}])"));
    }
    void TearDown() override {
        LoadLevel::levelFile.clear();
        LoadLevel::fileSlots = false;
        MainEditorUI::ResetShared();
        LevelFolderTest::TearDown();
    }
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
    EditorHelper* Carrier(EditorHelper::VariantLoad v, const EditorLevelData& d) {
        auto* h = GameObject::Create("Helper")->AddComponent<EditorHelper>();
        h->variant = v;
        h->levelData = d;
        return h;
    }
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
    EXPECT_TRUE(linked(points[0], points[0])) << "an entry of 0 links to the first point";
    EXPECT_TRUE(linked(points[1], points[2]));
    EXPECT_TRUE(linked(points[2], points[0]));
    for (KnightPathPoint* p : points) {
        EXPECT_EQ(p->okDistance, 1.0f);
        EXPECT_NE(p->GetComponent<PathPointHelper>(), nullptr);
    }
    EXPECT_EQ(static_cast<int>(World::FindObjectOfType<EmitFromTemplateLava>()->capacity), 9);
    b->IsGameStart();
    EXPECT_EQ(World::FindObjectsOfType<EnvironmentDoor1>().size(), 1u) << "the level starts once per builder";
}

TEST_F(LevelBuilderTest, PlayTestAfterSavingWaitsForTheGameStart) {
    Carrier(EditorHelper::VariantLoad::editorLoad, Level());
    Builder<LoadLevel>(false)->gameObject()->SetActive(true);
    EXPECT_TRUE(World::FindObjectsOfType<EnvironmentDoor1>().empty());
    EventsController::OnGameStart.Invoke();
    EXPECT_EQ(World::FindObjectsOfType<EnvironmentDoor1>().size(), 1u);
    EventsController::OnGameStart.Invoke();
    EXPECT_EQ(World::FindObjectsOfType<EnvironmentDoor1>().size(), 1u);
}

TEST_F(LevelBuilderTest, BackdropAndCastleChoice) {
    const std::tuple<int, const char*, size_t, size_t> cases[] = {
        {0, "Tower", 1, 0}, {1, "Tower", 0, 1}, {2, "Tower", 0, 0},
    };
    for (auto& [variant, castle, summer, winter] : cases) {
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
    d.foregroundVariant = "Nowhere";
    Carrier(EditorHelper::VariantLoad::menuLoad, d);
    Builder<LoadLevel>(false)->gameObject()->SetActive(true);
    EXPECT_TRUE(Log::Contains("no castle named \"Nowhere\" in Castles"));
    EXPECT_EQ(Named("Summer"), 1u) << "the backdrop built before stays";
    EXPECT_TRUE(World::FindObjectsOfType<KnightPathPoint>().empty());

    World::Reset();
    Log::StartCapture();
    d = Level();
    d.pathPointType = {1};           // unequal partners
    d.pathPointLinks = {99, 1, -1};  // a link naming no point
    d.lavaCapacities.clear();
    d.enemyVector2s = {{0, 0}, {1, 1}};
    Carrier(EditorHelper::VariantLoad::menuLoad, d);
    LoadLevel* b = Builder<LoadLevel>(false);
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
    LoadLevel::levelFile = In("Cave.json");
    Builder<LoadLevel>(false)->gameObject()->SetActive(true);
    EXPECT_EQ(World::FindObjectsOfType<KnightPathPoint>().size(), 3u);
    EXPECT_EQ(World::FindObjectsOfType<EmitFromTemplateLava>().size(), 1u);
    EXPECT_TRUE(World::FindObjectsOfType<EnvironmentDoor1>().empty()) << "the shell keeps its own entrance";
    EXPECT_EQ(Named("Summer") + Named("Tower2"), 0u) << "and its backdrop and castle";
}

// A shipped level split into its file and a shell with slots: built from the file, every object is
// made where it stood among the shell's objects (a pin, a wall, lava, a pin), so bodies are made in
// the scene's order; the path point's link and the pins' sizes come from the file.
TEST_F(LevelBuilderTest, LevelFileThroughSlotsMakesObjectsInTheScenesOrder) {
    WriteContent("resources/T/Pin.json", Tmpl("Pin", R"([{"type": "EnvironmentDoor"}])"));
    WriteContent("resources/T/Builder.json", Tmpl("Builder", R"([{"type": "LoadLevel", "simplyDoor": "T/Pin",
        "lavaEmitter": "T/Lava", "knightPathPoint": "T/Point"}])"));
    const char* scene = R"({"objects": [
      {"name": "Pin A", "template": "T/Pin", "position": [1, 0, 0], "fields": [{"type": "EnvironmentDoor", "barSize": 2}]},
      {"name": "Wall"},
      {"name": "Points", "children": [
        {"name": "P0", "components": [{"type": "KnightPathPoint", "id": 7, "pointType": 1, "okDistance": 1, "linkedPoints": [{"ref": 8}]}]},
        {"name": "P1", "components": [{"type": "KnightPathPoint", "id": 8, "pointType": 2, "okDistance": 1, "linkedPoints": []}]}]},
      {"name": "Lava", "template": "T/Lava", "position": [3, 3, 0], "fields": [{"type": "EmitFromTemplateLava", "capacity": 4}]},
      {"name": "Pin B", "template": "T/Pin", "position": [2, 0, 0], "rotation": 90}]})";
    LevelTable table;
    table.simplyDoor = "T/Pin";
    table.lavaEmitter = "T/Lava";
    table.builder = "T/Builder";
    table.slots = true;
    LevelExportResult r;
    ASSERT_TRUE(ExportLevel(nlohmann::json::parse(scene), "Tower", table, r));
    EXPECT_EQ(r.shell["objects"][1]["components"][0], (nlohmann::json{{"type", "LevelFileSlot"}, {"list", "simplyDoor"}, {"index", 0}}));
    EXPECT_EQ(r.shell["objects"][5]["components"][0]["index"], 1) << "the second pin of the file";
    std::string why;
    ASSERT_TRUE(LevelStore::Save(folder, r.record, why)) << why;
    LoadLevel::levelFile = In("Tower.json");
    LoadLevel::fileSlots = true;
    engine::DataLoader::Build(r.shell["objects"], "shell", {});

    std::vector<std::pair<std::uint64_t, std::string>> made;
    for (auto* pin : World::FindObjectsOfType<EnvironmentDoor>()) made.push_back({pin->gameObject()->GetInstanceID(), "pin"});
    for (auto* lava : World::FindObjectsOfType<EmitFromTemplateLava>()) made.push_back({lava->gameObject()->GetInstanceID(), "lava"});
    for (auto* p : World::FindObjectsOfType<KnightPathPoint>()) made.push_back({p->gameObject()->GetInstanceID(), "point"});
    std::sort(made.begin(), made.end());
    std::vector<std::string> order;
    for (auto& [id, what] : made) order.push_back(what);
    EXPECT_EQ(order, (std::vector<std::string>{"pin", "point", "point", "lava", "pin"}));
    auto pins = World::FindObjectsOfType<EnvironmentDoor>();
    ASSERT_EQ(pins.size(), 2u);
    for (auto* pin : pins)
        EXPECT_EQ(pin->barSize, pin->transform().position().x == 1 ? 2.0f : 0.0f) << "the file's sizes";
    EXPECT_EQ(static_cast<int>(World::FindObjectOfType<EmitFromTemplateLava>()->capacity), 4);
    KnightPathPoint* start = KnightPathPoint::GetStartPoint();
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(start->linkedPoints.size(), 1u);
    EXPECT_EQ(start->linkedPoints[0]->pointType, KnightPathPoint::EPointType::FinishPoint);
    EXPECT_EQ(start->transform().parent()->gameObject()->name(), "Points") << "placed where the point stood";
    EXPECT_EQ(GameObject::Find("LevelFileSlot"), nullptr) << "the slots go once used";
    for (const engine::LogEntry& e : Log::Captured())
        EXPECT_FALSE(e.type == engine::LogType::Error && e.message.rfind("LoadLevel", 0) == 0) << e.message;
}

}  // namespace
