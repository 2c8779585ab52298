#pragma once
// The engine log: info, warning, error and assert messages with the game's colour mark-up kept
// verbatim. A filter lets everything through or only errors and asserts; a master switch turns
// logging off. Messages go to standard output and optionally a file; tests capture them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

struct LogEntry {
    LogType type;
    std::string message;
};

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Assert(bool condition, std::string_view message);

    // The filter: Log means everything passes; Error means only errors, asserts and exceptions.
    static void SetFilter(LogType filter);
    static LogType Filter();
    static void SetEnabled(bool on);
    static bool Enabled();

    // Appends to the file from now on; empty closes it. False (told on standard error) when the file
    // cannot be opened for writing.
    static bool SetFile(const std::string& path);
    static void SetEcho(bool toStdout);

    // Capture for tests: every message that passes the filter is also kept in memory.
    static void StartCapture();
    static std::vector<LogEntry> StopCapture();
    static const std::vector<LogEntry>& Captured();
    static bool Contains(std::string_view fragment);

    // Extra listeners (e.g. the debug console).
    using Sink = std::function<void(const LogEntry&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    static void Reset();

private:
    static void Write(LogType type, std::string_view message);
};

}  // namespace engine
