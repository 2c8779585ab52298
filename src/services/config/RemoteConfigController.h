#pragma once
// Remote configuration on the core rig: one fetch at start-up, twelve values with built-in defaults,
// and the actions that wait for the answer (RemoteConfigController::UseWhenLoad).
//
// A value of the wrong type, an integer outside 32 bits or below 0, or a text over 64 characters or
// with control characters is logged with its key and ignored: the default stays.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/rig/CoreSingleton.h"
#include "core/rig/ICoreSingleton.h"
#include "services/config/RemoteConfigService.h"

class RemoteConfigController : public CoreSingleton<RemoteConfigController>, public ICoreSingleton {
public:
    struct RemoteData {
        bool androidUpdateIsNecessarily = false;
        static constexpr const char* androidUpdateIsNecessarilyKey = "androidUpdateIsNecessarily";
        bool iOSUpdateIsNecessarily = false;
        static constexpr const char* iOSUpdateIsNecessarilyKey = "iOSUpdateIsNecessarily";
        std::string androidVer;
        static constexpr const char* androidVerKey = "androidVersion";
        std::string iOSVer;
        static constexpr const char* iOSVerKey = "iOSVersion";
        bool tenjinIsOn = false;
        static constexpr const char* teninKey = "TenjinOn";
        bool networkAdsIsOn = false;
        static constexpr const char* networkAdsKey = "NetworkAds";
        std::string aBTestName;
        static constexpr const char* aBTestNameKey = "ABTestName";
        std::string aBTestVal;
        static constexpr const char* aBTestValKey = "ABTestVal";
        int interDelay = 0;
        static constexpr const char* interDelayKey = "interDelay";
        int adInterStart = 0;
        static constexpr const char* adInterStartKey = "adInterStart";
        int adBannerStart = 0;
        static constexpr const char* adBannerStartKey = "adBannerStart";
        bool amplitudeOn = false;
        static constexpr const char* amplitudeOnKey = "AmplitudeOn";
    };
    static constexpr std::size_t kMaxText = 64;

    void Init() override;
    bool IsInInitialize() override { return isInInitialize; }
    bool IsInitialized() override { return isInitialized; }
    float MaxTimeForInit() override { return 1.0f; }

    // True once the answer has been applied and the queued actions have run.
    static bool IsInited() { return St().isInited; }
    static bool ConfigIsResponced() { return St().configIsResponced; }
    // Runs the action at once when initialisation has begun and the answer is in, otherwise queues
    // it for the answer.
    static void UseWhenLoad(std::function<void()> action);

    // The values (their defaults until an answer with values came).
    static const RemoteData& Data() { return St().defaultData; }
    static bool UpdateIsNecessarly() { return Data().androidUpdateIsNecessarily; }
    static std::string ActualVersion() { return Data().androidVer; }
    // None until values were taken over from a Remote or Cached answer.
    static std::optional<std::string> ABTestName();
    static std::optional<std::string> ABTestVal();
    static int InterDelay() { return Data().interDelay; }
    static int AdInterStart() { return Data().adInterStart; }
    static int AdBannerStart() { return Data().adBannerStart; }
    static bool AmplitudeIsOn() { return Data().amplitudeOn; }
    static bool TenjinIsOn() { return Data().tenjinIsOn; }
    static bool NetworkAdsIsOn() { return Data().networkAdsIsOn; }

    // The answer's handling (the fetch-completed notice).
    void ResponceConfigs(const RemoteConfigAnswer& answer);
    // Reads the twelve values from an answer's object, each checked (bad ones logged, defaults kept).
    static RemoteData Read(const nlohmann::json& values);

private:
    struct Statics {
        bool isAppear = false;
        bool isInited = false;
        bool configIsResponced = false;
        bool haveValues = false;
        RemoteData defaultData;
        std::vector<std::function<void()>> responcedEvents;
    };
    static Statics& St();
};
