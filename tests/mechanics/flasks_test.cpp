// Flasks: the records and their stored values, the hidden liquids each flask level prepares, the
// bottle's bow and the release at the landing point.
#include <memory>

#include <nlohmann/json.hpp>

#include "core/rig/GlobalConfigs.h"
#include "engine/fluid/fluid_emitter.h"
#include "engine/fx/particle_system.h"
#include "engine/kernel/loader.h"
#include "engine/prefs.h"
#include "engine_test.h"
#include "liquids/FluidInteraction.h"
#include "mechanics/Flask.h"
#include "mechanics/FlaskThrower.h"
#include "mechanics/InitFlaskEmmitter.h"

using engine::Vec3;
using Type = Flask::EFlaskType;

namespace {

class FlasksTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::OpenInMemory();
        engine::Time::fixedDeltaTime = 0.02f;
        configs_ = std::make_unique<GlobalConfigs>();
        GlobalConfigs::Set(configs_.get());
    }
    void TearDown() override {
        EngineTest::TearDown();
        configs_.reset();
    }

    static Flask Record(Type type, int max) {
        Flask f;
        f.flaskType = type;
        f.nameDescrpt = Flask::TypeName(type) + " flask";
        f.maxFlaskCount = max;
        f.capacity = EmitFromTemplate::Capacity::Em60;
        if (type == Type::Gas) f.gazTemplate = {"Templates/Acid Gas Cloud"};
        else f.liquidTemplate = {"Templates/Placeholder " + Flask::TypeName(type)};
        return f;
    }

    // One flask level: the hidden liquids of the records, then the liquid hub (with one ordinary
    // water body, so the hub has a level to set up).
    FluidInteraction* Level(const std::vector<Flask>& records) {
        engine::World::UnloadSceneObjects();
        InitFlaskEmmitter* init = engine::GameObject::Create("Flasks")->AddComponent<InitFlaskEmmitter>();
        init->Init(records);
        Build({{{"template", "Templates/Placeholder Water"}, {"position", {0, 0, 0}}}});
        engine::DataLoader::Options inactive;
        inactive.active = false;
        std::vector<engine::GameObject*> made =
            engine::DataLoader::Build(nlohmann::json::array({{{"template", "Templates/Liquid Rig"}}}), "test", inactive);
        if (made.empty()) return nullptr;
        made.front()->SetActive(true);
        Steps(2, 0.02f);
        return made.front()->GetComponent<FluidInteraction>();
    }
    static void Build(const nlohmann::json& nodes) { engine::DataLoader::Build(nodes, "test", {}); }

    std::unique_ptr<GlobalConfigs> configs_;
};

TEST_F(FlasksTest, RecordsAreCopiedOncePerRunAndStoreTheirValuesUnderTheirKeys) {
    configs_->flasks = {Record(Type::Lava, 2), Record(Type::Gas, 1)};
    Flask::Init();
    Flask::Init();
    ASSERT_EQ(Flask::all.size(), 2u);
    EXPECT_EQ(Flask::all[1].flaskType, Type::Gas);

    Flask water = Record(Type::Water, 1);
    water.flaskCount = 5;
    water.timeRemainToNewFlask = 1.5f;
    water.SaveLoad(true);
    EXPECT_EQ(engine::Prefs::GetInt("Water_flaskCount"), 5);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("Water_timeRamainToNewFlask"), 1.5f);
    Flask back = Record(Type::Water, 1);
    back.SaveLoad(false);
    EXPECT_EQ(back.flaskCount, 5);
    // A kind never stored reads back as 0 and 0.0.
    Flask acid = Record(Type::Acid, 1);
    acid.flaskCount = 7;
    acid.timeRemainToNewFlask = 3;
    acid.SaveLoad(false);
    EXPECT_EQ(acid.flaskCount, 0);
    EXPECT_FLOAT_EQ(acid.timeRemainToNewFlask, 0);
}

TEST_F(FlasksTest, EveryFlaskLevelPreparesMaxFlaskCountPerRecordSwitchedOff) {
    // Two lava records share the one lava flask list.
    const std::vector<Flask> records{Record(Type::Lava, 2), Record(Type::Water, 3), Record(Type::Lava, 1),
                                     Record(Type::Acid, 0)};
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        FluidInteraction* hub = Level(records);
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(FluidInteraction::LavaFlask.size(), 3u);
        EXPECT_EQ(FluidInteraction::WaterFlask.size(), 3u);
        EXPECT_EQ(FluidInteraction::AcidFlask.size(), 0u);
        EXPECT_EQ(hub->Water.size(), 4u);  // the placed body and the three hidden ones
        for (const auto& e : FluidInteraction::LavaFlask) {
            ASSERT_TRUE(e);
            EXPECT_EQ(e->slotCount(), 60);
            for (float life : e->life) EXPECT_EQ(life, 0);
        }
    }
}

