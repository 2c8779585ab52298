// Remote configuration: values checked one by one, the sources (a file, an https:// address, the
// cache, none), the queue of waiting actions, and the update prompt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/application.h"
#include "engine/platform/http_client.h"
#include "engine/prefs.h"
#include "https_server.h"
#include "neighbours.h"
#include "services/config/RemoteConfigController.h"
#include "services/config/UpdateGameVersionController.h"
#include "ui/panels/UI_Panel.h"

namespace {

namespace fs = std::filesystem;
using Data = RemoteConfigController::RemoteData;

// Read is given one bad value at a time, and all the fields are compared after each, so a bad
// value must neither get through nor disturb another field.
TEST(RemoteValues, BadValuesAreLoggedWithTheirKeyAndTheDefaultsKept) {
    engine::Log::SetEcho(false);
    engine::Log::StartCapture();
    struct Case {
        const char* key;
        nlohmann::json value;
        const char* why;
    };
    // The number 4294967296 is 2 to the power 32, and its low 32 bits are 0. A field of 0 would
    // therefore look the same whether the value was refused or cut down, and it is the log line
    // that shows the refusal.
    const std::vector<Case> cases = {
        {"androidUpdateIsNecessarily", "true", "is not true or false"},
        {"interDelay", 1e12, "not a whole number of 32 bits"},
        {"adInterStart", -5, "below 0"},
        {"adBannerStart", 4294967296LL, "outside 32 bits"},
        {"androidVersion", std::string(10 * 1024, '9'), "over 64"},
        {"ABTestName", "group\a", "holds a control character"},
        {"AmplitudeOn", 1, "is not true or false"},
        {"ABTestVal", 5, "is not a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The json library turns a list of pairs that start with a text into an object. The second
        // key begins like a real one, so a lookup by prefix would show up as interDelay being 3
        // instead of 0.
        nlohmann::json values = {{c.key, c.value}, {"interDelayNotAKey", 3}};
        const Data d = RemoteConfigController::Read(values);
        const Data defaults;
        EXPECT_EQ(d.androidUpdateIsNecessarily, defaults.androidUpdateIsNecessarily);
        EXPECT_EQ(d.interDelay, 0);
        EXPECT_EQ(d.adInterStart, 0);
        EXPECT_EQ(d.adBannerStart, 0);
        EXPECT_EQ(d.androidVer, "");
        EXPECT_EQ(d.aBTestName, "");
        EXPECT_FALSE(d.amplitudeOn);
        // The closing quote and the space after the key make the match exact: a line about
        // "interDelayNotAKey" does not pass for one about "interDelay".
        EXPECT_TRUE(engine::Log::Contains(std::string("[RemoteConfig] \"") + c.key + "\" ")) << "the key is named";
        EXPECT_TRUE(engine::Log::Contains(c.why));
    }
    // Good values of every type are taken over.
    const Data d = RemoteConfigController::Read(
        {{"interDelay", 30}, {"adInterStart", 5}, {"adBannerStart", 2147483647}, {"androidVersion", "1.4.2"}, {"AmplitudeOn", true}});
    EXPECT_EQ(d.interDelay, 30);
    EXPECT_EQ(d.adInterStart, 5);
    // This is the largest signed 32-bit number, so the range check has to include its upper end.
    EXPECT_EQ(d.adBannerStart, 2147483647);
    EXPECT_EQ(d.androidVer, "1.4.2");
    EXPECT_TRUE(d.amplitudeOn);
    engine::Log::StopCapture();
}

TEST(RemoteValues, TextsTooLongTooDeepOrNotAnObjectAreRefusedWhole) {
    nlohmann::json out;
    std::string why;
    EXPECT_TRUE(RemoteConfigService::Parse(R"({"interDelay": 3})", out, why));
    // The brackets balance, so this is well-formed JSON and cannot be refused as broken text.
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    // Apart from its 71680 letters this is a good object with a known key, so its length is the
    // one reason to refuse it.
    const std::string longText = R"({"ABTestName": ")" + std::string(70 * 1024, 'a') + R"("})";
    for (const std::string& bad : {deep, longText, std::string("[1, 2]"), std::string("{\"a\": "), std::string("\"text\"")}) {
        EXPECT_FALSE(RemoteConfigService::Parse(bad, out, why)) << bad.substr(0, 20);
        EXPECT_FALSE(why.empty());
    }
}

// The game's service from its sources, and the controller's queue around it.
class RemoteSource : public neighbours::CoreRigTest {
protected:
    // Prefs is reopened on a real directory because the cache file is looked for there. The
    // certificate has to exist before the client is told to trust it; if either ASSERT fails,
    // gtest skips the test body.
    void SetUp() override {
        CoreRigTest::SetUp();
        data_ = TempContent() + "/data";
        fs::create_directories(data_);
        engine::Prefs::Close();
        ASSERT_TRUE(engine::Prefs::Open(data_));
        ASSERT_TRUE(test_https::MakeCertificate(TempContent(), "local", "127.0.0.1"));
        engine::HttpClient::SetExtraCaFile(TempContent() + "/local.crt");
    }
    void TearDown() override {
        // The variable belongs to the whole process, so a value left behind would choose the
        // source for later tests too.
        unsetenv(RemoteConfigService::kSourceVariable);
        server.Stop();
        engine::Prefs::Close();
        engine::Prefs::OpenInMemory();
        CoreRigTest::TearDown();
    }
    // One fetch of the game's service; the answer, waiting in real time as frames run.
    RemoteConfigAnswer Fetch(const std::string& source) {
        // The source is read from the environment, so it must be set before the service fetches.
        setenv(RemoteConfigService::kSourceVariable, source.c_str(), 1);
        SourcedRemoteConfigService service;
        bool done = false;
        RemoteConfigAnswer got;
        const auto start = std::chrono::steady_clock::now();
        service.Fetch([&](const RemoteConfigAnswer& a) {
            got = a;
            done = true;
        });
        // The cap of 7 s lies above the 5.5 s allowed below, so a slow answer is still received
        // and fails for its time, while one that does not come cannot hang the test.
        while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(7)) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(done);
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.5);
        return got;
    }
    std::string data_;
    test_https::Server server;
};

