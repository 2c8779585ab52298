#pragma once
// The remote-configuration platform service: one fetch of named values, answered once.
//
// This build has no configuration server: the local service answers every fetch at once with the
// built-in defaults (origin Default), so nothing is taken over. Tests install their own service.
#include <functional>
#include <map>
#include <memory>
#include <string>

enum class RemoteConfigOrigin { Default = 0, Cached = 1, Remote = 2 };

struct RemoteConfigAnswer {
    RemoteConfigOrigin origin = RemoteConfigOrigin::Default;
    std::map<std::string, std::string> values;
};

class RemoteConfigService {
public:
    using Done = std::function<void(const RemoteConfigAnswer&)>;
    virtual ~RemoteConfigService() = default;
    // Starts a fetch; `done` is called once with the answer (possibly before Fetch returns).
    virtual void Fetch(Done done) = 0;

    static RemoteConfigService& Current();
    // Replaces the service; null puts the local one back. Reset with the run state.
    static void Install(std::unique_ptr<RemoteConfigService> service);
};
