// Skips (count, advertisement cooldown, daily count, the win by skip) and the A/B test group.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/economy/ABTestsController.h"
#include "core/rig/CoreSingleton.h"
#include "core/flow/EventsController.h"
#include "core/economy/SkipController.h"
#include "core/flow/WinLooseCondition.h"
#include "economy_fixture.h"
#include "engine/kernel/log.h"
#include "engine/random.h"

namespace {
using engine::DateTime;
using engine::Prefs;
using engine::json::OrderedJson;

// Exercises the skip counter and the A/B group choice by booting the game on a prepared saved
// record and reading back fields, events, log lines and the record itself. The skip tests drive
// one controller through its cooldown, its local-day count and its link to the level rules. The
// group tests hold back the remote configuration's answer, because the group is settled only when
// that answer arrives. In both halves Boot comes before any controller is touched, and a relaunch
// or fresh run is followed by a new Boot.
class Skips : public economy::EconomyTest {
protected:
    SkipController* Skip() { return CoreSingleton<SkipController>::Get(); }
    std::vector<int> quantities;
    void Listen() { SkipController::NewQuantity.Add([this](int32_t q) { quantities.push_back(q); }); }
    // "sC" is a string that itself holds JSON, so it takes a second parse after the outer record.
    static OrderedJson SavedSkips() { return OrderedJson::parse(Stored()["sC"].get<std::string>()); }
};

TEST_F(Skips, NewPlayerHasOneSkipAndMayWatchAtOnce) {
    Boot();
    EXPECT_EQ(Skip()->GetQuantity(), 1);
    EXPECT_TRUE(Skip()->canWatchAD);
    EXPECT_EQ(Skip()->GetAdQuantityToWatch(), Skip()->maxQuantityToWatchInDay);
}

TEST_F(Skips, AdvertisementStartsTheCooldownThatALaterLaunchWorksOut) {
    Boot();
    Listen();
    // Set before the advertisement, since the timer is worked out at that moment: 3 h * 3600 =
    // 10800 s.
    Skip()->adHoursCooldown = 3;
    Skip()->AddSkipsByAd();
    EXPECT_EQ(Skip()->GetQuantity(), 1 + Skip()->addQuantityByAd);
    // One event for the whole grant, carrying the new total and not the amount added.
    EXPECT_EQ(quantities, (std::vector<int>{Skip()->GetQuantity()}));
    EXPECT_FALSE(Skip()->canWatchAD);
    EXPECT_FLOAT_EQ(Skip()->adRemainTimer, 10800);
    OrderedJson saved = SavedSkips();
    EXPECT_EQ(saved["q"], Skip()->GetQuantity());
    EXPECT_EQ(saved["tW"], 1);
    // The record holds the moment of watching, not the end of the cooldown, so a later launch
    // needs adHoursCooldown to find what is left.
    EXPECT_EQ(saved["rADT"], Serial(Now()));

    // Closed for two hours: an hour of cooldown is left.
    Relaunch(2 * 3600);
    Boot();
    Skip()->adHoursCooldown = 3;
    // LoadData works out the remaining time from adHoursCooldown, so it runs again after the field
    // is set: 3 h - 2 h gives 3600 s.
    Skip()->LoadData(Stored()["sC"].get<std::string>());
    EXPECT_TRUE(Logged("SKIP DATA - " + Now().AddHours(-2).ToDisplayString()));
    EXPECT_FALSE(Skip()->canWatchAD);
    EXPECT_NEAR(Skip()->adRemainTimer, 3600, 0.01);

    // Three hours or more: it may be watched again.
    Relaunch(3600);
    Boot();
    Skip()->adHoursCooldown = 3;
    Skip()->LoadData(Stored()["sC"].get<std::string>());
    EXPECT_TRUE(Logged("SKIP DATA - can watch"));
    // The two relaunches add up to exactly 3 h since the advertisement, so the limit itself
    // already counts as over.
    EXPECT_TRUE(Skip()->canWatchAD);
}

TEST_F(Skips, CooldownRunsOutOnTheFrameDriver) {
    Boot();
    int canWatch = 0;
    SkipController::OnAdCanWatch.Add([&] { ++canWatch; });
    Skip()->AddSkipsByAd();
    // Overwrites the timer that AddSkipsByAd has just set, so it has to follow that call. Three
    // steps of 0.25 s use 0.75 s and leave 0.25 s; the next two pass zero.
    Skip()->adRemainTimer = 1.0f;
    Steps(3, 0.25f);
    EXPECT_EQ(canWatch, 0);
    EXPECT_FALSE(Skip()->canWatchAD);
    Steps(2, 0.25f);
    EXPECT_EQ(canWatch, 1);
    EXPECT_TRUE(Skip()->canWatchAD);
    Steps(4, 0.25f);
    // The event marks the change to "can watch"; further frames with the timer run out don't raise
    // it again.
    EXPECT_EQ(canWatch, 1);
}

TEST_F(Skips, DailyCountStartsAgainOnANewLocalDate) {
    engine::Clock::SetLocalOffsetOverride(3 * 3600);  // the device is three hours ahead of UTC
    const DateTime today = engine::Clock::LocalNow().Date();
    // "lDWA" holds text that is no date, yet the count of 3 survives the load: the day is taken
    // from "bLDWA". The clock offset is set earlier because `today` is a local date.
    StoreRecord({{"sC", engine::json::Dump(OrderedJson{{"q", 2},
                                                        {"tW", 3},
                                                        {"lDWA", "today"},
                                                        {"bLDWA", Serial(today)},
                                                        {"rADT", "0"}})}});
    Boot();
    Skip()->maxQuantityToWatchInDay = 5;
    EXPECT_EQ(Skip()->todayWatched, 3);
    // 5 allowed - 3 watched today = 2.
    EXPECT_EQ(Skip()->GetAdQuantityToWatch(), 2);

    // 20:59 UTC is 23:59 local: still the same day.
    engine::Clock::SetUtcOverride(DateTime::FromYMDHMS(2026, 3, 10, 20, 59, 0, DateTime::Kind::Utc));
    EXPECT_EQ(Skip()->GetAdQuantityToWatch(), 2);
    // 21:00 UTC is local midnight.
    engine::Clock::SetUtcOverride(DateTime::FromYMDHMS(2026, 3, 10, 21, 0, 0, DateTime::Kind::Utc));
    // The getter itself notices the new date and resets the count; no frame runs in between. The
    // two fields below are therefore read after it.
    EXPECT_EQ(Skip()->GetAdQuantityToWatch(), 5);
    EXPECT_EQ(Skip()->todayWatched, 0);
    EXPECT_EQ(Skip()->lastDayWatchedAD, engine::Clock::LocalNow().Date());
}

TEST_F(Skips, SavedSkipsRoundTripAndMissingDayIsToday) {
    // Keys are in saving order and without spaces, because the saved text is compared character
    // for character. The "x" in "lDWA" has to survive the save as well.
    const std::string text = R"({"q":2,"tW":1,"lDWA":"x","bLDWA":")" + Serial(DateTime::FromYMDHMS(2026, 3, 9, 0, 0, 0, DateTime::Kind::Local)) +
                             R"(","rADT":"0"})";
    StoreRecord({{"sC", text}});
    Boot();
    SaveLoad::Save();
    EXPECT_EQ(Stored()["sC"], text) << "unchanged values keep their text";
    Skip()->AddSkips(1);
    EXPECT_EQ(SavedSkips()["q"], 3) << "granting skips saves";

    Skip()->LoadData(R"({"q":4,"tW":2})");
    EXPECT_EQ(Skip()->GetQuantity(), 4);
    EXPECT_EQ(Skip()->lastDayWatchedAD, engine::Clock::LocalNow().Date());
    // Without "rADT" the last advertisement counts as infinitely long ago, so no cooldown applies.
    EXPECT_EQ(Skip()->resetAdDateTime, DateTime::MinValue());
    EXPECT_TRUE(Skip()->canWatchAD);
}