// The steps build on each other: the file gives 45, the address then gives 12, and the cached
// answer must be 12, which shows that the newer remote answer replaced the older one in the cache.
TEST_F(RemoteSource, AFileOrAnAddressAnswersRemoteThenTheCacheOnceItIsGone) {
    const std::string file = TempContent() + "/remote.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before Fetch
    // looks for it.
    std::ofstream(file) << R"({"interDelay": 45, "androidVersion": "9.0"})";
    RemoteConfigAnswer a = Fetch(file);
    EXPECT_EQ(a.origin, RemoteConfigOrigin::Remote);
    EXPECT_EQ(a.values["interDelay"], 45);

    ASSERT_TRUE(server.Start(TempContent() + "/local.crt", TempContent() + "/local.key"));
    server.Answer(200, R"({"interDelay": 12})");
    const std::string address = "https://127.0.0.1:" + std::to_string(server.port()) + "/config.json";
    a = Fetch(address);
    EXPECT_EQ(a.origin, RemoteConfigOrigin::Remote);
    EXPECT_EQ(a.values["interDelay"], 12);
    EXPECT_EQ(server.Requests().at(0).path, "/config.json");

    // With the listening socket closed, the same address now refuses connections, and the service
    // has to fall back.
    server.Stop();
    a = Fetch(address);
    EXPECT_EQ(a.origin, RemoteConfigOrigin::Cached);
    EXPECT_EQ(a.values["interDelay"], 12);
    EXPECT_TRUE(Logged("[RemoteConfig] fetch failed: "));

    // With the address dead and the cache file gone, no source is left and the origin becomes
    // Default.
    fs::remove(data_ + "/" + RemoteConfigService::kCacheFile);
    a = Fetch(address);
    EXPECT_EQ(a.origin, RemoteConfigOrigin::Default);
    a = Fetch("http://127.0.0.1:" + std::to_string(server.port()) + "/config.json");
    EXPECT_EQ(a.origin, RemoteConfigOrigin::Default) << "a plain http:// address is never fetched";
}

TEST_F(RemoteSource, ABadTextIsIgnoredWholeAndTheCacheAnswers) {
    const std::string file = TempContent() + "/remote.json";
    std::ofstream(file) << R"({"adBannerStart": 3})";
    ASSERT_EQ(Fetch(file).origin, RemoteConfigOrigin::Remote);
    // The brackets are not closed either, yet the logged reason below is the depth, so the nesting
    // limit is applied before the missing end is reported.
    std::ofstream(file, std::ios::trunc) << std::string(10000, '[');
    const RemoteConfigAnswer a = Fetch(file);
    EXPECT_EQ(a.origin, RemoteConfigOrigin::Cached);
    // The 3 comes from the first fetch, so the refused text did not overwrite the cache.
    EXPECT_EQ(a.values["adBannerStart"], 3);
    EXPECT_TRUE(Logged("nested deeper than 64 levels; ignored"));
}

class RemoteQueue : public neighbours::CoreRigTest {};

