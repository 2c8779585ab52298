// Castle creature records: creation and naming, the stored form, one record per kind, the
// per-scene grant of a level win, and stored records that do not read.
#include "actors/EquipementController.h"
#include "castle_fixture.h"
#include "core/flow/EventsController.h"
#include "engine/kernel/scene.h"
#include "ui/UI_GetPanelContainer.h"

namespace castle_test {
namespace {

using Skin = PrincessData::EPrincessSkin;
using Item = UI_GetPanelContainer::Item;

// Runs the creature unlocks, the game-over event and the stored text against a started castle,
// then compares the list of creatures, the reward records and the prefs they leave behind. Unlocks
// add to PrincessesDataController's list and save it under PrincessesData; LoadData goes the other
// way and fills both the list and the reward records. The fixture subscribes to the panel event
// after Start, so a test sees the panels its own calls raise. Tests read results through the
// static helpers, which look at shared state and not at copies held by the fixture.
class CreatureRecords : public CastleTest {
protected:
    void SetUp() override {
        CastleTest::SetUp();
        Start();
        token = UI_GetPanelContainer::GetItemEvent.Add([this](Item item, float delay) { panels.emplace_back(item, delay); });
    }
    // The event is static and its handler captures this fixture, so it has to be removed before
    // the fixture goes; otherwise a later unlock would write into a dead vector.
    void TearDown() override {
        UI_GetPanelContainer::GetItemEvent.Remove(token);
        CastleTest::TearDown();
    }
    // Reads the four floor marks from the prefs, not from floor objects, so it shows what was
    // stored. A mark counts when its value is exactly 1.
    static int UnlockedFloors() {
        int n = 0;
        for (int i = 0; i < 4; ++i) n += Prefs::GetInt(FloorData::Key("Floor_{0}_isUnlocked", i)) == 1;
        return n;
    }
    // Keeps the list's order, so comparing the result also checks the order in which creatures
    // were gained.
    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const auto& p : PrincessesDataController::m_princesses()) out.push_back(p->princessName);
        return out;
    }
    // The panels asked for, in the order they were raised, each with its delay in seconds.
    std::vector<std::pair<Item, float>> panels;
    engine::Event<Item, float>::Token token = 0;
};

TEST_F(CreatureRecords, ANewGameGainsTheFrogFirstThenOliviaThenSofiaEachNamedByItsPlace) {
    PrincessesDataController::UnlockFrog();
    EXPECT_EQ(UnlockedFloors(), 0) << "the frog unlocks no floor";
    PrincessesDataController::UnlockPrincess(Skin::Olivia);
    PrincessesDataController::UnlockSofia(Skin::Sofia);
    // A name is the kind's prefix followed by the creature's place in the list, counted from 0.
    // Sofia's prefix is Princess2 and she comes third, so her name is Princess2 plus 2, not a
    // twenty-second princess.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Frog0", "Princess1", "Princess22"}));
    EXPECT_EQ(UnlockedFloors(), 2);
    EXPECT_EQ(Records().size(), 3u);
    // The frog's panel waits 2 s; Olivia's shows once; Sofia's every time.
    ASSERT_EQ(panels.size(), 3u);
    EXPECT_EQ(panels[0], std::make_pair(Item::frog, 2.0f));
    EXPECT_EQ(panels[1], std::make_pair(Item::princess, 0.0f));
    EXPECT_EQ(panels[2], std::make_pair(Item::princess2, 0.0f));
    EXPECT_EQ(Prefs::GetInt("PrincessTutorState"), 1);
    EXPECT_EQ(Prefs::GetInt("FrogTutorState"), 1);

    // The stored form: nine members in order, kinds and skins as numbers, the catch-up time last.
    const std::string frogSkin = EquipementController::GetSkynByName("Frog", 2);
    const std::string oliviaSkin = EquipementController::GetSkynByName("Princess", 0);
    const std::string sofiaSkin = EquipementController::GetSkynByName("Princess2", 1);
    const std::string expected =
        R"({"allPrincess":[{"princessName":"Frog0","princessID":0,"coins":0,"minutesToTakeCoin":2,"skinName":")" + frogSkin +
        R"(","ringIncomeBonus":0,"unlockedSkins":[],"princessType":1,"princessSkin":2},)"
        R"({"princessName":"Princess1","princessID":0,"coins":0,"minutesToTakeCoin":2,"skinName":")" + oliviaSkin +
        R"(","ringIncomeBonus":0,"unlockedSkins":[],"princessType":0,"princessSkin":0},)"
        R"({"princessName":"Princess22","princessID":0,"coins":0,"minutesToTakeCoin":2,"skinName":")" + sofiaSkin +
        R"(","ringIncomeBonus":0,"unlockedSkins":[],"princessType":2,"princessSkin":1}],"lastRewardTimeUpdate":")" +
        Serial(Now()) + R"("})";
    // The comparison is on the whole string, so a change in member order, spacing or number form
    // fails here, even where a reader of the JSON would accept it.
    EXPECT_EQ(Prefs::GetString("PrincessesData"), expected);
}

