#pragma once
// The advertisement adapter: the bridge to the advertisement SDK that AdController drives.
//
// This build has no advertisement SDK: the local adapter is initialised as soon as it is started and
// reports advertisements as enabled. Tests install their own adapter.
#include <memory>

class AdAdapter {
public:
    virtual ~AdAdapter() = default;
    virtual void Start() = 0;
    virtual bool IsInitialized() const = 0;
    // The SDK's answer whether advertisements are enabled.
    virtual bool AdIsEnabled() const = 0;

    static AdAdapter& Current();
    // Replaces the adapter; null puts the local one back. Reset with the run state.
    static void Install(std::unique_ptr<AdAdapter> adapter);
};