TEST_F(Skips, SkipWinsTheLevelBySkipAndWithoutSkipsOffersTheShop) {
    Boot();
    Listen();
    auto* level = engine::GameObject::Create("Level rules")->AddComponent<WinLooseCondition>();
    ASSERT_NE(level, nullptr);
    std::vector<WinLooseCondition::Condition> conditions;
    EventsController::OnCondition.Add([&](WinLooseCondition::Condition c) { conditions.push_back(c); });
    int shopShown = 0;
    // A single slot that is assigned, unlike the events above, which take handlers with Add.
    SkipController::ShowSkipShop = [&] { ++shopShown; };

    EXPECT_TRUE(Skip()->Skip());
    EXPECT_EQ(Skip()->GetQuantity(), 0);
    EXPECT_EQ(quantities, (std::vector<int>{0}));
    EXPECT_EQ(conditions, (std::vector<WinLooseCondition::Condition>{WinLooseCondition::Condition::BY_SKIP}));
    EXPECT_EQ(shopShown, 0);

    // The level is decided now: a second press takes nothing and offers nothing.
    EXPECT_FALSE(Skip()->Skip());
    EXPECT_EQ(shopShown, 0);
    // The next level, without skips: the shop is offered.
    engine::Object::DestroyImmediate(level->gameObject());
    ASSERT_NE(engine::GameObject::Create("Next level rules")->AddComponent<WinLooseCondition>(), nullptr);
    EXPECT_FALSE(Skip()->Skip());
    EXPECT_EQ(shopShown, 1);
    // Both sizes still stem from the first press: a refused skip raises neither the win nor a
    // quantity change.
    EXPECT_EQ(conditions.size(), 1u);
    EXPECT_EQ(quantities.size(), 1u);
}

