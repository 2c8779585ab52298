// Fuzz run of the data readers: the shipped files under content/ are mutated (bytes, truncation,
// type swaps, deep nesting, huge numbers and strings) and fed to each loader, to the "saveGame"
// reader and to the scripted-input parser, for a bounded time per target.
//
//   lornfield_fuzz SECONDS_PER_TARGET SEED [--mem-mb N] [--out DIR] [--keep-slow SECONDS] [TARGET...]
//   lornfield_fuzz --replay TARGET FILE_UNDER_CONTENT INPUT
//
// A crash, a sanitizer report, a run longer than the hang limit, an exception out of a reader or a
// process grown past the memory limit ends the run with exit 1; the failing input is printed (the
// first bytes, escaped) and written whole to DIR/failing-input, with the line that replays it.
// Without failure the exit is 0.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/economy/ResourcesController.h"
#include "core/flow/EventsController.h"
#include "core/flow/LevelsManager.h"
#include "core/flow/WinLooseCondition.h"
#include "core/rig/CoreSingleton.h"
#include "core/rig/SaveLoad.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_data.h"
#include "engine/input.h"
#include "tools/editor/EditorLevelData.h"
#include "tools/editor/LevelStore.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/world.h"
#include "engine/localization/localization_manager.h"
#include "engine/prefs.h"
#include "mutator.h"

#if defined(__SANITIZE_ADDRESS__)
#define LORNFIELD_FUZZ_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LORNFIELD_FUZZ_ASAN 1
#endif
#endif

// Present when a sanitizer runtime is linked in: called when it reports and ends the process.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace fs = std::filesystem;

namespace {

constexpr unsigned kHangSeconds = 30;  // one input, under the sanitizers (the slowest take a few seconds)

// ---------------------------------------------------------------- what is running, for the report
// Kept in plain buffers so that a signal handler can write them out.
struct Current {
    char header[1024] = "";
    const char* input = nullptr;
    size_t size = 0;
    char inputFile[1024] = "";
} g_current;

void WriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w <= 0) return;
        p += w;
        n -= static_cast<size_t>(w);
    }
}
void WriteText(int fd, const char* s) { WriteAll(fd, s, std::strlen(s)); }

// The failing input: its start, escaped, on standard error, and all of it in the input file.
// Async-signal-safe: no allocation, only write(2).
void ReportCurrent(const char* why) {
    WriteText(2, "\n==== FUZZ FAILURE: ");
    WriteText(2, why);
    WriteText(2, "\n");
    WriteText(2, g_current.header);
    if (g_current.inputFile[0]) {
        int fd = open(g_current.inputFile, O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd >= 0) {
            WriteAll(fd, g_current.input, g_current.size);
            close(fd);
        }
    }
    char line[64];
    int n = std::snprintf(line, sizeof line, "input (%zu bytes, first 2048 escaped):\n", g_current.size);
    WriteAll(2, line, n > 0 ? static_cast<size_t>(n) : 0);
    static const char hex[] = "0123456789abcdef";
    char out[8];
    for (size_t i = 0; i < g_current.size && i < 2048; ++i) {
        const unsigned char c = static_cast<unsigned char>(g_current.input[i]);
        if (c == '\n' || (c >= 0x20 && c < 0x7f && c != '\\')) {
            out[0] = static_cast<char>(c);
            WriteAll(2, out, 1);
        } else {
            out[0] = '\\';
            out[1] = 'x';
            out[2] = hex[c >> 4];
            out[3] = hex[c & 15];
            WriteAll(2, out, 4);
        }
    }
    WriteText(2, "\n==== END OF FAILING INPUT\n");
}

void OnSanitizerDeath() { ReportCurrent("sanitizer report (above)"); }

void OnSignal(int sig) {
    ReportCurrent(sig == SIGALRM ? "hang: one input ran past the time limit" : strsignal(sig));
    if (sig == SIGALRM) _exit(1);
    signal(sig, SIG_DFL);
    raise(sig);
}

void InstallHandlers() {
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(OnSanitizerDeath);
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGALRM, &sa, nullptr);
    // UBSan stops by abort() (UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1), without the callback.
    sigaction(SIGABRT, &sa, nullptr);
