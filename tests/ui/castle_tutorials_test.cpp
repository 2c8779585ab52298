// Castle tutorials built on the store, the one-shot keys and the panels' broadcasts, in a small
// fixture scene of panels.
#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "ui/TutorController.h"
#include "ui/panels/UI_Panel.h"
#include "ui/tutorials/CastleTutorials.h"
#include "ui_rig.h"

using engine::GameObject;
using T = TutorController::TYPE;
using S = TutorController::STATE;

namespace {

// Builds the tutorials by hand in the Castle scene and checks them from both ends: which panel is
// open, and what the tutorial wrote back to its Prefs key or to the TutorController store. A test
// puts the key or store state in place first, then wires the component to closed panels, and lets
// Step, Run or a direct TryShow make the decision. The order matters, because a tutorial that
// advances its own state would not show a second time from the same start.
class CastleTutorials : public ui_rig::UiRigTest {
protected:
    // Hands the panel back still inactive, whatever its name suggests. The caller's
    // SetActive(true) opens it, and by then sendEvents and the message are set, so the opening can
    // be broadcast under that message.
    static UI_Panel* OpenPanel(const char* name, const char* message) {
        GameObject* g = GameObject::Create(name);
        g->SetActive(false);
        auto* p = g->AddComponent<UI_Panel>();
        p->sendEvents = true;
        p->eventMessage = message;
        return p;
    }
    static bool Open(const engine::Ref<UI_Panel>& p) { return PanelOpen(p); }
    void SetUp() override {
        UiRigTest::SetUp();
        OpenLevel("Castle");
    }
};

TEST_F(CastleTutorials, KnightShortFormBlocksInputForASecondThenShowsItsPanel) {
    CoreSingleton<TutorController>::Get()->SetSTATE(T::Knight, S::NeedShow);
    auto* tutor = GameObject::Create("KnightTutor")->AddComponent<UI_KnightCastleTutor>();
    tutor->BlockPress = GameObject::Create("BlockPress");
    tutor->BlockPress->SetActive(false);
    tutor->KnightPanel1 = ClosedPanel("KnightPanel1");
    Step();
    EXPECT_TRUE(tutor->BlockPress->activeSelf());
    EXPECT_EQ(engine::Prefs::GetInt("KnightTutorState"), 2);
    EXPECT_FALSE(engine::Prefs::HasUnsavedChanges());
    // Brackets the one-second block: at 0.9 s the panel must still be closed, and 0.2 s later, at
    // 1.1 s, the block is gone and the panel is open.
    Run(0.9f);
    EXPECT_FALSE(Open(tutor->KnightPanel1));
    Run(0.2f);
    EXPECT_FALSE(tutor->BlockPress->activeSelf());
    EXPECT_TRUE(Open(tutor->KnightPanel1));
    EXPECT_EQ(CoreSingleton<TutorController>::Get()->GetSTATE(T::Knight), S::NeedShow);  // the store is left alone
}

TEST_F(CastleTutorials, BoostTutorialsShowOnTheirKeyOrSlotAndHideTheIconFocusOnTheirOwnPanel) {
    struct Case {
        int warpKey;
        bool shows;
        int keyAfter;
    };
    // Key 1 asks for the tutorial and moves on to 2 once shown; 2 means already shown and 0 not
    // yet asked for, and both stay as they were.
    for (const Case& c : {Case{1, true, 2}, Case{2, false, 2}, Case{0, false, 0}}) {
        SCOPED_TRACE(c.warpKey);
        engine::Prefs::SetInt("WarpTutorState", c.warpKey);
        GameObject* g = GameObject::Create("WarpTutor");
        // Kept inactive while the two panels are assigned, so the tutorial does not start with
        // empty references.
        g->SetActive(false);
        auto* warp = g->AddComponent<UI_WarpTutor>();
        warp->WarpPanel_1 = ClosedPanel("WarpPanel_1");
        warp->WarpIconFocusPanel = GameObject::Create("WarpIconFocus")->AddComponent<UI_Panel>();
        g->SetActive(true);
        Step();
        EXPECT_EQ(Open(warp->WarpPanel_1), c.shows);
        EXPECT_EQ(engine::Prefs::GetInt("WarpTutorState"), c.keyAfter);
        // A broadcast with a different message has to leave the icon focus open; the TimeWarpPanel
        // message below is the one that closes it.
        OpenPanel("Other", "DoubleRewardPanel")->gameObject()->SetActive(true);
        EXPECT_TRUE(Open(warp->WarpIconFocusPanel));
        OpenPanel("TimeWarp", "TimeWarpPanel")->gameObject()->SetActive(true);
        EXPECT_FALSE(Open(warp->WarpIconFocusPanel));
        // Removed at once, so this round's tutorial cannot react to the next round's key or
        // broadcasts.
        engine::Object::DestroyImmediate(g);
    }

    // This tutorial is driven by the store instead of a key, and unlike the Knight one it moves
    // its state from NeedShow to InProgress when it shows.
    CoreSingleton<TutorController>::Get()->SetSTATE(T::DoubleReward, S::NeedShow);
    auto* doubled = GameObject::Create("DoubleTutor")->AddComponent<UI_DoubleRewarTutor>();
    doubled->DoubleRewardPanel_1 = ClosedPanel("DoubleRewardPanel_1");
    Step();
    EXPECT_TRUE(Open(doubled->DoubleRewardPanel_1));
    EXPECT_EQ(CoreSingleton<TutorController>::Get()->GetSTATE(T::DoubleReward), S::InProgress);
}

TEST_F(CastleTutorials, OneShotPanelsShowWhileTheirKeyIsZero) {
    auto* rats = GameObject::Create("RatsTutor2")->AddComponent<UI_RatsCastleTutor2>();
    rats->FrogSayPanel = ClosedPanel("FrogSay");
    rats->TryShow();
    EXPECT_TRUE(Open(rats->FrogSayPanel));
    // Closed by hand so that a second showing would be visible. The first TryShow left the key at
    // 1, so the repeat must do nothing.
    rats->FrogSayPanel->gameObject()->SetActive(false);
    rats->TryShow();
    EXPECT_FALSE(Open(rats->FrogSayPanel));
    EXPECT_EQ(engine::Prefs::GetInt("RatsTutorState2"), 1);

    engine::Prefs::SetInt("PrincessTutorState", 1);
    auto* princess = GameObject::Create("PrincessTutor")->AddComponent<UI_PrincessTutor>();
    princess->PrincessPanel = ClosedPanel("PrincessPanel");
    Step();
    EXPECT_FALSE(Open(princess->PrincessPanel));
}

}  // namespace
