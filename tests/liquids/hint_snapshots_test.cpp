// The hint snapshots: the per-step records of coins, knight, liquids, rocks and vapour and a rope,
// and the restore of the latest step, on scenes put together here and on the shipped liquid yard
// "SnapshotYard", whose liquid rig carries them. The reaction scene writes snapshots_before.png,
// snapshots_reacted.png and snapshots_restored.png in the test's working folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "actors/Hero.h"
#include "actors/KnightPathPoint.h"
#include "core/hints/HintCoins.h"
#include "core/hints/HintEmitters.h"
#include "core/hints/HintHero.h"
#include "core/hints/HintRocksAndVapors.h"
#include "core/hints/HintRope.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "liquids_fixture.h"
#include "mechanics/Chain.h"
#include "mechanics/Coin.h"
#include "mechanics/HandingObject.h"
#include "mechanics/InteractableObject.h"

using namespace engine;
using namespace liquids_test;

namespace {

// Plays a step of a level, changes the scene and checks that the hint components can put the
// recorded state back. OpenStep raises the event on which the coin, liquid, rock and vapour
// components each append a record, and the restores read the latest one. The rope records through
// its own call instead. Most restores are coroutines, so the tests count frames or run them to
// their end before comparing. Components come either from one holder object in a hand-made scene
// or from the rig of the shipped yard.
class HintSnapshots : public LiquidsTest {
protected:
    // The component is at work as soon as it is added: HintCoins already has its coin list when
    // this returns. Whatever a snapshot gathers from the scene must therefore exist before the
    // call.
    template <class T>
    T* Snapshot() {
        if (!holder_) holder_ = GameObject::Create("Hints");
        return holder_->AddComponent<T>();
    }
    Coin* MakeCoin(Vec2 at) { return Spawn("Templates/Coin", at)->GetComponent<Coin>(); }
    // Runs a restore on its component to its end.
    bool Finish(Component* on, Sequence seq, int maxFrames = 5000) {
        // Starting a sequence already runs it up to its first wait, so a short one may be done
        // without any frame. The frame limit keeps a stuck restore from hanging the test and turns
        // it into a false result.
        SequenceHandle h = on->StartCoroutine(std::move(seq));
        for (int i = 0; i < maxFrames && h.IsRunning(); ++i) Frames(1);
        return !h.IsRunning();
    }
    // A mechanism starting its opening motion.
    static void OpenStep() { InteractableObject::ImSavePosEmitters.Invoke(); }
    // Sorted by x, then y, so two results compare as sets of places: a restore may give a position
    // to a different slot and still count as equal. Dead slots are read as well, since the loop
    // runs over slotCount and not over the live particles.
    static std::vector<Vec3> Slots(FluidEmitter* e) {
        std::vector<Vec3> out;
        for (int s = 0; s < e->slotCount(); ++s) out.push_back(e->GetSlotPosition(s));
        std::sort(out.begin(), out.end(), [](Vec3 a, Vec3 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        return out;
    }
    // The shipped yard, loaded afresh, with the parts its cases use.
    struct Yard {
        // These point into the loaded scene and hold only until the next LoadYard, which resets
        // the world.
        FluidInteraction* hub = nullptr;
        HintCoins* coins = nullptr;
        HintEmitters* liquids = nullptr;
        HintRocksAndVapors* rocks = nullptr;
        HintRope* rope = nullptr;
        std::vector<Coin*> coinList;  // Coin1, Coin2, Coin3
    };
    // Gives false as soon as the scene, its rig or one of the needed parts is missing, so that a
    // case never starts on a null pointer.
    bool LoadYard(Yard& y) {
        World::Reset();
        if (!SceneManager::LoadBuildList()) return false;
        const int index = SceneManager::GetSceneByName("SnapshotYard").buildIndex;
        if (index < 0 || !SceneManager::LoadSceneImmediate(index)) return false;
        Frames(30);  // the coins join the scene's list, the liquids pour out
        GameObject* rig = GameObject::Find("Liquid Rig");
        if (!rig) return false;
        y.hub = rig->GetComponent<FluidInteraction>();
        y.coins = rig->GetComponent<HintCoins>();
        y.liquids = rig->GetComponent<HintEmitters>();
        y.rocks = rig->GetComponent<HintRocksAndVapors>();
        y.rope = rig->GetComponent<HintRope>();
        // The cases pair coinList[i] with entry i of a coin record, so the order of the names
        // matters. A coin that is not found is left out and makes the size check below fail.
        for (const char* name : {"Coin1", "Coin2", "Coin3"})
            if (GameObject* g = GameObject::Find(name)) y.coinList.push_back(g->GetComponent<Coin>());
        // The liquid lists must hold something because the cases read their first element
        // directly.
        return y.hub && y.coins && y.liquids && y.rocks && y.rope && y.coinList.size() == 3 &&
               !y.hub->Water.empty() && !y.hub->Lava.empty() && !y.hub->Acid.empty();
    }
    // Down and up get a frame each, so that the next press counts as a new one.
    static void PressX(HintSnapshots& t) {
        Input::InjectKeyDown(KeyCode::X);
        t.Frames(1);
        Input::InjectKeyUp(KeyCode::X);
        t.Frames(1);
    }
    // Null until the first Snapshot call. The yard cases reset the world and use the rig's
    // components instead of this object.
    GameObject* holder_ = nullptr;
};

TEST_F(HintSnapshots, CoinRecordsArePutBackOneCoinPerFrameAndBodiesStilledOnePerFrame) {
    HintCoins* none = Snapshot<HintCoins>();
    OpenStep();
    EXPECT_TRUE(none->coinsPos.empty());  // no coins, no record

    Coin* coins[] = {MakeCoin({0, 0}), MakeCoin({1, 0}), MakeCoin({2, 0}), MakeCoin({3, 0})};
    // Made after the coins, unlike the first one, so it finds all four.
    HintCoins* hint = Snapshot<HintCoins>();
    ASSERT_EQ(hint->coins.size(), 4u);
    OpenStep();
    for (Coin* c : coins) c->transform().SetLocalPosition(c->transform().localPosition() + Vec3{0, 1, 0});
    OpenStep();
    ASSERT_EQ(hint->coinsPos.size(), 2u);
    // The second step adds a record and leaves the first: coin 2 stands at (2, 0, 0) in the first
    // and at (2, 1, 0) in the second, which is the one restored.
    EXPECT_EQ(hint->coinsPos[1][2], (Vec3{2, 1, 0}));
    // Its entry stays in the list without an object behind it. From here on coins[3] must not be
    // used, which is why the later loops name only the first three.
    Object::DestroyImmediate(coins[3]->gameObject());  // taken mid-play: passed over
    for (Coin* c : {coins[0], coins[1], coins[2]}) c->transform().SetLocalPosition({9, 9, 0});

    SequenceHandle h = hint->StartCoroutine(hint->LoadPosCoins());
    // No frame has passed yet: the first coin moves when the coroutine starts, and the second is
    // still where it was thrown.
    EXPECT_EQ(coins[0]->transform().localPosition(), (Vec3{0, 1, 0}));
    EXPECT_EQ(coins[1]->transform().localPosition(), (Vec3{9, 9, 0}));
    Frames(2);
    EXPECT_EQ(coins[2]->transform().localPosition(), (Vec3{2, 1, 0}));
    Frames(3);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(hint->coinsPos.size(), 2u);  // the record stays

    // Gives the coin a speed, so that the zero velocity expected below is the work of the call.
    coins[0]->m_rigidbody->SetVelocity({1, 1});
    int frames = 0;
    h = hint->StartCoroutine(hint->ChangeTypeBodyCoins(RigidbodyType2D::Static));
    while (h.IsRunning() && frames < 10) {
        Frames(1);
        ++frames;
    }
    // One frame for each of the four entries: the destroyed coin is passed over but still takes
    // its turn.
    EXPECT_EQ(frames, 4);
    for (Coin* c : {coins[0], coins[1], coins[2]}) {
        EXPECT_EQ(c->m_rigidbody->bodyType(), RigidbodyType2D::Static);
        EXPECT_EQ(c->m_rigidbody->velocity(), (Vec2{0, 0}));
    }
}

TEST_F(HintSnapshots, RockAndVapourRunsAreRecordedPerStepAndEveryRunIsParked) {
    // The callback sets the field while the rig is being made, so that the hub has its rock and
    // vapour pools.
    FluidInteraction* hub = Rig([](FluidInteraction& f) { f.InitializeRocksPool = true; });
    HintRocksAndVapors* hint = Snapshot<HintRocksAndVapors>();
    EmitFromTemplate* water = Place("Water", {5, 5});
    (void)water;
    OpenStep();
    OpenStep();
    // All four lists grow with every step, even when nothing reacted. That keeps back() the record
    // of the current step and not of an earlier one.
    for (auto* list : {&hint->rocksIndexesAcid, &hint->rocksIndexesWater, &hint->vaporIndexesAcid, &hint->vaporIndexesWater}) {
        ASSERT_EQ(list->size(), 2u);
        EXPECT_TRUE(list->back().empty());
    }
    EXPECT_TRUE(Finish(hint, hint->TurnOffRocksAndVapor()));  // nothing to park
    (void)hub;
}

TEST_F(HintSnapshots, ADissolutionWithoutARecordChangesNothing) {
    HintEmitters* hint = Snapshot<HintEmitters>();
    EmitFromTemplate* water = Place("Water", {0, 0});
    Rig();
    // No step is open, so there is no record to mark; the event must neither create one nor fail
    // on the empty list.
    FluidInteraction::OnDissolutionEmitter.Invoke(water->Emmiter());
    EXPECT_TRUE(hint->waterDissolution.empty());
    OpenStep();
    FluidInteraction::OnDissolutionEmitter.Invoke(water->Emmiter());
    // A record opens with a single false, and a dissolution of that liquid appends true. Water
    // therefore reads {false, true} and the untouched lava {false}.
    EXPECT_EQ(hint->waterDissolution.back(), (std::vector<bool>{false, true}));
    EXPECT_EQ(hint->lavaDissolution.back(), (std::vector<bool>{false}));
}

TEST_F(HintSnapshots, ARestoreOfTheLatestStepPutsLiquidsCoinsAndKnightBackAndParksItsRocks) {
    StartDrawing({0, -0.2f}, 2.2f);
    Spawn("Templates/Stone Basin", {0, -1});
    // The shelf holds the water above the lava until its floor is switched off. The acid sits in a
    // basin of its own to the right, so the restore is also tried on a liquid that never reacted.
    GameObject* shelf = Spawn("Templates/Stone Basin", {0, 0.2f});
    Spawn("Templates/Stone Basin", {2.2f, -1});
    EmitFromTemplate* lava = Place("Lava", {0, -0.6f});
    EmitFromTemplate* water = Place("Water", {0, 0.6f});
    EmitFromTemplate* acid = Place("Acid", {2.2f, -0.6f});
    Coin* coins[] = {MakeCoin({-1.6f, -0.6f}), MakeCoin({-1.6f, -0.2f}), MakeCoin({-1.6f, 0.2f})};
    GameObject* knight = GameObject::Create("Knight");
    knight->transform().SetPosition({-1.2f, -1, 0});
    Hero* hero = knight->AddComponent<Hero>();
    auto* point = GameObject::Create("Point")->AddComponent<KnightPathPoint>();
    FluidInteraction* hub = Rig([](FluidInteraction& f) { f.InitializeRocksPool = true; });
    FluidEmitter* L = lava->Emmiter();
    FluidEmitter* W = water->Emmiter();
    FluidEmitter* A = acid->Emmiter();
    ASSERT_TRUE(L && W && A);
    // The snapshots come last, when the coins, the knight and the rig are all in place.
    HintCoins* coinHints = Snapshot<HintCoins>();
    HintHero* heroHints = Snapshot<HintHero>();
    HintEmitters* liquidHints = Snapshot<HintEmitters>();
    HintRocksAndVapors* rockHints = Snapshot<HintRocksAndVapors>();
    Frames(60);  // the liquids settle
    ASSERT_TRUE(Screenshot("snapshots_before.png"));

    // The pull: the step opens as the pin starts to move, and the water falls onto the lava.
    OpenStep();
    // Copied in the same frame as the record, before anything can move, which is what allows the
    // exact comparisons at the end.
    const std::vector<Vec3> lavaBefore = Slots(L), waterBefore = Slots(W),
                            acidBefore = Slots(A);
    const Vec3 knightBefore = knight->transform().position();
    shelf->transform().Find("Floor")->gameObject()->SetActive(false);
    knight->transform().SetPosition(knightBefore + Vec3{0.7f, 0.1f, 0});  // he walked on
    // The point is announced after the step has opened, so it belongs to this step and
    // PrevPasedToNonPassed has to empty its list again.
    point->passedTargets.emplace_back(knight);  // he passed a point on the way
    KnightPathPoint::OnPathPoint.Invoke(point);
    coins[1]->transform().SetLocalPosition({5, 5, 0});
    auto allDead = [](FluidEmitter* e) { return e->liveCount() == 0; };
    int frames = 0;
    // Waits until lava and water have no live particles and the first rock is showing, or 1500
    // frames have gone by. The pool cell is tested for null before its object is read.
    while (frames++ < 1500 && !(allDead(L) && allDead(W) && hub->RocksWater.At(0, 0) &&
                                hub->RocksWater.At(0, 0)->gameObject()->activeSelf()))
        Frames(1);
    Frames(200);  // every fade and rock run has ended
    // Also catches the case where the loop above ran out of frames.
    ASSERT_TRUE(allDead(L) && allDead(W));
    ASSERT_EQ(liquidHints->waterDissolution.back(), (std::vector<bool>{false, true}));
    ASSERT_EQ(liquidHints->lavaDissolution.back(), (std::vector<bool>{false, true}));
    // Without a recorded rock run the parking checks at the end would prove nothing.
    ASSERT_FALSE(rockHints->rocksIndexesWater.back().empty());
    ASSERT_TRUE(Screenshot("snapshots_reacted.png"));

    // The restore: the solver frozen, then each record put back.
    liquidHints->FreezeEmitters(false);
    // The knight is made kinematic before his position is loaded, so gravity cannot pull him away
    // from it during the frames that follow.
    heroHints->HeroStuffTurn(false, RigidbodyType2D::Kinematic, {0, 0, 0});
    liquidHints->ChangeEmittersOn();
    // All six restores start in the same frame, each on its own component, and run side by side.
    // Every handle is kept, because they may take different numbers of frames.
    SequenceHandle runs[] = {
        liquidHints->StartCoroutine(liquidHints->LoadPosEmitters(hub->Lava)),
        liquidHints->StartCoroutine(liquidHints->LoadPosEmitters(hub->Water)),
        liquidHints->StartCoroutine(liquidHints->LoadPosEmitters(hub->Acid)),
        coinHints->StartCoroutine(coinHints->LoadPosCoins()),
        heroHints->StartCoroutine(heroHints->LoadPosHero()),
        rockHints->StartCoroutine(rockHints->TurnOffRocksAndVapor()),
    };
    heroHints->PrevPasedToNonPassed();
    // Stops when no handle is running or after 5000 frames; the assertion that follows tells the
    // two apart.
    for (int f = 0; f < 5000 && std::any_of(std::begin(runs), std::end(runs), [](auto& h) { return h.IsRunning(); }); ++f)
        Frames(1);
    ASSERT_TRUE(std::none_of(std::begin(runs), std::end(runs), [](auto& h) { return h.IsRunning(); }));
    EXPECT_TRUE(Screenshot("snapshots_restored.png"));

    // Exact equality is meant: the particles must not drift during the frames the other restores
    // still needed.
    EXPECT_EQ(Slots(L), lavaBefore);
    EXPECT_EQ(Slots(W), waterBefore);
    EXPECT_EQ(Slots(A), acidBefore);
    EXPECT_EQ(L->liveCount(), L->slotCount());
    EXPECT_EQ(W->liveCount(), W->slotCount());
    // Position alone is not enough: every slot must also carry the code of its own liquid, 9 for
    // this lava and 3 for this acid.
    for (int s = 0; s < L->slotCount(); ++s) EXPECT_EQ(Code(L, s), 9.0f);
    for (int s = 0; s < A->slotCount(); ++s) EXPECT_EQ(Code(A, s), 3.0f);
    EXPECT_EQ(coins[1]->transform().localPosition(), coinHints->coinsPos.back()[1]);
    // He was moved by (0.7, 0.1), about 0.71 units, so a tolerance of 0.001 still shows clearly
    // whether he was put back.
    EXPECT_LE((knight->transform().position() - knightBefore).Length(), 0.001f);
    EXPECT_TRUE(point->passedTargets.empty());
    // Cells of the pool may be empty, hence the null test. A parked rock is both inactive and
    // moved to (100, 100, 100), and both are checked.
    for (int c = 0; c < hub->RocksWater.columns(); ++c)
        if (PollRockOrVapor* rock = hub->RocksWater.At(0, c)) {
            EXPECT_FALSE(rock->gameObject()->activeSelf());
            EXPECT_EQ(rock->transform().position(), (Vec3{100, 100, 100}));
        }
    (void)hero;
}

TEST_F(HintSnapshots, ARopeRestoreBringsItsStoredCopiesInTurnAndTheKeyOnlyInADeveloperRun) {
    GameObject* ropeObject = GameObject::Create("Rope");
    Chain* chain = ropeObject->AddComponent<Chain>();
    GameObject* end = GameObject::Create("Stone");
    end->transform().SetPosition({0, -2, 0});
    chain->B = end;
    HintRope* hint = Snapshot<HintRope>();
    hint->chain = chain;
    hint->LoadState();  // nothing recorded: nothing happens
    EXPECT_EQ(hint->A.get(), nullptr);

    // Records where the rope's end hangs and keeps an inactive copy in A, ready for the next
    // restore.
    hint->IniRope();
    GameObject* first = hint->A.get();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->activeSelf());
    // Moved away from the recorded (0, -2, 0), so that the restore has something visible to undo.
    end->transform().SetPosition({3, -5, 0});

    auto pressX = [this] {
        Input::InjectKeyDown(KeyCode::X);
        Frames(1);
        Input::InjectKeyUp(KeyCode::X);
        Frames(1);
    };
    pressX();
    EXPECT_FALSE(first->activeSelf()) << "X does nothing outside a developer run";

    Application::SetDevMode(true);
    // The same key press now restores: the stored copy becomes active, the end returns to its
    // recorded place and A receives a new inactive copy.
    pressX();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(end->transform().position(), (Vec3{0, -2, 0}));
    GameObject* second = hint->A.get();
    ASSERT_NE(second, first);
    EXPECT_FALSE(second->activeSelf());
    // A direct call uses up the copy made by the previous restore, so restores can follow one
    // another without a new IniRope.
    hint->LoadState();
    EXPECT_TRUE(second->activeSelf());
    // The mode is global and would otherwise carry over into later tests.
    Application::SetDevMode(false);
}

// The edge cases on the shipped yard, each on a freshly loaded one.
TEST_F(HintSnapshots, OnTheYardTheRecordsAndRestoresMeetTheirEdgeCases) {
    // Each entry pairs a sentence, shown in the trace when a check fails, with the code to run.
    // The functions return nothing, as the ASSERT macros require, and capture the fixture where
    // they need its helpers.
    const struct {
        const char* name;
        std::function<void(Yard&)> run;
    } cases[] = {
        {"two steps give two records of the three coins; the restore stills them and puts the latest back "
         "one coin per frame",
         [this](Yard& y) {
             OpenStep();
             for (Coin* c : y.coinList) c->transform().SetLocalPosition(c->transform().localPosition() + Vec3{-0.1f, 0, 0});
             Frames(5);
             OpenStep();
             ASSERT_EQ(y.coins->coinsPos.size(), 2u);
             ASSERT_EQ(y.coins->coinsPos[0].size(), 3u);
             ASSERT_EQ(y.coins->coinsPos[1].size(), 3u);
             // A copy, to be compared with the coins after they have been thrown about.
             const std::vector<Vec3> latest = y.coins->coinsPos[1];
             for (size_t i = 0; i < 3; ++i) EXPECT_EQ(y.coinList[i]->transform().localPosition(), latest[i]) << i;

             y.coinList[0]->m_rigidbody->SetVelocity({1, 1});
             int frames = 0;
             // The coins are stilled first: a kinematic body does not fall, so a coin put back in
             // one frame is still exactly there when the next ones are checked.
             SequenceHandle h = y.coins->StartCoroutine(y.coins->ChangeTypeBodyCoins(RigidbodyType2D::Kinematic));
             for (; h.IsRunning() && frames < 10; ++frames) Frames(1);
             EXPECT_EQ(frames, 3);
             for (Coin* c : y.coinList) {
                 EXPECT_EQ(c->m_rigidbody->bodyType(), RigidbodyType2D::Kinematic);
                 EXPECT_EQ(c->m_rigidbody->velocity(), (Vec2{0, 0}));
             }

             for (Coin* c : y.coinList) c->transform().SetLocalPosition({9, 9, 0});
             h = y.coins->StartCoroutine(y.coins->LoadPosCoins());
             // After k frames coins 0 to k are back: only coin 0 at k = 0, coins 0 and 1 at k = 1,
             // all three at k = 2. The frame after that lets the coroutine end.
             for (size_t k = 0; k < 3; ++k) {
                 for (size_t i = 0; i < 3; ++i)
                     EXPECT_EQ(y.coinList[i]->transform().localPosition(), (i <= k ? latest[i] : Vec3{9, 9, 0}))
                         << "coin " << i << " after " << k << " frames";
                 Frames(1);
             }
             EXPECT_FALSE(h.IsRunning());
             EXPECT_EQ(y.coins->coinsPos.size(), 2u);  // the record stays
         }},
        {"a coin taken mid-play and one gone are passed over; the coin still in play is put back",
         [this](Yard& y) {
             OpenStep();
             // Copied because the case compares with this first record even after another step has
             // been added.
             const std::vector<Vec3> record = y.coins->coinsPos.back();
             Coin* taken = y.coinList[0];
             taken->Take();  // as the gold run takes it: it rises, shrinks and bursts
             taken->SetOff();
             // The two gaps differ: coin 0 is taken but still exists for a while, whereas coin 2
             // is removed altogether.
             Object::Destroy(y.coinList[2]->gameObject());
             Coin* live = y.coinList[1];
             live->transform().SetLocalPosition(live->transform().localPosition() + Vec3{0.2f, 0, 0});
             Frames(25);  // the taken coin has risen and shrunk, and waits to be removed
             ASSERT_TRUE(Finish(y.coins, y.coins->ChangeTypeBodyCoins(RigidbodyType2D::Kinematic)));
             ASSERT_TRUE(Finish(y.coins, y.coins->LoadPosCoins()));
             EXPECT_EQ(live->transform().localPosition(), record[1]);
             // The coin has risen since the record was made; a distance of nearly zero would mean
             // the restore had pulled it back.
             EXPECT_GT((taken->transform().localPosition() - record[0]).Length(), 0.1f) << "the taken coin was put back";

             // Once the taken coin has burst away, a step records and restores around both gaps.
             engine::Ref<Coin> bursting(taken);
             // The reference turns false once the coin's object is gone, which ends the wait; 600
             // frames is the limit.
             for (int f = 0; f < 600 && bursting; ++f) Frames(1);
             ASSERT_FALSE(bursting);
             live->transform().SetLocalPosition(record[1] + Vec3{0.3f, 0, 0});
             OpenStep();
             // Still three entries with only one coin left, so the live coin keeps index 1 and the
             // restore finds its place.
             ASSERT_EQ(y.coins->coinsPos.back().size(), 3u);
             live->transform().SetLocalPosition({9, 9, 0});
             ASSERT_TRUE(Finish(y.coins, y.coins->LoadPosCoins()));
             // The offset of 0.3 appears only in the newest record, so this also shows that the
             // first one was not used.
             EXPECT_EQ(live->transform().localPosition(), (record[1] + Vec3{0.3f, 0, 0}));
         }},
        {"every step opens one empty record per rock and vapour list; their restore parks nothing",
         [this](Yard& y) {
             OpenStep();
             OpenStep();
             for (auto* list : {&y.rocks->rocksIndexesAcid, &y.rocks->rocksIndexesWater, &y.rocks->vaporIndexesAcid,
                                &y.rocks->vaporIndexesWater}) {
                 ASSERT_EQ(list->size(), 2u);
                 EXPECT_TRUE(list->back().empty());
             }
             // With a limit of one frame, a restore that waited for each pooled rock would fail
             // here.
             EXPECT_TRUE(Finish(y.rocks, y.rocks->TurnOffRocksAndVapor(), 1));
             // No record names any of these rocks or vapours, so none of them may have been moved
             // to the parking place. Empty cells are skipped.
             for (auto* grid : {&y.hub->RocksWater, &y.hub->RocksAcid, &y.hub->VaporWater, &y.hub->VaporAcid})
                 for (int r = 0; r < grid->rows(); ++r)
                     for (int c = 0; c < grid->columns(); ++c)
                         if (PollRockOrVapor* p = grid->At(r, c)) {
                             EXPECT_NE(p->transform().position(), (Vec3{100, 100, 100}));
                         }
         }},
        {"a dissolution before the first step changes nothing; after it, only its liquid's record is marked",
         [](Yard& y) {
             FluidEmitter* water = y.hub->Water[0].get();
             FluidEmitter* acid = y.hub->Acid[0].get();
             FluidInteraction::OnDissolutionEmitter.Invoke(water);
             EXPECT_TRUE(y.liquids->waterDissolution.empty());
             OpenStep();
             FluidInteraction::OnDissolutionEmitter.Invoke(water);
             // Two liquids dissolve in the same step; each marks its own list, and the lava list
             // keeps its opening false.
             FluidInteraction::OnDissolutionEmitter.Invoke(acid);
             EXPECT_EQ(y.liquids->waterDissolution.back(), (std::vector<bool>{false, true}));
             EXPECT_EQ(y.liquids->acidDissolution.back(), (std::vector<bool>{false, true}));
             EXPECT_EQ(y.liquids->lavaDissolution.back(), (std::vector<bool>{false}));
         }},
        {"the yard's rope: nothing to restore before it is recorded, X only in a developer run, two copies in turn",
         [this](Yard& y) {
             ASSERT_NE(y.rope->chain.get(), nullptr);  // the rig's rope snapshot keeps the yard's rope
             GameObject* stone = y.rope->chain->B.get();
             ASSERT_NE(stone, nullptr);
             EXPECT_NE(stone->GetComponent<HandingObject>(), nullptr);
             y.rope->LoadState();
             EXPECT_EQ(y.rope->A.get(), nullptr);

             y.rope->IniRope();
             GameObject* first = y.rope->A.get();
             ASSERT_NE(first, nullptr);
             EXPECT_FALSE(first->activeSelf());
             // Taken by value before the stone is moved, as the place it must return to.
             const Vec3 recorded = y.rope->Bstartpos;
             stone->transform().SetPosition(recorded + Vec3{0.5f, 0, 0});
             PressX(*this);
             EXPECT_FALSE(first->activeSelf()) << "X acted outside a developer run";
             // A restore would have put a new copy into A, so the same pointer shows that none
             // ran.
             EXPECT_EQ(y.rope->A.get(), first);

             Application::SetDevMode(true);
             PressX(*this);
             EXPECT_TRUE(first->activeSelf());
             EXPECT_EQ(stone->transform().position(), recorded);
             GameObject* second = y.rope->A.get();
             ASSERT_NE(second, first);
             EXPECT_FALSE(second->activeSelf());
             // The stored copy from the first restore is used by the second, without another
             // recording in between.
             PressX(*this);
             EXPECT_TRUE(second->activeSelf());
             Application::SetDevMode(false);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Yard yard;
        // A failure here ends the whole test, whereas an ASSERT inside a case only leaves that
        // case and the loop goes on to the next yard.
        ASSERT_TRUE(LoadYard(yard));
        c.run(yard);
        Application::SetDevMode(false);  // also after a case that stopped early
    }
}

}  // namespace
