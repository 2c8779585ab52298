// The rats dungeon door in the castle scene: the event flags at the castle's opening, the door's
// states and knocks, the press on the door and the door's free, paid and advertised unlocks.
#include <functional>
#include <iterator>
#include <string>

#include "core/economy/ResourcesController.h"
#include "core/flow/EventsController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/prefs.h"
#include "engine/widgets/text.h"
#include "hub_castle_fixture.h"
#include "meta/castle/CastleUpgradeController.h"
#include "meta/castle/DungeonDoor.h"
#include "meta/castle/RatsTutorsContainer.h"
#include "meta/castle/UI_RatsCastleTutor.h"
#include "ui/TutorController.h"
#include "ui/result/RewardTaker.h"
#include "services/ads/AdController.h"
#include "ui/panels/UI_Panel.h"

using namespace engine;

namespace {

using DoorState = DungeonDoor::EDoorState;
using Coin = ResourcesController::ResourceType;

// Shared set-up for the door tests. Each one opens the castle through OpenWithStandardDone or
// OpenWithEvent, which also fetches the door and the upgrade controller; Presses needs them, so it
// must come after an opening.
class RatsDoor : public hub::CastleTest {
protected:
    // The castle with Sofia's record, opened after `standardDone` standard levels (30 opens the
    // first rats level).
    void OpenWithStandardDone(int standardDone) {
        // The level count is set between Boot and the opening of the castle, because the opening
        // itself decides from that count whether the rats event is on.
        Boot();
        Standard()->levelsComplete = standardDone;
        OpenCastle(hub::NewGameRecords());
        upgrades = CastleUpgradeController::Get();
        ASSERT_NE(upgrades, nullptr);
        door = upgrades->ratsDungeonDoor.get();
        ASSERT_NE(door, nullptr);
    }
    void OpenWithEvent() { OpenWithStandardDone(30); }
    // A panel that is still playing its hiding animation counts as closed, so the tests can check
    // right after the call that closes it.
    static bool Open(const Ref<UI_Panel>& p) { return p && p->gameObject()->activeInHierarchy() && !p->IsHiding(); }
    UI_Panel* Tutor() const { return castle->tutorSofiDungeonUnlockDoorPanel.get(); }
    UI_Panel* Locked() const { return castle->sofiDungeonUnlockDoorPanel.get(); }
    // The wallet is changed by adding, so the difference to the wanted amount is added, which is
    // negative when there are too many coins.
    static void SetCoins(int coins) {
        ResourcesController* w = ResourcesController::Get();
        w->AddResource(Coin::COIN, coins - w->GetResource(Coin::COIN));
    }
    static int Coins() { return ResourcesController::Get()->GetResource(Coin::COIN); }
    // Presses the door once and returns how often DungeonDoorPressedEvent was raised meanwhile.
    // The handler refers to the local counter, so it has to be removed before returning. Several
    // tests call this just for the press and ignore the count.
    int Presses() {
        int n = 0;
        const auto token = CastleUpgradeController::DungeonDoorPressedEvent.Add([&n] { ++n; });
        upgrades->EnterRatsDungeon();
        CastleUpgradeController::DungeonDoorPressedEvent.Remove(token);
        return n;
    }

