#pragma once
// The remote-configuration service: one fetch of one JSON object of named values, answered once.
//
// The values come from LORNFIELD_REMOTE_CONFIG (a file, or an https:// address) when it is set, else
// from the setting "remoteConfig" of resources/Services/Services.json; with neither the answer is
// the built-in defaults (origin Default), at once. A fetched answer (origin Remote) is cached in the
// data folder; a fetch that fails answers with the cache (Cached) when there is one, else Default,
// within the request's 5 s. A text over 64 KiB, nested deeper than 64 levels or not an object is
// refused whole (logged), as a failed fetch.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

enum class RemoteConfigOrigin { Default = 0, Cached = 1, Remote = 2 };

struct RemoteConfigAnswer {
    RemoteConfigOrigin origin = RemoteConfigOrigin::Default;
    nlohmann::json values = nlohmann::json::object();
};

class RemoteConfigService {
public:
    using Done = std::function<void(const RemoteConfigAnswer&)>;
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;
    static constexpr int kMaxDepth = 64;
    static constexpr int kTimeoutSeconds = 5;
    static constexpr const char* kCacheFile = "remote_config.json";
    static constexpr const char* kSourceVariable = "LORNFIELD_REMOTE_CONFIG";

    virtual ~RemoteConfigService() = default;
    // Starts a fetch; `done` is called once with the answer (possibly before Fetch returns).
    virtual void Fetch(Done done) = 0;

    // Reads a configuration text into one object; false (with `why`) when it is refused whole.
    static bool Parse(const std::string& text, nlohmann::json& out, std::string& why);

    static RemoteConfigService& Current();
    // Replaces the service; null puts the local one back. Reset with the run state.
    static void Install(std::unique_ptr<RemoteConfigService> service);
};

// The service of the game: a file or an https:// address, with the cache in the data folder.
class SourcedRemoteConfigService : public RemoteConfigService {
public:
    void Fetch(Done done) override;
    // The source in use: the variable, else the setting; "" for none.
    static std::string Source();

private:
    static void Answer(const Done& done, const std::string& text, const std::string& from);
    static void Failed(const Done& done, const std::string& why);
};
