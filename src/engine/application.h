#pragma once
// The application: command line, window or headless run, and the main loop around World::Frame.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/kernel/event.h"

namespace engine {

struct AppOptions {
    bool headless = false;
    std::string dataDir;          // empty: the default data folder
    std::string scene;            // name or build index; empty: scene 0
    int frames = -1;              // -1: run until the window closes
    float dt = 0;                 // 0: headless 1/60 s, windowed the measured frame time
    std::optional<std::uint64_t> seed;
    std::string inputFile;
    std::string screenshot;
    std::string logFile;
    std::string stateFile;        // the game state at the end, as JSON (see engine/state_snapshot.h)
    int stateEvery = 0;           // --state-every N: also after every N-th frame, to FILE-<frame>.ext
    std::string utc;              // start of the UTC clock, "YYYY-MM-DD HH:MM:SS" (or with a T)
    bool dev = false;
    std::string exportLevels;     // --export-levels DIR (with --dev): write every level's file and exit
    std::string levelFile;        // --level-file FILE (with --dev): the --scene level built from FILE
    bool help = false;            // --help: print the usage and exit 0
};

class Application {
public:
    // Parses and range-checks the command line; false (with `error` set) on a bad argument.
    static bool Parse(const std::vector<std::string>& args, AppOptions& out, std::string& error);
    static const char* Usage();
    // Where --state-every writes the state after `frame`: FILE with -<frame> before its extension.
    static std::string SampleStateFile(const std::string& stateFile, int frame);
    // Runs the game; returns the process exit code.
    static int Run(const AppOptions& options);

    static bool DevMode() { return dev_; }
    static void SetDevMode(bool on) { dev_ = on; }
    static bool IsHeadless() { return headless_; }
    static const std::string& Version();
    static const std::string& Identifier();   // the application id
    static void Quit() { quitRequested_ = true; }
    // The system's notice that memory is short (raised on SDL's low-memory event; tests raise it).
    static inline Event<> lowMemory;
    // Called every frame after the input of the frame is in, before the world's frame: a program
    // driving the game in process (pointer routing, checks) hooks it here. Run leaves it as set.
    static inline std::function<void()> beforeFrame;
    // The developer tools' writer of level files (--export-levels DIR): the exit code; set by the
    // tools layer.
    static inline std::function<int(const std::string& dir)> exportLevels;
    // Loads the scene `scene` as a shell whose builder places the level file's objects (--level-file).
    static inline std::function<bool(const std::string& file, const std::string& scene)> useLevelFile;

private:
    static inline bool dev_ = false;
    static inline bool headless_ = true;
    static inline bool quitRequested_ = false;
};

}  // namespace engine