TEST_F(Skips, SkipOutsideALevelKeepsTheSkip) {
    Boot();
    // The one starting skip is available, so only the absent level can cause the refusal.
    EXPECT_FALSE(Skip()->Skip());
    EXPECT_EQ(Skip()->GetQuantity(), 1);
    EXPECT_TRUE(Logged("SkipController: no level to win by skip; the skip is kept"));
}

// ---------------------------------------------------------------- A/B groups
class ABGroups : public economy::EconomyTest {
protected:
    ABTestsController* AB() { return CoreSingleton<ABTestsController>::Get(); }
    // Boots with this saved "aTC" (none when empty) in a game started with the running version,
    // sets the build's test and answers the remote configuration with `remote`.
    void Decide(const std::string& savedATC, const std::string& testName, std::map<std::string, std::string> remote,
                bool remoteHasValues = true) {
        auto* fake = neighbours::InstallRemoteConfig();
        // The start version equals the running one, which GetGroupPrefix and InTests depend on.
        if (!savedATC.empty()) StoreRecord({{"sV", engine::Application::Version()}, {"aTC", savedATC}});
        Boot();
        // The name can be set only once Boot has made the controller, and must be there before the
        // answer, which is compared with it.
        AB()->aBTestName = testName;
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(StepUntil([fake] { return fake->pending != nullptr; }));
        EXPECT_FALSE(ABTestsController::inited);
        fake->Answer(remoteHasValues ? RemoteConfigOrigin::Remote : RemoteConfigOrigin::Default, std::move(remote));
        // No frame is stepped after Answer: the decision is made inside that call.
        EXPECT_TRUE(ABTestsController::inited);
    }
};

struct DrawCase {
    double r;
    int groups;
    ABTestsController::Group group;
};

TEST_F(ABGroups, DrawGivesEachGroupAnEqualShare) {
    using G = ABTestsController::Group;
    // Each group covers 100 / groups, upper bound included: with 4 groups 25 is still A, 25.01 is
    // B and 75 is C. Zero groups give UNDEFINED.
    const DrawCase cases[] = {
        {50, 2, G::A},   {50.5, 2, G::B}, {0, 2, G::A},  {100, 2, G::B}, {25, 4, G::A},
        {25.01, 4, G::B}, {75, 4, G::C},  {100, 4, G::D}, {100, 3, G::C}, {40, 0, G::UNDEFINED},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << ", groups " << c.groups);
        EXPECT_EQ(ABTestsController::GroupForDraw(c.r, c.groups), c.group);
    }
}

TEST_F(ABGroups, RemoteValueDecidesWhenItNamesThisBuildsTest) {
    Decide("", "test_02", {{"ABTestName", "test_02"}, {"ABTestVal", "B"}});
    EXPECT_EQ(AB()->currentGroup, ABTestsController::Group::B);
    EXPECT_FALSE(AB()->needToUseDefault);
    EXPECT_EQ(AB()->GetGroup(), ABTestsController::Group::B);
    SaveLoad::Save();
    // Groups are saved as numbers counted from A = 1, so B is 2, next to the test name they were
    // decided for.
    EXPECT_EQ(Stored()["aTC"], R"({"cG":2,"lTN":"test_02"})");
}

struct RemoteLetterCase {
    const char* value;
    bool outOfHandled;  // "Group ... is out of range of handled groups"
    bool beyondQuantity;  // "Symbol ... has not include in ... range"
};

TEST_F(ABGroups, RemoteGroupOutOfRangeFallsBackToA) {
    // "C" is a known letter but lies beyond the 2 groups of the test; "Z" fails both checks; "AB"
    // is reported by the first only. All three end as A.
    const RemoteLetterCase cases[] = {{"C", false, true}, {"Z", true, true}, {"AB", true, false}};
    for (const RemoteLetterCase& c : cases) {
        SCOPED_TRACE(c.value);
        // Decide expects `inited` to be false before the answer, so the previous case's state has
        // to be cleared.
        FreshRun();
        Decide("", "test_02", {{"ABTestName", "test_02"}, {"ABTestVal", c.value}});
        EXPECT_EQ(AB()->currentGroup, ABTestsController::Group::A);
        EXPECT_EQ(Logged(std::string("Group \"") + c.value + "\" is out of range of handled groups, set A as group"),
                  c.outOfHandled);
        EXPECT_EQ(Logged(std::string("Symbol ") + c.value + " has not include in 2 range, set A as group"),
                  c.beyondQuantity);
    }
}

