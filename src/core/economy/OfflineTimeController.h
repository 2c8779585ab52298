#pragma once
// How long the player was away, the stop tokens that hold play, and the clock operations of the
// economy, on the core rig.
//
// Every tenth frame the UTC time is written to "OfflineTimer" (the heartbeat). On regaining focus
// the time since the heartbeat is measured; from 50 s on it is reported through
// OnApplicationOfflineTime so that the castle's timers can advance by the time spent away. The
// absence before the launch is measured once, when the service first runs or first hears of focus,
// whichever comes first (the launch's focus notice may go out before the rig exists).
//
// A subscriber that joins after an absence was reported is served the absences it missed, once:
// the reports are summed, and each subscriber (its type, object name and method) is remembered with
// the sum it has received, also across unsubscribing and subscribing again, so that a castle scene
// opened and closed twice after one absence gets it once.
//
// Stop tokens hold the time scale at 0 while any is out (menu panels, advertisements); every scene
// switch drops them all (SceneLoader::SceneSwitched, while the service is enabled). Without a token
// play runs at `playTimeScale`: 1, or the duel's slow-motion factor, which therefore never lifts a
// pause and returns once the last token is back.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/rig/CoreSingleton.h"
#include "engine/clock.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"

class OfflineTimeController : public CoreSingleton<OfflineTimeController> {
public:
    static constexpr const char* kHeartbeatKey = "OfflineTimer";
    static constexpr float kMinReportedSeconds = 50.0f;

    // The absence report (seconds away). Starts with one handler that does nothing.
    static engine::Event<float>& OnApplicationOfflineTime();
    static inline float offlineTimeGlobal = 0;  // the last reported absence
    static inline const std::string sTag = "[#OTC]";
    static inline std::vector<std::uint64_t> subTargets;  // objects served late since the last focus gain
    static inline int32_t curId = -1;                     // the last token handed out
    static inline float lastOfflineSec = 0;               // the last measured absence, whatever its size

    static inline float playTimeScale = 1;  // the time scale while no token is out

    std::vector<int32_t> stopTimeObjects;  // the stop tokens out

    // True while any token of the live service is out.
    static bool IsGameStopped() { return tokensOut_ > 0; }
    // Sets the time scale of play: applied at once unless a token holds the game.
    static void SetPlayTimeScale(float scale);

    // --- stop tokens ---
    int32_t AddStopGame();
    void ReleaseStopGame(int32_t id);
    void ResetStops();
    void StopGame(bool stop);

    // --- absence ---
    // Adds `method` of `obj` to the report and serves it what it missed (see above). `methodName`
    // names the handler in the report's log lines.
    template <class T>
    static void AddOfflineSubscriber(T* obj, void (T::*method)(float), const std::string& methodName) {
        static_assert(std::is_base_of_v<engine::Object, T>, "an offline subscriber is an engine object");
        if (!obj) return;
        const std::string text = ObjectText(obj);
        OnApplicationOfflineTime().Add(obj, method);
        AddSubscriberEntry(obj, SubscriberKey(typeid(T).name(), text, methodName), text, methodName,
                           [obj, method](float s) { (obj->*method)(s); });
    }
    template <class T>
    static void RemoveOfflineSubscribers(T* obj, void (T::*method)(float), const std::string& methodName) {
        if (!obj) return;
        OnApplicationOfflineTime().Remove(obj, method);
        RemoveSubscriberEntry(obj, SubscriberKey(typeid(T).name(), ObjectText(obj), methodName));
    }
    // Measures the absence and restarts the heartbeat.
    float GetOfflineSeconds();
    // Measures and, from 50 s on, reports.
    void InvokeOfflineTimeEvent();
    std::string offlineTimeBinary() const;
    void setOfflineTimeBinary(const std::string& value);

    // --- clock ---
    static engine::DateTime Now();
    static engine::DateTime UtcNow();
    static int64_t BinaryUtcNow();
    static int64_t ToBinary(engine::DateTime dateTime);
    // Decimal text of a serial; text that is not one gives the earliest date-time (logged unless empty).
    static engine::DateTime FromBinary(const std::string& data);

    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static inline std::size_t tokensOut_ = 0;
    engine::Event<>::Token sceneToken_ = 0;  // ResetStops on SceneLoader::SceneSwitched while enabled

    // "Name (Type)" for a component, as the late report names it.
    template <class T>
    static std::string ObjectText(T* obj) {
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            return obj->name() + " (" + std::string(obj->TypeName()) + ")";
        } else {
            return obj->name();
        }
    }
    static std::string SubscriberKey(const char* typeName, const std::string& objectText, const std::string& method);
    static void AddSubscriberEntry(const engine::Object* obj, const std::string& key, const std::string& objectText,
                                   const std::string& methodName, std::function<void(float)> call);
    static void RemoveSubscriberEntry(const engine::Object* obj, const std::string& key);
};
