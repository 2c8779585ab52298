// The executable end to end: a headless run writes a screenshot; bad or out-of-range arguments and
// outputs that cannot be written exit 2 with a message; --help exits 0.
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/application.h"

namespace {
namespace fs = std::filesystem;

// mkdtemp writes the unique suffix into the buffer it is given, so the template is a writable
// local array; the std::string returned copies the name before that array goes out of scope.
std::string TempDir() {
    char tmpl[] = "/tmp/lornfield-e2e-XXXXXX";
    char* d = mkdtemp(tmpl);
    return d ? d : "/tmp";
}

// Runs the app through the shell, so callers put values that hold spaces, or are empty, in single
// quotes. A process ended by a signal gives -1 or the shell's own code above 128, neither of which
// matches the 0, 1 or 2 the tests expect.
int RunApp(const std::string& args) {
    std::string cmd = std::string(LORNFIELD_APP) + " " + args + " >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(AppTest, HeadlessRunWritesScreenshotOfTheScene) {
    std::string dir = TempDir();
    std::string png = dir + "/out.png";
    ASSERT_EQ(RunApp("--headless --frames 120 --data-dir " + dir + " --screenshot " + png), 0);
    ASSERT_TRUE(fs::exists(png));
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 540);
    EXPECT_EQ(s->h, 960);
    // Not a blank frame: more than one colour appears down the middle column.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // RGBA32 is four bytes a pixel, so a pixel can be compared as one Uint32. The pitch is in
    // bytes and may include padding, hence pitch / 4, not the width, as the row step below.
    auto* px = static_cast<Uint32*>(rgba->pixels);
    Uint32 first = px[0];
    int differing = 0;
    // Every eighth row of 960 gives 120 samples, each compared with the top left pixel; at least
    // six must differ.
    for (int y = 0; y < rgba->h; y += 8)
        if (px[y * (rgba->pitch / 4) + rgba->w / 2] != first) ++differing;
    EXPECT_GT(differing, 5);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    // The preferences database landing here shows that the run kept its data in the folder it was
    // given.
    EXPECT_TRUE(fs::exists(dir + "/prefs.sqlite3"));
    fs::remove_all(dir);
}

