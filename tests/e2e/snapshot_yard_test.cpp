// The hint snapshots on the liquid yard "SnapshotYard", run in process: the pin under the water cup is
// pulled by routed pointer input, the water falls onto the lava (both fade, rocks fall, the step
// records the rock runs), and the restore of the latest step puts every recorded particle and coin
// back exactly, the knight within 0.001, and parks the step's rocks. Screenshots before, after the reaction and after the
// restore are kept under screenshots/.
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
#include "engine/render/renderer.h"
#include "liquids/FluidInteraction.h"
#include "mechanics/Coin.h"
#include "mechanics/EnvironmentDoor.h"
#include "mechanics/InputListner.h"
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

void Shot(const std::string& name) {
    fs::create_directories("screenshots");
    EXPECT_TRUE(engine::Renderer::Get().SavePng("screenshots/" + name)) << name;
}

struct Yard {
    FluidEmitter *lava = nullptr, *water = nullptr, *acid = nullptr;
    FluidInteraction* hub = nullptr;
    HintCoins* coins = nullptr;
    HintHero* hero = nullptr;
    HintEmitters* liquids = nullptr;
    HintRocksAndVapors* rocks = nullptr;
    std::vector<Coin*> coinList;
    std::string missing;
    bool Find() {
        hub = engine::World::FindObjectOfType<FluidInteraction>();
        auto first = [](const FluidInteraction::EmitterList& list) { return list.empty() ? nullptr : list[0].get(); };
        lava = hub ? first(hub->Lava) : nullptr;
        water = hub ? first(hub->Water) : nullptr;
        acid = hub ? first(hub->Acid) : nullptr;
        coins = engine::World::FindObjectOfType<HintCoins>();
        hero = engine::World::FindObjectOfType<HintHero>();
        liquids = engine::World::FindObjectOfType<HintEmitters>();
        rocks = engine::World::FindObjectOfType<HintRocksAndVapors>();
        coinList.clear();
        for (const char* c : {"Coin1", "Coin2", "Coin3"})
            if (engine::GameObject* o = engine::GameObject::Find(c))
                if (Coin* coin = o->GetComponent<Coin>()) coinList.push_back(coin);
        missing.clear();
        for (auto [what, there] : {std::pair{"lava", lava != nullptr}, {"water", water != nullptr}, {"acid", acid != nullptr},
                                   {"liquid hub", hub != nullptr}, {"coin records", coins != nullptr},
                                   {"knight records", hero != nullptr}, {"liquid records", liquids != nullptr},
                                   {"rock records", rocks != nullptr}, {"three coins", coinList.size() == 3}})
            if (!there) missing += std::string(" ") + what;
        return missing.empty();
    }
};

