// The map screen's energy display and refill timer, the energy panel's purchases, the castle
// entries' goals and loot, the level grid's layout and the map camera's drag and pinch.
#include <cmath>

#include "core/economy/ResourcesController.h"
#include "core/flow/EventsController.h"
#include "engine/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/graphic.h"
#include "map_fixture.h"
#include "meta/map/MapCamera.h"
#include "meta/map/UI_MapButtonsManager.h"
#include "services/ads/AdController.h"

using namespace engine;
using map_fixture::MapTest;

namespace {

TEST(MapTimer, RefillTimerText) {
    const std::pair<float, const char*> rows[] = {{119.6f, "02:00"}, {59.4f, "00:59"}, {59.6f, "01:00"}, {0, "00:00"}, {600, "10:00"}};
    for (auto [t, text] : rows) EXPECT_EQ(UI_MapCanvas::FormatTimer(t), text) << t;
}

TEST_F(MapTest, EnergyBarTextFillAndDrainingTrail) {
    SetEnergy(50);
    BuildMap(false);
    auto* fill = GameObject::Create("Fill")->AddComponent<Image>();
    auto* white = GameObject::Create("White")->AddComponent<Image>();
    auto* label = GameObject::Create("Count")->AddComponent<Text>();
    canvas->energyFillImage = fill;
    canvas->energyFillImageWhite = white;
    canvas->energyTextCount = {Ref<Text>(label)};
    canvas->whiteFillSpeed = 0.1f;
    Step();
    EXPECT_EQ(label->text, "<color=#FAFA36>50</color>/100");
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(white->fillAmount, 0.5f);
    EnergyController::SpendEnergy(10);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.4f);
    Steps(2, 0.25f);  // 0.1 a second: half way down after half a second
    EXPECT_NEAR(white->fillAmount, 0.45f, 0.03f);
    Steps(8, 0.25f);
    EXPECT_FLOAT_EQ(white->fillAmount, 0.4f);
    EnergyController::AddEnergy(30, true);  // a gain: the trail jumps up
    Step();
    EXPECT_FLOAT_EQ(white->fillAmount, 0.7f);
}

TEST_F(MapTest, BuyingEnergyForCoins) {
    BuildMap();
    auto* go = GameObject::Create("EnergyPanel2");
    go->SetActive(false);
    auto* panel = go->AddComponent<UI_Panel>();
    auto* buy = go->AddComponent<UIEnergyPanel>();
    go->SetActive(true);  // registers and hides itself
    buy->uiPanel = panel;
    auto* wallet = CoreSingleton<ResourcesController>::Get();
    ASSERT_NE(wallet, nullptr);
    wallet->AddResource(ResourcesController::ResourceType::COIN, 50);
    const int coins = wallet->GetResource(ResourcesController::ResourceType::COIN);
    struct Row {
        int energy, price;
        bool charged;
        int after;
    };
    const Row rows[] = {
        {100, 10, false, 100},  // a full bar: nothing bought, nothing charged
        {40, coins + 1, false, 40},  // too few coins
        {40, 10, true, 100},
    };
    int paid = 0;
    for (const Row& r : rows) {
        SetEnergy(r.energy);
        buy->BuyEnergy(r.price);
        if (r.charged) paid += r.price;
        EXPECT_EQ(Energy(), r.after) << r.energy << " " << r.price;
        EXPECT_EQ(wallet->GetResource(ResourcesController::ResourceType::COIN), coins - paid) << r.energy << " " << r.price;
    }
}

TEST_F(MapTest, WatchingForEnergyClearsTheDismissalSlot) {
    BuildMap();
    auto* go = GameObject::Create("EnergyPanel2");
    auto* buy = go->AddComponent<UIEnergyPanel>();
    bool stale = false;
    AdController::OnGiveRewardDismissed = [&stale] { stale = true; };
    SetEnergy(10);
    buy->WatchAD();
    ASSERT_TRUE(AdController::OnGiveRewardDismissed);
    AdController::OnGiveRewardDismissed();
    EXPECT_FALSE(stale);
    if (AdController::OnGiveReward) AdController::OnGiveReward();
    EXPECT_EQ(Energy(), 25);
}