// The exit code of a run and what it wrote to standard output and error (each run is bounded, so
// an option that ran on for ever would fail here rather than hang the suite).
int RunAppCapturing(const std::string& args, std::string& output) {
    // mkstemp creates the file to reserve its name; the descriptor is closed at once because the
    // shell reopens the file by name.
    char tmpl[] = "/tmp/lornfield-e2e-out-XXXXXX";
    const int fd = mkstemp(tmpl);
    if (fd >= 0) close(fd);
    // On expiry timeout exits with 124, which no test expects. Standard error is redirected after
    // standard output, so that both end up in the file.
    const std::string cmd = "timeout 60 " + std::string(LORNFIELD_APP) + " " + args + " >" + tmpl + " 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream in(tmpl);
    std::stringstream text;
    text << in.rdbuf();
    output = text.str();
    fs::remove(tmpl);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(AppTest, BadArgumentsExitWithUsage) {
    // The last entry is well formed and fails only because no such scene exists, so it takes
    // --headless and a single frame; the others fail on the option itself.
    for (const char* args : {"--frames", "--frames -3", "--dt abc", "--bogus", "--utc yesterday", "--scene NoSuchScene --headless --frames 1"})
        EXPECT_EQ(RunApp(args), 2) << args;
}

TEST(AppTest, OutOfRangeOptionsAndUnusableFilesExitWithAMessage) {
    const std::string dir = TempDir();
    const std::string zeroFrame = dir + "/zero.txt";
    std::ofstream(zeroFrame) << "0 quit\n";
    // The message is a fragment looked for anywhere in the output, so a case may name just the
    // option or the whole refused value.
    struct Case {
        std::string args;
        const char* message;
    };
    // The numbers sit where a careless conversion would wrap: 2147483648 is one past the largest
    // int, 4294967297 and 4294967298 would become 1 and 2 if cut to 32 bits, and
    // 18446744073709551616 is 2^64. The dates are one step outside the calendar or the clock, such
    // as 29 February in a year that is not a leap year.
    const Case cases[] = {
        {"--frames 2147483648", "bad --frames: 2147483648"},
        {"--frames 4294967297", "bad --frames: 4294967297"},
        {"--frames 99999999999999999999999", "bad --frames"},
        {"--frames ' 5'", "bad --frames"},
        {"--scene 4294967298", "bad --scene: 4294967298"},
        {"--scene -1", "bad --scene: -1"},
        {"--utc '2024-02-30 00:00:00'", "bad --utc: 2024-02-30 00:00:00"},
        {"--utc '2023-02-29'", "bad --utc"},
        {"--utc '2024-01-01 24:00:00'", "bad --utc"},
        {"--utc '2024-01-01 00:00:60'", "bad --utc"},
        {"--utc '2024-01-01 00:00:00 and more'", "bad --utc"},
        {"--utc '0000-01-01 00:00:00'", "bad --utc"},
        {"--dt nan", "bad --dt: nan"},
        {"--dt inf", "bad --dt"},
        {"--dt -0.5", "bad --dt"},
        {"--seed 18446744073709551616", "bad --seed: 18446744073709551616"},
        {"--seed 99999999999999999999999999", "bad --seed"},
        {"--seed -1", "bad --seed"},
        {"--state-every 0 --state " + dir + "/s.json", "bad --state-every: 0"},
        {"--state-every 5", "--state-every needs --state FILE"},
        {"--input " + dir, "it is a folder"},
        {"--input " + zeroFrame, "bad frame number '0'"},
        {"--screenshot " + dir, "cannot write the screenshot"},
        {"--screenshot " + dir + "/missing/out.png", "cannot write the screenshot"},
        {"--log " + dir, "cannot open log file"},
        {"--log " + dir + "/missing/run.log", "cannot open log file"},
        // Empty values are refused, not taken as "none".
        {"--screenshot ''", "--screenshot needs a value"},
        {"--scene ''", "--scene needs a value"},
        {"--log ''", "--log needs a value"},
        // An input script is a regular file of bounded size: a device never ends, and a FIFO with no
        // writer would hang the open.
        {"--input /dev/zero", "it is not a regular file"},
        {"--input /dev/urandom", "it is not a regular file"},
        {"--input " + dir + "/fifo", "it is not a regular file"},
    };
    // The table holds only the FIFO's path; the FIFO itself must exist before the loop, or its
    // case would meet a missing file instead of one of the wrong kind.
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(RunAppCapturing("--headless --frames 1 --data-dir " + dir + " " + c.args, output), 2) << c.args;
        EXPECT_NE(output.find(c.message), std::string::npos) << c.args << "\n" << output;
    }
    // Refusing an output in a missing folder must not create that folder on the way.
    EXPECT_FALSE(fs::exists(dir + "/missing"));
    fs::remove_all(dir);
}

// A write that fails at the end is an error status, not a silent 0 with an empty file.
TEST(AppTest, WritesThatFailGiveStatusOne) {
    // /dev/full opens normally and then fails each write with "no space left", so these runs get
    // past the checks made on opening, which exit 2, and fail only when the data is written.
    const std::string dir = TempDir();
    std::string output;
    EXPECT_EQ(RunAppCapturing("--headless --frames 2 --data-dir " + dir + " --screenshot /dev/full", output), 1);
    EXPECT_NE(output.find("Cannot save /dev/full"), std::string::npos) << output;
    EXPECT_EQ(RunAppCapturing("--headless --frames 120 --data-dir " + dir + " --log /dev/full", output), 1);
    EXPECT_NE(output.find("cannot write log file /dev/full"), std::string::npos) << output;
    fs::remove_all(dir);
}

// The time away is measured once on a normal start from the boot scene, where the rig is made
// after the launch's focus notice.
TEST(AppTest, AStartFromTheBootSceneThreeHoursLaterLogsTheTimeAwayOnce) {
    const std::string dir = TempDir();
    std::string output;
    // Both runs share one data folder: this one leaves the saved time that the second, started
    // three hours later, measures from.
    ASSERT_EQ(RunAppCapturing("--headless --frames 120 --data-dir " + dir + " --utc '2026-03-01 09:00:00'", output), 0)
        << output;
    const std::string log = dir + "/second.log";
    ASSERT_EQ(RunAppCapturing("--headless --frames 120 --data-dir " + dir + " --utc '2026-03-01 12:00:00' --log " + log,
                              output),
              0)
        << output;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    const std::string lines = text.str();
    const std::string line = "[#OTC]Invoke offline Time:";
    const size_t at = lines.find(line);
    ASSERT_NE(at, std::string::npos) << lines;
    EXPECT_EQ(lines.find(line, at + 1), std::string::npos) << "measured once";
    // The first run's last heartbeat was written within its two seconds.
    const int seconds = std::atoi(lines.c_str() + at + line.size());
    // The first run lasts 120 frames of 1/60 s, so its last heartbeat lies between 09:00:00 and
    // 09:00:02; measured from there, noon is 10798 to 10800 seconds away.
    EXPECT_GE(seconds, 3 * 3600 - 2);
    EXPECT_LE(seconds, 3 * 3600);
    fs::remove_all(dir);
}

