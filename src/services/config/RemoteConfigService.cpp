/*
 * Gets the remote configuration as one JSON object from an https address or a local file, and
 * falls back to the cached copy and then to no values. Fetch chooses the source and passes the
 * text to Answer, which parses, caches and reports it; a failed fetch or a refused text goes to
 * Failed, which tries the cache. Both use Parse, so fresh and cached texts meet the same limits.
 * The current service sits in one slot, filled on first use or by Install and emptied when the run
 * state resets.
 */
#include "services/config/RemoteConfigService.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/kernel/log.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/platform/http_client.h"
#include "engine/prefs.h"

namespace {
std::unique_ptr<RemoteConfigService>& Slot() {
    // A function-local static is built on first use, so the slot does not depend on the
    // initialisation order of other files.
    static std::unique_ptr<RemoteConfigService> s;
    return s;
}
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { Slot().reset(); });

const char* kTag = "[RemoteConfig] ";

// The deepest nesting of arrays and objects in a JSON text, strings skipped; stops counting past
// `limit`, so a hostile text is never parsed.
int Depth(const std::string& text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        // Brackets inside a string do not count, and an escaped quote does not end the string:
        // {"a":[1]} gives 2, while {"a":"[["} gives 1.
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (c == '}' || c == ']') {
            // Surplus closers can take the depth below 0 and hide later nesting, but the parser
            // stops at the first unmatched closer and never reaches it.
            --depth;
        }
    }
    return deepest;
}

// An empty result means there is no cache; callers have to test for it before using the path.
std::string CachePath() {
    const std::string& dir = engine::Prefs::DataDir();
    if (dir.empty()) return "";
    return (std::filesystem::path(dir) / RemoteConfigService::kCacheFile).string();
}

bool ReadFile(const std::string& path, std::string& out) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return false;
    // An oversized file is not loaded. The filler is one byte over the limit and the function
    // reports success, so the logged reason is the length and not an unreadable file.
    if (size > RemoteConfigService::kMaxTextBytes) {
        out.assign(RemoteConfigService::kMaxTextBytes + 1, ' ');  // refused by the length check
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}
}  // namespace

// The length and nesting limits are checked before the parser sees the text. `out` is written on
// success only, so a refused text leaves the caller's value as it was.
bool RemoteConfigService::Parse(const std::string& text, nlohmann::json& out, std::string& why) {
    if (text.size() > kMaxTextBytes) {
        why = "the text is longer than " + std::to_string(kMaxTextBytes) + " bytes";
        return false;
    }
    if (Depth(text, kMaxDepth) > kMaxDepth) {
        why = "the text is nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    // The last argument turns exceptions off; a syntax error then gives a discarded value, tested
    // next.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        why = "the text is not JSON";
        return false;
    }
    if (!j.is_object()) {
        why = "the text is not one JSON object";
        return false;
    }
    out = std::move(j);
    return true;
}

// The reference holds only until Install or a run-state reset replaces the service, so ask again
// instead of keeping it.
RemoteConfigService& RemoteConfigService::Current() {
    if (!Slot()) Slot() = std::make_unique<SourcedRemoteConfigService>();
    return *Slot();
}

void RemoteConfigService::Install(std::unique_ptr<RemoteConfigService> service) { Slot() = std::move(service); }

// ------------------------------------------------------------------ the game's service

std::string SourcedRemoteConfigService::Source() {
    // The environment variable goes before the resource setting; set but empty, it counts as not
    // set.
    if (const char* v = std::getenv(kSourceVariable); v && *v) return v;
    const nlohmann::json* j = engine::Resources::LoadData("Services/Services");
    if (j && j->is_object()) {
        auto it = j->find("remoteConfig");
        if (it != j->end() && it->is_string()) return it->get<std::string>();
    }
    return "";
}

void SourcedRemoteConfigService::Fetch(Done done) {
    // With no source or with a file, `done` runs before Fetch returns; with an address that was
    // sent, it runs from the client's handler.
    const std::string source = Source();
    if (source.empty()) {
        engine::Log::Info(std::string(kTag) + "no source is set; the built-in values apply");
        if (done) done(RemoteConfigAnswer{});
        return;
    }
    if (source.find("://") != std::string::npos) {
        if (!engine::HttpClient::IsSecureAddress(source)) return Failed(done, "only https:// addresses are fetched: " + source);
        engine::HttpRequest request;
        request.method = "GET";
        request.url = source;
        request.timeoutSeconds = kTimeoutSeconds;
        std::string error;
        // The handler holds copies of `done` and `source` and no `this`, so it does not depend on
        // the service still being installed when the response comes.
        const bool sent = engine::HttpClient::Send(
            request,
            [done, source](const engine::HttpResponse& r) {
                if (r.result == engine::HttpResponse::Result::Success) Answer(done, r.text, source);
                else Failed(done, source + ": " + r.error);
            },
            error);
        if (!sent) Failed(done, error);
        return;
    }
    std::string text;
    if (!ReadFile(source, text)) return Failed(done, "the file " + source + " cannot be read");
    Answer(done, text, source);
}

void SourcedRemoteConfigService::Answer(const Done& done, const std::string& text, const std::string& from) {
    RemoteConfigAnswer answer;
    std::string why;
    if (!Parse(text, answer.values, why)) return Failed(done, from + ": " + why + "; ignored");
    // A local file counts as Remote too; Cached is kept for values that Failed reads back.
    answer.origin = RemoteConfigOrigin::Remote;
    if (const std::string cache = CachePath(); !cache.empty()) {
        const std::string tmp = cache + ".tmp";
        {
            // The inner block closes the stream, and so flushes it, before the rename.
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out << answer.values.dump();
        }
        std::error_code ec;
        std::filesystem::rename(tmp, cache, ec);
        // A failed rename costs only the cache: the fetched values are still delivered below.
        if (ec) engine::Log::Warning(std::string(kTag) + "the answer could not be cached: " + ec.message());
    }
    engine::Log::Info(std::string(kTag) + "values fetched from " + from);
    if (done) done(answer);
}

void SourcedRemoteConfigService::Failed(const Done& done, const std::string& why) {
    engine::Log::Error(std::string(kTag) + "fetch failed: " + why);
    RemoteConfigAnswer answer;
    std::string text, cacheWhy;
    const std::string cache = CachePath();
    // The order matters: no read without a path, and no parse without a text. The reason for a
    // refused cache is not logged.
    if (!cache.empty() && ReadFile(cache, text) && Parse(text, answer.values, cacheWhy)) {
        answer.origin = RemoteConfigOrigin::Cached;
        engine::Log::Info(std::string(kTag) + "the cached values apply");
    } else {
        // Gives the caller an empty object in place of null, while the origin keeps its initial
        // value. `done` is still called, so the controller can finish its initialisation after a
        // failure.
        answer.values = nlohmann::json::object();
        engine::Log::Info(std::string(kTag) + "the built-in values apply");
    }
    if (done) done(answer);
}