TEST_F(ABGroups, SavedGroupStaysForTheSameTestAndANewTestDrawsAgain) {
    Decide(R"({"cG":2,"lTN":"test_01"})", "test_01", {});
    EXPECT_EQ(AB()->currentGroup, ABTestsController::Group::B);
    EXPECT_TRUE(AB()->needToUseDefault) << "the remote configuration names no test";
    // currentGroup keeps the saved B, while GetGroup hands out the default as long as
    // needToUseDefault is set.
    EXPECT_EQ(AB()->GetGroup(), AB()->defaultGroup);

    // A new test name draws again: over a number of runs both groups come up, where the saved one
    // alone would always be B.
    std::map<ABTestsController::Group, int> drawn;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        FreshRun();
        // Fixed seeds make the 40 draws repeatable; the seed has to be set before Decide, where
        // the draw happens.
        engine::Random::Global().Seed(seed);
        Decide(R"({"cG":2,"lTN":"test_01"})", "test_02", {});
        ++drawn[AB()->currentGroup];
        SaveLoad::Save();
        EXPECT_EQ(OrderedJson::parse(Stored()["aTC"].get<std::string>())["lTN"], "test_02");
    }
    EXPECT_GT(drawn[ABTestsController::Group::A], 0);
    EXPECT_GT(drawn[ABTestsController::Group::B], 0);
    // The sum of 40 rules out UNDEFINED and groups past B.
    EXPECT_EQ(drawn[ABTestsController::Group::A] + drawn[ABTestsController::Group::B], 40);
}

TEST_F(ABGroups, SavedTextIsKeptUntilTheDecisionAndActionsWaitForIt) {
    auto* fake = neighbours::InstallRemoteConfig();
    StoreRecord({{"sV", engine::Application::Version()}, {"aTC", R"({"cG":3,"lTN":"test_01"})"}});
    Boot();
    AB()->aBTestName = "test_01";
    int ran = 0;
    ABTestsController::AfterInit([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    SaveLoad::Save();
    // Until the decision currentGroup is undefined, so a save has to write back the loaded text or
    // the player's group would be lost.
    EXPECT_EQ(Stored()["aTC"], R"({"cG":3,"lTN":"test_01"})") << "a save before the answer keeps the group";
    EXPECT_EQ(AB()->GetGroup(), ABTestsController::Group::A) << "undefined before the decision";
    EXPECT_TRUE(Logged("Group is undefined"));

    ASSERT_TRUE(StepUntil([fake] { return fake->pending != nullptr; }));
    fake->Answer(RemoteConfigOrigin::Remote, {});
    EXPECT_EQ(ran, 1);
    // The saved 3 is C and is kept for the same test name, though the answer holds no values.
    EXPECT_EQ(AB()->currentGroup, ABTestsController::Group::C);
    ABTestsController::AfterInit([&] { ++ran; });
    EXPECT_EQ(ran, 2) << "after the decision an action runs at once";
}

TEST_F(ABGroups, GroupPrefixDependsOnTheStartVersion) {
    Decide(R"({"cG":2,"lTN":"test_01"})", "test_01", {});
    EXPECT_TRUE(SaveLoad::IsStartWithCurrentVersion());
    EXPECT_EQ(AB()->GetGroupPrefix(), "_B");
    EXPECT_TRUE(AB()->InTests());

    FreshRun();
    auto* fake = neighbours::InstallRemoteConfig();
    // Written by hand because Decide stores the running version. Only "sV" differs from the first
    // half, and the group is B again, so the empty prefix comes from the start version alone.
    StoreRecord({{"sV", "0.0.1"}, {"aTC", R"({"cG":2,"lTN":"test_01"})"}});
    Boot();
    AB()->aBTestName = "test_01";
    ASSERT_TRUE(StepUntil([fake] { return fake->pending != nullptr; }));
    fake->Answer(RemoteConfigOrigin::Remote, {});
    EXPECT_EQ(AB()->currentGroup, ABTestsController::Group::B);
    EXPECT_EQ(AB()->GetGroupPrefix(), "");
    EXPECT_FALSE(AB()->InTests());
}

TEST_F(ABGroups, GroupLetters) {
    using G = ABTestsController::Group;
    EXPECT_EQ(ABTestsController::GroupToStringTranslate(G::A), "A");
    EXPECT_EQ(ABTestsController::GroupToStringTranslate(G::D), "D");
    // An undefined group still yields a readable text, not an empty one.
    EXPECT_EQ(ABTestsController::GroupToStringTranslate(G::UNDEFINED), "UNDEF");
}

}  // namespace