// A state taken on the way is the state a run of that many frames ends with.
TEST(AppTest, TheStateEveryNFramesIsWhatARunOfThatLengthEndsWith) {
    const std::string dir = TempDir();
    const std::string common = "--headless --scene Level_016 --seed 3 ";
    // With 40 frames and a sample every 15, states are written at 15 and 30, and the final one
    // goes to long.json. The runs use separate data folders, so neither starts from what the other
    // saved.
    ASSERT_EQ(RunApp(common + "--frames 40 --data-dir " + dir + "/a --state " + dir + "/long.json --state-every 15"), 0);
    ASSERT_EQ(RunApp(common + "--frames 30 --data-dir " + dir + "/b --state " + dir + "/short.json"), 0);
    // Takes the "hash" key and the start of its value as text. A missing file reads as empty and
    // gives an empty string, which is why the results are first checked not to be empty: two
    // missing files would otherwise compare equal.
    auto hash = [&](const std::string& name) {
        std::ifstream in(dir + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        const size_t at = s.find("\"hash\"");
        return at == std::string::npos ? std::string() : s.substr(at, 30);
    };
    EXPECT_FALSE(hash("long-15.json").empty());
    EXPECT_FALSE(hash("short.json").empty());
    EXPECT_EQ(hash("long-30.json"), hash("short.json"));
    // Guards the comparison above: a hash that never changed would pass it too.
    EXPECT_NE(hash("long-15.json"), hash("long-30.json"));
    EXPECT_FALSE(fs::exists(dir + "/long-45.json"));
    EXPECT_TRUE(fs::exists(dir + "/long.json"));
    // The frame number goes before the last extension only, so the dot in "run.v1" stays; a name
    // with no extension gets it at the end.
    EXPECT_EQ(engine::Application::SampleStateFile("/x/run.v1.json", 300), "/x/run.v1-300.json");
    EXPECT_EQ(engine::Application::SampleStateFile("state", 7), "state-7");
    fs::remove_all(dir);
}

TEST(AppTest, HelpPrintsTheUsageAndExitsZero) {
    std::string output;
    EXPECT_EQ(RunAppCapturing("--help", output), 0);
    // Equality, not a search: nothing but the usage may appear on either stream.
    EXPECT_EQ(output, engine::Application::Usage());
}

TEST(AppTest, ParseTakesEachOptionUpToItsLimits) {
    engine::AppOptions o;
    std::string err;
    // The largest accepted values, next to the refused ones in the cases above: 2147483647 passes
    // where 2147483648 does not, and 29 February is valid in 2024.
    ASSERT_TRUE(engine::Application::Parse({"--frames", "2147483647", "--seed", "18446744073709551615", "--dt", "1",
                                            "--scene", "2147483647", "--utc", "2024-02-29 23:59:59"},
                                           o, err))
        << err;
    EXPECT_EQ(o.frames, 2147483647);
    EXPECT_EQ(o.seed.value(), 18446744073709551615u);
    EXPECT_FLOAT_EQ(o.dt, 1.0f);
    // The lowest values: zero frames, seed 0 and year 1, here as a date with no time. A scene may
    // be given by name as well as by number.
    ASSERT_TRUE(engine::Application::Parse({"--frames", "0", "--seed", "0", "--utc", "0001-01-01", "--scene", "Level_001"},
                                           o, err))
        << err;
    EXPECT_EQ(o.frames, 0);
    // value() throws when no seed is held, so this also shows that 0 counts as a given seed.
    EXPECT_EQ(o.seed.value(), 0u);
    EXPECT_FALSE(o.help);
    ASSERT_TRUE(engine::Application::Parse({"--help"}, o, err));
    EXPECT_TRUE(o.help);
}

TEST(AppTest, ParseReadsEveryOption) {
    engine::AppOptions o;
    std::string err;
    // The date and time are joined by a T here, which is accepted like the space used in the other
    // tests.
    ASSERT_TRUE(engine::Application::Parse({"--headless", "--frames", "5", "--dt", "0.02", "--seed", "7", "--dev",
                                            "--utc", "2026-01-02T03:04:05", "--scene", "Demo"},
                                           o, err))
        << err;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 5);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.seed.value(), 7u);
    EXPECT_TRUE(o.dev);
    EXPECT_EQ(o.scene, "Demo");
}

}  // namespace
