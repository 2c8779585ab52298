// The settings service: the order of store, flush, event and field in each setter, the passing
// mutes of advertisements and of the film, vibration that stays off, and the rest of the device
// services (opening addresses, the e-mail link, the deletion request's fades).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/device/PublicVibration.h"
#include "core/device/RequestClearUserData.h"
#include "core/device/SettingsController.h"
#include "engine/platform/address_opener.h"
#include "engine/prefs.h"
#include "engine_test.h"

using engine::Prefs;
using S = SettingsController;

namespace {

// What a listener saw when an event was raised.
struct Seen {
    std::string event;
    int stored;      // the setter's preference key as stored at that moment (-1: absent)
    // Tells an event raised before the flush (true) from one raised after it (false).
    bool unsaved;    // the store had unsaved changes
    bool field;      // the setter's static field
    // Lets whole lists of records be compared at once, so a missing, extra or reordered event
    // fails the same check as a wrong value.
    bool operator==(const Seen&) const = default;
};

class SettingsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Preferences are kept in memory, so what a test stores does not reach the stored settings
        // of the machine it runs on.
        Prefs::OpenInMemory();
    }
    // Listens to every event of the service, recording the key and field named.
    void Watch(const std::string& key, const bool& field) {
        // The key is copied because callers may pass a literal, whose temporary string is gone
        // once Watch returns. The field is held by reference on purpose: the listener must read
        // the static as it is when the event is raised, not as it was when the listener was added.
        auto rec = [this, key, &field](const char* name) {
            return [this, key, &field, name] {
                seen.push_back({name, Prefs::HasKey(key) ? Prefs::GetInt(key) : -1, Prefs::HasUnsavedChanges(), field});
            };
        };
        S::SoundsOnEvent.Add(rec("SoundsOn"));
        S::SoundsOffEvent.Add(rec("SoundsOff"));
        S::MusicOnEvent.Add(rec("MusicOn"));
        S::MusicOffEvent.Add(rec("MusicOff"));
        S::NotificationsOnEvent.Add(rec("NotificationsOn"));
        // The label recorded here differs from the spelling of the event member. Expected lists
        // use the label.
        S::NotofocationsOffEvent.Add(rec("NotificationsOff"));
        S::DungeonOnEvent.Add(rec("DungeonOn"));
        S::DungeonOffEvent.Add(rec("DungeonOff"));
        S::VibrationOnEvent.Add(rec("VibrationOn"));
        S::VibrationOffEvent.Add(rec("VibrationOff"));
    }
    std::vector<Seen> seen;
};

struct SetterCase {
    const char* name;
    std::function<void()> set;
    const char* key;
    const bool* field;
    // Mutes the advertisement sound before the setter runs. Switching sounds on then stores 0 and
    // sets the field to true, yet raises the off event, because listeners follow what can be
    // heard.
    bool adsMuted;
    std::vector<Seen> expected;  // what the listeners saw
    int storedAfter;
    bool unsavedAfter;
    bool fieldAfter;
};

