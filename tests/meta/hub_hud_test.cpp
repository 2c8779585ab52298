// The castle's backdrop in its two looks, the castle HUD's buttons and first-visit arrow, the
// castle buttons hidden until the castle opens, and the developer's keys.
#include "core/audio/BackgroundMusicManager.h"
#include "core/device/SettingsController.h"
#include "core/flow/LevelsManager.h"
#include "engine/input.h"
#include "engine/render/sprite_renderer.h"
#include "hub_castle_fixture.h"
#include "meta/castle/CastleBackdrop.h"
#include "meta/castle/UICastle.h"

using namespace engine;

namespace {

// Checks the parts of the castle scene around the creatures: backdrop and clouds following the
// dungeon setting, the HUD's arrow and hideable objects, and components that react to progress or
// keys. The dungeon setting is a static flag plus an event, and SetDungeon changes both as a pair.
// Because that flag and the injected keys outlive a scene, TearDown resets them before the base
// class cleans up.
class HudTest : public hub::CastleTest {
protected:
    void TearDown() override {
        SettingsController::dungeonOn = false;
        Input::Reset();
        CastleTest::TearDown();
    }
    static void SetDungeon(bool on) {
        // The flag is written before the event goes out, so a listener that reads it already sees
        // the new look.
        SettingsController::dungeonOn = on;
        (on ? SettingsController::DungeonOnEvent : SettingsController::DungeonOffEvent).Invoke();
    }
};

TEST_F(HudTest, TheDungeonSettingSwapsTheBackdropAtOnceAndFadesTheClouds) {
    OpenCastle(hub::NewGameRecords());
    auto* back = World::FindObjectOfType<CastleBackgroundContainer>();
    auto* clouds = World::FindObjectOfType<CastleCloudsContainer>();
    auto* leafs = World::FindObjectOfType<CastleLeafsContainer>();
    ASSERT_TRUE(back && clouds && leafs);
    Steps(5);
    EXPECT_EQ(back->back->sprite, back->castleBack);
    EXPECT_EQ(BackgroundMusicManager::instance->CurMusicType(), BackgroundMusicManager::MusicType::Castle);

    SetDungeon(true);
    // No frame is stepped after the switch, which is what shows that sprites, position and music
    // change at once while only the clouds take time.
    EXPECT_EQ(back->back->sprite, back->dungeonBack);
    EXPECT_EQ(back->front->sprite, back->dungeonFront);
    EXPECT_FLOAT_EQ(back->front->transform().position().y, back->dungeonFrontY);
    EXPECT_TRUE(back->dungeon->activeSelf());
    EXPECT_TRUE(leafs->leafs->activeSelf());
    EXPECT_EQ(BackgroundMusicManager::instance->CurMusicType(), BackgroundMusicManager::MusicType::CastleDungeon);

    // Each frame removes 5 x frame time of what is left: after 0.1 s about 40 % has gone.
    const Color from = clouds->castleColor, to = clouds->dungeonColor;
    Steps(6, 1.0f / 60);
    // Each frame keeps 1 - 5/60, about 0.917, of the distance; six frames keep about 0.593, so
    // 0.407 of the way is done.
    const float expected = from.a + (to.a - from.a) * (1 - std::pow(1 - 5.0f / 60, 6.0f));
    EXPECT_NEAR(clouds->clouds[0]->color.a, expected, 0.03f);
    // Switching back mid-fade fades from where it stands.
    const float mid = clouds->clouds[0]->color.a;
    SetDungeon(false);
    Step();
    // One frame after switching back the alpha must lie strictly between: above mid, so it has
    // turned round, and below the castle value, so it has not jumped to the end.
    EXPECT_GT(clouds->clouds[0]->color.a, mid);
    EXPECT_LT(clouds->clouds[0]->color.a, from.a);
    ASSERT_TRUE(StepUntil([&] { return !clouds->fade.IsRunning(); }, 2000));
    EXPECT_TRUE(CastleCloudsContainer::SameColor(clouds->clouds[0]->color, from));
    EXPECT_FALSE(back->dungeon->activeSelf());
}

TEST_F(HudTest, TheFirstVisitWritesTheArrowKeyAndLaterVisitsHideTheArrow) {
    // A missing key is what marks the first visit.
    Prefs::DeleteKey("PlayArrowFirstTime");
    OpenCastle(hub::NewGameRecords());
    UICastle* hud = UICastle::Get();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->playArrow->activeSelf());
    EXPECT_EQ(Prefs::GetInt("PlayArrowFirstTime"), 1);
    Open("Castle");
    // The HUD is fetched anew because the scene was opened again and the earlier pointer may
    // belong to the old one.
    EXPECT_FALSE(UICastle::Get()->playArrow->activeSelf());
}

TEST_F(HudTest, OpenCloseTwiceRestoresTheHud) {
    OpenCastle(hub::NewGameRecords());
    UICastle* hud = UICastle::Get();
    std::vector<bool> before;
    for (const auto& g : hud->hideableObjects) before.push_back(g->activeSelf());
    hud->OpenCloseUI();
    for (const auto& g : hud->hideableObjects) EXPECT_FALSE(g->activeSelf());
    hud->OpenCloseUI();
    for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(hud->hideableObjects[i]->activeSelf());
}

TEST_F(HudTest, CastleButtonsHideUntilTheCastleOpens) {
    OpenCastle(hub::NewGameRecords());
    // The two values sit on either side of the limit: 14 completed levels still hide the button,
    // 15 show it.
    for (int completed : {14, 15}) {
        Standard()->levelsComplete = completed;
        GameObject* g = GameObject::Create("CastleButton");
        // Kept inactive while the component is added, so that it first meets an active object on
        // SetActive(true), with the level count already set.
        g->SetActive(false);
        g->AddComponent<HideBeforeCastleUnlock>();
        g->SetActive(true);
        EXPECT_EQ(g->activeSelf(), completed >= 15) << completed;
    }
}

TEST_F(HudTest, DeveloperKeysDoNothingInAPlayRun) {
    OpenCastle(hub::NewGameRecords());
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    GameObject* g = GameObject::Create("Switch");
    g->AddComponent<DeactivateBeforeGetFrog>()->DeactivateObj = hidden;
    // Both keys are injected ahead of the frame that would read them; neither may reveal the
    // hidden object or log a catch-up.
    Input::InjectKeyDown(KeyCode::L);
    Input::InjectKeyDown(KeyCode::O);
    Step();
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(Logged("catch-up"));
}

}  // namespace
