#include "map_fixture.h"

#include "engine/kernel/resources.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"

using namespace engine;

namespace map_fixture {

void MapTest::SetUp() {
    FlowTest::SetUp();
    Boot();
    ASSERT_TRUE(StepUntilInited());
    auto* g = GameObject::Create("Ground");
    g->SetActive(false);
    ground = g->AddComponent<NavMeshSurface>();
    auto quad = [](float x0, float z0, float x1, float z1) {
        return NavPolygon{{{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}}};
    };
    ground->polygons = {quad(-1, -1, 5, 1), quad(5, -1, 11, 1), quad(20, -1, 22, 1)};
    g->SetActive(true);
}

void MapTest::MakeWalker() {
    auto* k = GameObject::Create("Knight");
    k->SetActive(false);
    walker = k->AddComponent<MapWalkController>();
    if (!dot) {
        dot = GameObject::Create("Dot");
        dot->SetActive(false);
    }
    walker->pointKnot = dot;
    auto* line = GameObject::Create("PathLine");
    walker->pathRenderer = line->AddComponent<LineRenderer>();
    k->SetActive(true);
}

void MapTest::BuildMap(bool firstFrame) {
    auto* c = GameObject::Create("MapCanvas");
    c->SetActive(false);
    canvas = c->AddComponent<UI_MapCanvas>();
    for (auto* slot : {&canvas->runButton, &canvas->enterButton, &canvas->selectLocationButton, &canvas->mapButton})
        *slot = GameObject::Create("Button");
    auto* castle = GameObject::Create("CastlePanel");
    castle->SetActive(false);
    auto* cp = castle->AddComponent<UI_CastlePanel>();
    for (int i = 0; i < 2; ++i) {
        auto* t = GameObject::Create("Text", &castle->transform())->AddComponent<Text>();
        cp->textDatas.emplace_back(t);
    }
    cp->runButtons = GameObject::Create("RunButtons", &castle->transform());
    cp->playButton = GameObject::Create("EnterButton", &castle->transform());
    auto* entry = GameObject::Create("Entry", &castle->transform());
    entry->AddComponent<RectTransform>();
    cp->map = entry->AddComponent<UI_CastleMap>();
    cp->lootParent = GameObject::Create("Loot", &castle->transform());
    cp->coinLootTemplate = GameObject::Create("CoinLoot", &castle->transform());
    cp->crownLootTemplate = GameObject::Create("CrownLoot", &castle->transform());
    canvas->castlePanel = cp;
    auto* main = GameObject::Create("MainCastlePanel");
    auto* mp = main->AddComponent<UI_Panel>();
    for (int i = 0; i < 2; ++i) mp->textDatas.emplace_back(GameObject::Create("Text", &main->transform())->AddComponent<Text>());
    main->SetActive(false);
    canvas->mainCastlePanel = mp;
    auto* energy = GameObject::Create("EnergyPanel");
    energy->SetActive(false);
    canvas->byEnergyPanel = energy->AddComponent<UI_Panel>();
    c->SetActive(true);
    castle->SetActive(true);  // the panel's creation step hides it again
    MakeWalker();
    if (firstFrame) Step();
}

MinimapPoint* MapTest::Point(const std::string& name, MinimapPoint::EPointType type, Vec3 at, int id,
                             std::vector<std::string> levels, std::vector<int> buildIndexes) {
    auto* go = GameObject::Create(name);
    go->SetActive(false);
    go->transform().SetPosition(at + Vec3{0, 0, 0.5f});
    auto* pathPoint = GameObject::Create(name + "_Path", &go->transform());
    pathPoint->transform().SetPosition(at);
    auto* p = go->AddComponent<MinimapPoint>();
    p->pathPoint = pathPoint;
    p->pointType = type;
    p->pointID = id;
    for (const auto& l : levels) p->pointLevelsPack.emplace_back("LevelData/" + l);
    p->levelsBuildIndex = std::move(buildIndexes);
    go->SetActive(true);
    return p;
}

bool MapTest::WalkUntilArrived(float dt, int maxFrames) {
    return StepUntil([this] { return !walker->currentPathData; }, maxFrames, dt);
}

}  // namespace map_fixture