// The order inside a setter is read from what the listener saw against what remains afterwards.
// For notifications off the listener sees 1 stored, unsaved changes and the old field value true;
// afterwards the store is flushed and the field is false. The event must therefore come after the
// store but before both the flush and the field.
TEST_F(SettingsTest, EachSetterStoresFlushesRaisesAndSetsInItsOwnOrder) {
    // The keys ending in Off hold the opposite of the switch, so on is stored as 0 and off as 1.
    // DungeonOn holds the switch directly.
    const std::vector<SetterCase> cases = {
        // sounds and music: field, store, flush, event
        {"sounds off", [] { S::SetSoundsOn(false); }, "SoundsOff", &S::soundsOn, false, {{"SoundsOff", 1, false, false}}, 1, false, false},
        {"sounds on", [] { S::SetSoundsOn(true); }, "SoundsOff", &S::soundsOn, false, {{"SoundsOn", 0, false, true}}, 0, false, true},
        {"sounds on during an advertisement", [] { S::SetSoundsOn(true); }, "SoundsOff", &S::soundsOn, true,
         {{"SoundsOff", 0, false, true}}, 0, false, true},
        {"music off", [] { S::SetMusicOn(false); }, "MusicOff", &S::musicOn, false, {{"MusicOff", 1, false, false}}, 1, false, false},
        {"music on during an advertisement", [] { S::SetMusicOn(true); }, "MusicOff", &S::musicOn, true,
         {{"MusicOff", 0, false, true}}, 0, false, true},
        // notifications: store, event, flush, field (listeners see the old value)
        {"notifications off", [] { S::SetNotificationsOn(false); }, "NotificationsOff", &S::notificationsOn, false,
         {{"NotificationsOff", 1, true, true}}, 1, false, false},
        // dungeon: field, store, event, flush
        {"dungeon on", [] { S::SetDungeonOn(true); }, "DungeonOn", &S::dungeonOn, false, {{"DungeonOn", 1, true, true}}, 1, false, true},
        {"dungeon off", [] { S::SetDungeonOn(false); }, "DungeonOn", &S::dungeonOn, false, {{"DungeonOff", 0, true, false}}, 0, false, false},
        // vibration: store 0, no flush, field false, no event
        {"vibration on", [] { S::SetVibrationOn(true); }, "VibrationOff", &S::vibrationOn, false, {}, 0, true, false},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World::Reset();  // static events and fields back to their start
        Prefs::OpenInMemory();
        seen.clear();
        // The mute and the listeners must come after the reset above, which would otherwise undo
        // them.
        if (c.adsMuted) S::adsSoundOn = false;
        Watch(c.key, *c.field);
        c.set();
        EXPECT_EQ(seen, c.expected);
        // The default of -1 tells a key that was never written from a stored 0, which several rows
        // expect.
        EXPECT_EQ(Prefs::GetInt(c.key, -1), c.storedAfter);
        EXPECT_EQ(Prefs::HasUnsavedChanges(), c.unsavedAfter);
        EXPECT_EQ(*c.field, c.fieldAfter);
    }
}

TEST_F(SettingsTest, TheEndOfAnAdvertisementRaisesSoundThenMusic) {
    S::SetMusicOn(false);
    S::SetAdsSoundOn(false);
    S::SetSoundsOn(true);  // during the advertisement: stored as on, heard as off
    EXPECT_FALSE(S::SoundsOn());
    std::vector<std::string> order;
    // The listeners are added after the setters above, so the list holds only what the end of the
    // advertisement raises. Sounds were switched on meanwhile and come back, while music was
    // switched off by the player and is announced as off.
    S::SoundsOnEvent.Add([&] { order.push_back("SoundsOn"); });
    S::SoundsOffEvent.Add([&] { order.push_back("SoundsOff"); });
    S::MusicOnEvent.Add([&] { order.push_back("MusicOn"); });
    S::MusicOffEvent.Add([&] { order.push_back("MusicOff"); });
    S::SetAdsSoundOn(true);
    EXPECT_EQ(order, (std::vector<std::string>{"SoundsOn", "MusicOff"}));
    EXPECT_TRUE(S::SoundsOn());
    EXPECT_FALSE(S::MusicOn());
}

TEST_F(SettingsTest, TheFilmMuteIsHeardAndNeverStored) {
    S::SetSoundsOn(true);
    S::SetMusicOn(false);
    // Starts from a store with nothing unsaved, so the later check would notice the film mute
    // writing any preference.
    Prefs::Save();
    std::vector<std::string> order;
    S::SoundsOffEvent.Add([&] { order.push_back("SoundsOff"); });
    S::MusicOffEvent.Add([&] { order.push_back("MusicOff"); });
    // Both off events are raised, music's too, although the player had already switched it off.
    // The mute changes what SoundsOn() returns but not the soundsOn field behind it.
    S::SetFilmSoundOn(false);
    EXPECT_EQ(order, (std::vector<std::string>{"SoundsOff", "MusicOff"}));
    EXPECT_FALSE(S::SoundsOn());
    EXPECT_FALSE(S::MusicOn());
    // The player's switches and their stored keys are untouched.
    EXPECT_TRUE(S::soundsOn);
    EXPECT_EQ(Prefs::GetInt("SoundsOff"), 0);
    EXPECT_EQ(Prefs::GetInt("MusicOff"), 1);
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
    // Lifting the mute gives each switch its own value back: sounds return and music stays off.
    S::SetFilmSoundOn(true);
    EXPECT_TRUE(S::SoundsOn());
    EXPECT_FALSE(S::MusicOn());
}

