/*
 * Takes in one configuration answer, checks it value by value and releases the actions that waited
 * for it. Init asks the service for the answer; ResponceConfigs stores the values, runs the queue
 * and then sets the finished flags, by which UseWhenLoad chooses between running and queueing. The
 * values, queue and shared flags are static, so they do not belong to one component instance, and
 * they return to defaults when the run state resets.
 */
#include "services/config/RemoteConfigController.h"

#include <cstdint>
#include <limits>

#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(RemoteConfigController)

RemoteConfigController::Statics& RemoteConfigController::St() {
    static Statics s;
    [[maybe_unused]] static const int reset = engine::RunState::OnReset([] { St() = Statics(); });
    return s;
}

void RemoteConfigController::Init() {
    // Both flags are set before Fetch because the service may answer inside that call, for
    // instance with no source set; set afterwards, isInInitialize would overwrite the false that
    // ResponceConfigs left.
    isInInitialize = true;
    St().isAppear = true;
    engine::Ref<RemoteConfigController> self(this);
    RemoteConfigService::Current().Fetch([self](const RemoteConfigAnswer& answer) {
        // When the component is gone by the time of the answer, get() gives null and the answer is
        // dropped.
        if (RemoteConfigController* c = self.get()) c->ResponceConfigs(answer);
    });
}

void RemoteConfigController::ResponceConfigs(const RemoteConfigAnswer& answer) {
    Statics& s = St();
    // With any other origin the defaults stay and haveValues is not set, but the steps below still
    // run, so waiting actions are released without remote values too.
    if (answer.origin == RemoteConfigOrigin::Remote || answer.origin == RemoteConfigOrigin::Cached) {
        s.defaultData = Read(answer.values);
        s.haveValues = true;
    }
    s.configIsResponced = true;
    // Moved out before the loop because an action may call UseWhenLoad, which still queues at this
    // point; pushing into the vector being walked could invalidate the loop's iterators.
    auto queue = std::move(s.responcedEvents);
    s.responcedEvents.clear();
    for (auto& action : queue)
        if (action) action();
    isInInitialize = false;
    isInitialized = true;
    s.isInited = true;
}

void RemoteConfigController::UseWhenLoad(std::function<void()> action) {
    if (!action) return;
    Statics& s = St();
    if (s.isAppear && s.isInited) {
        action();
        return;
    }
    s.responcedEvents.push_back(std::move(action));
}

// Once values were taken over, a missing key gives an empty text here, not none.
std::optional<std::string> RemoteConfigController::ABTestName() {
    if (!St().haveValues) return std::nullopt;
    return Data().aBTestName;
}
std::optional<std::string> RemoteConfigController::ABTestVal() {
    if (!St().haveValues) return std::nullopt;
    return Data().aBTestVal;
}

namespace {
void Bad(const char* key, const std::string& why) {
    engine::Log::Error(std::string("[RemoteConfig] \"") + key + "\" " + why + "; the default is kept");
}

void GetBool(const nlohmann::json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_boolean()) return Bad(key, "is not true or false");
    out = it->get<bool>();
}

void GetInt(const nlohmann::json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // The JSON parser stores whole numbers without a minus sign as unsigned, so ordinary values
    // take this branch. The comparison is made in 64 bits before narrowing: 2147483647 passes,
    // 2147483648 is refused.
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return Bad(key, "is " + it->dump() + ", outside 32 bits");
        out = static_cast<int>(v);
        return;
    }
    if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        if (v < 0) return Bad(key, "is " + it->dump() + ", below 0");
        if (v > std::numeric_limits<std::int32_t>::max()) return Bad(key, "is " + it->dump() + ", outside 32 bits");
        out = static_cast<int>(v);
        return;
    }
    // 5.0 ends here as well, and so does a whole number too large for 64 bits, which the parser
    // stores as floating point.
    if (it->is_number_float()) return Bad(key, "is " + it->dump() + ", not a whole number of 32 bits");
    Bad(key, "is not a number");
}

void GetString(const nlohmann::json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_string()) return Bad(key, "is not a text");
    const std::string& v = it->get_ref<const std::string&>();
    std::size_t chars = 0;
    for (unsigned char c : v) {
        if (c < 0x20 || c == 0x7f) return Bad(key, "holds a control character");
        // Counts UTF-8 characters, not bytes, by skipping continuation bytes (10xxxxxx): "é" is
        // two bytes but counts as one.
        if ((c & 0xC0) != 0x80) ++chars;
    }
    if (chars > RemoteConfigController::kMaxText)
        return Bad(key, "is " + std::to_string(chars) + " characters long, over " + std::to_string(RemoteConfigController::kMaxText));
    out = v;
}
}  // namespace

RemoteConfigController::RemoteData RemoteConfigController::Read(const nlohmann::json& values) {
    // Starts from fresh defaults, so a key absent from this answer does not keep a value from an
    // earlier one.
    RemoteData d;
    if (!values.is_object()) return d;
    GetBool(values, RemoteData::androidUpdateIsNecessarilyKey, d.androidUpdateIsNecessarily);
    GetBool(values, RemoteData::iOSUpdateIsNecessarilyKey, d.iOSUpdateIsNecessarily);
    GetString(values, RemoteData::androidVerKey, d.androidVer);
    GetString(values, RemoteData::iOSVerKey, d.iOSVer);
    GetBool(values, RemoteData::teninKey, d.tenjinIsOn);
    GetBool(values, RemoteData::networkAdsKey, d.networkAdsIsOn);
    GetString(values, RemoteData::aBTestNameKey, d.aBTestName);
    GetString(values, RemoteData::aBTestValKey, d.aBTestVal);
    GetInt(values, RemoteData::interDelayKey, d.interDelay);
    GetInt(values, RemoteData::adInterStartKey, d.adInterStart);
    GetInt(values, RemoteData::adBannerStartKey, d.adBannerStart);
    GetBool(values, RemoteData::amplitudeOnKey, d.amplitudeOn);
    return d;
}