TEST_F(MapTest, CastleEntriesShowGoalsAndLoot) {
    WriteLevelData("Gold_L", R"("winConditions": [{"condition": 2, "quantity": 1}])");
    WriteLevelData("Enemy_L", R"("winConditions": [{"condition": 4, "quantity": 1}])");
    WriteLevelData("Princess_L", R"("winConditions": [{"condition": 5, "quantity": 1}])");
    BuildMap();
    UI_CastlePanel* panel = canvas->castlePanel.get();
    UI_CastleMap* tmpl = panel->map.get();
    for (auto* slot : {&tmpl->Coins, &tmpl->Sword, &tmpl->Crown, &tmpl->ArrowGold, &tmpl->ArrowGray, &tmpl->Check})
        *slot = GameObject::Create("Part", &tmpl->transform());
    auto* point = Point("Mixed", MinimapPoint::EPointType::Castle, {6, 0, 0}, 2, {"Princess_L", "Gold_L", "Enemy_L"}, {5, 6, 7});
    Prefs::SetInt("Gold_L_complete", 1);
    panel->DrawCastles(point);
    ASSERT_EQ(panel->castles.size(), 3u);
    const UI_CastleMap::Purpose want[] = {UI_CastleMap::Purpose::Crown, UI_CastleMap::Purpose::Coins, UI_CastleMap::Purpose::Sword};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(panel->castles[i]->curPurpose, want[i]) << i;
    EXPECT_TRUE(panel->castles[1]->complete);
    EXPECT_TRUE(panel->castles[1]->Check->activeSelf());
    EXPECT_FALSE(panel->castles[2]->ArrowGold->activeSelf()) << "the last entry has no arrows";
    EXPECT_FALSE(panel->castles[2]->ArrowGray->activeSelf());
    ASSERT_EQ(panel->lootIcons.size(), 2u);  // a crown and coins; a sword brings none
    EXPECT_EQ(panel->lootIcons[0]->name(), "CrownLoot(Clone)");
    // Drawing again replaces the entries.
    panel->DrawCastles(point);
    Step();
    EXPECT_EQ(panel->castles.size(), 3u);
    EXPECT_EQ(panel->lootIcons.size(), 2u);
    // The location record: with every level done there is no next loop level.
    auto& loc = MapLocationsController::currentLocationData();
    loc.scriptables = point->pointLevelsPack;
    loc.buildIndexes = point->levelsBuildIndex;
    EXPECT_TRUE(panel->IsNextLoopLevelAwailable());
    for (const char* l : {"Princess_L_complete", "Enemy_L_complete"}) Prefs::SetInt(l, 1);
    EXPECT_FALSE(panel->IsNextLoopLevelAwailable());
    panel->StartNextLoopLevel();
    EXPECT_FALSE(Logged("from map location"));
}

class GridTest : public testing_support::EngineTest {
protected:
    UI_MapButtonsManager* Grid(int count, int rows = 5, int columns = 4) {
        auto* root = GameObject::Create("Grid");
        root->SetActive(false);
        auto* rt = root->AddComponent<RectTransform>();
        rt->sizeDelta = {400, 300};
        auto* g = root->AddComponent<UI_MapButtonsManager>();
        auto* button = GameObject::Create("Button", &root->transform());
        button->AddComponent<RectTransform>();
        button->AddComponent<UI_MapButton>()->numberText = GameObject::Create("Number", &button->transform())->AddComponent<Text>();
        button->SetActive(false);
        auto* bar = GameObject::Create("Bar", &root->transform());
        g->line = bar->AddComponent<RectTransform>();
        bar->SetActive(false);
        g->mapButton = button->GetComponent<UI_MapButton>();
        g->buttonCount = count;
        g->rowCount = rows;
        g->columnCount = columns;
        root->SetActive(true);
        Step();
        return g;
    }
};

TEST_F(GridTest, ElevenButtonsWindAcrossThreeRows) {
    auto* g = Grid(11);
    ASSERT_EQ(g->Buttons.size(), 11u);
    auto pos = [&](int i) { return g->Buttons[static_cast<size_t>(i)].rectTransform->anchoredPosition; };
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(pos(i).x, 100.0f * i) << i;
    for (int i = 5; i < 10; ++i) EXPECT_FLOAT_EQ(pos(i).x, 100.0f * (9 - i)) << i;
    EXPECT_EQ(pos(5), (Vec2{400, 100})) << "button 5 is above button 4";
    EXPECT_EQ(pos(10), (Vec2{0, 200}));
    EXPECT_EQ(g->Buttons[10].button->number, 11);
    EXPECT_EQ(g->Buttons[10].button->numberText->text, "11");
    ASSERT_EQ(g->Lines.size(), 4u);
    struct Bar {
        Vec2 at;
        float angle, width;
    };
    const Bar bars[] = {{{200, 0}, 0, 400}, {{400, 50}, 90, 100}, {{200, 100}, 0, 400}, {{0, 150}, 90, 100}};
    for (size_t j = 0; j < 4; ++j) {
        const RectTransform* b = g->Lines[j].get();
        EXPECT_EQ(b->anchoredPosition, bars[j].at) << j;
        EXPECT_NEAR(b->transform().localEulerAngles().z, bars[j].angle, 1e-3f) << j;
        EXPECT_NEAR(b->sizeDelta.x, bars[j].width, 1e-3f) << j;
    }
    for (const char* joint : {"4 5", "9 10"}) EXPECT_TRUE(Logged(joint)) << joint;
}