// No key is stored for notifications, so they read as on by default. The stored 0 for vibration
// would mean on by the rule of the other Off keys, yet vibration still reads as off.
TEST_F(SettingsTest, InitReadsTheSwitchesAndVibrationStaysOff) {
    Prefs::SetInt("SoundsOff", 1);
    Prefs::SetInt("MusicOff", 2);  // only 1 means off
    Prefs::SetInt("DungeonOn", 1);
    Prefs::SetInt("VibrationOff", 0);
    int events = 0;
    // The listeners are in place before Init, so an event raised while the stored values are read
    // would be counted.
    for (auto* e : {&S::SoundsOnEvent, &S::SoundsOffEvent, &S::MusicOnEvent, &S::MusicOffEvent, &S::VibrationOnEvent, &S::VibrationOffEvent})
        e->Add([&] { ++events; });
    auto* go = engine::GameObject::Create("Settings");
    S* s = go->AddComponent<S>();
    s->Init();
    EXPECT_TRUE(s->IsInitialized());
    EXPECT_FALSE(S::SoundsOn());
    EXPECT_TRUE(S::MusicOn());
    EXPECT_TRUE(S::NotificationsOn());
    EXPECT_TRUE(S::DungeonOn());
    EXPECT_FALSE(S::VibrationOn());
    EXPECT_EQ(events, 0) << "Init raises nothing";

    // Asking for vibration stores 0 but leaves the switch off and raises no event. The two calls
    // after it must not change that either.
    S::SetVibrationOn(true);
    PublicVibration* v = go->AddComponent<PublicVibration>();
    v->Vibration_HeavyImpact();
    v->Vibration_Success();
    EXPECT_FALSE(S::VibrationOn());
    EXPECT_EQ(Prefs::GetInt("VibrationOff", -1), 0);
    EXPECT_EQ(events, 0);
}