    CastleUpgradeController* upgrades = nullptr;
    DungeonDoor* door = nullptr;
};

// Both halves store the opposite of the expected flag first, so the opening has to write it: 0
// must become 1 with 30 levels done, and 1 must become 0 with 29.
TEST_F(RatsDoor, TheCastleOpeningTurnsTheEventOnExactlyWhileARatsLevelIsLeft) {
    Prefs::SetInt("sofiaEventActive", 0);
    OpenWithStandardDone(30);
    EXPECT_EQ(Prefs::GetInt("sofiaEventActive"), 1);
    EXPECT_EQ(door->doorState, DoorState::AtEventAnimation);
    EXPECT_TRUE(castle->princess2_OnRatsEventButton->activeSelf());

    World::Reset();
    Log::StartCapture();
    Prefs::SetInt("sofiaEventActive", 1);
    OpenWithStandardDone(29);
    EXPECT_EQ(Prefs::GetInt("sofiaEventActive"), 0);
    EXPECT_EQ(door->doorState, DoorState::Locked);
    EXPECT_FALSE(castle->princess2_OnRatsEventButton->activeSelf());
    EXPECT_FALSE(Logged("[error]"));
}

// Only the exact value 1 counts as an active event: 7 leaves the door as locked as 0 does. The
// unlocked flag matters only while the event is active, so 0/1 is still Locked. A locked door is
// dimmed to 0.7, and the arrow belongs to the unlocked state alone.
TEST_F(RatsDoor, TheDoorFollowsTheFlagsAtEveryRefresh) {
    OpenWithEvent();
    struct Row {
        int active, unlocked;
        DoorState state;
        bool arrow;
        float tint;
    };
    const Row rows[] = {{1, 1, DoorState::Unlocked, true, 1.0f},
                        {0, 1, DoorState::Locked, false, 0.7f},
                        {1, 0, DoorState::AtEventAnimation, false, 1.0f},
                        {7, 0, DoorState::Locked, false, 0.7f}};
    for (const Row& r : rows) {
        Prefs::SetInt("sofiaEventActive", r.active);
        Prefs::SetInt("sofiaEventDoorUnlocked", r.unlocked);
        upgrades->RefreshCastle();
        SCOPED_TRACE(std::to_string(r.active) + "/" + std::to_string(r.unlocked));
        EXPECT_EQ(door->doorState, r.state);
        EXPECT_EQ(door->enterArrowPointer->activeSelf(), r.arrow);
        ASSERT_TRUE(door->tintMaterial);
        EXPECT_FLOAT_EQ(door->tintMaterial->GetColor("_Color").r, r.tint);
        EXPECT_EQ(door->tintMaterial->name.find("_customInstance") != std::string::npos, true);
    }
    // Sofia's event button needs her record as well as the event.
    PrincessesDataController::m_princesses().pop_back();
    // The last row left the flag at 7, which would hide the button by itself. With the event back
    // on, the missing record is the only reason for it to be hidden.
    Prefs::SetInt("sofiaEventActive", 1);
    castle->RefreshSofiaRatsEvent();
    EXPECT_FALSE(castle->princess2_OnRatsEventButton->activeSelf());
}

// DoorSetState returns the duration of the animation it starts, or 0 when it changes nothing, as
// for a repeated state or a disabled door. t_knockKnock is the time left until the next knock.
TEST_F(RatsDoor, TheDoorKnocksFourToTenSecondsApartAndAtOnceWhenAsked) {
    OpenWithEvent();
    EXPECT_EQ(door->DoorSetState(DoorState::AtEventAnimation), 0.0f);  // already knocking: nothing changes
    // The door has to leave the knocking state first, or the next call would be a repeat and would
    // not start the animation or draw a new wait.
    EXPECT_EQ(door->DoorSetState(DoorState::Locked), door->lockDoor->Duration());
    const float knock = door->atEvent->Duration();
    ASSERT_GT(knock, 0.0f);
    EXPECT_EQ(door->DoorSetState(DoorState::AtEventAnimation), knock);
    EXPECT_GE(door->t_knockKnock, 4.0f);
    EXPECT_LE(door->t_knockKnock, 10.0f);
    const float first = door->t_knockKnock;
    Step();
    EXPECT_LT(door->t_knockKnock, first);  // counting down, no knock yet

    door->DoorKnockKnock();
    // The request only empties the timer; the knock itself comes with the next step. That step
    // draws a new wait and adds the length of the knock, so the pause of 4 to 10 s starts when the
    // knock has ended.
    EXPECT_EQ(door->t_knockKnock, 0.0f);
    Step();
    EXPECT_GE(door->t_knockKnock, 4.0f + knock);
    EXPECT_LE(door->t_knockKnock, 10.0f + knock);

    door->disabled = true;
    EXPECT_EQ(door->DoorSetState(DoorState::Unlocked), 0.0f);
    EXPECT_EQ(door->doorState, DoorState::AtEventAnimation);
}

// The attempt is logged even with the event off, but the pressed event is not raised, no panel
// opens and the tutorial key is not created.
TEST_F(RatsDoor, APressWithTheEventOffDoesNothing) {
    OpenWithStandardDone(0);
    EXPECT_EQ(Presses(), 0);
    EXPECT_TRUE(Logged("Try enter rats dungeon"));
    EXPECT_TRUE(Logged("<color=green> Rats_FB_Event = :Enter_State_Try</color>"));
    EXPECT_TRUE(Logged("<color=orange> Sofi event is null</color>"));
    EXPECT_FALSE(Open(castle->tutorSofiDungeonUnlockDoorPanel));
    EXPECT_FALSE(Open(castle->sofiDungeonUnlockDoorPanel));
    EXPECT_FALSE(Prefs::HasKey("RatsTutorState"));
}

// Stored states below 3, or none at all, lead to the free offer and are set to 2. From 3 on the
// paid panel opens and the stored value stays as it was. In neither case does the press enter the
// dungeon, as the door is still locked.
TEST_F(RatsDoor, ALockedDoorOffersTheFreeUnlockUntilTheRatsTutorialIsOver) {
    struct Row {
        int stored;  // -1: absent
        bool tutorPanel;
        int after;
    };
    const Row rows[] = {{-1, true, 2}, {0, true, 2}, {1, true, 2}, {2, true, 2}, {3, false, 3}, {5, false, 5}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored);
        World::Reset();
        Log::StartCapture();
        // Deleted in each pass so that a row with -1 really starts without the key and not with
        // what an earlier pass stored.
        Prefs::DeleteKey("RatsTutorState");
        if (r.stored >= 0) Prefs::SetInt("RatsTutorState", r.stored);
        OpenWithEvent();
        for (int press = 0; press < 2; ++press) {  // the second press finds 2, still in range
            EXPECT_EQ(Presses(), 1);
            EXPECT_EQ(Prefs::GetInt("RatsTutorState", -1), r.after);
            EXPECT_EQ(Open(castle->tutorSofiDungeonUnlockDoorPanel), r.tutorPanel);
            EXPECT_EQ(Open(castle->sofiDungeonUnlockDoorPanel), !r.tutorPanel);
        }
        EXPECT_FALSE(Logged("Enter_State_Entered"));
    }
}

