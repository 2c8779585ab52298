// The hint snapshots on shipped liquid scenes, run in process: the pin under a liquid is pulled by
// routed pointer input, which opens a step; the knight and a coin are then moved off their places.
// On the liquid yard "SnapshotYard" the water falls onto the lava (both fade, rocks fall, the step
// records the rock runs); on the torch level the restore comes while the oil is still falling. The
// restore of the latest step puts every recorded particle and coin back exactly, the knight within
// 0.001, and parks the step's rocks. Screenshots before, after the reaction and after the restore are
// kept under screenshots/.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/Hero.h"
#include "core/flow/GameplayController.h"
#include "core/hints/HintCoins.h"
#include "core/hints/HintEmitters.h"
#include "core/hints/HintHero.h"
#include "core/hints/HintRocksAndVapors.h"
#include "engine/application.h"
#include "engine/fluid/fluid_emitter.h"
#include "engine/fluid/fluid_solver.h"
#include "engine/kernel/world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/renderer.h"
#include "liquids/FluidInteraction.h"
#include "mechanics/Coin.h"
#include "mechanics/EnvironmentDoor.h"
#include "mechanics/InputListner.h"
#include "in_process_run.h"
#include "pointer_route.h"

namespace {
namespace fs = std::filesystem;
using engine::FluidEmitter;
using engine::Vec3;

float Code(FluidEmitter* e, int slot) {
    return e->boundSolver()->GetUserData(e->solverIndices()[static_cast<size_t>(slot)]).x;
}

std::vector<Vec3> Slots(FluidEmitter* e) {
    std::vector<Vec3> out;
    for (int s = 0; s < e->slotCount(); ++s) out.push_back(e->GetSlotPosition(s));
    return out;
}

float MeanY(const std::vector<Vec3>& slots) {
    float sum = 0;
    for (const Vec3& p : slots) sum += p.y;
    return slots.empty() ? 0 : sum / static_cast<float>(slots.size());
}

void Shot(const std::string& name) {
    fs::create_directories("screenshots");
    EXPECT_TRUE(engine::Renderer::Get().SavePng("screenshots/" + name)) << name;
}

// The scene's liquid hub and the snapshot components its liquid rig carries.
struct Snapshots {
    FluidInteraction* hub = nullptr;
    HintCoins* coins = nullptr;
    HintHero* hero = nullptr;
    HintEmitters* liquids = nullptr;
    HintRocksAndVapors* rocks = nullptr;
    bool Find() {
        engine::GameObject* rig = engine::GameObject::Find("Liquid Rig");
        if (!rig) return false;
        hub = rig->GetComponent<FluidInteraction>();
        coins = rig->GetComponent<HintCoins>();
        hero = rig->GetComponent<HintHero>();
        liquids = rig->GetComponent<HintEmitters>();
        rocks = rig->GetComponent<HintRocksAndVapors>();
        return hub && coins && hero && liquids && rocks && !hub->Lava.empty() && !coins->coins.empty();
    }
};

struct Scene {
    const char* name;
    const char* pin;  // the pin under the liquid
    // The restore waits for the water and the lava to fade and the rocks to fall; otherwise it comes
    // while the liquid falls, before it meets anything.
    bool reacts;
};

class SnapshotRestore : public testing::TestWithParam<Scene> {};

TEST_P(SnapshotRestore, ARestoreOfTheLatestStepPutsItBackAndParksItsRocks) {
    const Scene scene = GetParam();
    const std::string tag = scene.name;
    char tmpl[] = "/tmp/lornfield-snapshots-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    enum class Stage { Settle, Pulled, Restoring, Done } stage = Stage::Settle;
    pointer_route::Route route;
    Snapshots snap;
    FluidEmitter *lava = nullptr, *water = nullptr;
    // Per liquid list of the hub, the latest record and the list it restores.
    struct Liquid {
        const FluidInteraction::EmitterList* emitters;
        HintEmitters::PositionRecords* records;
        std::vector<std::vector<Vec3>> record;
    };
    std::vector<Liquid> liquids;
    std::vector<Vec3> coinRecord;
    Vec3 knightRecord;
    std::vector<engine::SequenceHandle> runs;
    engine::SequenceHandle knightRun;
    int frame = 0, reactedAt = -1;
    std::string failure;
    bool moved = false, knightSeen = false, checked = false;
    Vec3 knightAtEnd;

    auto fail = [&](const std::string& why) {
        failure = why;
        engine::Application::Quit();
    };
    auto allDead = [](FluidEmitter* e) { return e->liveCount() == 0; };
    auto rocksOut = [&] {
        for (int r = 0; r < snap.hub->RocksWater.rows(); ++r)
            for (int c = 0; c < snap.hub->RocksWater.columns(); ++c)
                if (PollRockOrVapor* rock = snap.hub->RocksWater.At(r, c); rock && rock->gameObject()->activeSelf())
                    return true;
        return false;
    };
    auto restore = [&] {
        for (Liquid& l : liquids) l.record = l.records->empty() ? decltype(l.record){} : l.records->back();
        coinRecord = snap.coins->coinsPos.back();
        knightRecord = snap.hero->heroPos.back().at(0);
        snap.liquids->FreezeEmitters(false);
        // A static body keeps the knight out of his own motion while he is put back.
        snap.hero->HeroStuffTurn(false, engine::RigidbodyType2D::Static, {0, 0, 0});
        snap.liquids->ChangeEmittersOn();
        runs.clear();
        for (Liquid& l : liquids) runs.push_back(snap.liquids->StartCoroutine(snap.liquids->LoadPosEmitters(*l.emitters)));
        runs.push_back(snap.coins->StartCoroutine(snap.coins->ChangeTypeBodyCoins(engine::RigidbodyType2D::Kinematic)));
        runs.push_back(snap.coins->StartCoroutine(snap.coins->LoadPosCoins()));
        runs.push_back(snap.rocks->StartCoroutine(snap.rocks->TurnOffRocksAndVapor()));
        knightRun = snap.hero->StartCoroutine(snap.hero->LoadPosHero());
        runs.push_back(knightRun);
        snap.hero->PrevPasedToNonPassed();
        stage = Stage::Restoring;
    };

    // The checks, on the frame after the restore ended, before the run tears the scene down.
    auto check = [&] {
        checked = true;
        Shot(tag + "_restored.png");
        for (const Liquid& l : liquids)
            for (size_t k = 0; k < l.record.size() && k < l.emitters->size(); ++k)
                if (FluidEmitter* e = (*l.emitters)[k].get()) {
                    EXPECT_EQ(Slots(e), l.record[k]) << e->gameObject()->name();
                    EXPECT_EQ(e->liveCount(), e->slotCount()) << e->gameObject()->name();
                }
        for (int s = 0; s < lava->slotCount(); ++s) EXPECT_EQ(Code(lava, s), 9.0f) << "lava slot " << s;
        // Each restored particle carries its liquid's pure code (water keeps its own).
        for (auto [list, code] : {std::pair{&snap.hub->Acid, 3.0f}, {&snap.hub->Oil, 5.0f}})
            for (const auto& ref : *list)
                if (FluidEmitter* e = ref.get()) {
                    for (int s = 0; s < e->slotCount(); ++s) EXPECT_EQ(Code(e, s), code) << e->gameObject()->name() << " slot " << s;
                }
        ASSERT_EQ(coinRecord.size(), snap.coins->coins.size());
        for (size_t i = 0; i < coinRecord.size(); ++i)
            if (Coin* c = snap.coins->coins[i].get(); c && !c->IsTaken()) {
                EXPECT_EQ(c->transform().localPosition(), coinRecord[i]) << "coin " << i;
            }
        ASSERT_TRUE(knightSeen);
        EXPECT_LE((knightAtEnd - knightRecord).Length(), 0.001f) << "the knight at " << knightAtEnd.x << ","
                                                                 << knightAtEnd.y << ", recorded at " << knightRecord.x
                                                                 << "," << knightRecord.y;
        for (int r = 0; r < snap.hub->RocksWater.rows(); ++r)
            for (int c = 0; c < snap.hub->RocksWater.columns(); ++c)
                if (PollRockOrVapor* rock = snap.hub->RocksWater.At(r, c)) {
                    EXPECT_FALSE(rock->gameObject()->activeSelf()) << "rock " << r << "," << c;
                    EXPECT_EQ(rock->transform().position(), (Vec3{100, 100, 100})) << "rock " << r << "," << c;
                }
    };

    const auto hook = [&] {
        ++frame;
        if (route.Frame()) return;
        GameplayController* gameplay = GameplayController::Get();
        switch (stage) {
        case Stage::Settle: {
            if (frame < 300 || !gameplay || gameplay->gameplayState != GameplayController::EGameplayState::PlayerInput)
                return;
            if (!snap.Find()) return fail("no liquid rig with its snapshots, lava and coins");
            lava = snap.hub->Lava[0].get();
            water = snap.hub->Water.empty() ? nullptr : snap.hub->Water[0].get();
            if (scene.reacts && !water) return fail("no water to meet the lava");
            liquids = {{&snap.hub->Lava, &snap.liquids->lavaPos, {}}};
            if (water) liquids.push_back({&snap.hub->Water, &snap.liquids->waterPos, {}});
            if (!snap.hub->Acid.empty()) liquids.push_back({&snap.hub->Acid, &snap.liquids->acidPos, {}});
            if (!snap.hub->Oil.empty()) liquids.push_back({&snap.hub->Oil, &snap.liquids->oilPos, {}});
            Shot(tag + "_before.png");
            engine::GameObject* pin = engine::GameObject::Find(scene.pin);
            auto* door = pin ? pin->GetComponent<EnvironmentDoor>() : nullptr;
            auto* grip = pin ? pin->GetComponentInChildren<InputListner>() : nullptr;
            if (!door || !grip) return fail(std::string("no pin ") + scene.pin + " to pull");
            route.SwipeAlong(pin->transform(), grip->transform().position(), door->tolerance);
            stage = Stage::Pulled;
            return;
        }
        case Stage::Pulled:
            if (frame > 2500) return fail("the restore's moment never came");
            if (snap.coins->coinsPos.empty()) return;
            if (!moved) {
                // The step is open: the knight and a coin leave their places.
                if (snap.coins->coinsPos.size() != 1 || snap.hero->heroPos.size() != 1 || snap.liquids->lavaPos.size() != 1)
                    return fail("the pull opened " + std::to_string(snap.coins->coinsPos.size()) + " coin, " +
                                std::to_string(snap.hero->heroPos.size()) + " knight and " +
                                std::to_string(snap.liquids->lavaPos.size()) + " lava step records, not one each");
                moved = true;
                if (Hero* knight = snap.hero->hero.get()) knight->transform().SetPosition(knight->transform().position() + Vec3{0.3f, 0, 0});
                if (Coin* c = snap.coins->coins.back().get())
                    c->transform().SetLocalPosition(c->transform().localPosition() + Vec3{0.1f, 0.1f, 0});
                return;
            }
            if (!scene.reacts) {
                // While the liquid falls, before it meets anything.
                float drop = 0;
                for (const Liquid& l : liquids) {
                    if (l.records->empty()) continue;
                    for (size_t k = 0; k < l.emitters->size() && k < l.records->back().size(); ++k)
                        if (FluidEmitter* e = (*l.emitters)[k].get()) {
                            if (e->liveCount() != e->slotCount()) return fail(e->gameObject()->name() + " lost particles as it fell");
                            drop = std::max(drop, MeanY(l.records->back()[k]) - MeanY(Slots(e)));
                        }
                }
                if (snap.liquids->lavaDissolution.back().size() > 1) return fail("the lava dissolved as the liquid fell");
                if (drop < 0.25f) return;
                Shot(tag + "_falling.png");
                return restore();
            }
            if (reactedAt < 0 && allDead(lava) && allDead(water) && rocksOut()) reactedAt = frame;
            if (reactedAt < 0 || frame < reactedAt + 200) return;  // every fade and rock run ends
            Shot(tag + "_reacted.png");
            if (snap.liquids->waterDissolution.back() != std::vector<bool>{false, true} ||
                snap.liquids->lavaDissolution.back() != std::vector<bool>{false, true})
                return fail("the step did not mark the water and the lava dissolving once each");
            if (snap.rocks->rocksIndexesWater.empty() || snap.rocks->rocksIndexesWater.back().empty())
                return fail("no rock run recorded in the step");
            return restore();
        case Stage::Restoring:
            // The knight is checked as his restore ends: it leaves him without collider or gravity
            // for the caller to hand back.
            if (!knightSeen && !knightRun.IsRunning()) {
                knightSeen = true;
                if (Hero* knight = snap.hero->hero.get()) knightAtEnd = knight->transform().position();
            }
            if (std::any_of(runs.begin(), runs.end(), [](auto& h) { return h.IsRunning(); })) {
                if (frame > 6000) fail("the restore never ended");
                return;
            }
            stage = Stage::Done;
            return;
        case Stage::Done:
            if (!checked) check();
            engine::Application::Quit();
            return;
        }
    };
    const int rc = in_process::Run(scene.name, 7000, dir, hook);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(checked) << "the restore did not end within the run";
    if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(LiquidScenes, SnapshotRestore,
                         testing::Values(Scene{"SnapshotYard", "WaterFloor", true}, Scene{"Level_020", "OilFloor", false}),
                         [](const testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

}  // namespace