// ---------------------------------------------------------------- opening addresses
TEST_F(SettingsTest, OnlyWebPagesMailAndStoreLinksAreOpened) {
    engine::RecordingAddressLauncher* rec = engine::AddressOpener::Record();
    struct Case {
        std::string address;
        std::string launched;  // "" refused
    };
    // An accepted address is launched with its text unchanged, upper case scheme included, except
    // for a store details link, which becomes the matching web page. Refused are other schemes, a
    // store link that is not a details link or whose id holds other characters, a leading option,
    // a line break, and a scheme with nothing after it.
    const std::vector<Case> cases = {
        {"https://example.com/privacy?a=1&b=2", "https://example.com/privacy?a=1&b=2"},
        {"HTTP://example.com", "HTTP://example.com"},
        {"mailto:help@example.com?subject=Hi%20there", "mailto:help@example.com?subject=Hi%20there"},
        {"market://details?id=com.pellowen.lornfield", "https://play.google.com/store/apps/details?id=com.pellowen.lornfield"},
        {"market://details?id=com.x;rm -rf", ""},
        {"market://search?q=knight", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"-x https://example.com", ""},
        {"https://example.com/\nsecond", ""},
        {"https://", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        rec->opened.clear();
        engine::Log::StartCapture();
        bool ok = engine::AddressOpener::Open(c.address);
        // The return value must agree with the launch, so a refusal can be noticed by the caller
        // as well as in the log.
        EXPECT_EQ(ok, !c.launched.empty());
        if (c.launched.empty()) {
            EXPECT_TRUE(rec->opened.empty());
            EXPECT_TRUE(Logged("Refused to open the address"));
        } else {
            EXPECT_EQ(rec->opened, std::vector<std::string>{c.launched});
        }
    }
}

TEST_F(SettingsTest, HeadlessRunsLogTheAddressInsteadOfStartingAProcess) {
    // No recording launcher is set here, so the headless path runs. True means that the address
    // was accepted, even though nothing is started.
    EXPECT_TRUE(engine::AddressOpener::Open("https://example.com"));
    EXPECT_TRUE(Logged("Open address (headless, not launched): https://example.com"));
}

// ---------------------------------------------------------------- deletion request
TEST_F(SettingsTest, MyEscapeURLWritesBlanksAsPercentTwenty) {
    EXPECT_EQ(RequestClearUserData::MyEscapeURL("BRASKWOLDE (GooglePlay) Feedback"), "BRASKWOLDE%20%28GooglePlay%29%20Feedback");
    EXPECT_EQ(RequestClearUserData::MyEscapeURL("a+b c"), "a%2Bb%20c");
    EXPECT_EQ(RequestClearUserData::MyEscapeURL(""), "");
}

TEST_F(SettingsTest, ConfirmOpensTheMailToBothSupportAddresses) {
    engine::RecordingAddressLauncher* rec = engine::AddressOpener::Record();
    auto* go = engine::GameObject::Create("Request");
    auto* r = go->AddComponent<RequestClearUserData>();
    r->supportAddress = "support@example.com";
    r->secondSupportAddress = "privacy@example.com";
    // The second address goes in as the copy recipient and keeps its @ sign. The subject is
    // escaped and the body is left empty for the player to fill in.
    r->Confirm();
    ASSERT_EQ(rec->opened.size(), 1u);
    EXPECT_EQ(rec->opened[0],
              "mailto:support@example.com?cc=privacy@example.com&subject=BRASKWOLDE%20%28GooglePlay%29%20Feedback&body=");
}

TEST_F(SettingsTest, TheDeletionRequestFadesOverInTwoQuarterSeconds) {
    auto* go = engine::GameObject::Create("Request");
    auto* textGo = engine::GameObject::Create("Text", &go->transform());
    auto* text = textGo->AddComponent<engine::Text>();
    auto* confirmGo = engine::GameObject::Create("Confirm", &go->transform());
    auto* cg = confirmGo->AddComponent<engine::CanvasGroup>();
    // The object is inactive while its references are assigned, so what runs on activation finds
    // them set. Activation then hides the confirm object and puts the alphas at 1 and 0.
    go->SetActive(false);
    auto* r = go->AddComponent<RequestClearUserData>();
    r->text = text;
    r->requestObjects = {textGo};
    r->confirmObjects = {confirmGo};
    r->confirmCG = cg;
    go->SetActive(true);
    EXPECT_FALSE(confirmGo->activeSelf());
    EXPECT_FLOAT_EQ(text->color.a, 1);
    EXPECT_FLOAT_EQ(cg->alpha, 0);

    const float dt = 1.0f / 16;  // 4 alpha units per second: a quarter per frame, exactly
    // The first fade step runs inside ClearUserData, before another frame passes, and this frame
    // gives it a time step of 1/16 s. That is why the alpha is already 0.75 right after the call.
    Step(dt);
    r->ClearUserData();  // the first step runs at once
    EXPECT_FLOAT_EQ(text->color.a, 0.75f);
    // The alpha goes 0.5, 0.25, 0. On the frame that reaches 0 the request objects are switched
    // off and the confirm objects on, but their rise begins one frame later, so the group is still
    // at 0.
    Steps(3, dt);  // 0.25 s: the request step is gone
    EXPECT_FLOAT_EQ(text->color.a, 0.0f);
    EXPECT_FALSE(textGo->activeSelf());
    EXPECT_TRUE(confirmGo->activeSelf());
    EXPECT_FLOAT_EQ(cg->alpha, 0.0f);
    Steps(3, dt);
    EXPECT_FLOAT_EQ(cg->alpha, 0.75f);
    Step(dt);  // 0.25 s of rise
    EXPECT_FLOAT_EQ(cg->alpha, 1.0f);
    // Full alpha is reached one frame before the routine ends, so it takes this extra step to see
    // it stopped.
    Step(dt);
    EXPECT_FALSE(r->transitionRoutine.IsRunning());
}

}  // namespace
