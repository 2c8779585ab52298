// The publisher's version check over HttpClient against an HTTPS server on 127.0.0.1 whose
// certificate the test makes with openssl: what is sent, how each answer is read, time-outs and
// refused certificates, and the addresses that send nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/application.h"
#include "engine/platform/http_client.h"
#include "engine_test.h"
#include "https_server.h"
#include "services/config/ForceAppUpdater.h"

namespace {

using Result = Tarnwick::ForceAppUpdater::ResultVersionValidation;
namespace fs = std::filesystem;

// A test calls Serve to start the server and write its address, sets the answer, and then calls
// Validate, which leaves the frame count and the time taken in the fields for the test to check.
class VersionCheck : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = TempContent() + "/certs";
        fs::create_directories(dir_);
        ASSERT_TRUE(test_https::MakeCertificate(dir_, "local", "127.0.0.1"));
        // The certificate is self-signed, so the client accepts it only when the file itself is
        // given as an extra authority.
        engine::HttpClient::SetExtraCaFile(dir_ + "/local.crt");
    }
    void TearDown() override {
        server.Stop();
        EngineTest::TearDown();
    }
    // The updater takes its address from this content file, so Base has to run before Validate.
    // The address is pasted into the JSON unescaped and must hold no quotes.
    void Base(const std::string& address) {
        WriteContent("resources/Services/Services.json", R"({"versionCheckAddress": ")" + address + R"("})");
    }
    // A failed ASSERT leaves this helper but not the test that called it. The address is written
    // after Start because the port is not known earlier.
    void Serve(const std::string& name = "local") {
        ASSERT_TRUE(server.Start(dir_ + "/" + name + ".crt", dir_ + "/" + name + ".key"));
        Base("https://127.0.0.1:" + std::to_string(server.port()) + "/");
    }
    // Runs the check with frames going on, each a real 10 ms apart; the results called back.
    std::vector<Result> Validate(double maxSeconds = 8) {
        std::vector<Result> results;
        const auto main = std::this_thread::get_id();
        bool onMain = true;
        // The callback notes its thread as well as the result, because the result must be
        // delivered on the thread that runs the frames.
        Tarnwick::ForceAppUpdater::Validate([&](Result r) {
            results.push_back(r);
            onMain = onMain && std::this_thread::get_id() == main;
        });
        const auto start = std::chrono::steady_clock::now();
        frames = 0;
        // The loop ends at the first result or at the limit. The default of 8 s lies above the
        // answer held for six seconds, so a missing time-out shows as a wrong result and not as a
        // hang.
        while (results.empty() && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < maxSeconds) {
            Step();
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The time is taken before the extra frames below, so they do not count towards it.
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Steps(5);  // nothing more comes
        EXPECT_TRUE(onMain);
        // A request still pending here could call back into a later check.
        EXPECT_EQ(engine::HttpClient::Pending(), 0u);
        return results;
    }
    test_https::Server server;
    std::string dir_;
    int frames = 0;
    double elapsed = 0;
};

TEST_F(VersionCheck, PostsTheBuildToTheValidationPathAsJson) {
    Serve();
    server.Answer(200, "true");
    EXPECT_EQ(Validate(), std::vector<Result>{Result::CorrectVersion});
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/api/v1/validate");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
    // The body is compared as text, so the order of the keys and the absence of spaces are part of
    // what is tested.
    const std::string body = R"({"bundleID":"com.pellowen.lornfield","platform":"android","version":")" +
                             engine::Application::Version() + R"("})";
    EXPECT_EQ(requests[0].body, body);
    EXPECT_TRUE(Logged("[AppVersionValidation] Try validate with data: " + body));
    EXPECT_TRUE(Logged("[AppVersionValidation] Version correct"));
}

TEST_F(VersionCheck, EachAnswerGivesOneResult) {
    struct Case {
        int status;
        const char* body;
        Result result;
        const char* line;
    };
    // Blanks and letter case around "true" do not matter. The status comes before the body: a 500
    // that says "true" is still an error.
    const std::vector<Case> cases = {
        {200, "true", Result::CorrectVersion, "[AppVersionValidation] Version correct"},
        {200, " TRUE \n", Result::CorrectVersion, "[AppVersionValidation] Version correct"},
        {200, "false", Result::IncorrectVersion, "[AppVersionValidation] incorrect version"},
        {200, "undefined bundle id", Result::InternalError, "[AppVersionValidation] Incorrect bundle id"},
        {500, "true", Result::InternalError, "[AppVersionValidation] HttpError: "},
        {200, "maybe", Result::InternalError, "[AppVersionValidation] Unexpected answer"},
    };
    Serve();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        engine::Log::StartCapture();
        server.Answer(c.status, c.body);
        // Comparing with a list of one checks the result and also that it was called back exactly
        // once.
        EXPECT_EQ(Validate(), std::vector<Result>{c.result});
        EXPECT_TRUE(Logged(c.line));
    }
}