// The press uses up the unlock: the flag goes from 1 back to 0 before the level is loaded, so the
// next visit needs a new unlock.
TEST_F(RatsDoor, AnUnlockedDoorEntersTheNextRatsLevelOnce) {
    OpenWithEvent();
    Prefs::SetInt("sofiaEventDoorUnlocked", 1);
    upgrades->RefreshCastle();
    ASSERT_EQ(door->doorState, DoorState::Unlocked);
    EXPECT_EQ(Presses(), 1);
    EXPECT_EQ(Prefs::GetInt("sofiaEventDoorUnlocked"), 0);
    EXPECT_TRUE(Logged("<color=green> Rats_FB_Event = :Enter_State_Entered</color>"));
    EXPECT_FALSE(Open(castle->tutorSofiDungeonUnlockDoorPanel));
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveName(), "Level_Rats_01");
}

TEST_F(RatsDoor, TheFreeUnlockOpensTheDoorWithoutCoins) {
    OpenWithEvent();
    // 7 coins are fewer than the price of 50, so an unlock by payment could not succeed here, and
    // any charge would show in the balance.
    SetCoins(7);
    Presses();
    ASSERT_TRUE(Open(castle->tutorSofiDungeonUnlockDoorPanel));
    castle->TutorUnlockDungeonDoor();
    EXPECT_EQ(Coins(), 7);
    EXPECT_EQ(Prefs::GetInt("sofiaEventDoorUnlocked"), 1);
    EXPECT_EQ(door->doorState, DoorState::Unlocked);
    EXPECT_TRUE(door->enterArrowPointer->activeSelf());
    EXPECT_FALSE(Open(castle->tutorSofiDungeonUnlockDoorPanel));
}