TEST_F(CreatureRecords, EachKindHasOneRecordAtMost) {
    PrincessesDataController::UnlockPrincess(Skin::Olivia);
    PrincessesDataController::UnlockPrincess(Skin::Olivia);
    PrincessesDataController::UnlockSofia(Skin::Sofia);
    PrincessesDataController::UnlockSofia(Skin::Sofia);
    PrincessesDataController::UnlockFrog();
    PrincessesDataController::UnlockFrog();
    // The repeated calls use up no number: Sofia is second and gets Princess2 plus 1, and the
    // frog, third by now, gets 2 where a first frog would get 0.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Princess0", "Princess21", "Frog2"}));
    EXPECT_EQ(Records().size(), 3u);
    EXPECT_EQ(UnlockedFloors(), 2) << "a refused unlock opens no floor";
    EXPECT_TRUE(Logged("A creature of kind Olivia is unlocked already"));
}

TEST_F(CreatureRecords, ALevelSceneGrantsItsPrincessOnceAndUnlocksTwoFloors) {
    engine::GameObject* g = engine::GameObject::Create("Princess");
    Princess* level = g->AddComponent<Princess>();
    level->princessSkin = Skin::Olivia;
    const std::string key = engine::SceneManager::GetActiveScene().name + "_princessesUnlocked";
    // Each of these two events meets one half of the condition: a win for the wrong reason, then
    // the right reason with a loss.
    EventsController::OnGameOver.Invoke(WinLooseCondition::Condition::PLAYER_GET_GOLD, Core::EGameEvent::Win);
    EventsController::OnGameOver.Invoke(WinLooseCondition::Condition::PRINCESS_SAVED, Core::EGameEvent::Loose);
    EXPECT_TRUE(Names().empty()) << "only a princess-saved win grants";
    EventsController::OnGameOver.Invoke(WinLooseCondition::Condition::PRINCESS_SAVED, Core::EGameEvent::Win);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Princess0"}));
    EXPECT_EQ(UnlockedFloors(), 2);
    EXPECT_EQ(Prefs::GetInt(key), 1);
    // One record per kind would also stop this second grant, so the logged line is what shows that
    // the scene's own mark refused it.
    EventsController::OnGameOver.Invoke(WinLooseCondition::Condition::PRINCESS_SAVED, Core::EGameEvent::Win);
    EXPECT_TRUE(Logged("Princess already unlock on that scene"));
    EXPECT_EQ(Names().size(), 1u);

    // A skin outside the families grants nothing and leaves the scene unmarked.
    Prefs::DeleteKey(key);
    level->princessSkin = static_cast<Skin>(7);
    EventsController::OnGameOver.Invoke(WinLooseCondition::Condition::PRINCESS_SAVED, Core::EGameEvent::Win);
    EXPECT_FALSE(Prefs::HasKey(key));
    EXPECT_EQ(Names().size(), 1u);
}

