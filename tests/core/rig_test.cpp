// The core rig: created once by the first service request, its creation step in order, and never
// brought back once a service type has been destroyed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/rig/Core.h"
#include "core/rig/CoreSingleton.h"
#include "core/flow/LevelsManager.h"
#include "core/rig/SaveLoad.h"
#include "core/economy/SkipController.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"
#include "meta/castle/CastleUpgradeController.h"
#include "neighbours.h"
#include "services/shop/PurchaseManager.h"

namespace {

// A scene object that asks for a service in its creation step, as the first scene's objects do.
class AsksForLevels : public engine::Component {
public:
    void Awake() override { got = CoreSingleton<LevelsManager>::Get(); }
    LevelsManager* got = nullptr;
};

LF_REGISTER_COMPONENT(AsksForLevels)

class CoreRigCreation : public neighbours::CoreRigTest {};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(CoreRigCreation, RequestFromAnObjectBuiltFromADataFileRunsTheCreationStepFirst) {
    // A data file's objects get their creation steps after all of them are built; the rig built from
    // inside one of those steps must still be complete, and Core's creation step done, at once.
    const std::string shipped = std::string(LORNFIELD_CONTENT_DIR) + "/resources/";
    WriteContent("resources/CoreRig.json", ReadFile(shipped + "CoreRig.json"));
    WriteContent("resources/GlobalConfigs.json", ReadFile(shipped + "GlobalConfigs.json"));
    WriteContent("resources/Asker.json",
                 R"({"root": {"name": "Asker", "components": [{"type": "AsksForLevels"}],
                              "children": [{"name": "Second", "components": [{"type": "AsksForLevels"}]}]}})");
    engine::GameObject* asker = engine::Instantiate(engine::TemplateRef{"Asker"});
    ASSERT_NE(asker, nullptr);
    auto askers = asker->GetComponentsInChildren<AsksForLevels>();
    ASSERT_EQ(askers.size(), 2u);
    ASSERT_NE(askers[0]->got, nullptr);
    EXPECT_EQ(askers[0]->got, askers[1]->got);
    EXPECT_EQ(engine::World::FindObjectsOfType<Core>().size(), 1u);
    EXPECT_NE(SaveLoad::saveInfo(), nullptr);
    EXPECT_EQ(Core::Get()->CurrentState(), Core::State::Pause);
    EXPECT_EQ(LogIndices("Set target frame rate").size(), 1u);
}

TEST_F(CoreRigCreation, FirstRequestFromASceneObjectCreatesTheRigOnce) {
    auto* first = engine::GameObject::Create("Asker")->AddComponent<AsksForLevels>();
    auto* second = engine::GameObject::Create("Asker 2")->AddComponent<AsksForLevels>();
    Step();
    ASSERT_NE(first->got, nullptr);
    EXPECT_EQ(first->got, second->got);
    EXPECT_EQ(engine::World::FindObjectsOfType<Core>().size(), 1u);
    EXPECT_EQ(engine::World::FindObjectsOfType<LevelsManager>().size(), 1u);
    EXPECT_EQ(LogIndices("Set target frame rate").size(), 1u);

    Core* core = Core::Get();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->CurrentState(), Core::State::Pause);
    EXPECT_TRUE(core->gameObject()->dontDestroyOnLoad());
    EXPECT_EQ(first->got->gameObject(), core->gameObject());

    // A scene switch leaves the rig, and later requests find the same one. The askers were scene
    // objects and are gone with the scene: only what they got is kept.
    LevelsManager* levels = first->got;
    engine::World::UnloadSceneObjects();
    Step();
    EXPECT_EQ(Core::Get(), core);
    EXPECT_EQ(CoreSingleton<LevelsManager>::Get(), levels);
    EXPECT_EQ(engine::World::FindObjectsOfType<Core>().size(), 1u);
}

TEST_F(CoreRigCreation, CreationStepRunsInOrderBeforeInitializeGame) {
    size_t logSizeAtInitializeGame = 0;
    Core::EventChangeState.Add([&] { logSizeAtInitializeGame = engine::Log::Captured().size(); });
    Boot();

    const char* steps[] = {"[CORE] SaveLoad.Init",
                           "[CORE] CastleUpgradeController.Init",
                           "[CORE] LifeController.Init",
                           "[CORE] PurchaseManager.Init",
                           "[CORE] PrincessesDataController.Init",
                           "[CORE] subscribe to the end of initialisation",
                           "<color=yellow>Set target frame rate 30</color>"};
    size_t previous = 0;
    for (const char* step : steps) {
        auto at = LogIndices(step);
        ASSERT_EQ(at.size(), 1u) << step;
        EXPECT_GE(at[0], previous) << step;
        previous = at[0];
    }
    EXPECT_LT(previous, logSizeAtInitializeGame) << "the creation step ends before InitializeGame";
    EXPECT_EQ(engine::Time::targetFrameRate, 30);

    // What each step leaves behind.
    EXPECT_NE(SaveLoad::saveInfo(), nullptr);
    EXPECT_EQ(CastleUpgradeController::Floors().size(), 4u);
    EXPECT_TRUE(CoreSingleton<PurchaseManager>::Get()->IsInitialized());
}

TEST_F(CoreRigCreation, SecondInitializeGameDoesNothing) {
    Core* core = Boot();
    ASSERT_NE(core, nullptr);
    core->SetCurrentState(Core::State::Win);
    int changes = 0;
    Core::EventChangeState.Add([&] { ++changes; });
    core->InitializeGame();
    EXPECT_EQ(core->CurrentState(), Core::State::Win);
    EXPECT_EQ(changes, 0);
}

TEST_F(CoreRigCreation, EventChangeStateSeesTheStateBeingLeft) {
    Core* core = Boot();
    Core::State seen = Core::State::Play;
    Core::EventChangeState.Add([&] { seen = Core::Get()->CurrentState(); });
    core->SetCurrentState(Core::State::Win);
    EXPECT_EQ(seen, Core::State::Pause);
    EXPECT_EQ(core->CurrentState(), Core::State::Win);
}

TEST_F(CoreRigCreation, DestroyedServiceTypeNeverBringsTheRigBack) {
    Core* core = Boot();
    ASSERT_NE(core, nullptr);
    engine::Object::DestroyImmediate(core->gameObject());
    EXPECT_TRUE(Core::AlreadyDestroyed());
    EXPECT_TRUE(CoreSingleton<LevelsManager>::AlreadyDestroyed());

    EXPECT_EQ(CoreSingleton<LevelsManager>::Get(), nullptr);
    EXPECT_EQ(CoreSingleton<SkipController>::Get(), nullptr);
    Step();
    EXPECT_EQ(engine::World::FindObjectsOfType<Core>().size(), 0u);
}

TEST_F(CoreRigCreation, AServiceDestroyedBeforeAnyRigKeepsItsTypeFromBuildingOne) {
    // A stray service component going away marks its type as destroyed (the process shuts down).
    auto* stray = engine::GameObject::Create("Stray")->AddComponent<SkipController>();
    engine::Object::DestroyImmediate(stray->gameObject());
    EXPECT_TRUE(Core::AlreadyDestroyed());

    EXPECT_EQ(CoreSingleton<SkipController>::Get(), nullptr);
    EXPECT_EQ(engine::World::FindObjectsOfType<Core>().size(), 0u);
    EXPECT_EQ(LogIndices("Set target frame rate").size(), 0u);
}

}  // namespace
