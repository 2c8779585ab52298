#include "core/economy/OfflineTimeController.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>

#include "core/flow/SceneLoader.h"
#include "engine/kernel/log.h"
#include "engine/kernel/object_id.h"
#include "engine/prefs.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"

LF_REGISTER_COMPONENT(OfflineTimeController)

using engine::DateTime;
using engine::Prefs;

namespace {
struct Subscriber {
    std::uint64_t owner = 0;
    std::string key;
    std::string methodName;
};

struct OfflineStatics {
    engine::Event<float> offlineTime;
    std::vector<Subscriber> subscribers;
    // The sum of every absence reported in this process, and per subscriber key the part of it that
    // subscriber has received.
    double reportedTotal = 0;
    std::map<std::string, double> served;
    // The absence before this launch has been measured (once per process, when the service first
    // runs or first hears of focus, whichever comes first).
    bool startMeasured = false;

    OfflineStatics() { offlineTime.Add(engine::Event<float>::Handler([](float) {})); }
};

OfflineStatics& OSt() {
    static OfflineStatics s;
    [[maybe_unused]] static const int reset = engine::RunState::OnReset([] {
        OfflineStatics& st = OSt();
        st.offlineTime.Clear();
        st.offlineTime.Add(engine::Event<float>::Handler([](float) {}));
        st.subscribers.clear();
        st.reportedTotal = 0;
        st.served.clear();
        st.startMeasured = false;
        OfflineTimeController::offlineTimeGlobal = 0;
        OfflineTimeController::subTargets.clear();
        OfflineTimeController::curId = -1;
        OfflineTimeController::lastOfflineSec = 0;
    });
    return s;
}

// The shortest text that reads back as the same float.
std::string FloatText(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}
}  // namespace

engine::Event<float>& OfflineTimeController::OnApplicationOfflineTime() { return OSt().offlineTime; }

// ---------------------------------------------------------------- stop tokens
int32_t OfflineTimeController::AddStopGame() {
    auto isOut = [this](int32_t id) {
        return std::find(stopTimeObjects.begin(), stopTimeObjects.end(), id) != stopTimeObjects.end();
    };
    do {
        // Wraps around instead of overflowing; -1 is only reached after a wrap and is taken as it is.
        curId = static_cast<int32_t>(static_cast<uint32_t>(curId) + 1u);
    } while (curId != -1 && isOut(curId));
    stopTimeObjects.push_back(curId);
    tokensOut_ = stopTimeObjects.size();
    engine::Time::timeScale = 0;
    return curId;
}

void OfflineTimeController::SetPlayTimeScale(float scale) {
    playTimeScale = scale;
    if (!IsGameStopped()) engine::Time::timeScale = scale;
}

void OfflineTimeController::ReleaseStopGame(int32_t id) {
    auto it = std::find(stopTimeObjects.begin(), stopTimeObjects.end(), id);
    if (it != stopTimeObjects.end()) stopTimeObjects.erase(it);
    tokensOut_ = stopTimeObjects.size();
    if (stopTimeObjects.empty()) engine::Time::timeScale = playTimeScale;
}

void OfflineTimeController::ResetStops() {
    stopTimeObjects.clear();
    tokensOut_ = 0;
    playTimeScale = 1;
    engine::Time::timeScale = 1;
}

void OfflineTimeController::OnDestroy() {
    tokensOut_ = 0;
    playTimeScale = 1;
    CoreSingleton::OnDestroy();
}

void OfflineTimeController::StopGame(bool stop) { engine::Time::timeScale = stop ? 0.0f : 1.0f; }

// Every scene switch drops all tokens.
void OfflineTimeController::OnEnable() {
    if (sceneToken_ == 0) sceneToken_ = SceneLoader::SceneSwitched.Add(this, &OfflineTimeController::ResetStops);
}

void OfflineTimeController::OnDisable() {
    SceneLoader::SceneSwitched.Remove(sceneToken_);
    sceneToken_ = 0;
}

// ---------------------------------------------------------------- heartbeat and absence
std::string OfflineTimeController::offlineTimeBinary() const { return Prefs::GetString(kHeartbeatKey); }

void OfflineTimeController::setOfflineTimeBinary(const std::string& value) { Prefs::SetString(kHeartbeatKey, value); }

void OfflineTimeController::Update() {
    // The launch's focus notice goes out before the rig exists when the game starts from the boot
    // scene: the absence is measured here then, before the first heartbeat overwrites its start.
    if (!OSt().startMeasured) {
        OSt().startMeasured = true;
        subTargets.clear();
        InvokeOfflineTimeEvent();
    }
    if (engine::Time::frameCount % 10 == 0) setOfflineTimeBinary(std::to_string(BinaryUtcNow()));
}

