#include "engine/application.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/kernel/log.h"
#include "engine/physics/physics2d.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/render/renderer.h"
#include "engine/kernel/resources.h"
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

const char* Application::Usage() {
    return "usage: lornfield [--headless] [--data-dir DIR] [--scene NAME|INDEX] [--frames N] [--dt SECONDS]\n"
           "                 [--seed N] [--input FILE] [--screenshot PATH] [--log FILE] [--utc TIME] [--dev]\n";
}

namespace {
bool ParseInt(const std::string& s, long long& out) {
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && end && *end == '\0';
}
bool ParseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}
bool ParseUtc(const std::string& s, DateTime& out) {
    int y, mo, d, h = 0, mi = 0, se = 0;
    char sep = ' ';
    int n = std::sscanf(s.c_str(), "%d-%d-%d%c%d:%d:%d", &y, &mo, &d, &sep, &h, &mi, &se);
    if (n != 3 && n != 7) return false;
    if (n == 7 && sep != 'T' && sep != ' ') return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 || se > 60) return false;
    out = DateTime::FromYMDHMS(y, mo, d, h, mi, se, DateTime::Kind::Utc);
    return true;
}
}  // namespace

bool Application::Parse(const std::vector<std::string>& args, AppOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--headless") o.headless = true;
        else if (a == "--dev") o.dev = true;
        else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
        else if (a == "--scene") { if (!value(o.scene)) return false; }
        else if (a == "--input") { if (!value(o.inputFile)) return false; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return false; }
        else if (a == "--log") { if (!value(o.logFile)) return false; }
        else if (a == "--utc") {
            if (!value(o.utc)) return false;
            DateTime t;
            if (!ParseUtc(o.utc, t)) { error = "bad --utc time: " + o.utc; return false; }
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!ParseInt(v, n) || n < 0) { error = "bad --frames: " + v; return false; }
            o.frames = static_cast<int>(n);
        } else if (a == "--dt") {
            if (!value(v)) return false;
            if (!ParseFloat(v, o.dt) || o.dt <= 0 || o.dt > 1) { error = "bad --dt: " + v; return false; }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!ParseInt(v, n) || n < 0) { error = "bad --seed: " + v; return false; }
            o.seed = static_cast<std::uint64_t>(n);
        } else {
            error = "unknown argument: " + a;
            return false;
        }
    }
    return true;
}

int Application::Run(const AppOptions& o) {
    dev_ = o.dev;
    quitRequested_ = false;
    if (!o.logFile.empty()) Log::SetFile(o.logFile);
    if (o.seed) Random::InitState(*o.seed);

    bool headless = o.headless;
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
    if (headless) {
        DateTime start = Clock::UtcNow();
        if (!o.utc.empty()) ParseUtc(o.utc, start);
        Clock::SetUtcOverride(start);
    }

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
    int first = 0;
    if (!o.scene.empty()) {
        long long n = 0;
        if (ParseInt(o.scene, n)) first = static_cast<int>(n);
        else first = SceneManager::GetSceneByName(o.scene).buildIndex;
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
        Input::ApplyScript(Time::frameCount + 1);
        if (Input::QuitRequested() || quitRequested_) break;

        float dt = fixedDt, realDt = fixedDt;
        if (!headless) {
            auto now = clock::now();
            realDt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (o.dt <= 0) dt = std::min(realDt, 0.1f);
            if (frame == 0) dt = realDt = fixedDt;
        } else {
            Clock::Advance(dt);
        }
        World::Frame(dt, realDt);
        if (!focusSent) {
            World::SendApplicationFocus(true);  // the application starts focused
            focusSent = true;
        }
        if (!headless) {
            // Hold the target frame rate (60 unless the game asks for another).
            int fps = Time::targetFrameRate > 0 ? Time::targetFrameRate : 60;
            auto budget = std::chrono::duration<double>(1.0 / fps);
            auto spent = clock::now() - last;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }

    if (!o.screenshot.empty() && !renderer.SavePng(o.screenshot)) {
        Log::Error("Screenshot could not be written to " + o.screenshot);
    }
    // The pause notice goes out before the store closes, so the game can save.
    World::SendApplicationPause(true);
    World::SendApplicationQuit();
    Prefs::Save();
    World::Reset();
    Prefs::Close();
    Audio::Get().Shutdown();
    renderer.Shutdown();
    return 0;
}

}  // namespace engine
