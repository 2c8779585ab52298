/*
 * Reads the command line into options, then runs the whole program from start-up through the frame
 * loop to shutdown. Parse checks the syntax and range of values and leaves some of them as text,
 * which Run converts again with the same helpers. Run opens the outputs, renderer, audio and
 * preferences before it loads the first scene, and each frame goes from input through the world
 * update to optional state samples. A headless run takes its time from a fixed step, a windowed
 * one from the steady clock. Final outputs are written before the world is told to quit, and the
 * services close after the world is reset.
 */
#include "engine/application.h"

#include <SDL2/SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <thread>
#include <utility>

#include "engine/audio/audio_system.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/kernel/log.h"
#include "engine/physics/physics2d.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/render/renderer.h"
#include "engine/state_snapshot.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/log_file.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"

namespace engine {

const std::string& Application::Version() {
    static const std::string v = LORNFIELD_VERSION;
    return v;
}
const std::string& Application::Identifier() {
    static const std::string id = "com.pellowen.lornfield";
    return id;
}

// Run prints this text too when the requested scene does not exist. The ranges given here are
// repeated in Parse and its helpers, so a changed limit has to be changed in both places.
const char* Application::Usage() {
    return "usage: lornfield [--headless] [--data-dir DIR] [--scene NAME|INDEX] [--frames N] [--dt SECONDS]\n"
           "                 [--seed N] [--input FILE] [--screenshot PATH] [--log FILE] [--utc TIME] [--dev]\n"
           "                 [--state FILE [--state-every N]] [--export-levels DIR] [--level-file FILE] [--help]\n"
           "  --headless         draw offscreen; every clock follows the fixed frame step\n"
           "  --data-dir DIR     folder of the preferences store (default $XDG_DATA_HOME/lornfield)\n"
           "  --scene NAME|INDEX the first scene, by name or build index (default 0)\n"
           "  --frames N         run N frames (0 to 2147483647) and quit\n"
           "  --dt SECONDS       fixed frame step, above 0 and at most 1 (default 1/60)\n"
           "  --seed N           seed of the game's random generator (0 to 18446744073709551615)\n"
           "  --input FILE       scripted input, one event a line, frames from 1\n"
           "  --screenshot PATH  write the last frame as PNG\n"
           "  --log FILE         append every log line to FILE\n"
           "  --utc TIME         start of the UTC clock: YYYY-MM-DD HH:MM:SS (or with a T)\n"
           "  --dev              developer keys and tools\n"
           "  --state FILE       at the end, write the game state and its hash as JSON to FILE\n"
           "  --state-every N    with --state: also after every N-th frame, to FILE with -FRAME before its\n"
           "                     extension (out.json: out-300.json, out-600.json, ...)\n"
           "  --export-levels DIR with --dev: write each level's level file into DIR and exit\n"
           "  --level-file FILE  with --dev and --scene: play the scene's level with FILE's objects\n"
           "  --help             print this and exit\n";
}

namespace {
// A whole number of type T in [lo, hi]: decimal digits only, with a leading minus where T is signed;
// no spaces, no plus sign, nothing after the digits.
template <class T>
bool ParseWhole(const std::string& s, T lo, T hi, T& out) {
    // from_chars stops at the first character it cannot use, so "12abc" is caught by comparing p
    // with the end of the text. A number too large for T comes back as an error code, and a minus
    // is not accepted for an unsigned T. out is written only on success.
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// A scene given as digits (or a minus and digits) is a build index; anything else is a name.
bool LooksLikeIndex(const std::string& s) {
    // A leading plus counts as well, so "+5" is treated as an index and then refused by ParseWhole
    // instead of being looked up as a name. A lone sign has no digits and counts as a name.
    size_t i = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// A frame step: a finite number above 0 and at most 1 second.
bool ParseStep(const std::string& s, float& out) {
    // from_chars also reads "nan" and "inf". The isfinite test is needed for NaN, which would pass
    // both range comparisons because each of them is false. Exponents are accepted: "1e-2" is a
    // step of 0.01.
    float v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v) || v <= 0 || v > 1)
        return false;
    out = v;
    return true;
}

// "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" (a 'T' may stand for the space): a real calendar day of the
// years 1 to 9999 and a time of day from 00:00:00 to 23:59:59.
bool ParseUtc(const std::string& s, DateTime& out) {
    // Checking the length first keeps the fixed positions used below inside the string.
    if (s.size() != 10 && s.size() != 19) return false;
    auto field = [&](size_t at, size_t len, int& v) {
        v = 0;
        for (size_t i = at; i < at + len; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            v = v * 10 + (s[i] - '0');
        }
        return true;
    };
    // With a date alone the time fields stay 0, which means midnight.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    if (!field(0, 4, y) || s[4] != '-' || !field(5, 2, mo) || s[7] != '-' || !field(8, 2, d)) return false;
    if (s.size() == 19) {
        if ((s[10] != ' ' && s[10] != 'T') || !field(11, 2, h) || s[13] != ':' || !field(14, 2, mi) ||
            s[16] != ':' || !field(17, 2, se))
            return false;
    }
    // The calendar check refuses days that do not exist: 2023-02-29 fails while 2024-02-29 passes.
    // Year 0 needs its own test because chrono counts it as a valid year.
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(mo)},
                                          std::chrono::day{static_cast<unsigned>(d)}};
    if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || se > 59) return false;
    out = DateTime::FromYMDHMS(y, mo, d, h, mi, se, DateTime::Kind::Utc);
    return true;
}