TEST_F(RemoteQueue, QueuedActionsWaitForTheAnswerInOrderAndLaterOnesRunAtOnce) {
    // The replacement service goes in before Boot, so that the controller's fetch reaches it and
    // waits until the test calls Answer.
    auto* remote = neighbours::InstallRemoteConfig();
    std::vector<int> ran;
    RemoteConfigController::UseWhenLoad([&] { ran.push_back(1); });  // before the service started
    Boot();
    ASSERT_TRUE(StepUntil([remote] { return remote->fetches > 0; }, 100));
    RemoteConfigController::UseWhenLoad([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(RemoteConfigController::IsInited());
    // The values are written as JSON texts, so "30" is the number 30. It is a valid interDelay,
    // and the 0 checked below can therefore come from the Default origin alone.
    remote->Answer(RemoteConfigOrigin::Default, {{"interDelay", "30"}});
    // No frame runs between the answer and this check: both actions run inside Answer, in the
    // order they were queued.
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(RemoteConfigController::IsInited());
    EXPECT_EQ(RemoteConfigController::InterDelay(), 0) << "a Default answer keeps the defaults";
    RemoteConfigController::UseWhenLoad([&] { ran.push_back(3); });
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

// The state describes the first version as seen from the second, so GREATER means that target is
// the newer one.
TEST(VersionCompare, PartsCompareAsNumbers) {
    using S = UpdateGameVersionController::VersionsState;
    struct Case {
        const char* target;
        const char* comparable;
        S state;
    };
    // Compared as text, "1.2.10" would sort before "1.2.9". A version that runs out of parts first
    // is the lesser, leading zeros do not count, and a part that is empty, not a number or too
    // large gives UNDEFINED instead of an order.
    for (const Case& c : {Case{"1.2.10", "1.2.9", S::GREATER}, Case{"1.2", "1.2.1", S::LESSER}, Case{"1.2.1", "1.2", S::GREATER},
                          Case{"1.02", "1.2", S::EQUAL}, Case{"1.2", "1.2", S::EQUAL}, Case{"1.x", "1.2", S::UNDEFINED},
                          Case{"1.2", "", S::UNDEFINED}, Case{"1.2", "1..2", S::UNDEFINED}, Case{"1.2", "1.99999999999", S::UNDEFINED}}) {
        EXPECT_EQ(UpdateGameVersionController::CheckVersion(c.target, c.comparable), c.state) << c.target << " vs " << c.comparable;
    }
}

class UpdatePrompt : public neighbours::CoreRigTest {};

TEST_F(UpdatePrompt, ANewerForcedVersionOpensThePanelWithoutItsCloseButton) {
    for (bool forced : {false, true}) {
        SCOPED_TRACE(forced);
        // Each round needs its own controller and its own unanswered service, so the world left by
        // the round before is cleared first.
        engine::World::Reset();
        auto* remote = neighbours::InstallRemoteConfig();
        Boot();
        Step();
        engine::GameObject* panelObject = engine::GameObject::Create("UpdatePanel");
        auto* panel = panelObject->AddComponent<UI_Panel>();
        // The panel starts hidden, so that finding it active later shows that the controller
        // opened it.
        panelObject->SetActive(false);
        engine::GameObject* close = engine::GameObject::Create("Close");
        engine::GameObject* host = engine::GameObject::Create("UpdateGameVersion");
        auto* c = host->AddComponent<UpdateGameVersionController>();
        // The references are set by hand before the next frame, and the controller uses them when
        // the answer arrives.
        c->uiPanel = panel;
        c->closeObject = close;
        c->currentVersion = engine::GameObject::Create("Current")->AddComponent<engine::LocalizationParams>();
        c->actualVersion = engine::GameObject::Create("Actual")->AddComponent<engine::LocalizationParams>();
        Step();
        EXPECT_FALSE(panelObject->activeSelf()) << "it waits for the answer";
        // The inner quotes make the version a JSON text, while true and false stand bare as JSON
        // booleans; a quoted "true" would be refused by Read.
        remote->Answer(RemoteConfigOrigin::Remote, {{"androidVersion", "\"99.0\""}, {"androidUpdateIsNecessarily", forced ? "true" : "false"}});
        EXPECT_TRUE(panelObject->activeSelf());
        EXPECT_EQ(close->activeSelf(), !forced);
        EXPECT_EQ(c->currentVersion->GetParameterValue("ver"), engine::Application::Version());
        EXPECT_EQ(c->actualVersion->GetParameterValue("ver"), "99.0");
        c->Skip();
        // An optional update gets 120 frames to close its panel after Skip; with a forced one the
        // panel must still be open after the same wait.
        Steps(120);
        EXPECT_EQ(panelObject->activeSelf(), forced);
    }
}

}  // namespace
