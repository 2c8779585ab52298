/*
 * Compares the application's version with the remote one and opens the update panel when the
 * application is behind. Start hands CheckGameVersion to the remote configuration as a callback,
 * so the comparison waits for the values; Awake and OnDestroy raise and lower the shared flag that
 * lets it run. CheckVersion splits both texts at the dots and compares them number by number. The
 * forced-update flag is read in two places: to hide the close object, and again in Skip.
 */
#include "services/config/UpdateGameVersionController.h"

#include <charconv>
#include <vector>

#include "core/rig/GlobalConfigs.h"
#include "engine/application.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/platform/address_opener.h"
#include "services/config/RemoteConfigController.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(UpdateGameVersionController)
LF_REGISTER_METHOD(UpdateGameVersionController, Skip)
LF_REGISTER_METHOD(UpdateGameVersionController, GoToUpdate)

namespace {
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { UpdateGameVersionController::isExists = false; });

std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t dot = s.find('.', from);
        parts.push_back(s.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
        if (dot == std::string::npos) return parts;
        from = dot + 1;
    }
}

// The whole piece must be a number: "3b" stops before its end and "" is refused at once, and
// either makes CheckVersion answer UNDEFINED.
bool ToInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}
}  // namespace

void UpdateGameVersionController::Serialize(engine::Archive& ar) {
    ar("uiPanel", uiPanel);
    ar("currentVersion", currentVersion);
    ar("actualVersion", actualVersion);
    ar("closeObject", closeObject);
}

void UpdateGameVersionController::Awake() { isExists = true; }

void UpdateGameVersionController::Start() {
    // The callback may come after this component is gone, so it holds a Ref and checks it instead
    // of keeping a bare pointer.
    engine::Ref<UpdateGameVersionController> self(this);
    RemoteConfigController::UseWhenLoad([self] {
        if (UpdateGameVersionController* c = self.get()) c->CheckGameVersion();
    });
}

void UpdateGameVersionController::OnDestroy() { isExists = false; }

UpdateGameVersionController::VersionsState UpdateGameVersionController::CheckVersion(const std::string& target,
                                                                                     const std::string& comparable) {
    if (target.empty() || comparable.empty()) return VersionsState::UNDEFINED;
    if (target == comparable) return VersionsState::EQUAL;
    const std::vector<std::string> a = Split(target), b = Split(comparable);
    for (std::size_t i = 0; i < a.size(); ++i) {
        // All parts so far were equal, so the longer target wins: "1.2.0" against "1.2" is
        // GREATER, although the extra part is zero.
        if (i >= b.size()) return VersionsState::GREATER;
        int x = 0, y = 0;
        if (!ToInt(a[i], x) || !ToInt(b[i], y)) return VersionsState::UNDEFINED;
        // Numbers are compared, not text, so 1.10 is GREATER than 1.9.
        if (x > y) return VersionsState::GREATER;
        if (x < y) return VersionsState::LESSER;
    }
    return a.size() < b.size() ? VersionsState::LESSER : VersionsState::EQUAL;
}

void UpdateGameVersionController::CheckGameVersion() {
    if (!isExists) return;
    const std::string app = engine::Application::Version();
    const std::string remote = RemoteConfigController::ActualVersion();
    // UNDEFINED leaves here too, so an empty or unreadable remote version shows no prompt.
    if (CheckVersion(app, remote) != VersionsState::LESSER) return;
    if (engine::GameObject* close = closeObject.get()) close->SetActive(!RemoteConfigController::UpdateIsNecessarly());
    if (engine::LocalizationParams* p = currentVersion.get()) p->SetParameterValue("ver", app);
    if (engine::LocalizationParams* p = actualVersion.get()) p->SetParameterValue("ver", remote);
    if (UI_Panel* p = uiPanel.get()) p->Show();
}

void UpdateGameVersionController::Skip() {
    if (RemoteConfigController::UpdateIsNecessarly()) return;
    if (UI_Panel* p = uiPanel.get()) p->Hide();
}

void UpdateGameVersionController::GoToUpdate() {
    const GlobalConfigs* configs = GlobalConfigs::Get();
    if (configs) engine::AddressOpener::Open(configs->goolglePlayURL);
}