// Whether a file can be written at `path` (an existing file is opened without changing it; a probe
// file made where none stood is removed again). `why` tells what stands in the way.
bool CanWriteFile(const std::string& path, std::string& why) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        why = "it is a folder";
        return false;
    }
    // Must be asked before the open, since O_CREAT makes the file and the answer would then be
    // true every time. Without O_TRUNC an existing file keeps its content.
    const bool existed = std::filesystem::exists(path, ec);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    ::close(fd);
    if (!existed) std::filesystem::remove(path, ec);
    return true;
}
}  // namespace

// Fills o as it goes, so after a false return the options before the bad one are already set.
// --help does not end the parsing: a bad argument after it still fails. When an option is
// repeated, the later value wins.
bool Application::Parse(const std::vector<std::string>& args, AppOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Advancing i here makes the loop skip the value. It is taken as it stands even with a
            // leading dash, so "--scene -1" reaches the range check and gets its specific message.
            out = args[++i];
            if (out.empty()) {
                error = a + " needs a value, not an empty one";
                return false;
            }
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--dev") o.dev = true;
        else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
        else if (a == "--input") { if (!value(o.inputFile)) return false; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return false; }
        else if (a == "--log") { if (!value(o.logFile)) return false; }
        else if (a == "--state") { if (!value(o.stateFile)) return false; }
        else if (a == "--export-levels") { if (!value(o.exportLevels)) return false; }
        else if (a == "--level-file") { if (!value(o.levelFile)) return false; }
        else if (a == "--scene") {
            if (!value(o.scene)) return false;
            int index = 0;
            // Only the form is checked here and index is dropped; o.scene stays text. Whether the
            // scene exists can be told only after Run has loaded the build list.
            if (LooksLikeIndex(o.scene) && !ParseWhole(o.scene, 0, std::numeric_limits<int>::max(), index)) {
                error = "bad --scene: " + o.scene + " (a build index is 0 to 2147483647)";
                return false;
            }
        } else if (a == "--utc") {
            if (!value(o.utc)) return false;
            // The parsed time is dropped as well; Run parses o.utc again when it sets the clock.
            DateTime t;
            if (!ParseUtc(o.utc, t)) {
                error = "bad --utc: " + o.utc + " (a UTC date and time YYYY-MM-DD HH:MM:SS of the years 1 to 9999)";
                return false;
            }
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!ParseWhole(v, 0, std::numeric_limits<int>::max(), o.frames)) {
                error = "bad --frames: " + v + " (a whole number from 0 to 2147483647)";
                return false;
            }
        } else if (a == "--state-every") {
            if (!value(v)) return false;
            if (!ParseWhole(v, 1, std::numeric_limits<int>::max(), o.stateEvery)) {
                error = "bad --state-every: " + v + " (a whole number from 1 to 2147483647)";
                return false;
            }
        } else if (a == "--dt") {
            if (!value(v)) return false;
            if (!ParseStep(v, o.dt)) {
                error = "bad --dt: " + v + " (seconds, above 0 and at most 1)";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // Parsed into a local first, so o.seed is set only by a good value. An unset seed
            // differs from 0: Run seeds the generator with 0 when that was given and leaves it
            // alone when nothing was.
            std::uint64_t seed = 0;
            if (!ParseWhole(v, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max(), seed)) {
                error = "bad --seed: " + v + " (a whole number from 0 to 18446744073709551615)";
                return false;
            }
            o.seed = seed;
        } else {
            error = "unknown argument: " + a;
            return false;
        }
    }
    // Checked after the loop, so the two options may come in either order.
    if (o.stateEvery > 0 && o.stateFile.empty()) {
        error = "--state-every needs --state FILE";
        return false;
    }
    return true;
}

