// The village: resource counters and map pickups, citizens and the village level, building steps
// paid, timed and completed, and bad building data.
#include "engine/application.h"
#include "engine/kernel/object.h"
#include "engine/kernel/world.h"
#include "engine/render/renderer.h"
#include "engine/prefs.h"
#include "engine/render/sprite_renderer.h"
#include "engine_test.h"
#include "meta/village/PlayerData.h"
#include "meta/village/ResourceItem.h"
#include "meta/village/VillageBuilding.h"
#include "meta/village/VillageController.h"

using namespace engine;
using village::EResourceType;

namespace {

// The fixture runs the village on preferences held in memory and records resource announcements,
// so a test can compare what was stored with what was announced. Controller supplies the citizen
// count and village level, and Building supplies a building whose steps depend on them. Steps are
// paid from the stored resources, advance with simulated time, and on completion feed citizens
// back to the controller, which in turn can unlock the next step.
class VillageTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Stocks, pickup keys and upgrade progress live in the preferences, so memory storage
        // keeps them from reaching a real save.
        Prefs::OpenInMemory();
        // The recorded value is the new total, not the difference: paying 10 out of 12 wood
        // records 2.
        UI_ResourceDisplay::onResourceChange.Add([this](EResourceType t, int32_t v) { changes.emplace_back(t, v); });
    }
    VillageController* Controller() {
        auto* c = GameObject::Create("Village")->AddComponent<VillageController>();
        Step();
        return c;
    }
    // A building of three steps after its starting look: 10 wood and 5 stone, then level 1 and
    // 20 stone, then level 3.
    VillageBuilding* Building(const std::string& name, bool sprites = true) {
        auto* go = GameObject::Create(name);
        // The object stays inactive while it is filled in, so the building wakes with its states
        // and skins in place.
        go->SetActive(false);
        go->AddComponent<SpriteRenderer>();
        auto* b = go->AddComponent<VillageBuilding>();
        // A state's index is the step reached: s0 is only the starting look, and s1 holds the
        // price and gain of going from 0 to 1.
        BuildingStateInfo s0, s1, s2, s3;
        s1.onCompleteCitizens = 15;
        s1.citizenPerHour = 2;
        s1.villageLevelRequired = 0;
        s1.requiredResources = {{EResourceType::Wood, 10}, {EResourceType::Stone, 5}};
        s2.onCompleteCitizens = 20;
        s2.citizenPerHour = 3;
        s2.villageLevelRequired = 1;
        s2.requiredResources = {{EResourceType::Stone, 20}};
        s3.villageLevelRequired = 3;
        b->buildingStates = {s0, s1, s2, s3};
        SkinByProgress theme;
        // Sprites are matched to states by index, so an empty string leaves step 2 without a look
        // while step 3 keeps its own.
        theme.skinsByProgress = {"art/village/a0.svg", "art/village/a1.svg", sprites ? "art/village/a2.svg" : "",
                                 "art/village/a3.svg"};
        b->skins = {theme};
        go->SetActive(true);
        return b;
    }
    // Reads the stored key directly instead of asking PlayerData, so the tests see what was really
    // saved. The key ends in the number of the enum value.
    static int Stock(EResourceType t) { return Prefs::GetInt("resource_" + std::to_string(static_cast<int>(t))); }
    std::vector<std::pair<EResourceType, int32_t>> changes;
};

TEST_F(VillageTest, VillageLevelByCitizens) {
    auto* c = Controller();
    EXPECT_EQ(VillageController::citizensCount(), 17) << "a new player starts with 17";
    // The rows sit on both sides of each threshold, such as 29 and 30, and the last one shows that
    // the level stops at 5.
    const std::pair<int, int> rows[] = {{0, 0}, {29, 0}, {30, 1}, {49, 1}, {50, 2}, {99, 2}, {100, 3},
                                        {149, 3}, {150, 4}, {199, 4}, {200, 5}, {100000, 5}};
    for (auto [citizens, level] : rows) EXPECT_EQ(c->VillageLevel(citizens), level) << citizens;
}