// The door's price (50, shown as 250) buys the unlock: 49 does not, and opens the coin shop when
// purchases are on.
TEST_F(RatsDoor, ThePaidUnlockTakesExactlyThePrice) {
    OpenWithEvent();
    // State 3 puts the tutorial behind the player, so the press opens the paid panel and not the
    // free offer.
    Prefs::SetInt("RatsTutorState", 3);
    Presses();
    ASSERT_TRUE(Open(castle->sofiDungeonUnlockDoorPanel));
    Step();
    Step();
    const RatDoorLockedPanel* panel = Locked()->GetComponent<RatDoorLockedPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->price->text, "250");

    struct Row {
        GlobalConfigs::StoreInfo::StoreType store;
        int coins;
        bool unlocked;
        int left;
        int shopRequests;
    };
    // The rows lie around the price of 50: 49 is refused and kept, 50 leaves 0 and 51 leaves 1.
    // The second row repeats the refusal for the store where no request to open the coin shop may
    // follow.
    const Row rows[] = {{GlobalConfigs::StoreInfo::StoreType::GOOGLE_PLAY, 49, false, 49, 1},
                        {GlobalConfigs::StoreInfo::StoreType::CHINA, 49, false, 49, 0},
                        {GlobalConfigs::StoreInfo::StoreType::GOOGLE_PLAY, 50, true, 0, 0},
                        {GlobalConfigs::StoreInfo::StoreType::GOOGLE_PLAY, 51, true, 1, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.coins);
        GlobalConfigs::Get()->storeInfo.storeType = r.store;
        // A successful row leaves the door unlocked and the panel closed. Clearing the flag,
        // refreshing the door and showing the panel again gives every row the same start.
        Prefs::SetInt("sofiaEventDoorUnlocked", 0);
        upgrades->RefreshCastle();
        Locked()->Show();
        SetCoins(r.coins);
        int shop = 0;
        // Requests to open the shop for other reasons are not counted. The handler refers to this
        // pass's counter and is removed before the pass ends.
        const auto token = EventsController::GoToStore.Add([&shop](EventsController::GoToStoreReason why) {
            if (why == EventsController::GoToStoreReason::COINS) ++shop;
        });
        // The argument picks the way to pay: false takes coins, true asks for an advertisement.
        castle->UnlockDungeonDoor(false);
        EventsController::GoToStore.Remove(token);
        EXPECT_EQ(Coins(), r.left);
        EXPECT_EQ(shop, GlobalConfigs::Get()->storeInfo.IAPsIsOn() ? r.shopRequests : 0);
        EXPECT_EQ(Prefs::GetInt("sofiaEventDoorUnlocked"), r.unlocked ? 1 : 0);
        EXPECT_EQ(door->doorState, r.unlocked ? DoorState::Unlocked : DoorState::AtEventAnimation);
        EXPECT_EQ(Open(castle->sofiDungeonUnlockDoorPanel), !r.unlocked);
    }
}

// Watched has to be the last result tried, because it unlocks the door and closes the panel, while
// the two failures must leave both as they were for the next pass.
TEST_F(RatsDoor, OnlyAWatchedAdvertisementUnlocksTheDoor) {
    neighbours::FakeAdAdapter* ads = neighbours::InstallAdAdapter();
    ads->ready = true;
    ads->rewardedReady = true;
    OpenWithEvent();
    CastleUpgradeController::frogTutorialUsed = true;  // no free first advertisement
    Prefs::SetInt("RatsTutorState", 3);
    Presses();
    ASSERT_TRUE(Open(castle->sofiDungeonUnlockDoorPanel));
    using Result = neighbours::FakeAdAdapter::RewardedResult;
    for (Result result : {Result::Dismissed, Result::NotLoaded, Result::Watched}) {
        SCOPED_TRACE(static_cast<int>(result));
        ads->rewardedResult = result;
        // The counter grows over the whole test, so its value before the request is kept and the
        // wait below looks for an increase.
        const int shown = ads->rewardedShown;
        // A reward left from an earlier request is planted here. The unlock has to replace it with
        // its own, or the test fails when the advertisement pays out.
        AdController::OnGiveReward = [] { ADD_FAILURE() << "an earlier request's reward ran"; };
        castle->UnlockDungeonDoor(true);
        StepUntil([&] { return ads->rewardedShown > shown; }, 180);
        Steps(120);
        EXPECT_EQ(ads->lastRewardedPlacement, "AD_forUnlockDungeonDoorSofi");
        const bool watched = result == Result::Watched;
        EXPECT_EQ(Prefs::GetInt("sofiaEventDoorUnlocked", 0), watched ? 1 : 0);
        EXPECT_EQ(door->doorState, watched ? DoorState::Unlocked : DoorState::AtEventAnimation);
        EXPECT_EQ(Open(castle->sofiDungeonUnlockDoorPanel), !watched);
    }
    // The flag is static and outlives this test, so it is put back for the ones that follow.
    CastleUpgradeController::frogTutorialUsed = false;
}