#ifndef LORNFIELD_FUZZ_ASAN
    // The sanitizer reports faults itself; without it, a handler on a stack of its own does, so
    // that a stack overflow is reported too.
    static std::vector<char> altStack(1 << 16);
    stack_t ss{};
    ss.ss_sp = altStack.data();
    ss.ss_size = altStack.size();
    sigaltstack(&ss, nullptr);
    sa.sa_flags = SA_ONSTACK;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &sa, nullptr);
#endif
}

// The most memory the process has held at once.
long PeakResidentMb() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Without the sanitizer, the address space is bounded so that a runaway allocation fails (and is
// reported) instead of taking the machine's memory; the sanitizer's own limits do it otherwise.
void LimitMemory(long memMb) {
#ifndef LORNFIELD_FUZZ_ASAN
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(memMb) * 2 * 1024 * 1024;
    setrlimit(RLIMIT_AS, &limit);
#else
    (void)memMb;
#endif
}

// ---------------------------------------------------------------- targets
struct Seed {
    std::string file;  // under the content copy; empty for inputs that are no content file
    std::string text;
};

struct Target {
    std::string name;
    std::vector<Seed> seeds;
    // Feeds `input` in place of the seed's file (or as the seed's kind of text).
    std::function<void(const Seed& seed, const std::string& input)> run;
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

class Fuzzer {
public:
    Fuzzer(fs::path content, fs::path out) : content_(std::move(content)), out_(std::move(out)) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Frame(1.0f / 30.0f, 1.0f / 30.0f);
    }
    // A fresh world and store, as a new process would have.
    void Fresh() {
        engine::World::Reset();
        engine::Prefs::OpenInMemory();
        engine::Resources::Clear();
    }
    // Runs `run` with `input` written over the seed's file, then puts the shipped text back.
    void WithFile(const Seed& seed, const std::string& input, const std::function<void()>& run) {
        const fs::path file = content_ / seed.file;
        WriteFile(file, input);
        engine::Resources::Clear();
        run();
        Fresh();
        WriteFile(file, seed.text);
        engine::Resources::Clear();
    }

    std::vector<Target> Targets();
    const fs::path& out() const { return out_; }

private:
    std::vector<Seed> Files(const std::string& folder, const std::function<bool(const std::string& rel,
                                                                                 const nlohmann::json&)>& keep) {
        std::vector<Seed> seeds;
        std::vector<fs::path> paths;
        for (auto& e : fs::recursive_directory_iterator(content_ / folder))
            if (e.is_regular_file() && e.path().extension() == ".json") paths.push_back(e.path());
        std::sort(paths.begin(), paths.end());
        for (auto& p : paths) {
            std::string rel = fs::relative(p, content_).generic_string();
            std::string text = ReadFile(p);
            nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
            if (keep(rel, j)) seeds.push_back({rel, std::move(text)});
        }
        return seeds;
    }
    static std::string ResourcePathOf(const std::string& rel) {
        // "resources/LevelData/Level_001.json" -> "LevelData/Level_001"
        std::string p = rel.substr(std::strlen("resources/"));
        return p.substr(0, p.size() - std::strlen(".json"));
    }
    static std::string AssetType(const nlohmann::json& j) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) return {};
        std::string type = j["type"].get<std::string>();
        return engine::TypeRegistry::CreateAsset(type) ? type : std::string();
    }
    void BootRig(int frames) {
        CoreSingleton<LevelsManager>::Get();
        Frames(frames);
        SaveLoad::Save();
    }

    fs::path content_;
    fs::path out_;
};