// For "runs/out.json" and frame 300 the result is "runs/out-300.json". A name without an extension
// just gets the number at its end.
std::string Application::SampleStateFile(const std::string& stateFile, int frame) {
    const std::filesystem::path p(stateFile);
    return (p.parent_path() / (p.stem().string() + "-" + std::to_string(frame) + p.extension().string())).string();
}

// Returns 0 on success, 2 when an option or output is refused before the game starts, and 1 when
// the build list does not load or an output fails later. With --export-levels the exporter's own
// code is returned.
int Application::Run(const AppOptions& o) {
    dev_ = o.dev;
    quitRequested_ = false;
    // Outputs that cannot be written end the run before it starts, rather than after it.
    if (!o.logFile.empty() && !Log::SetFile(o.logFile)) return 2;
    for (const auto& [what, path] : {std::pair{"screenshot", &o.screenshot}, std::pair{"state file", &o.stateFile}}) {
        if (std::string why; !path->empty() && !CanWriteFile(*path, why)) {
            std::fprintf(stderr, "cannot write the %s %s: %s\n", what, path->c_str(), why.c_str());
            Log::SetFile("");
            return 2;
        }
    }
    // Seeding comes before the first scene loads, so random draws made while loading already
    // follow the seed.
    if (o.seed) Random::InitState(*o.seed);

    bool headless = o.headless;
    // Headless mode can come from the option, from the lack of both display variables, or from the
    // renderer itself. That is why the value is read back after Init, and the code below must use
    // this local and not o.headless.
    if (!headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        Log::Info("No display: running headless");
        headless = true;
    }
    Renderer& renderer = Renderer::Get();
    renderer.Init(headless);
    headless = renderer.IsHeadless();
    headless_ = headless;
    // Headless runs stay silent and record what would play.
    Audio::Get().Init(!headless);
    Physics2D::debugDraw = o.dev;

    const std::string dataDir = o.dataDir.empty() ? Prefs::DefaultDataDir() : o.dataDir;
    if (!Prefs::Open(dataDir)) Log::Error("Preferences store could not be opened under " + dataDir + "; using memory");

    // A headless run is deterministic: every clock follows the fixed frame step.
    const float fixedDt = o.dt > 0 ? o.dt : 1.0f / 60.0f;
    // Without --utc the clock starts at the present time and from then on moves only by the frame
    // step. Parse has already refused malformed text, so the result of ParseUtc is not looked at
    // again.
    if (headless) {
        DateTime start = Clock::UtcNow();
        if (!o.utc.empty()) ParseUtc(o.utc, start);
        Clock::SetUtcOverride(start);
    }

    // The preferences store and the renderer are open by now, so each early return from here on
    // closes both.
    if (!o.inputFile.empty() && !Input::LoadScript(o.inputFile)) {
        std::fprintf(stderr, "input script %s refused (see the log)\n", o.inputFile.c_str());
        Prefs::Close();
        renderer.Shutdown();
        return 2;
    }

    World::drawBegin = [&renderer] { renderer.BeginFrame(); };
    World::drawEnd = [&renderer] { renderer.EndFrame(); };

    if (!SceneManager::LoadBuildList()) {
        Prefs::Close();
        renderer.Shutdown();
        return 1;
    }
    // Exporting needs the build list but no scene, so it ends the run here. The code stays 2
    // unless the exporter was called, and the exporter is an optional hook that may be empty.
    if (!o.exportLevels.empty()) {
        int code = 2;
        if (!o.dev)
            std::fprintf(stderr, "--export-levels is a developer tool: add --dev\n");
        else if (!exportLevels)
            std::fprintf(stderr, "--export-levels: the level file writer is not part of this build\n");
        else
            code = exportLevels(o.exportLevels);
        Prefs::Close();
        renderer.Shutdown();
        return code;
    }
    if (!o.levelFile.empty()) {
        // Picks the first reason that applies, or null to go on. The test below calls useLevelFile
        // only when this is null, so an empty hook is never called. The replacement must be in
        // place before the scene loads.
        const char* refused = !o.dev ? "--level-file is a developer tool: add --dev\n"
                              : o.scene.empty() ? "--level-file needs the --scene whose level it replaces\n"
                              : !useLevelFile ? "--level-file: the level builder is not part of this build\n"
                                              : nullptr;
        if (refused || !useLevelFile(o.levelFile, o.scene)) {
            if (refused) std::fputs(refused, stderr);
            else std::fprintf(stderr, "--level-file %s does not read (see the log)\n", o.levelFile.c_str());
            Prefs::Close();
            renderer.Shutdown();
            return 2;
        }
    }
    int first = 0;
    if (!o.scene.empty()) {
        // Text such as "3" becomes build index 3, and a name is looked up. An index that does not
        // parse becomes -1, which leaves the refusal to the validity check below.
        if (!LooksLikeIndex(o.scene)) first = SceneManager::GetSceneByName(o.scene).buildIndex;
        else if (!ParseWhole(o.scene, 0, std::numeric_limits<int>::max(), first)) first = -1;
        if (!SceneManager::GetSceneByBuildIndex(first).IsValid()) {
            std::fprintf(stderr, "no scene %s in the build list\n%s", o.scene.c_str(), Usage());
            Prefs::Close();
            renderer.Shutdown();
            return 2;
        }
    }
    SceneManager::LoadSceneImmediate(first);

    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    bool focusSent = false;
    bool sampleFailed = false;
    // A negative frame count runs until something asks to quit. With 0 the loop body never runs,
    // yet the outputs and the shutdown steps after it still do.
    for (int frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
        Input::BeginFrame();
        if (!headless) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                Input::HandleSdlEvent(e);
                if (e.type == SDL_APP_LOWMEMORY) lowMemory.Invoke();
                if (e.type == SDL_WINDOWEVENT) {
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) World::SendApplicationFocus(true);
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) World::SendApplicationFocus(false);
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) World::SendApplicationPause(true);
                    if (e.window.event == SDL_WINDOWEVENT_RESTORED) World::SendApplicationPause(false);
                }
            }
        }
        // Script frames count from 1, so the frame about to run is frameCount + 1. This stands
        // before the quit test, so a quit asked for by the script or by beforeFrame ends the run
        // without playing that frame.
        Input::ApplyScript(Time::frameCount + 1);
        if (beforeFrame) beforeFrame();
        if (Input::QuitRequested() || quitRequested_) break;

        // In a window realDt is the measured time and dt is the same time capped at 0.1: after a
        // stall of half a second the game moves on by 0.1 while realDt is 0.5. With --dt, dt stays
        // fixed and only realDt is measured. The first frame uses the fixed step for both, because
        // its measurement would start before the loop.
        float dt = fixedDt, realDt = fixedDt;
        if (!headless) {
            auto now = clock::now();
            realDt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (o.dt <= 0) dt = std::min(realDt, 0.1f);
            if (frame == 0) dt = realDt = fixedDt;
        } else {
            // The clock moves before the world runs, so code in this frame already reads the new
            // time.
            Clock::Advance(dt);
        }
        World::Frame(dt, realDt);
        // Sent once, after the first frame. Later focus changes come from window events, which a
        // headless run does not poll.
        if (!focusSent) {
            World::SendApplicationFocus(true);  // the application starts focused
            focusSent = true;
        }
        // frame counts from 0, so with a step of 300 the first sample follows frame index 299 and
        // is named 300. A failed write does not stop the run but makes its exit code 1.
        if (o.stateEvery > 0 && (frame + 1) % o.stateEvery == 0) {
            const std::string sample = SampleStateFile(o.stateFile, frame + 1);
            if (!WriteStateFile(sample)) {
                Log::Error("The game state could not be written to " + sample);
                sampleFailed = true;
            }
        }
        if (!headless) {
            // Hold the target frame rate (60 unless the game asks for another).
            int fps = Time::targetFrameRate > 0 ? Time::targetFrameRate : 60;
            // last was taken when this frame's time was measured, so spent covers the work since
            // then. At 60 frames a second the budget is about 16.7 ms, and 10 ms of work leaves
            // about 6.7 ms to sleep.
            auto budget = std::chrono::duration<double>(1.0 / fps);
            auto spent = clock::now() - last;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }

    // Screenshot and state are written before the pause and quit notices, so they show the last
    // frame and not what handlers of those notices change. One failed output does not keep the
    // other from being tried.
    int exitCode = sampleFailed ? 1 : 0;
    if (!o.screenshot.empty() && !renderer.SavePng(o.screenshot)) {
        Log::Error("Screenshot could not be written to " + o.screenshot);
        exitCode = 1;
    }
    if (!o.stateFile.empty() && !WriteStateFile(o.stateFile)) {
        Log::Error("The game state could not be written to " + o.stateFile);
        exitCode = 1;
    }
    // The pause notice goes out before the store closes, so the game can save.
    World::SendApplicationPause(true);
    World::SendApplicationQuit();
    Prefs::Save();
    // The world is torn down while the store, audio and renderer are still open, so objects that
    // use them during their destruction still can.
    World::Reset();
    Prefs::Close();
    Audio::Get().Shutdown();
    renderer.Shutdown();
    // Asked last, so a log write that failed during shutdown also counts.
    if (!o.logFile.empty() && LogFileFailed()) exitCode = 1;  // told on standard error when it failed
    return exitCode;
}

}  // namespace engine
