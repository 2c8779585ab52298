#pragma once
// Local notifications on the core rig, and the notification rewards of the saved game ("nRs").
//
// Parts of the game register a notification for a future moment; the queue goes to the desktop's
// notifier when the application is paused (minimised) and is stored under "notifications", and
// everything is cancelled when it comes back. Push moments are stored in one fixed form,
// "YYYY-MM-DD HH:MM:SS" (UTC); an entry whose moment cannot be read is dropped (logged).
//
// Reward windows open one at a time from the saved payloads. A window closed without its take
// button keeps its payload for the next start, and the next window follows.
#include <optional>
#include <string>
#include <vector>

#include "core/rig/CoreSingleton.h"
#include "core/rig/ICoreSingleton.h"
#include "engine/clock.h"
#include "engine/kernel/event.h"
#include "engine/kernel/sequence.h"
#include "services/notifications/NotificationReward.h"

class NotificationController : public CoreSingleton<NotificationController>, public ICoreSingleton {
public:
    enum class ENotifyPlatform { Null = 0, Android = 1, Ios = 2 };
    struct NotificationInfo {
        std::string title;
        std::string text;
        std::string timeToPush;
        std::string smallIcon;
        std::string largeIcon;
        std::string customData;
        template <class V>
        void Fields(V& v) {
            v("title", title);
            v("text", text);
            v("timeToPush", timeToPush);
            v("smallIcon", smallIcon);
            v("largeIcon", largeIcon);
            v("customData", customData);
        }
    };
    struct PackingClass {
        std::vector<std::string> strings;
        template <class V>
        void Fields(V& v) {
            v("strings", strings);
        }
    };
    static constexpr const char* saveName = "notifications";
    static constexpr const char* channelID = "Dorrin_Channel";
    static constexpr const char* kChannelId = channelID;
    static constexpr const char* kWindowTemplate = "UI/NotificationWindow";

    std::optional<std::vector<NotificationInfo>> notifications;
    ENotifyPlatform notifyPlatform = ENotifyPlatform::Null;
    engine::Ref<NotificationReward> notificationReward;
    engine::SequenceHandle rewardRoutine;

    void Init() override;
    bool IsInInitialize() override { return isInInitialize; }
    bool IsInitialized() override { return isInitialized; }
    float MaxTimeForInit() override { return 3.0f; }

    void RegisterNotify(const std::string& title, const std::string& text, engine::DateTime pushUtc, const std::string& smallIcon,
                        const std::string& largeIcon, const std::string& customData);
    void CancelAllNotifications();
    std::optional<std::string> CheckAppOpenedByNotify() { return std::nullopt; }
    std::vector<std::string> SaveNotificationRewards() const;
    void LoadNotificationRewards(const std::vector<std::string>& data);

    static inline engine::Event<> OnEndOfInit;
    static bool IsOpened() { return St().opened; }
    static void SetOpened(bool open) { St().opened = open; }
    // The channel registered with the platform ("" before).
    static const std::string& RegisteredChannel() { return St().channel; }

    // The fixed form of push moments, and its reading back.
    static std::string FormatPush(engine::DateTime utc);
    static bool ParsePush(const std::string& text, engine::DateTime& out);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    void LoadQueue();
    void DropPassed();
    void SaveQueue();
    void Send(const NotificationInfo& info);
    NotificationReward* Rewards();
    engine::Sequence RewardWindowsRoutine();

    void OnNotificationsSwitchedOn();
    engine::Sequence SwitchedOnRoutine();
    bool hooked_ = false;
    bool windowsRunning_ = false;
    struct Statics {
        bool opened = false;
        std::string channel;
    };
    static Statics& St();
};

// The Android API level; this platform has none and answers 0.
class AndroidSDKVersion {
public:
    static int Get() { return 0; }
};

// An empty scene controller.
class ServicesController : public engine::Component {};
