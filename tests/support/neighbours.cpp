/*
 * Installs the fake services and boots the core rig for tests. CoreRigTest::SetUp resets the
 * engine first, then opens an in-memory preference store and begins recording start-up progress,
 * so Boot must come after it.
 */
#include "neighbours.h"

#include "core/rig/CoreSingleton.h"
#include "core/flow/LevelsManager.h"
#include "engine/kernel/log.h"
#include "engine/platform/reachability.h"
#include "engine/prefs.h"
#include "engine/kernel/time.h"

namespace neighbours {

FakeRemoteConfig* InstallRemoteConfig() {
    auto fake = std::make_unique<FakeRemoteConfig>();
    // The raw pointer is taken before the move, which leaves `fake` empty.
    FakeRemoteConfig* raw = fake.get();
    RemoteConfigService::Install(std::move(fake));
    return raw;
}

FakeAdAdapter* InstallAdAdapter() {
    engine::GameObject* host = engine::GameObject::Create("FakeAdAdapter");
    // A scene switch would otherwise destroy the adapter while the installed pointer still refers
    // to it.
    engine::GameObject::DontDestroyOnLoad(host);
    FakeAdAdapter* raw = host->AddComponent<FakeAdAdapter>();
    AdControllerSpecific::Install(raw);
    engine::Reachability::Set(true);  // the tests' device is online unless a test says otherwise
    return raw;
}

void CoreRigTest::SetUp() {
    EngineTest::SetUp();
    engine::Prefs::OpenInMemory();
    progress.clear();
    Core::InitializiationStatusChanged.Add([this](float p) { progress.emplace_back(p, engine::Time::frameCount); });
}

Core* CoreRigTest::Boot() {
    CoreSingleton<LevelsManager>::Get();
    return Core::Get();
}

bool CoreRigTest::StepUntilInited(int maxFrames, float dt) {
    return StepUntil([] { return Core::Get() && Core::Get()->IsInited(); }, maxFrames, dt);
}

std::vector<size_t> CoreRigTest::LogIndices(const std::string& fragment) const {
    std::vector<size_t> out;
    const auto& log = engine::Log::Captured();
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].message.find(fragment) != std::string::npos) out.push_back(i);
    return out;
}

}  // namespace neighbours
