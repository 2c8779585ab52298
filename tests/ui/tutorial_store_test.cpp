// The tutorial store: its saved text, the take-over of the older keys, the unlocking by level, the
// due tests and the free-use bits.
#include <gtest/gtest.h>

#include <string>

#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/log.h"
#include "engine/prefs.h"
#include "ui/TutorController.h"
#include "ui/tutorials/TutorUnlocker.h"
#include "ui_rig.h"

namespace {

using T = TutorController::TYPE;
using S = TutorController::STATE;
using BV = TutorController::BV_Value;

// Tutor boots the rig first and then fetches the controller. The controller may already hold state
// after the boot, so the tests call LoadData themselves to start from known text.
class TutorialStore : public ui_rig::UiRigTest {
protected:
    TutorController* Tutor() {
        Boot();
        return CoreSingleton<TutorController>::Get();
    }
};

TEST_F(TutorialStore, FreshInstallSavesEveryStateZero) {
    TutorController* tutor = Tutor();
    ASSERT_NE(tutor, nullptr);
    tutor->LoadData("");
    EXPECT_EQ(tutor->SaveData(), R"({"bV":0,"kS":0,"fS":0,"oS":0,"dRS":0,"rS":0,"sS":0,"hS":0})");
    EXPECT_TRUE(TutorController::BV_isInit);
    EXPECT_FALSE(tutor->Any_TutorInProgress());
}

TEST_F(TutorialStore, OlderKeysAreTakenOverWhenTheSavedGameHasNone) {
    TutorController* tutor = Tutor();
    struct Case {
        const char* name;
        int bv;  // -1: no "BV" key
        bool dailyChest;
        int olivia, sofi;  // -1: no key
        int bitsAfter;
    };
    // An older BV number is kept and the daily chest key adds the bit 8: 5 + 8 = 13, and 0 + 8 = 8
    // when there is no BV. The princess keys fill their own slots and leave the bits at 0.
    const Case cases[] = {
        {"BV and daily chest", 5, true, -1, -1, 13},
        {"daily chest only", -1, true, -1, -1, 8},
        {"princess keys", -1, false, 3, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keys of the row before would otherwise be taken over again in this one.
        engine::Prefs::DeleteAll();
        if (c.bv >= 0) engine::Prefs::SetInt("BV", c.bv);
        // Written as 0 on purpose: the key's presence counts, not its value.
        if (c.dailyChest) engine::Prefs::SetInt("DailyChestUse", 0);
        if (c.olivia >= 0) engine::Prefs::SetInt("PrincessSTATE", c.olivia);
        if (c.sofi >= 0) engine::Prefs::SetInt("Princess2STATE", c.sofi);
        // The empty load has to clear the hint state left by the first one and still find the
        // older keys.
        tutor->LoadData(R"({"hS":2})");  // a saved hint state, then none
        tutor->LoadData("");
        EXPECT_EQ(tutor->State().bV, c.bitsAfter);
        EXPECT_EQ(tutor->GetSTATE(T::Olivia), c.olivia >= 0 ? static_cast<S>(c.olivia) : S::NotShown);
        EXPECT_EQ(tutor->GetSTATE(T::Sofi), c.sofi >= 0 ? static_cast<S>(c.sofi) : S::NotShown);
        EXPECT_EQ(tutor->GetSTATE(T::Knight), S::NotShown);
        EXPECT_EQ(tutor->GetSTATE(T::Hint), S::NotShown);
    }
}

TEST_F(TutorialStore, SavedTextIsReadMissingMembersZeroAndUnreadableTextLogged) {
    TutorController* tutor = Tutor();
    // dRS, rS and sS are left out, so DoubleReward reads as NotShown. The 2 in oS is InProgress,
    // and the 8 in bV is the castle chest's bit.
    tutor->LoadData(R"({"bV":8,"kS":3,"fS":3,"oS":2,"hS":1})");
    EXPECT_EQ(tutor->GetSTATE(T::Olivia), S::InProgress);
    EXPECT_EQ(tutor->GetSTATE(T::DoubleReward), S::NotShown);
    EXPECT_TRUE(tutor->GetBV(BV::CastleChest_FreeUsed));
    EXPECT_EQ(tutor->SaveData(), R"({"bV":8,"kS":3,"fS":3,"oS":2,"hS":1})");  // kept as read until a change

    // Capture has to run before the load, or the message would be missed.
    engine::Log::StartCapture();
    tutor->LoadData("{not json");
    EXPECT_TRUE(Logged("\"tC\""));
    EXPECT_EQ(tutor->GetSTATE(T::Knight), S::NotShown);
    EXPECT_EQ(tutor->SaveData(), "{not json");  // nothing lost until a slot changes
    // The first change writes the text anew from the slots. After the failed load these are all
    // zero, so only kS differs, with NeedShow as 1; the 3 and 2 loaded earlier must not come back.
    tutor->SetSTATE(T::Knight, S::NeedShow);
    EXPECT_EQ(tutor->SaveData(), R"({"bV":0,"kS":1,"fS":0,"oS":0,"dRS":0,"rS":0,"sS":0,"hS":0})");
}

TEST_F(TutorialStore, DueTestsAndRatsWithTheSofiaEvent) {
    TutorController* tutor = Tutor();
    tutor->LoadData("");
    struct Case {
        S state;
        bool inProgress;
    };
    for (const Case& c : {Case{S::NotShown, false}, Case{S::NeedShow, true}, Case{S::InProgress, true}, Case{S::Done, false}}) {
        // The other slots stay at NotShown, so the answer for any tutorial follows this one alone.
        tutor->SetSTATE(T::Frog, c.state);
        EXPECT_EQ(tutor->GetTutorInProgress(T::Frog), c.inProgress);
        EXPECT_EQ(tutor->Any_TutorInProgress(), c.inProgress);
    }
    tutor->SetSTATE(T::Frog, S::Done);
    // While the event flag is set, the rats count as in progress even from NotShown; only Done
    // ends that. With the flag at 0 the slot follows the same rule as the frog, so NeedShow is
    // enough.
    engine::Prefs::SetInt("sofiaEventActive", 1);
    EXPECT_TRUE(tutor->Rats_TutorInProgress());
    EXPECT_TRUE(tutor->Any_TutorInProgress());
    tutor->SetSTATE(T::Rats, S::Done);
    EXPECT_FALSE(tutor->Rats_TutorInProgress());
    EXPECT_FALSE(tutor->Any_TutorInProgress());
    engine::Prefs::SetInt("sofiaEventActive", 0);
    tutor->SetSTATE(T::Rats, S::NeedShow);
    EXPECT_TRUE(tutor->Rats_TutorInProgress());
    tutor->SetSTATE(static_cast<T>(7), S::Done);  // ignored
    // A number that names no slot reads as NotShown.
    EXPECT_EQ(tutor->GetSTATE(static_cast<T>(-1)), S::NotShown);
}

TEST_F(TutorialStore, FreeUseBitsAreSetOnce) {
    TutorController* tutor = Tutor();
    tutor->LoadData("");
    tutor->SetBV(BV::DoubleReward_FreeUsed);
    const int once = tutor->State().bV;
    // The bit is 4 and setting it again must leave 4. Adding instead of combining bits would give
    // 8, which is the castle chest's bit.
    tutor->SetBV(BV::DoubleReward_FreeUsed);
    EXPECT_EQ(once, 4);
    EXPECT_EQ(tutor->State().bV, once);
    EXPECT_TRUE(tutor->GetBV(BV::DoubleReward_FreeUsed));
    EXPECT_FALSE(tutor->GetBV(BV::Warp_FreeUsed));
}

TEST_F(TutorialStore, TheLevelNamedInTheSettingsMakesItsTutorialDue) {
    TutorController* tutor = Tutor();
    tutor->LoadData("");
    // Set before any level opens, because the slots are compared on opening. The number must match
    // exactly: 2 lies below both 6 and 7, yet the hint stays NotShown.
    GlobalConfigs::Get()->lvlFrogTutor = 7;
    GlobalConfigs::Get()->lvlHintTutor = 2;
    OpenLevel("Level_006");  // index 5: number 6
    EXPECT_EQ(tutor->GetSTATE(T::Frog), S::NotShown);
    OpenLevel("Level_007");  // index 6: number 7
    EXPECT_EQ(tutor->GetSTATE(T::Frog), S::NeedShow);
    EXPECT_EQ(tutor->GetSTATE(T::Hint), S::NotShown);
    for (S later : {S::InProgress, S::Done}) {
        // Starting from either state, opening the due level again must end in Done and never fall
        // back to NeedShow.
        tutor->SetSTATE(T::Frog, later);
        OpenLevel("Level_007");
        // The HUD of the new level ends a tutorial in progress; the unlocker changes nothing.
        EXPECT_EQ(tutor->GetSTATE(T::Frog), S::Done);
    }
    // The rats slot is never unlocked by level.
    OpenLevel("Level_Rats_01");
    EXPECT_EQ(tutor->GetSTATE(T::Rats), S::NotShown);
}

}  // namespace