TEST_F(GridTest, ShrinkingKeepsTheListAndBadCountsAreRefused) {
    auto* g = Grid(7);
    EXPECT_EQ(g->Lines.size(), 3u);  // row 0, the joint 4-5, row 1
    g->buttonCount = 5;
    g->Rebuild();
    EXPECT_EQ(g->Buttons.size(), 5u);
    EXPECT_EQ(g->Lines.size(), 1u);
    for (auto [rows, columns] : {std::pair{1, 4}, std::pair{5, 1}, std::pair{0, 0}}) {
        auto* bad = Grid(5, rows, columns);
        EXPECT_TRUE(bad->Buttons.empty()) << rows << " " << columns;
        EXPECT_TRUE(Logged("rowCount and columnCount must be 2 or more"));
    }
    for (auto& b : g->Buttons) EXPECT_TRUE(std::isfinite(b.rectTransform->anchoredPosition.y));
}

TEST_F(GridTest, ButtonStatesShowOneLook) {
    auto* go = GameObject::Create("B");
    auto* b = go->AddComponent<UI_MapButton>();
    b->numberText = GameObject::Create("N", &go->transform())->AddComponent<Text>();
    b->locked = GameObject::Create("L", &go->transform());
    b->selected = GameObject::Create("S", &go->transform());
    b->princess = GameObject::Create("P", &go->transform());
    using S = UI_MapButton::State;
    for (S s : {S::locked, S::unlocked, S::selected, S::princess}) {
        b->SetState1(s);
        EXPECT_EQ(b->locked->activeSelf(), s == S::locked);
        EXPECT_EQ(b->numberText->gameObject()->activeSelf(), s == S::unlocked);
        EXPECT_EQ(b->selected->activeSelf(), s == S::selected);
        EXPECT_EQ(b->princess->activeSelf(), s == S::princess);
    }
}

class CameraTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform().SetPosition({0, 50, 0});
        go->SetActive(false);
        cam = go->AddComponent<Camera>();
        cam->viewPlane = ViewPlane::XZ;
        map = go->AddComponent<MapCamera>();
        map->minZoom = 2;
        map->maxZoom = 8;
        go->SetActive(true);
        cam->Apply();
    }
    void TearDown() override {
        Input::Reset();
        Renderer::Get().MainCamera() = Camera2D{};
        EngineTest::TearDown();
    }
    void Frame(std::function<void()> inject) {
        Input::BeginFrame();
        inject();
        Step();
    }
    Camera* cam = nullptr;
    MapCamera* map = nullptr;
};

TEST_F(CameraTest, DragKeepsThePointUnderTheFingerThenFollowsAgain) {
    auto* knight = GameObject::Create("Knight");
    knight->transform().SetPosition({3, 0, 4});
    map->targetToFollow = knight;
    map->timerSwitchToFollow = 0.5f;
    Frame([] { Input::InjectPointerDown({270, 480}); });
    Frame([] { Input::InjectPointerMove({270.5f, 480}); });  // a tiny move starts a drag
    EXPECT_EQ(map->currentState, MapCamera::EMapCameraState::Panning);
    Frame([] { Input::InjectPointerMove({300, 500}); });  // the first drag frame takes hold
    const Vec3 before = map->transform().position();
    const Vec3 grabbed = cam->ScreenToWorldPoint({300, 500, 0});
    Frame([] { Input::InjectPointerMove({370, 580}); });
    const Vec3 under = cam->ScreenToWorldPoint({370, 580, 0});
    EXPECT_NEAR(under.x, grabbed.x, 1e-3f);
    EXPECT_NEAR(under.z, grabbed.z, 1e-3f);
    EXPECT_FLOAT_EQ(map->transform().position().y, before.y);
    Frame([] { Input::InjectPointerUp({370, 580}); });
    EXPECT_TRUE(map->switchingToFollow);
    Steps(40, 0.05f);
    EXPECT_EQ(map->currentState, MapCamera::EMapCameraState::FollowTarget);
    Steps(200, 0.05f);
    EXPECT_NEAR(map->transform().position().x, 3, 0.05f);
    EXPECT_NEAR(map->transform().position().z, 4, 0.05f);
}

TEST_F(CameraTest, PinchZoomsWithinItsBounds) {
    map->ChangeState(MapCamera::EMapCameraState::Zooming);
    const float start = cam->orthographicSize;
    Frame([] {
        Input::InjectPointerDown({200, 480});
        Input::InjectSecondTouchDown({340, 480});
    });
    Frame([] {
        Input::InjectPointerMove({150, 480});
        Input::InjectSecondTouchMove({390, 480});
    });  // spread by 100 px: zoom in by 1
    EXPECT_NEAR(cam->orthographicSize, start - 1, 1e-3f);
    for (int i = 0; i < 40; ++i)
        Frame([i] {
            Input::InjectPointerMove({150.0f - 5 * i, 480});
            Input::InjectSecondTouchMove({390.0f + 5 * i, 480});
        });
    EXPECT_FLOAT_EQ(cam->orthographicSize, 2.0f);
}

}  // namespace