// The frog's word on the door comes once, on the first castle opening of the event.
TEST_F(RatsDoor, TheFrogPointsAtTheDoorOnceWhileTheEventRuns) {
    struct Row {
        int standardDone;
        int stored;  // -1: absent
        bool says;
        int after;
    };
    // With the event off the frog is silent and the key stays absent. With the event on, an absent
    // key or 0 makes it speak and stores 1; a stored 1 or 3 keeps it silent and is not changed.
    const Row rows[] = {{0, -1, false, -1}, {30, -1, true, 1}, {30, 0, true, 1}, {30, 3, false, 3}, {30, 1, false, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.standardDone) + "/" + std::to_string(r.stored));
        World::Reset();
        Log::StartCapture();
        Prefs::DeleteKey("RatsTutorState");
        if (r.stored >= 0) Prefs::SetInt("RatsTutorState", r.stored);
        OpenWithStandardDone(r.standardDone);
        const UI_RatsCastleTutor* tutor = World::FindObjectOfType<UI_RatsCastleTutor>();
        ASSERT_NE(tutor, nullptr);
        EXPECT_EQ(Open(tutor->FrogSayPanel1), r.says);
        EXPECT_EQ(Prefs::GetInt("RatsTutorState", -1), r.after);
    }
    // The pointer at the door goes with the door's press (the event runs in the last row).
    const UI_RatsCastleTutor* tutor = World::FindObjectOfType<UI_RatsCastleTutor>();
    tutor->DoorFocusPanel->Show();
    Presses();
    // The check below wants the object itself switched off, not just on its way out, so the hiding
    // gets 60 frames to finish.
    Steps(60);
    EXPECT_FALSE(tutor->DoorFocusPanel->gameObject()->activeSelf());
}

// The scene's show and hide operations for the castle's characters and its interface.
TEST_F(RatsDoor, TheCastlesCharactersAndInterfaceShowAndHideOnRequest) {
    OpenWithEvent();
    ASSERT_EQ(Princess::all.size(), 3u);
    struct Row {
        std::function<void(bool)> op;
        std::function<GameObject*()> target;
    };
    const Row rows[] = {{[this](bool on) { upgrades->SetFrogActive(on); }, [] { return Princess::all[0]->gameObject(); }},
                        {[this](bool on) { upgrades->SetOliviaActive(on); }, [] { return Princess::all[1]->gameObject(); }},
                        {[this](bool on) { upgrades->SetSofiaActive(on); }, [] { return Princess::all[2]->gameObject(); }},
                        {[this](bool on) { upgrades->SetKnightActive(on); }, [this] { return Knight()->gameObject(); }},
                        {[this](bool on) { upgrades->SetWholeUIActive(on); }, [this] { return castle->wholeUI.get(); }}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        // The object is looked up once, while it is still active, and the same pointer is used for
        // both checks.
        GameObject* target = rows[i].target();
        ASSERT_NE(target, nullptr);
        rows[i].op(false);
        EXPECT_FALSE(target->activeSelf());
        rows[i].op(true);
        EXPECT_TRUE(target->activeSelf());
    }
    // A castle with fewer creatures leaves the missing positions alone.
    Princess::all.resize(1);
    // Position 2 no longer exists after the list is cut to one entry. The call must do nothing,
    // and above all must not hide the creature at position 0 in its place.
    upgrades->SetSofiaActive(false);
    EXPECT_TRUE(Princess::all[0]->gameObject()->activeSelf());
}

// The result screen's offer, in the level scenes' canvas.
class RatsOffer : public flow::FlowTest {
protected:
    // Opens a level scene with the given number of standard levels done and runs one frame. The
    // result is null when the scene has no RatsTutorsContainer, so callers must check it before
    // use.
    RatsTutorsContainer* OpenLevel(const std::string& scene, int standardDone = 30) {
        Boot();
        Standard()->levelsComplete = standardDone;
        Open(scene);
        Step();
        return World::FindObjectOfType<RatsTutorsContainer>();
    }
    // Unlike Open in the door tests, this also counts a panel that is still hiding as shown.
    static bool Shown(const Ref<UI_Panel>& p) { return p && p->gameObject()->activeInHierarchy(); }
};