TEST_F(VersionCheck, AnAnswerHeldSixSecondsIsANetworkErrorAtFiveWhileFramesRun) {
    Serve();
    // The server holds the answer for 6 s, so a result before 5.9 s must come from the client's
    // own time-out. The server's wait is cut short when TearDown stops it.
    server.Answer(200, "true", 6);
    EXPECT_EQ(Validate(), std::vector<Result>{Result::NetworkError});
    EXPECT_GT(elapsed, 4.8);
    EXPECT_LT(elapsed, 5.9);
    // At 10 ms a frame, five seconds give at most about 500 frames; 200 leaves room for a slow
    // machine, yet a send that blocked the frames would stay far below it.
    EXPECT_GT(frames, 200) << "the frames go on while the request waits";
    EXPECT_TRUE(Logged("[AppVersionValidation] NetworkError: "));
}

TEST_F(VersionCheck, RefusedConnectionsAndCertificatesAreNetworkErrors) {
    // A closed port: a server started and stopped leaves its port free.
    Serve();
    const int port = server.port();
    server.Stop();
    Base("https://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_EQ(Validate(), std::vector<Result>{Result::NetworkError});

    // A certificate nobody vouches for, and one for another host vouched for.
    ASSERT_TRUE(test_https::MakeCertificate(dir_, "untrusted", "127.0.0.1"));
    ASSERT_TRUE(test_https::MakeCertificate(dir_, "elsewhere", "elsewhere.example"));
    for (const char* name : {"untrusted", "elsewhere"}) {
        SCOPED_TRACE(name);
        test_https::Server other;
        ASSERT_TRUE(other.Start(dir_ + "/" + name + ".crt", dir_ + "/" + name + ".key"));
        other.Answer(200, "true");
        // For "untrusted" the trusted file stays the local one, so nothing vouches for the server.
        // For "elsewhere" the server's own certificate is trusted, which leaves the wrong host as
        // the sole reason to refuse.
        engine::HttpClient::SetExtraCaFile(dir_ + "/" + (std::string(name) == "elsewhere" ? "elsewhere" : "local") + ".crt");
        Base("https://127.0.0.1:" + std::to_string(other.port()) + "/");
        EXPECT_EQ(Validate(), std::vector<Result>{Result::NetworkError});
        EXPECT_TRUE(other.Requests().empty()) << "nothing is sent over a refused connection";
        other.Stop();
    }
}

TEST_F(VersionCheck, AnAddressThatIsNotHttpsOrHasNoFinalSlashSendsNothing) {
    // The server is running and would answer "true", so the empty request list at the end shows
    // that the addresses were refused before anything was sent.
    Serve();
    server.Answer(200, "true");
    for (const std::string& base : {"http://127.0.0.1:" + std::to_string(server.port()) + "/",
                                    "https://127.0.0.1:" + std::to_string(server.port())}) {
        SCOPED_TRACE(base);
        Base(base);
        // One second is enough, because the refusal does not wait for the network.
        EXPECT_EQ(Validate(1), std::vector<Result>{Result::InternalError});
        EXPECT_TRUE(Logged("[AppVersionValidation] Failed send request (internal error) "));
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST(HttpClientAddress, OnlyHttpsWithAHostIsSent) {
    for (const char* ok : {"https://a.example/", "https://127.0.0.1:8443/x?y=1"}) EXPECT_TRUE(engine::HttpClient::IsSecureAddress(ok)) << ok;
    // These fail for different reasons: another scheme, an empty host, a blank inside the host, or
    // no text at all.
    for (const char* no : {"http://a.example/", "https:///path", "ftp://a.example", "https://a b/", "", "https://"})
        EXPECT_FALSE(engine::HttpClient::IsSecureAddress(no)) << no;
}

}  // namespace
