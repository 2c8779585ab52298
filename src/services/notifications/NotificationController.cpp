/*
 * Keeps a queue of future notifications and runs the windows that hand out saved rewards.
 * RegisterNotify only adds to the queue; a pause passes the entries to the desktop notifier and
 * stores them in the preferences, and a resume cancels them and empties the queue. Init reads the
 * stored queue back and, with notifications switched on, registers the channel and selects the
 * platform that Send and CancelAllNotifications act on. The reward side is separate:
 * LoadNotificationRewards fills the NotificationReward component and starts one sequence that
 * opens a window per payload.
 */
#include "services/notifications/NotificationController.h"

#include <cstdio>

#include "core/device/SettingsController.h"
#include "core/economy/OfflineTimeController.h"
#include "engine/json_record.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/platform/desktop_notifier.h"
#include "engine/prefs.h"
#include "ui/result/NR_Panel.h"

LF_REGISTER_COMPONENT(NotificationController)
LF_REGISTER_COMPONENT(ServicesController)

namespace {
[[maybe_unused]] const int kResetEvents = engine::RunState::OnReset([] { NotificationController::OnEndOfInit.Clear(); });
const char* kTag = "NotificationController: ";
}  // namespace

NotificationController::Statics& NotificationController::St() {
    static Statics s;
    // Registered on the first call of St(), once, so the opened flag and the channel name go back
    // to their defaults with the run state.
    [[maybe_unused]] static const int reset = engine::RunState::OnReset([] { St() = Statics(); });
    return s;
}

std::string NotificationController::FormatPush(engine::DateTime utc) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", utc.Year(), utc.Month(), utc.Day(), utc.Hour(), utc.Minute(),
                  utc.Second());
    return buf;
}