TEST_F(VillageTest, RisingCitizensAnnounceTheNewLevel) {
    Controller();
    VillageController::setCitizensCount(32);
    EXPECT_TRUE(Logged("Village rise to new level: 1"));
    // 190 citizens are level 4 and 205 are level 5, so only the second write crosses the threshold
    // of 200.
    VillageController::setCitizensCount(190);
    VillageController::setCitizensCount(205);
    EXPECT_TRUE(Logged("Village rise to new level: 5"));
    EXPECT_FALSE(Logged("Village rise to new level: 6"));
    // Restarting the capture drops the earlier lines; otherwise the announcements above would
    // match the last check. 206 stays within level 5 and must be silent.
    Log::StopCapture();
    Log::StartCapture();
    VillageController::setCitizensCount(206);
    EXPECT_FALSE(Logged("Village rise"));
}

TEST_F(VillageTest, SecondControllerRemovesItself) {
    auto* first = Controller();
    engine::Ref<VillageController> second(GameObject::Create("Village2")->AddComponent<VillageController>());
    Step();
    EXPECT_EQ(VillageController::get.get(), first);
    // The duplicate may already be gone, or be waiting for destruction as a component or with its
    // whole object; each outcome counts as removed.
    VillageController* left = second.get();
    EXPECT_TRUE(!left || left->IsDestroyPending() || left->gameObject()->IsDestroyPending());
}

TEST_F(VillageTest, PickupIsTakenOnce) {
    auto* go = GameObject::Create("WoodPile");
    // The position is part of the key: 1.5 + 2.25 gives the 3.75 at its end. A pile that is
    // renamed or moved would therefore count as a new one.
    go->transform().SetPosition({1.5f, 0, 2.25f});
    auto* item = go->AddComponent<ResourceItem>();
    item->resourceType = EResourceType::Wood;
    EXPECT_EQ(item->PickupKey(), "resource_WoodPile3.75");
    item->TakeFromMap();
    item->TakeFromMap();  // the same frame: already going
    EXPECT_TRUE(Logged("<color=#42e382>Knight pick item: [WoodPile]:[Wood]</color>"));
    // One wood pickup is worth 5, so a second take in the same frame would show as 10.
    EXPECT_EQ(Stock(EResourceType::Wood), 5);
    Step();
    // The next visit: the key says it was taken and the new copy removes itself.
    engine::Ref<GameObject> again(GameObject::Create("WoodPile"));
    // The same name and position are needed for the copy to find the first pile's key, and they
    // are set before the component that reads them is added.
    again->transform().SetPosition({1.5f, 0, 2.25f});
    again->AddComponent<ResourceItem>();
    Step();
    EXPECT_TRUE(!again.get() || again->IsDestroyPending() || World::FindObjectOfType<ResourceItem>() == nullptr);
    EXPECT_EQ(Stock(EResourceType::Wood), 5);
}

TEST_F(VillageTest, UpgradePaysWaitsAndBringsCitizens) {
    auto* c = Controller();
    auto* b = Building("Mill");
    Step();
    EXPECT_EQ(b->buildingStateIndex, 0);
    EXPECT_EQ(b->m_renderer->sprite, "art/village/a0.svg");
    EXPECT_FALSE(b->IsUpgradeAllowed());
    EXPECT_TRUE(Logged("Not enough resource Wood"));
    // Stocks of 12 and 7 against a price of 10 and 5 leave 2 of each, so a payment taken twice or
    // not at all would show.
    PlayerData::SetResourceCount(EResourceType::Wood, 12);
    PlayerData::SetResourceCount(EResourceType::Stone, 7);
    // Drops the announcements of the two writes above, leaving only those made by the payment.
    changes.clear();
    ASSERT_TRUE(b->IsUpgradeAllowed());
    b->UpgradeBuilding(true);
    EXPECT_EQ(Stock(EResourceType::Wood), 2);
    EXPECT_EQ(Stock(EResourceType::Stone), 2);
    EXPECT_NE(std::find(changes.begin(), changes.end(), std::make_pair(EResourceType::Wood, 2)), changes.end());
    EXPECT_NE(std::find(changes.begin(), changes.end(), std::make_pair(EResourceType::Stone, 2)), changes.end());
    // The step lasts 15 s: these 56 steps of 0.25 s reach 14 s, and the 8 that follow reach 16 s,
    // just past its end.
    Steps(14 * 4, 0.25f);
    EXPECT_EQ(b->buildingStateIndex, 0) << "nothing is gained before the step completes";
    EXPECT_EQ(VillageController::citizensCount(), 17);
    Steps(8, 0.25f);
    EXPECT_EQ(b->buildingStateIndex, 1);
    EXPECT_EQ(b->m_renderer->sprite, "art/village/a1.svg");
    // The 17 starting citizens plus the 15 of the completed step.
    EXPECT_EQ(VillageController::citizensCount(), 32);
    EXPECT_FLOAT_EQ(c->citizensPerHour, 2);
    // The next step needs village level 1 (32 citizens make it) and 20 stone.
    PlayerData::SetResourceCount(EResourceType::Stone, 20);
    EXPECT_TRUE(b->IsUpgradeAllowed());
    // 20 citizens fall back to level 0 while the stone stays at 20, so the level alone causes the
    // refusal.
    VillageController::setCitizensCount(20);
    EXPECT_FALSE(b->IsUpgradeAllowed());
    EXPECT_TRUE(Logged("Vaillage level not high enough for ugrade Mill, need=> 1"));
}