TEST_F(CreatureRecords, AStoredRecordIsReadBackWithTheGlobalPeriodForAZeroOne) {
    // Zero minutes stands for no period of its own, and four coins are waiting, so the checks
    // below can tell the replaced value from the kept one.
    Prefs::SetString("PrincessesData",
                     R"({"allPrincess":[{"princessName":"Frog0","princessID":0,"coins":4,"minutesToTakeCoin":0,"skinName":"default",)"
                     R"("ringIncomeBonus":0,"unlockedSkins":[],"princessType":1,"princessSkin":2}],"lastRewardTimeUpdate":")" +
                         Serial(Now()) + R"("})");
    PrincessesData::LoadData();
    ASSERT_EQ(PrincessesDataController::m_princesses().size(), 1u);
    EXPECT_EQ(PrincessesDataController::m_princesses()[0]->minutesToTakeCoin, 2);
    // Loading also builds the reward record for the creature, and the waiting coins move into it.
    // They are then found by the creature's name, and an unknown name gives 0.
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0].coinsCount, 4);
    EXPECT_EQ(RewardManager::CheckCoinReward("Frog0"), 4);
    EXPECT_EQ(RewardManager::CheckCoinReward("Nobody"), 0);
}

TEST_F(CreatureRecords, AStoredRecordThatDoesNotReadIsKeptAsideAndReadsAsAbsent) {
    // The base record for the cases. Each case built from it alters one thing, so the name of a
    // failing case points to the rule that broke.
    const std::string good = R"({"princessName":"Frog0","princessID":0,"coins":1,"minutesToTakeCoin":2,"skinName":"d",)"
                             R"("ringIncomeBonus":0,"unlockedSkins":[],"princessType":1,"princessSkin":2})";
    auto root = [&](const std::string& record, const std::string& time = "0") {
        return R"({"allPrincess":[)" + record + R"(],"lastRewardTimeUpdate":")" + time + R"("})";
    };
    auto with = [&](const std::string& from, const std::string& to) {
        std::string r = good;
        // The text to replace must occur in the base record: find would otherwise return npos, and
        // replace throws on a position past the end.
        r.replace(r.find(from), from.size(), to);
        return root(r);
    };
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "{allPrincess"},
        {"not an object", "[1,2]"},
        {"coins as text", with(R"("coins":1)", R"("coins":"1")")},
        {"skins not a list", with(R"("unlockedSkins":[])", R"("unlockedSkins":3)")},
        {"kind out of range", with(R"("princessType":1)", R"("princessType":3)")},
        {"skin out of range", with(R"("princessSkin":2)", R"("princessSkin":-1)")},
        {"negative coins", with(R"("coins":1)", R"("coins":-5)")},
        {"bad date", root(good, "yesterday")},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // The cases all expect the same message, so the capture is started per case to keep an
        // earlier message from counting for a later one.
        engine::Log::StartCapture();
        // Creatures, reward records and the copy set aside are emptied too, so that nothing left
        // from the case before can pass for this one's result.
        PrincessesDataController::m_princesses().clear();
        Records().clear();
        Prefs::DeleteKey("PrincessesData_corrupt");
        Prefs::SetString("PrincessesData", text);
        PrincessesData::LoadData();
        EXPECT_TRUE(Logged("PrincessesData: the stored creature records do not read"));
        // The text is kept aside unchanged and its own key is removed, so the next load finds no
        // record instead of failing on the same text again.
        EXPECT_EQ(Prefs::GetString("PrincessesData_corrupt"), text);
        EXPECT_FALSE(Prefs::HasKey("PrincessesData"));
        EXPECT_TRUE(PrincessesDataController::m_princesses().empty());
        EXPECT_EQ(Rewards()->lastRewardUpdateTime, Now());
    }
}

TEST_F(CreatureRecords, TheDebugUnlockActsOnlyInDevelopmentRuns) {
    // The same key is pressed before and after the mode is switched on, so the mode is the one
    // difference between the two results.
    Press(engine::KeyCode::I);
    EXPECT_TRUE(Names().empty());
    engine::Application::SetDevMode(true);
    Press(engine::KeyCode::I);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Frog0"}));
}

}  // namespace
}  // namespace castle_test
