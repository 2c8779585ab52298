#pragma once
// Remote configuration on the core rig: one fetch at start-up, the values taken over from the answer,
// and the actions that wait for the answer.
//
// This is the start-up contract and the values the rest of the game reads; the update prompts and
// the A/B test hand-over of the full service are added with it later.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/rig/CoreSingleton.h"
#include "core/rig/ICoreSingleton.h"
#include "services/RemoteConfigService.h"

class RemoteConfigController : public CoreSingleton<RemoteConfigController>, public ICoreSingleton {
public:
    void Init() override;
    bool IsInInitialize() override { return isInInitialize; }
    bool IsInitialized() override { return isInitialized; }
    float MaxTimeForInit() override { return 1.0f; }

    // True once the fetch has completed and the queued actions have run.
    static bool IsInited() { return St().answered; }
    // Runs the action at once when the remote configuration has been started and has answered,
    // otherwise queues it for the answer.
    static void UseWhenLoad(std::function<void()> action);

    // "" when the key is unset; none when no values were taken over.
    static std::optional<std::string> ABTestName();
    static std::optional<std::string> ABTestVal();
    // false when unset or before any answer.
    static bool AmplitudeIsOn();
    // 0 when unset or before any answer.
    static int InterDelay();
    static int AdInterStart();
    static int AdBannerStart();
    // The integer value of a key when one was taken over and it reads as an integer.
    static std::optional<int> IntValue(const std::string& key);

private:
    void OnFetched(const RemoteConfigAnswer& answer);

    struct Statics {
        bool started = false;
        bool answered = false;
        bool haveValues = false;
        std::map<std::string, std::string> values;
        std::vector<std::function<void()>> queue;
    };
    static Statics& St();
};