TEST_F(FlasksTest, TheBottleBowsToTheLeftOfItsFlight) {
    struct Case {
        Vec3 from, to;
        float sign;  // of the bow's y at mid-flight, against the straight line
    };
    for (const Case& c : {Case{{0, 0, 0}, {6, 0, 0}, 1}, Case{{0, 0, 0}, {-6, 0, 0}, -1}}) {
        const Vec3 mid = FlaskThrower::FlightPoint(c.from, c.to, 0.5f);
        EXPECT_GT(mid.y * c.sign, 1.0f);
    }
    // The offset from the line is 2.7 t sin(pi t): about 1.56 at t 0.65, nothing at both ends.
    const Vec3 peak = FlaskThrower::FlightPoint({0, 0, 0}, {6, 0, 0}, 0.65f);
    EXPECT_NEAR(peak.y, 1.56f, 0.01f);
    EXPECT_NEAR(FlaskThrower::FlightPoint({0, 0, 0}, {6, 0, 0}, 1).y, 0, 1e-4f);
    EXPECT_NEAR(FlaskThrower::FlightPoint({0, 0, 0}, {6, 0, 0}, 0).x, 0, 1e-4f);
    // A large depth difference flattens the bow.
    const Vec3 deep = FlaskThrower::FlightPoint({0, 0, 0}, {6, 0, 60}, 0.65f);
    EXPECT_LT(std::abs(deep.y), 0.2f);
}

TEST_F(FlasksTest, ThrowsFlyAboutASecondThenReleaseTheLastPreparedLiquidAtTheTarget) {
    FluidInteraction* hub = Level({Record(Type::Lava, 3)});
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(FluidInteraction::LavaFlask.size(), 3u);
    engine::Ref<engine::FluidEmitter> last = FluidInteraction::LavaFlask.back();
    FlaskThrower thrower;
    thrower.m_flask = Record(Type::Lava, 3);
    thrower.flaskType = Type::Lava;
    thrower.bottleImage = "art/rats/bottle_lava.svg";
    thrower.ThrowFlaskFromTo({0, 1.5f, 0}, {4, 2, 0});
    ASSERT_NE(engine::GameObject::Find("Lava flask"), nullptr);
    Steps(45, 0.02f);  // 0.9 s: still flying
    EXPECT_EQ(FluidInteraction::LavaFlask.size(), 3u);
    Steps(10, 0.02f);
    EXPECT_EQ(FluidInteraction::LavaFlask.size(), 2u);
    EXPECT_EQ(engine::GameObject::Find("Lava flask"), nullptr);
    ASSERT_TRUE(last);
    EXPECT_GT(last->life[0], 0);
    const Vec3 p = last->GetSlotPosition(0);
    EXPECT_NEAR(p.x, 4, 1.0f);
    EXPECT_NEAR(p.y, 2, 1.0f);

    // Two more, then the fourth finds the list empty.
    FlaskThrower::FlaskToPosition(Type::Lava, {1, 1, 0});
    FlaskThrower::FlaskToPosition(Type::Lava, {1, 1, 0});
    EXPECT_FALSE(Logged("Not have flask in list"));
    FlaskThrower::FlaskToPosition(Type::Lava, {1, 1, 0});
    EXPECT_TRUE(Logged("Not have flask in list"));
    // The next level has its three again.
    Level({Record(Type::Lava, 3)});
    EXPECT_EQ(FluidInteraction::LavaFlask.size(), 3u);
}

TEST_F(FlasksTest, GasCloudsWaitStoppedAndGoneCloudsAreForgotten) {
    Level({Record(Type::Gas, 2)});
    ASSERT_EQ(InitFlaskEmmitter::gazDict.size(), 2u);
    engine::GameObject* last = InitFlaskEmmitter::gazDict.back().first.get();
    ASSERT_NE(last, nullptr);
    for (auto* ps : last->GetComponentsInChildren<engine::ParticleSystem>(true)) EXPECT_FALSE(ps->isPlaying());
    FlaskThrower::FlaskToPosition(Type::Gas, {3, 4, 5});
    EXPECT_EQ(InitFlaskEmmitter::gazDict.size(), 1u);
    EXPECT_EQ(last->transform().position(), (Vec3{3, 4, 0}));
    for (auto* ps : last->GetComponentsInChildren<engine::ParticleSystem>(true)) EXPECT_TRUE(ps->isPlaying());
    // The next level's preparation drops the cloud left over from this one.
    Level({Record(Type::Gas, 1)});
    EXPECT_EQ(InitFlaskEmmitter::gazDict.size(), 1u);
    // A cloud destroyed meanwhile is skipped at release: nothing is released.
    engine::Object::DestroyImmediate(InitFlaskEmmitter::gazDict.back().first.get());
    FlaskThrower::FlaskToPosition(Type::Gas, {0, 0, 0});
    EXPECT_TRUE(InitFlaskEmmitter::gazDict.empty());
}

TEST_F(FlasksTest, AThrowWithoutLiquidHubReleasesNothing) {
    InitFlaskEmmitter* init = engine::GameObject::Create("Flasks")->AddComponent<InitFlaskEmmitter>();
    init->Init({Record(Type::Gas, 1)});
    FlaskThrower thrower;
    thrower.m_flask = Record(Type::Gas, 1);
    thrower.flaskType = Type::Gas;
    thrower.ThrowFlaskFromTo({0, 0, 0}, {2, 0, 0});
    Steps(60, 0.02f);
    EXPECT_TRUE(Logged("no liquid hub"));
    EXPECT_EQ(InitFlaskEmmitter::gazDict.size(), 1u);
}

}  // namespace