std::vector<Target> Fuzzer::Targets() {
    std::vector<Target> t;
    auto isScene = [](const std::string& rel, const nlohmann::json&) { return rel != "scenes/build.json"; };
    t.push_back({"scene", Files("scenes", isScene), [this](const Seed& s, const std::string& in) {
                     WithFile(s, in, [&] {
                         engine::SceneManager::LoadBuildList();
                         const std::string name = fs::path(s.file).stem().string();
                         const engine::SceneInfo info = engine::SceneManager::GetSceneByName(name);
                         if (info.IsValid() && engine::SceneManager::LoadSceneImmediate(info.buildIndex)) Frames(3);
                     });
                 }});
    auto isBuildList = [](const std::string& rel, const nlohmann::json&) { return rel == "scenes/build.json"; };
    t.push_back({"build list", Files("scenes", isBuildList), [this](const Seed& s, const std::string& in) {
                     WithFile(s, in, [&] {
                         if (engine::SceneManager::LoadBuildList() && engine::SceneManager::LoadSceneImmediate(0))
                             Frames(2);
                     });
                 }});
    auto isTemplate = [](const std::string&, const nlohmann::json& j) { return AssetType(j).empty(); };
    t.push_back({"template", Files("resources", isTemplate), [this](const Seed& s, const std::string& in) {
                     WithFile(s, in, [&] {
                         if (engine::Instantiate(engine::TemplateRef{ResourcePathOf(s.file)})) Frames(2);
                     });
                 }});
    auto isAsset = [](const std::string&, const nlohmann::json& j) {
        const std::string type = AssetType(j);
        return !type.empty() && type != "SkeletonData" && type != "GlobalConfigs";
    };
    // An asset is loaded, then put to use by a template that names it (a blueprint by its emitter).
    std::vector<Seed> templates = Files("resources", isTemplate);
    t.push_back({"asset", Files("resources", isAsset), [this, templates](const Seed& s, const std::string& in) {
                     WithFile(s, in, [&] {
                         const std::string path = ResourcePathOf(s.file);
                         engine::Resources::LoadAsset(path);
                         engine::Resources::LoadAllAssets(fs::path(path).parent_path().string());
                         for (const Seed& user : templates) {
                             if (user.text.find("\"" + path + "\"") == std::string::npos) continue;
                             if (engine::Instantiate(engine::TemplateRef{ResourcePathOf(user.file)})) Frames(2);
                             break;
                         }
                     });
                 }});
    auto isSkeleton = [](const std::string&, const nlohmann::json& j) { return AssetType(j) == "SkeletonData"; };
    t.push_back({"skeleton", Files("resources", isSkeleton), [this](const Seed& s, const std::string& in) {
                     WithFile(s, in, [&] {
                         auto* data = engine::Resources::Load<engine::SkeletonData>(ResourcePathOf(s.file));
                         if (!data) return;
                         engine::GameObject* go = engine::GameObject::Create("Skeleton");
                         auto* skeleton = go->AddComponent<engine::SkeletonAnimation>();
                         skeleton->SetSkeletonData(data);
                         for (size_t i = 0; i < data->animations.size() && i < 8; ++i) {
                             skeleton->state()->SetAnimation(0, data->animations[i].get(), i % 2 == 0);
                             Frames(2);
                         }
                         for (size_t i = 0; i < data->skins.size() && i < 4; ++i) skeleton->SetSkin(data->skins[i].name);
                         Frames(1);
                     });
                 }});
    auto isSettings = [](const std::string& rel, const nlohmann::json&) { return rel == "resources/GlobalConfigs.json"; };
    t.push_back({"settings", Files("resources", isSettings), [this](const Seed& s, const std::string& in) {
                     WithFile(s, in, [&] { BootRig(5); });
                 }});
    auto any = [](const std::string&, const nlohmann::json&) { return true; };
    t.push_back({"terms", Files("lang", any), [this](const Seed& s, const std::string& in) {
                     WithFile(s, in, [&] {
                         engine::LocalizationManager::Reset();
                         const engine::LocalizationParameters params = {{"0", "zero"}, {"name", "N"}};
                         for (const std::string& code : engine::LocalizationManager::GetAllLanguagesCode(false)) {
                             engine::LocalizationManager::SetCurrentLanguageCode(code);
                             engine::LocalizationManager::GetTranslation("Menu/play", &params);
                         }
                     });
                 }});

    // The saved game: the record a new player's first save writes, and one with every part.
    Fresh();
    BootRig(1);
    Seed fresh{"", engine::Prefs::GetString(SaveLoad::saveGameName)};
    Fresh();
    Seed full{"", R"({"lf":"3","cQ":0,"rC":"{\"r\":[\"{\\\"t\\\":1,\\\"q\\\":250}\"]}","bQ":7,)"
                  R"("lLU":"5249156144000000000","sR":12,"f":1,"sV":"0.0.9","lM":["{\"lT\":1,\"lC\":12,\"\u0430C\":40}"],)"
                  R"("cBL":0,"sC":"{\"q\":2,\"tW\":0,\"lDWA\":\"26.12.2025 01:42\",\"bLDWA\":\"-8586000000000000000\",\"rADT\":\"0\"}",)"
                  R"("tlP":41,"lC":"{\"lC\":\"ru\"}","nRs":["GOLD,5;LIFE,1","SKIP,1"],"hC":"{\"hC\":4}",)"
                  R"("aTC":"{\"cG\":2,\"lTN\":\"test_01\"}","pM":"{\"nC\":[\"noads\"]}",)"
                  R"("tC":"{\"bV\":9,\"kS\":3,\"fS\":0,\"oS\":1,\"dRS\":0,\"rS\":0,\"sS\":0,\"hS\":2}",)"
                  R"("rM":"{\"dCCD\":\"{\\\"lTU\\\":\\\"5249156144000000000\\\",\\\"f\\\":1}\"}","aC":"{\"fSAC\":17}",)"
                  R"("zNewer":{"kept":[1,2,{"x":null}]}})"};
    // The game's use of the record, not only its reading: the record is read, a level starts (levels
    // played, attempts, the reward), is won (completion, the shown coins) and the game saves.
    t.push_back({"saveGame", {fresh, full}, [this](const Seed&, const std::string& in) {
                     Fresh();
                     engine::Prefs::SetString(SaveLoad::saveGameName, in);
                     BootRig(2);
                     engine::SceneManager::LoadBuildList();
                     const engine::SceneInfo level = engine::SceneManager::GetSceneByName("Level_001");
                     if (level.IsValid() && engine::SceneManager::LoadSceneImmediate(level.buildIndex)) {
                         Frames(2);
                         LevelsManager::StartNewScene();
                         if (WinLooseCondition* rules = WinLooseCondition::Get()) {
                             rules->SetWinDelay(0);
                             EventsController::OnCondition.Invoke(WinLooseCondition::Condition::PLAYER_GET_GOLD);
                         }
                         Frames(6);
                         if (auto* wallet = CoreSingleton<ResourcesController>::Get())
                             wallet->AddResource(ResourcesController::ResourceType::COIN, 1);
                     }
                     SaveLoad::Save();
                     Fresh();
                 }});

    const std::vector<Seed> scripts = {
        {"", "# a level played by hand\n10 down 540 960\n12 move 560 940\n14 up 560 940\n30 keydown Escape\n31 keyup Escape\n"},
        {"", "1 key Space\n2 down 0 0\n2 up 0 0\n100 key Return\n\n# end\n200 quit\n"},
    };
    t.push_back({"input", scripts, [this](const Seed&, const std::string& in) {
                     const fs::path file = out_ / "script.txt";
                     WriteFile(file, in);
                     if (engine::Input::LoadScript(file.string())) {
                         const int last = engine::Input::ScriptLastFrame();
                         for (int f = 0; f <= last && f < 2000; ++f) {
                             engine::Input::BeginFrame();
                             engine::Input::ApplyScript(f);
                         }
                         engine::Input::BeginFrame();
                         engine::Input::ApplyScript(last);
                     }
                     Fresh();
                 }});
    const std::vector<Seed> levels = {
        {"", R"({"simplyDoorVector2s":[{"x":1,"y":2}],"simplyDoorQuaternions":[{"x":0,"y":0,"z":0,"w":1}],)"
             R"("simplyDoorSize":[1.5],"lavaVector2s":[{"x":0,"y":0}],"lavaCapacities":[3],"backgroundVariant":1,)"
             R"("foregroundVariant":"Castle_1","knightVector2":{"x":-2,"y":0.5},"levelName":"Cave",)"
             R"("pathPointVector2s":[{"x":0,"y":0},{"x":1,"y":0}],"pathPointType":[1,2],"pathPointLinks":[1,0],)"
             R"("wayLineVector3s":[{"x":0,"y":0,"z":0}],"author":"x"})"},
    };
    t.push_back({"level file", levels, [this](const Seed&, const std::string& in) {
                     tools::editor::EditorLevelData level;
                     if (tools::editor::LevelFromText(in, level, "fuzzed level")) {
                         // What reads writes again and reads back the same.
                         tools::editor::EditorLevelData again;
                         if (!tools::editor::LevelFromText(tools::editor::LevelToText(level), again, "rewritten level") ||
                             !(again == level))
                             std::abort();
                     }
                     const fs::path file = out_ / "level.json";
                     WriteFile(file, in);
                     tools::editor::LevelStore::ReadFile(file.string(), level);
                     Fresh();
                 }});
    return t;
}