TEST(SnapshotYard, ARestoreAfterWaterMetLavaPutsTheStepBackAndParksItsRocks) {
    char tmpl[] = "/tmp/lornfield-snapshots-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    enum class Stage { Settle, Pulled, Restoring, Done } stage = Stage::Settle;
    pointer_route::Route route;
    Yard yard;
    std::vector<Vec3> lavaRecord, waterRecord, acidRecord;
    std::vector<Vec3> coinRecord;
    Vec3 knightRecord;
    std::vector<engine::SequenceHandle> runs;
    int frame = 0, reactedAt = -1;
    std::string failure;
    bool knightSeen = false;
    Vec3 knightAtEnd;

    auto fail = [&](const std::string& why) {
        failure = why;
        engine::Application::Quit();
    };
    auto allDead = [](FluidEmitter* e) { return e->liveCount() == 0; };
    auto rocksOut = [&] {
        for (int r = 0; r < yard.hub->RocksWater.rows(); ++r)
            for (int c = 0; c < yard.hub->RocksWater.columns(); ++c)
                if (PollRockOrVapor* rock = yard.hub->RocksWater.At(r, c); rock && rock->gameObject()->activeSelf())
                    return true;
        return false;
    };

    // The checks, on the frame after the restore ended, before the run tears the scene down.
    bool checked = false;
    auto check = [&] {
        checked = true;
        Shot("snapshot_yard_restored.png");
        EXPECT_EQ(Slots(yard.lava), lavaRecord);
        EXPECT_EQ(Slots(yard.water), waterRecord);
        EXPECT_EQ(Slots(yard.acid), acidRecord);
        EXPECT_EQ(yard.lava->liveCount(), yard.lava->slotCount());
        EXPECT_EQ(yard.water->liveCount(), yard.water->slotCount());
        for (int s = 0; s < yard.lava->slotCount(); ++s) EXPECT_EQ(Code(yard.lava, s), 9.0f) << "lava slot " << s;
        for (int s = 0; s < yard.acid->slotCount(); ++s) EXPECT_EQ(Code(yard.acid, s), 3.0f) << "acid slot " << s;
        ASSERT_EQ(coinRecord.size(), yard.coins->coins.size());
        for (size_t i = 0; i < coinRecord.size(); ++i) {
            Coin* c = yard.coins->coins[i].get();
            if (!c) continue;
            EXPECT_EQ(c->transform().localPosition(), coinRecord[i]) << i;
        }
        ASSERT_TRUE(knightSeen);
        const Vec3 at = knightAtEnd;
        EXPECT_LE((at - knightRecord).Length(), 0.001f)
            << "the knight at " << at.x << "," << at.y << ", recorded at " << knightRecord.x << "," << knightRecord.y;
        for (int r = 0; r < yard.hub->RocksWater.rows(); ++r)
            for (int c = 0; c < yard.hub->RocksWater.columns(); ++c)
                if (PollRockOrVapor* rock = yard.hub->RocksWater.At(r, c)) {
                    EXPECT_FALSE(rock->gameObject()->activeSelf()) << "rock " << r << "," << c;
                    EXPECT_EQ(rock->transform().position(), (Vec3{100, 100, 100})) << "rock " << r << "," << c;
                }
    };

    engine::Application::beforeFrame = [&] {
        ++frame;
        if (route.Frame()) return;
        GameplayController* gameplay = GameplayController::Get();
        switch (stage) {
        case Stage::Settle:
            if (frame < 300 || !gameplay || gameplay->gameplayState != GameplayController::EGameplayState::PlayerInput)
                return;
            if (!yard.Find()) return fail("the yard misses:" + yard.missing);
            Shot("snapshot_yard_before.png");
            if (engine::GameObject* pin = engine::GameObject::Find("WaterFloor")) {
                auto* door = pin->GetComponent<EnvironmentDoor>();
                auto* grip = pin->GetComponentInChildren<InputListner>();
                if (!door || !grip) return fail("the pin has no grip");
                route.SwipeAlong(pin->transform(), grip->transform().position(), door->tolerance);
            }
            stage = Stage::Pulled;
            return;
        case Stage::Pulled:
            if (frame > 2500) return fail("the water and the lava never both faded with rocks out");
            if (reactedAt < 0 && allDead(yard.lava) && allDead(yard.water) && rocksOut()) reactedAt = frame;
            if (reactedAt < 0 || frame < reactedAt + 200) return;  // every fade and rock run ends
            Shot("snapshot_yard_reacted.png");
            if (yard.coins->coinsPos.size() != 1 || yard.hero->heroPos.size() != 1 || yard.liquids->lavaPos.size() != 1)
                return fail("the pull opened " + std::to_string(yard.coins->coinsPos.size()) + " coin, " +
                            std::to_string(yard.hero->heroPos.size()) + " knight and " +
                            std::to_string(yard.liquids->lavaPos.size()) + " lava step records, not one each");
            if (yard.rocks->rocksIndexesWater.empty() || yard.rocks->rocksIndexesWater.back().empty())
                return fail("no rock run recorded in the step (" + std::to_string(yard.rocks->rocksIndexesWater.size()) +
                            " records, acid " + std::to_string(yard.rocks->rocksIndexesAcid.size()) + ")");
            lavaRecord = yard.liquids->lavaPos.back().at(0);
            waterRecord = yard.liquids->waterPos.back().at(0);
            acidRecord = yard.liquids->acidPos.back().at(0);
            coinRecord = yard.coins->coinsPos.back();
            knightRecord = yard.hero->heroPos.back().at(0);
            yard.liquids->FreezeEmitters(false);
            yard.hero->HeroStuffTurn(false, engine::RigidbodyType2D::Kinematic, {0, 0, 0});
            yard.liquids->ChangeEmittersOn();
            runs = {yard.liquids->StartCoroutine(yard.liquids->LoadPosEmitters(yard.hub->Lava)),
                    yard.liquids->StartCoroutine(yard.liquids->LoadPosEmitters(yard.hub->Water)),
                    yard.liquids->StartCoroutine(yard.liquids->LoadPosEmitters(yard.hub->Acid)),
                    yard.coins->StartCoroutine(yard.coins->LoadPosCoins()),
                    yard.hero->StartCoroutine(yard.hero->LoadPosHero()),
                    yard.rocks->StartCoroutine(yard.rocks->TurnOffRocksAndVapor())};
            yard.hero->PrevPasedToNonPassed();
            stage = Stage::Restoring;
            return;
        case Stage::Restoring:
            // The knight is checked as his restore ends: it leaves him without collider or gravity
            // for the caller to hand back.
            if (!knightSeen && !runs[4].IsRunning()) {
                knightSeen = true;
                if (Hero* knight = yard.hero->hero.get()) knightAtEnd = knight->transform().position();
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
    engine::AppOptions options;
    options.headless = true;
    options.scene = "SnapshotYard";
    options.frames = 7000;
    options.seed = 1;
    options.dataDir = dir + "/data";
    options.logFile = dir + "/yard.log";
    fs::create_directories(options.dataDir);
    const int rc = engine::Application::Run(options);
    engine::Application::beforeFrame = nullptr;
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(checked) << "the restore did not end within the run";
    if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
