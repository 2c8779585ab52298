#pragma once
// Local notifications on the core rig: its staged start (the notification channel), and the pending
// notification rewards that travel in the saved game ("nRs").
//
// This is the start-up contract and the saved part only. The pending rewards are kept exactly as they
// were read and written back; checking and granting them, and scheduling the time-warp notification
// on application pause, come with the full service later.
#include <string>
#include <vector>

#include "core/rig/CoreSingleton.h"
#include "core/rig/ICoreSingleton.h"
#include "engine/kernel/event.h"

class NotificationController : public CoreSingleton<NotificationController>, public ICoreSingleton {
public:
    static constexpr const char* kChannelId = "Dorrin_Channel";

    void Init() override;
    bool IsInInitialize() override { return isInInitialize; }
    bool IsInitialized() override { return isInitialized; }
    float MaxTimeForInit() override { return 3.0f; }

    // Adds each payload text as a pending notification reward.
    void LoadNotificationRewards(const std::vector<std::string>& data);
    // The payload text of every pending reward, in order; empty when there are none.
    std::vector<std::string> SaveNotificationRewards() const { return pendingRewards_; }

    // Raised when the service has finished or declined its start.
    static inline engine::Event<> OnEndOfInit;
    // True while a notification-reward window is open.
    static bool IsOpened() { return St().isOpened; }
    static void SetOpened(bool open) { St().isOpened = open; }
    // The channel registered with the platform ("" before).
    static const std::string& RegisteredChannel() { return St().channel; }

    // A local notification waiting for the next pause to be scheduled.
    struct Notify {
        std::string title;
        std::string text;
        std::string smallIcon;
        std::string largeIcon;
        std::string fireTime;  // the UTC time as the decimal serial
        std::string customData;
    };
    // Queues a notification (scheduling it on pause comes with the full service).
    static void RegisterNotify(Notify notify) { registered.push_back(std::move(notify)); }
    static inline std::vector<Notify> registered;

private:
    std::vector<std::string> pendingRewards_;

    struct Statics {
        bool isOpened = false;
        std::string channel;
    };
    static Statics& St();
};
