/*
 * Fetches named values once at the start and lets other services wait for the answer. Init starts
 * the fetch, OnFetched stores the values and then empties the queue that UseWhenLoad filled. The
 * values, flags and queue are static, so callers can queue actions and read settings before any
 * instance exists.
 */
#include "services/RemoteConfigController.h"

#include <charconv>

#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(RemoteConfigController)

RemoteConfigController::Statics& RemoteConfigController::St() {
    static Statics s;
    // Registered on first use; a run reset puts back the state of a service not yet started, with
    // no values and an empty queue.
    [[maybe_unused]] static const int reset = engine::RunState::OnReset([] { St() = Statics(); });
    return s;
}

void RemoteConfigController::Init() {
    isInInitialize = true;
    St().started = true;
    engine::Ref<RemoteConfigController> self(this);
    RemoteConfigService::Current().Fetch([self](const RemoteConfigAnswer& answer) {
        if (RemoteConfigController* c = self.get()) c->OnFetched(answer);
    });
}

void RemoteConfigController::OnFetched(const RemoteConfigAnswer& answer) {
    Statics& s = St();
    // A Default answer still ends the start and runs the queue, but haveValues stays false, so the
    // readers report none, false or 0.
    if (answer.origin == RemoteConfigOrigin::Remote || answer.origin == RemoteConfigOrigin::Cached) {
        s.values = answer.values;
        s.haveValues = true;
    }
    // Set before the queue runs, so an action that calls UseWhenLoad itself is run at once instead
    // of landing in a queue nobody empties again.
    s.answered = true;
    auto queue = std::move(s.queue);
    s.queue.clear();
    for (auto& action : queue)
        if (action) action();
    isInInitialize = false;
    isInitialized = true;
}

void RemoteConfigController::UseWhenLoad(std::function<void()> action) {
    if (!action) return;
    Statics& s = St();
    if (s.started && s.answered) {
        action();
        return;
    }
    s.queue.push_back(std::move(action));
}

namespace {
std::optional<std::string> Text(const std::map<std::string, std::string>& values, bool have, const char* key) {
    if (!have) return std::nullopt;
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}
}  // namespace

std::optional<std::string> RemoteConfigController::ABTestName() {
    return Text(St().values, St().haveValues, "ABTestName");
}
std::optional<std::string> RemoteConfigController::ABTestVal() {
    return Text(St().values, St().haveValues, "ABTestVal");
}
bool RemoteConfigController::AmplitudeIsOn() {
    auto v = Text(St().values, St().haveValues, "AmplitudeOn");
    return v && (*v == "true" || *v == "True" || *v == "1");
}
std::optional<int> RemoteConfigController::IntValue(const std::string& key) {
    Statics& s = St();
    if (!s.haveValues) return std::nullopt;
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::nullopt;
    int v = 0;
    const std::string& t = it->second;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text has to be a number: "12" gives 12, while "12s", an empty text or a value too
    // large for int gives none.
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}
int RemoteConfigController::InterDelay() { return IntValue("interDelay").value_or(0); }
int RemoteConfigController::AdInterStart() { return IntValue("adInterStart").value_or(0); }
int RemoteConfigController::AdBannerStart() { return IntValue("adBannerStart").value_or(0); }