// ---------------------------------------------------------------- the run
struct Options {
    double seconds = 1;
    std::uint64_t seed = 1;
    long memMb = 2048;
    double keepSlow = 0;  // inputs slower than this many seconds are kept in the output folder
    fs::path out;
    std::vector<std::string> only;
    std::string replayTarget, replayFile, replayInput;
};

bool ParseOptions(int argc, char** argv, Options& o) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "--replay") {
        o.replayTarget = args[1];
        o.replayFile = args[2];
        o.replayInput = args[3];
        return true;
    }
    if (args.size() < 2) return false;
    try {
        o.seconds = std::stod(args[0]);
        o.seed = std::stoull(args[1]);
    } catch (const std::exception&) {
        return false;
    }
    if (!(o.seconds >= 0 && o.seconds <= 3600)) return false;
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--mem-mb" && i + 1 < args.size()) o.memMb = std::atol(args[++i].c_str());
        else if (args[i] == "--out" && i + 1 < args.size()) o.out = args[++i];
        else if (args[i] == "--keep-slow" && i + 1 < args.size()) o.keepSlow = std::atof(args[++i].c_str());
        else o.only.push_back(args[i]);
    }
    return o.memMb > 0;
}

void SetCurrent(const std::string& target, const Seed& seed, std::uint64_t seedValue, long iteration,
                const std::string& input, const fs::path& inputFile) {
    const std::string file = seed.file.empty() ? "-" : seed.file;
    std::snprintf(g_current.header, sizeof g_current.header,
                  "target \"%s\", file %s, seed %llu, iteration %ld\n"
                  "whole input in %s; replay: lornfield_fuzz --replay \"%s\" \"%s\" %s\n",
                  target.c_str(), file.c_str(), static_cast<unsigned long long>(seedValue), iteration,
                  inputFile.c_str(), target.c_str(), file.c_str(), inputFile.c_str());
    std::snprintf(g_current.inputFile, sizeof g_current.inputFile, "%s", inputFile.c_str());
    g_current.input = input.data();
    g_current.size = input.size();
}