TEST_F(VillageTest, LeavingStopsAnUpgradeAndKeepsItsProgress) {
    Controller();
    auto* b = Building("Smithy");
    // The stock is exactly the price, so it ends at 0 and has nothing left for a second payment.
    PlayerData::SetResourceCount(EResourceType::Wood, 10);
    PlayerData::SetResourceCount(EResourceType::Stone, 5);
    b->UpgradeBuilding(true);
    // 20 steps of 0.25 s are 5 s of the 15 s, hence a progress of one third.
    Steps(20, 0.25f);
    const float progress = b->buildingUpgradeProgress;
    EXPECT_NEAR(progress, 5.0f / 15, 1e-3f);
    // Immediate destruction makes the building save its progress before the next line reads it,
    // with no step between.
    Object::DestroyImmediate(b->gameObject());
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Smithy_bup"), progress);
    auto* back = Building("Smithy");
    // No step has run since the building was created, so the progress is loaded as it wakes. The
    // object's name is the link: both buildings must be called "Smithy".
    EXPECT_FLOAT_EQ(back->buildingUpgradeProgress, progress);
    EXPECT_FALSE(back->isInUpgradeProcess);
    back->UpgradeBuilding(false);  // resumed without paying again
    // 10 s remain, and 41 steps give 10.25 s.
    Steps(41, 0.25f);
    EXPECT_EQ(back->buildingStateIndex, 1);
    EXPECT_EQ(Stock(EResourceType::Wood), 0);
}

TEST_F(VillageTest, StepLabelsOnlyWithTheDeveloperTools) {
    Controller();
    auto* b = Building("Mill");
    b->buildingStateIndex = 2;
    // Draws one frame and collects the texts owned by the building. BeginFrame and EndFrame must
    // enclose the world's frame for its draw commands to land in LastFrame.
    auto labels = [] {
        Renderer::Get().BeginFrame();
        World::Frame(1.0f / 60);
        Renderer::Get().EndFrame();
        std::vector<std::string> out;
        for (const DrawCommand& c : Renderer::Get().LastFrame())
            if (c.kind == DrawKind::Text && c.owner == "Mill") out.push_back(c.text);
        return out;
    };
    EXPECT_TRUE(labels().empty());
    Application::SetDevMode(true);
    EXPECT_EQ(labels(), std::vector<std::string>{"lvl:2"});
    // The developer mode is application-wide, so it is switched off again for the tests that
    // follow.
    Application::SetDevMode(false);
}

TEST_F(VillageTest, StepWithoutSpriteIsLoggedAndKeepsTheLook) {
    Controller();
    auto* b = Building("Hall", false);
    Step();
    // Setting the index by hand does not touch the renderer, which still shows a0; that is why the
    // look kept below is a0 and not a1.
    b->buildingStateIndex = 1;
    b->OnBuildingUpgraded();  // to step 2, which has no sprite
    EXPECT_EQ(b->buildingStateIndex, 2);
    EXPECT_TRUE(Logged("VillageBuilding Hall: no sprite for step 2 of theme 0"));
    EXPECT_EQ(b->m_renderer->sprite, "art/village/a0.svg");
    b->OnBuildingUpgraded();
    b->OnBuildingUpgraded();  // past the last step: nothing
    EXPECT_EQ(b->buildingStateIndex, 3);
    EXPECT_FALSE(b->IsUpgradeAllowed());
}

}  // namespace