TEST_F(RatsOffer, TheOfferFollowsTheRewardOfLevelsFourFourteenTwentyFourWhileARatsLevelIsLeft) {
    struct Row {
        const char* scene;
        int standardDone;
        bool offered;
    };
    // The levels in the test's name are one below the scene numbers: Level_005 is level 4 and
    // Level_015 is level 14. Level_006 is the neighbour that must stay without an offer, and the
    // fourth row takes a fitting level but has one standard level too few.
    const Row rows[] = {{"Level_005", 30, true}, {"Level_015", 30, true}, {"Level_006", 30, false},
                        {"Level_005", 29, false}, {"Level_Rats_01", 30, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.scene) + " after " + std::to_string(r.standardDone));
        World::Reset();
        Log::StartCapture();
        RatsTutorsContainer* offer = OpenLevel(r.scene, r.standardDone);
        if (!offer) {  // a rats level's own canvas carries no offer at all
            EXPECT_FALSE(r.offered);
            continue;
        }
        // Raised by hand in place of a player taking the reward; the offer is expected one frame
        // later.
        RewardTaker::OnRewardTake.Invoke();
        Step();
        EXPECT_EQ(Shown(offer->tutorSofiDungeonUnlockDoorPanel), r.offered);
        EXPECT_FALSE(Shown(offer->sofiDungeonUnlockDoorPanel));
    }
}

// Here the unlock also enters the level by itself. The flag is still 1 after the switch, whereas
// entering through the castle door sets it to 0, so the player can use that door once more later.
TEST_F(RatsOffer, TheFreeUnlockEntersTheRatsLevelAndLeavesTheCastleDoorUnlocked) {
    RatsTutorsContainer* offer = OpenLevel("Level_005");
    ASSERT_NE(offer, nullptr);
    offer->TutorUnlockDungeonDoor();
    EXPECT_EQ(TutorController::Get()->GetSTATE(TutorController::TYPE::Rats), TutorController::STATE::Done);
    EXPECT_EQ(Prefs::GetInt("sofiaEventDoorUnlocked"), 1);
    EXPECT_TRUE(Logged("<color=green> Rats_FB_Event = :Enter_State_Entered</color>"));
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveName(), "Level_Rats_01");
    EXPECT_EQ(Prefs::GetInt("sofiaEventDoorUnlocked"), 1);
}

TEST_F(RatsOffer, OnceTheRatsTutorialIsShownTheOfferCostsTheDoorsPrice) {
    RatsTutorsContainer* offer = OpenLevel("Level_015");
    ASSERT_NE(offer, nullptr);
    // The state is set before the reward is raised, because it decides which of the two panels the
    // reward brings up.
    TutorController::Get()->SetSTATE(TutorController::TYPE::Rats, TutorController::STATE::Done);
    RewardTaker::OnRewardTake.Invoke();
    Steps(3);
    ASSERT_TRUE(Shown(offer->sofiDungeonUnlockDoorPanel));
    EXPECT_EQ(offer->price->text, "250");
    ResourcesController* wallet = ResourcesController::Get();
    // The wallet is brought to 49, one below the price, where the purchase must be refused without
    // a charge. The one coin added afterwards makes exactly 50, which is taken in full and starts
    // the switch to the rats level.
    wallet->AddResource(Coin::COIN, 49 - wallet->Coins());
    offer->UnlockDungeonDoor(false);
    EXPECT_EQ(wallet->Coins(), 49);
    EXPECT_EQ(Prefs::GetInt("sofiaEventDoorUnlocked", 0), 0);
    wallet->AddResource(Coin::COIN, 1);
    offer->UnlockDungeonDoor(false);
    EXPECT_EQ(wallet->Coins(), 0);
    EXPECT_EQ(Prefs::GetInt("sofiaEventDoorUnlocked"), 1);
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveName(), "Level_Rats_01");
}

}  // namespace