bool NotificationController::ParsePush(const std::string& text, engine::DateTime& out) {
    int y, mo, d, h, mi, s;
    char tail;
    // The length and the trailing %c together refuse extra text: a seventh conversion would mean
    // that something follows the seconds. Shorter forms such as "2024-1-5 8:00:00" fail on the
    // length.
    if (text.size() != 19 || std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return false;
    out = engine::DateTime::FromYMDHMS(y, mo, d, h, mi, s, engine::DateTime::Kind::Utc);
    // `out` is already written at this point, so a caller must not use it after a false answer.
    return out.Day() == d;  // no 31 February
}

void NotificationController::Awake() {
    // A reward component set beforehand is kept; otherwise one on the same object is reused before
    // a new one is added.
    if (!notificationReward) {
        NotificationReward* r = gameObject()->GetComponent<NotificationReward>();
        if (!r) r = gameObject()->AddComponent<NotificationReward>();
        notificationReward = r;
    }
}

NotificationReward* NotificationController::Rewards() { return notificationReward.get(); }

void NotificationController::OnEnable() {
    // The flag pairs each Add with one Remove, so a repeated enable cannot subscribe the handlers
    // twice.
    if (hooked_) return;
    hooked_ = true;
    SettingsController::NotificationsOnEvent.Add(this, &NotificationController::OnNotificationsSwitchedOn);
    SettingsController::NotofocationsOffEvent.Add(this, &NotificationController::CancelAllNotifications);
}

void NotificationController::OnDisable() {
    if (!hooked_) return;
    hooked_ = false;
    SettingsController::NotificationsOnEvent.Remove(this, &NotificationController::OnNotificationsSwitchedOn);
    SettingsController::NotofocationsOffEvent.Remove(this, &NotificationController::CancelAllNotifications);
}

// The settings service raises its event before its own flag reads the new value, so the start
// follows in the next frame, when the flag reads "on".
void NotificationController::OnNotificationsSwitchedOn() { StartCoroutine(SwitchedOnRoutine()); }

engine::Sequence NotificationController::SwitchedOnRoutine() {
    co_await engine::NextFrame();
    Init();
}

void NotificationController::Init() {
    if (isInitialized || isInInitialize) return;
    // The stored queue is read before the setting is checked, so it is loaded even while
    // notifications are off.
    LoadQueue();
    if (SettingsController::NotificationsOn()) {
        isInInitialize = true;
        isInitialized = true;
        // Until this is set the platform is Null, and Send and CancelAllNotifications do no more
        // than log on the platform side.
        notifyPlatform = ENotifyPlatform::Android;
        engine::DesktopNotifier::Get().RegisterChannel(channelID, "Default Channel", "Generic notifications", 4);
        St().channel = channelID;
        engine::Log::Info("NOTIFY ANDROID REGISTER");
        engine::Log::Info(" NOTIFY ON ANDROID");
    } else {
        OnEndOfInit.Invoke();
    }
}

void NotificationController::LoadQueue() {
    if (!engine::Prefs::HasKey(saveName)) return;
    PackingClass packed;
    if (!engine::json::Read(engine::Prefs::GetString(saveName), packed)) {
        engine::Log::Error(std::string(kTag) + "the stored queue \"notifications\" is not readable; it is dropped");
        engine::Prefs::DeleteKey(saveName);
        return;
    }
    std::vector<NotificationInfo> list;
    // Each string is itself the JSON text of one notification, so one unreadable entry is dropped
    // alone while the others load.
    for (const std::string& s : packed.strings) {
        NotificationInfo info;
        if (engine::json::Read(s, info)) list.push_back(info);
        else engine::Log::Error(std::string(kTag) + "a stored notification is not readable; it is dropped");
    }
    // The stored list replaces whatever was queued in memory; it is not merged with it.
    notifications = std::move(list);
    DropPassed();
}

void NotificationController::DropPassed() {
    if (!notifications) return;
    auto& list = *notifications;
    const engine::DateTime now = OfflineTimeController::UtcNow();
    // The index moves on only when an entry stays, because a removal puts the last entry, still
    // unchecked, in the same place. With [passed, B, C] the list becomes [C, B] and C is checked
    // next, so the queue's order is not kept.
    for (std::size_t i = 0; i < list.size();) {
        engine::DateTime at;
        const bool readable = ParsePush(list[i].timeToPush, at);
        if (!readable) engine::Log::Error(std::string(kTag) + "the push time \"" + list[i].timeToPush + "\" is not readable; the notification is dropped");
        if (!readable || at.Ticks() < now.Ticks()) {
            list[i] = list.back();  // the last takes the place of the removed one
            list.pop_back();
        } else {
            ++i;
        }
    }
}

void NotificationController::RegisterNotify(const std::string& title, const std::string& text, engine::DateTime pushUtc,
                                            const std::string& smallIcon, const std::string& largeIcon, const std::string& customData) {
    if (!SettingsController::NotificationsOn()) return;
    // Nothing is scheduled here. The entry waits in the queue until the application is paused, and
    // its moment is kept to whole seconds by FormatPush.
    DropPassed();
    if (!notifications) notifications.emplace();
    notifications->push_back({title, text, FormatPush(pushUtc), smallIcon, largeIcon, customData});
}

void NotificationController::Send(const NotificationInfo& info) {
    engine::DateTime at;
    if (!ParsePush(info.timeToPush, at)) return;
    if (!SettingsController::NotificationsOn()) return;
    switch (notifyPlatform) {
        case ENotifyPlatform::Android: {
            engine::Log::Info("SEND NOTIFY ON ANDROID");
            // The wait is measured on the offline-time clock and then added to the engine's clock,
            // so a difference between the two does not shift it. For a push at 12:00 with the
            // clocks at 11:50 and 11:40, the wait is 10 minutes and fireUtc is 11:50.
            const engine::TimeSpan delay = at - OfflineTimeController::UtcNow();
            engine::Log::Info("PRESENDED NOTIFY ON ANDROID SEND");
            engine::DesktopNotifier::Entry e;
            e.title = info.title;
            e.text = info.text;
            e.icon = engine::Resources::ContentRoot() + "/art/ui/big_icon.svg";
            e.data = info.customData;
            e.fireUtc = engine::Clock::UtcNow().AddSeconds(delay.TotalSeconds());
            engine::DesktopNotifier::Get().Schedule(e);
            engine::Log::Info("SENDED NOTIFY ON ANDROID SEND with icon id = big_icon");
            break;
        }
        case ENotifyPlatform::Null: engine::Log::Info("<color=red> Pew! Register notify, but you in editor =) </color>"); break;
        case ENotifyPlatform::Ios: engine::Log::Info("NOTIFY ON IOS"); break;
    }
}

void NotificationController::SaveQueue() {
    DropPassed();
    if (notifications && !notifications->empty()) {
        PackingClass packed;
        for (const NotificationInfo& n : *notifications) packed.strings.push_back(engine::json::Write(n));
        engine::Prefs::SetString(saveName, engine::json::Write(packed));
    } else if (engine::Prefs::HasKey(saveName)) {
        // With nothing left to store the key is removed, or the next LoadQueue would bring back an
        // older list.
        engine::Prefs::DeleteKey(saveName);
    }
}

void NotificationController::OnApplicationPause(bool paused) {
    if (paused) {
        if (notifications)
            for (const NotificationInfo& n : *notifications) Send(n);
        // Saved after sending, because SaveQueue drops passed entries from the same list that the
        // loop above walks.
        SaveQueue();
        return;
    }
    CancelAllNotifications();
}

void NotificationController::CancelAllNotifications() {
    if (notifyPlatform == ENotifyPlatform::Android) engine::DesktopNotifier::Get().CancelAll();
    else if (notifyPlatform == ENotifyPlatform::Null) engine::Log::Info("<color=red> Pew! Canceled all notify, but you in editor =) </color>");
    // Only the queue in memory is cleared; the stored copy stays until a later SaveQueue finds the
    // queue empty.
    notifications.reset();
    isInitialized = false;
}

std::vector<std::string> NotificationController::SaveNotificationRewards() const {
    const NotificationReward* r = notificationReward.get();
    if (!r) return {};
    // ToStrings answers nullopt when there are no payloads, which becomes an empty list here.
    return r->ToStrings().value_or(std::vector<std::string>{});
}

void NotificationController::LoadNotificationRewards(const std::vector<std::string>& data) {
    NotificationReward* r = Rewards();
    if (!r) return;
    // The texts are appended to the payloads already held. A sequence that is already running asks
    // for the next payload after each window, so it reaches the new ones without a second start.
    r->Init(data);
    if (windowsRunning_) return;
    windowsRunning_ = true;  // set first: the sequence's first step runs inside the start
    rewardRoutine = StartCoroutine(RewardWindowsRoutine());
}

engine::Sequence NotificationController::RewardWindowsRoutine() {
    while (true) {
        NotificationReward* r = Rewards();
        const NotificationReward::Payload* p = r ? r->GetNextPayload() : nullptr;
        if (!p) break;
        // Copied because the window stays open across frames, while a later load may grow the
        // payload list and move what `p` points to.
        const std::vector<NotificationReward::Item> items = p->parsedPayload;
        engine::GameObject* window = engine::Instantiate(engine::TemplateRef{kWindowTemplate});
        NR_Panel* panel = window ? window->GetComponent<NR_Panel>() : nullptr;
        if (!panel) {
            engine::Log::Error(std::string(kTag) + "the reward window " + kWindowTemplate + " makes no NR_Panel; the payload waits for the next start");
            if (window) engine::Object::Destroy(window);
            // Steps the counter back, so this payload is the next one handed out again.
            r->KeepForLater();
            break;
        }
        engine::GameObject::DontDestroyOnLoad(window);
        // The panel's callbacks and this sequence share the two flags, so a callback that fires
        // late still writes to live memory.
        auto used = std::make_shared<bool>(false);
        auto closed = std::make_shared<bool>(false);
        panel->OpenRewardWindow(items, [used] { *used = true; }, [closed] { *closed = true; });
        St().opened = true;
        auto ended = [used, closed] { return *used || *closed; };
        // Either flag ends this wait: taking the reward may come before the window has closed, and
        // closing may come without taking.
        co_await engine::WaitUntil(ended);
        // Closed without its take button, the payload stays among those saved for the next start,
        // and the next window follows.
        if (*used)
            if (NotificationReward* rr = Rewards()) rr->UseReward();
        auto gone = [closed] { return *closed; };
        // The reward is granted as soon as it is taken, but the window is destroyed only after it
        // reports itself closed.
        co_await engine::WaitUntil(gone);
        St().opened = false;
        engine::Object::Destroy(window);
    }
    // Cleared on both ways out of the loop, so a later LoadNotificationRewards can start the
    // sequence again.
    windowsRunning_ = false;
}