// The loaders catch what their readers and creation steps throw, and log it ("... threw: ..."): a
// fault of the code all the same, so the run counts it.
std::string g_thrown;
void WatchLog() {
    engine::Log::AddSink([](const engine::LogEntry& e) {
        if (e.type == engine::LogType::Error && g_thrown.empty() && e.message.find(" threw: ") != std::string::npos)
            g_thrown = e.message.substr(0, 500);
    });
}

// One input through one target; false (reported) on an exception or a process grown too large.
bool RunOne(const Target& target, const Seed& seed, const std::string& input, long memMb) {
    alarm(kHangSeconds);
    g_thrown.clear();
    bool ok = true;
    try {
        target.run(seed, input);
    } catch (const std::exception& e) {
        ReportCurrent((std::string("exception out of a reader: ") + e.what()).c_str());
        ok = false;
    } catch (...) {
        ReportCurrent("exception out of a reader");
        ok = false;
    }
    alarm(0);
    if (ok && !g_thrown.empty()) {
        ReportCurrent(("exception caught by a loader: " + g_thrown).c_str());
        ok = false;
    }
    if (ok && PeakResidentMb() > memMb) {
        ReportCurrent(("memory: the process grew to " + std::to_string(PeakResidentMb()) + " MB").c_str());
        ok = false;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::cerr << "usage: lornfield_fuzz SECONDS_PER_TARGET SEED [--mem-mb N] [--out DIR] [--keep-slow SECONDS] [TARGET...]\n"
                     "       lornfield_fuzz --replay TARGET FILE_UNDER_CONTENT INPUT\n";
        return 2;
    }
    // Work on a copy of the content, so that a mutated file is never the shipped one.
    char tmpl[] = "/tmp/lornfield-fuzz-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) {
        std::cerr << "lornfield_fuzz: cannot make a work folder\n";
        return 2;
    }
    const fs::path work = dir;
    const fs::path content = work / "content";
    fs::copy(LORNFIELD_CONTENT_DIR, content, fs::copy_options::recursive);
    if (o.out.empty()) o.out = work;
    fs::create_directories(o.out);

    engine::Log::SetEcho(false);
    engine::Resources::SetContentRoot(content.string());
    engine::Prefs::OpenInMemory();
    InstallHandlers();
    LimitMemory(o.memMb);
    WatchLog();

    Fuzzer fuzzer(content, o.out);
    std::vector<Target> targets = fuzzer.Targets();
    int failures = 0;

    if (!o.replayTarget.empty()) {
        for (const Target& t : targets) {
            if (t.name != o.replayTarget) continue;
            Seed seed = t.seeds.empty() ? Seed{} : t.seeds.front();
            for (const Seed& s : t.seeds)
                if (s.file == o.replayFile) seed = s;
            const std::string input = ReadFile(o.replayInput);
            SetCurrent(t.name, seed, 0, 0, input, o.out / "replayed-input");
            const bool ok = RunOne(t, seed, input, o.memMb);
            std::cout << (ok ? "replay passed\n" : "replay failed\n");
            if (ok) fs::remove_all(work);
            return ok ? 0 : 1;
        }
        std::cerr << "lornfield_fuzz: no target \"" << o.replayTarget << "\"\n";
        return 2;
    }

    const fs::path inputFile = o.out / "failing-input";
    for (size_t ti = 0; ti < targets.size(); ++ti) {
        const Target& t = targets[ti];
        if (!o.only.empty() && std::find(o.only.begin(), o.only.end(), t.name) == o.only.end()) continue;
        if (t.seeds.empty()) {
            std::cerr << "lornfield_fuzz: target \"" << t.name << "\" found no shipped file\n";
            ++failures;
            continue;
        }
        fuzz::Mutator mutator(o.seed * 1000003u + ti);
        const auto start = std::chrono::steady_clock::now();
        const auto deadline = start + std::chrono::duration<double>(o.seconds);
        long runs = 0;
        double slowest = 0;
        auto runTimed = [&](const Seed& s, const std::string& input) {
            SetCurrent(t.name, s, o.seed, runs, input, inputFile);
            const auto begin = std::chrono::steady_clock::now();
            if (!RunOne(t, s, input, o.memMb)) ++failures;
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            slowest = std::max(slowest, took);
            if (o.keepSlow > 0 && took > o.keepSlow) {
                const fs::path kept = o.out / ("slow-" + t.name + "-" + std::to_string(runs));
                WriteFile(kept, input);
                std::cout << "fuzz " << t.name << ": " << took << " s for " << (s.file.empty() ? "-" : s.file)
                          << ", kept in " << kept.string() << std::endl;
            }
            ++runs;
        };
        // The shipped files as they are first, then mutations of them until the time is up.
        for (const Seed& s : t.seeds) runTimed(s, s.text);
        while (failures == 0 && std::chrono::steady_clock::now() < deadline) {
            const Seed& s = t.seeds[mutator.Below(t.seeds.size())];
            SetCurrent(t.name + " (while mutating)", s, o.seed, runs, s.text, inputFile);
            runTimed(s, mutator.Mutate(s.text));
        }
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cout << "fuzz " << t.name << ": " << runs << " inputs from " << t.seeds.size() << " files in " << secs
                  << " s, slowest input " << slowest << " s" << std::endl;
        if (failures) break;
    }
    engine::World::Reset();
    engine::Prefs::Close();
    if (failures == 0) fs::remove_all(work);
    std::cout << (failures ? "fuzz: FAILED\n" : "fuzz: no failure\n");
    return failures ? 1 : 0;
}
