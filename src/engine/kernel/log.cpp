/*
 * Sends each message that passes the switch and the filter to the console, an optional file, an
 * in-memory capture and registered listeners. Info, Warning, Error and a failed Assert funnel into
 * Write, which checks once and then serves the outputs in that order. Settings, captured entries,
 * the open file and the listeners share one state object, reached through S(), so a change made by
 * a setter applies from the next message on.
 */
#include "engine/kernel/log.h"
#include "engine/kernel/log_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace engine {
namespace {
struct LogState {
    LogType filter = LogType::Log;
    bool enabled = true;
    bool echo = true;
    bool capturing = false;
    std::vector<LogEntry> captured;
    std::unique_ptr<std::ofstream> file;
    std::string filePath;
    bool fileFailed = false;  // a write to the file failed since it was opened
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
};
// Built on first use, so a message logged while other static objects are still being set up finds
// a ready state.
LogState& S() {
    static LogState s;
    return s;
}
const char* Prefix(LogType t) {
    switch (t) {
        case LogType::Error: return "[error] ";
        case LogType::Assert: return "[assert] ";
        case LogType::Warning: return "[warning] ";
        case LogType::Exception: return "[exception] ";
        default: return "";
    }
}
// Any filter but Log has the same effect: plain messages and warnings are dropped.
bool Passes(LogType type, LogType filter) {
    if (filter == LogType::Log) return true;
    return type == LogType::Error || type == LogType::Assert || type == LogType::Exception;
}
}  // namespace

void Log::Info(std::string_view m) { Write(LogType::Log, m); }
void Log::Warning(std::string_view m) { Write(LogType::Warning, m); }
void Log::Error(std::string_view m) { Write(LogType::Error, m); }
void Log::Assert(bool c, std::string_view m) {
    if (!c) Write(LogType::Assert, m);
}

void Log::SetFilter(LogType f) { S().filter = f; }
LogType Log::Filter() { return S().filter; }
void Log::SetEnabled(bool on) { S().enabled = on; }
bool Log::Enabled() { return S().enabled; }
void Log::SetEcho(bool on) { S().echo = on; }

bool Log::SetFile(const std::string& path) {
    auto& s = S();
    // The old file closes before the new path is tried, so after a failed open Write has no file
    // and skips that step.
    s.file.reset();
    s.filePath = path;
    s.fileFailed = false;
    if (path.empty()) return true;
    std::error_code ec;
    const bool folder = std::filesystem::is_directory(path, ec);
    // Cleared so that a nonzero value below comes from this open; a stream need not set errno,
    // hence the fallback text.
    errno = 0;
    if (!folder) s.file = std::make_unique<std::ofstream>(path, std::ios::app);
    if (folder || !*s.file) {
        s.file.reset();
        const char* why = folder ? "it is a folder" : errno ? std::strerror(errno) : "it cannot be opened";
        std::fprintf(stderr, "[error] cannot open log file %s: %s\n", path.c_str(), why);
        return false;
    }
    return true;
}

bool LogFileFailed() { return S().fileFailed; }

void Log::StartCapture() {
    S().capturing = true;
    S().captured.clear();
}
std::vector<LogEntry> Log::StopCapture() {
    S().capturing = false;
    return std::move(S().captured);
}
const std::vector<LogEntry>& Log::Captured() { return S().captured; }
bool Log::Contains(std::string_view fragment) {
    for (auto& e : S().captured)
        if (e.message.find(fragment) != std::string::npos) return true;
    return false;
}

int Log::AddSink(Sink sink) {
    // Ids count up from 1 and Reset does not rewind them, so an id kept from before a Reset cannot
    // remove a newer sink.
    int id = S().nextSink++;
    S().sinks[id] = std::move(sink);
    return id;
}
void Log::RemoveSink(int id) { S().sinks.erase(id); }

// Echo, the open file and its failure flag keep their values.
void Log::Reset() {
    auto& s = S();
    s.filter = LogType::Log;
    s.enabled = true;
    s.capturing = false;
    s.captured.clear();
    s.sinks.clear();
}

void Log::Write(LogType type, std::string_view message) {
    auto& s = S();
    if (!s.enabled || !Passes(type, s.filter)) return;
    LogEntry entry{type, std::string(message)};
    if (s.echo) {
        FILE* out = (type == LogType::Log) ? stdout : stderr;
        // A string_view need not end in a zero byte, so the length is passed along with the
        // pointer.
        std::fprintf(out, "%s%.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
    }
    if (s.file) {
        errno = 0;
        *s.file << Prefix(type) << message << '\n' << std::flush;
        // The stream stays failed after the first error, so later messages come here too; the flag
        // keeps the report to one.
        if (!*s.file && !s.fileFailed) {
            // Told once; the run ends with an error status (LogFileFailed).
            s.fileFailed = true;
            std::fprintf(stderr, "[error] cannot write log file %s: %s\n", s.filePath.c_str(),
                         errno ? std::strerror(errno) : "the write failed");
        }
    }
    if (s.capturing) s.captured.push_back(entry);
    if (!s.sinks.empty()) {
        auto sinks = s.sinks;  // a sink may remove itself
        for (auto& [id, sink] : sinks) sink(entry);
    }
}

}  // namespace engine