float OfflineTimeController::GetOfflineSeconds() {
    const DateTime now = UtcNow();
    DateTime beat;
    const bool have = Prefs::HasKey(kHeartbeatKey);
    const bool readable = have && DateTime::FromBinaryString(offlineTimeBinary(), beat);
    if (have && !readable) engine::Log::Error(sTag + "The heartbeat \"OfflineTimer\" is not readable; no absence is measured");
    setOfflineTimeBinary(std::to_string(ToBinary(now)));
    if (!readable) return 0;
    // A clock set back (a heartbeat later than now) counts as no time away.
    const float seconds = static_cast<float>(std::max(0.0, (now - beat).TotalSeconds()));
    lastOfflineSec = seconds;
    return seconds;
}

void OfflineTimeController::InvokeOfflineTimeEvent() {
    const float seconds = GetOfflineSeconds();
    if (seconds < kMinReportedSeconds) return;
    offlineTimeGlobal = seconds;
    OfflineStatics& s = OSt();
    engine::Log::Info("<color=yellow>" + sTag + "Invoke offline Time:" + Fixed(seconds, 0) + "  multiplayer:" +
                      Fixed(1.0, 1) + " subscribers:" + std::to_string(s.offlineTime.Count()) + " </color>");
    engine::Log::Info(sTag + "Invoke method: " + "Empty");
    for (const Subscriber& sub : s.subscribers)
        if (engine::ObjectIsAlive(sub.owner)) engine::Log::Info(sTag + "Invoke method: " + sub.methodName);
    s.reportedTotal += seconds;
    // Everyone subscribed now receives this report and is served up to here.
    for (const Subscriber& sub : s.subscribers)
        if (engine::ObjectIsAlive(sub.owner)) s.served[sub.key] = s.reportedTotal;
    s.offlineTime.Invoke(seconds);
}

void OfflineTimeController::OnApplicationFocus(bool focused) {
    engine::Log::Info(sTag + "Application Focused:" + (focused ? "True" : "False"));
    if (!focused) return;
    OSt().startMeasured = true;
    subTargets.clear();
    InvokeOfflineTimeEvent();
}

std::string OfflineTimeController::SubscriberKey(const char* typeName, const std::string& objectText,
                                                 const std::string& method) {
    return std::string(typeName) + "|" + objectText + "|" + method;
}

void OfflineTimeController::AddSubscriberEntry(const engine::Object* obj, const std::string& key,
                                               const std::string& objectText, const std::string& methodName,
                                               std::function<void(float)> call) {
    OfflineStatics& s = OSt();
    const std::uint64_t owner = engine::ObjectIdOf(obj);
    // Subscribers destroyed without leaving are forgotten (their served sums stay).
    std::erase_if(s.subscribers, [](const Subscriber& sub) { return !engine::ObjectIsAlive(sub.owner); });
    s.subscribers.push_back(Subscriber{owner, key, methodName});
    // A late joiner receives what was reported while it was away, once.
    double& served = s.served[key];
    const double missed = s.reportedTotal - served;
    served = s.reportedTotal;
    if (missed <= 0) return;
    subTargets.push_back(owner);
    const float seconds = static_cast<float>(missed);
    engine::Log::Info("<color=orange>" + sTag + " Late Invoke offline time[" + FloatText(seconds) + "] for: " +
                      objectText + " </color>");
    call(seconds);
}

void OfflineTimeController::RemoveSubscriberEntry(const engine::Object* obj, const std::string& key) {
    OfflineStatics& s = OSt();
    const std::uint64_t owner = engine::ObjectIdOf(obj);
    for (auto it = s.subscribers.end(); it != s.subscribers.begin();) {
        --it;
        if (it->owner == owner && it->key == key) {
            s.subscribers.erase(it);
            break;
        }
    }
    subTargets.erase(std::remove(subTargets.begin(), subTargets.end(), owner), subTargets.end());
}

// ---------------------------------------------------------------- clock
DateTime OfflineTimeController::Now() { return engine::Clock::LocalNow(); }
DateTime OfflineTimeController::UtcNow() { return engine::Clock::UtcNow(); }
int64_t OfflineTimeController::BinaryUtcNow() { return UtcNow().ToBinary(); }
int64_t OfflineTimeController::ToBinary(DateTime dateTime) { return dateTime.ToBinary(); }

DateTime OfflineTimeController::FromBinary(const std::string& data) {
    DateTime out;
    if (!DateTime::FromBinaryString(data, out) && !data.empty())
        engine::Log::Error("The date-time serial \"" + data + "\" is not readable; the earliest date-time is used");
    return out;
}
