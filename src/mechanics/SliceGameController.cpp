/*
 * Runs the rats round from its start delay to its result. Update counts the delays down, spawns
 * rats at random holes and, when the boss countdown is over, starts ESpawnBoss, which opens the
 * doors and brings the bosses out. OnBossDie and OnBossStoleBag end the round, and
 * gameStateAlreadySet lets only the first result through. Holes, rats and bosses are found through
 * static lists in their own classes; dead holes and bosses are pruned before those lists are used.
 */
#include "mechanics/SliceGameController.h"

#include <algorithm>
#include <cmath>

#include "actors/CameraController.h"
#include "core/flow/LevelsManager.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "engine/random.h"
#include "core/device/SettingsController.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "mechanics/Coin.h"
#include "mechanics/EnvironmentDoor1.h"
#include "mechanics/GoldBag.h"
#include "mechanics/PrincessMiniGame.h"
#include "mechanics/RatsHole.h"
#include "mechanics/SlisableBoss.h"
#include "mechanics/SlisableRat.h"
#include "meta/castle/CastleController.h"

LF_REGISTER_COMPONENT(SliceGameController)
LF_REGISTER_METHOD(SliceGameController, OnBossDie)
LF_REGISTER_METHOD(SliceGameController, OnBossStoleBag)

void SliceGameController::Serialize(engine::Archive& ar) {
    ar("cointPickDistance", cointPickDistance);
    ar("maxSpawnRandomDelay", maxSpawnRandomDelay);
    ar("t_spawnDelay", t_spawnDelay);
    ar("spawnBossDelay", spawnBossDelay);
    ar("randomRats", randomRats);
    ar("coin", coin);
    ar("maxRatsAtMap", maxRatsAtMap);
    ar("onGameLose", onGameLose);
    ar("onBossStartSpawn", onBossStartSpawn);
    ar("onBossSpawned", onBossSpawned);
    ar("onPlayTimeEnd", onPlayTimeEnd);
    ar("onGameWin", onGameWin);
    ar("onGameStart", onGameStart);
    ar("sliseRaycaster", sliseRaycaster);
    ar("delayForStart", delayForStart);
    ar("timer", timer);
    ar("ratsDead", ratsDead);
    ar("gameStateAlreadySet", gameStateAlreadySet);
    ar("bossSpawnDoor", bossSpawnDoor);
    ar("additionalBossesDoors", additionalBossesDoors);
    ar("bossRat", bossRat);
    ar("isBossArmored", isBossArmored);
    ar("bossSpawned", bossSpawned);
    ar("ratsNames", ratsNames);
}

std::string SliceGameController::TimerText(float seconds) {
    // Rounds to the nearest second, so 2.6 shows 3 and 0.4 shows 0. The last step of the countdown
    // may land just below zero, and -0.01 also shows 0.
    const long whole = std::lround(seconds);
    return std::to_string(whole == 0 ? 0L : whole);
}

std::string SliceGameController::RatName(const std::vector<std::string>& names) {
    if (names.empty()) return "rat_";
    const int i = engine::Random::Global().Range(0, static_cast<int>(names.size()) - 1);
    return "rat_" + names[static_cast<size_t>(i)];
}

void SliceGameController::ShowTimer() {
    if (engine::Text* t = timer.get()) t->text = TimerText(spawnBossDelay);
}

void SliceGameController::Awake() {
    // GetRandomRat takes the first threshold above its draw, so it depends on this ascending
    // order. The stable sort keeps kinds with equal chances in their data order.
    std::stable_sort(randomRats.begin(), randomRats.end(),
                     [](const RandomRat& a, const RandomRat& b) { return a.spawnChance < b.spawnChance; });
    ShowTimer();
    ratsDead = 0;
    // Rats and bosses run through one another.
    if (const int rats = engine::Layers::NameToLayer("MinigameRat"); rats >= 0)
        engine::Physics2D::IgnoreLayerCollision(rats, rats, true);
}

const RandomRat* SliceGameController::GetRandomRat() {
    if (randomRats.empty()) return nullptr;
    // With thresholds 0.3, 0.7 and 1.0 a draw of 0.5 picks the second kind, whose real share is
    // 0.7 - 0.3 = 0.4.
    const float r = engine::Random::Global().Value();
    for (const RandomRat& kind : randomRats)
        if (kind.spawnChance > r) return &kind;
    // Reached when the draw is at or above the highest threshold: if that is 0.8, a draw of 0.9
    // still gives the last kind.
    return &randomRats.back();
}

void SliceGameController::Update() {
    const float dt = engine::Time::deltaTime;
    // One branch runs per frame, so the spawn delay starts to fall only after the start delay has
    // run out, and a rat appears at the earliest in the frame after both are spent.
    if (delayForStart > 0) {
        delayForStart -= dt;
    } else if (t_spawnDelay > 0) {
        t_spawnDelay -= dt;
    } else if (static_cast<int>(SlisableRat::all.size()) <= maxRatsAtMap && !bossSpawned) {
        // Leaves only live holes, because the drawn one is dereferenced below without a check.
        std::erase_if(RatsHole::all, [](const engine::Ref<RatsHole>& h) { return !h; });
        if (RatsHole::all.empty()) {
            engine::Log::Error(name() + ": the rats round has no hole to spawn a rat at");
        } else {
            const int i = engine::Random::Global().Range(0, static_cast<int>(RatsHole::all.size()) - 1);
            RatsHole::all[static_cast<size_t>(i)]->SpawnRat();
        }
        // Redrawn even when no hole was found, which also spaces out the error message.
        t_spawnDelay = engine::Random::Global().Range(0.0f, maxSpawnRandomDelay);
    }

    // The countdown waits for the start delay, but the boss branch below tests only the countdown
    // itself. When a frame takes it from 0.01 to -0.01, the bosses are started in the next Update.
    if (delayForStart <= 0 && spawnBossDelay > 0) {
        spawnBossDelay -= dt;
        ShowTimer();
    } else if (spawnBossDelay <= 0 && !bossSpawned) {
        // Set before the coroutine starts, so it is started once; the same flag stops further rats
        // from spawning.
        bossSpawned = true;
        StartCoroutine(ESpawnBoss());
    }

    if (engine::Application::DevMode()) {
        // Takes effect in the next Update, since the countdown has already been tested in this
        // one.
        if (engine::Input::GetKeyDown(engine::KeyCode::B)) spawnBossDelay = 0;
        if (engine::Input::GetKeyDown(engine::KeyCode::W)) OnBossDie();
        if (engine::Input::GetKeyDown(engine::KeyCode::T)) engine::Time::timeScale = 7;
    }
}

void SliceGameController::SpawnBossAt(EnvironmentDoor1* door) {
    // Unset doors are skipped quietly; ESpawnBoss reports a missing main door itself.
    if (!door) return;
    const engine::GameObject* centre = door->doorCenter.get();
    // The boss appears at the door's centre object, or at the door's own position when it has
    // none.
    const engine::Vec3 at = centre ? centre->transform().position() : door->transform().position();
    engine::GameObject* g = engine::Instantiate(bossRat, at);
    SlisableBoss* boss = g ? g->GetComponent<SlisableBoss>() : nullptr;
    if (!boss) {
        engine::Log::Error(name() + ": boss template \"" + bossRat.path + "\" makes no boss rat");
        if (g) engine::Object::Destroy(g);
        return;
    }
    boss->SetArmored(isBossArmored);
    g->SetName(RatName(ratsNames));
}

engine::Sequence SliceGameController::ESpawnBoss() {
    onPlayTimeEnd.Invoke();
    onBossStartSpawn.Invoke();
    if (EnvironmentDoor1* d = bossSpawnDoor.get()) d->SetDoorState(EnvironmentDoor1::EDoorState::Open);
    for (const auto& ref : additionalBossesDoors)
        if (EnvironmentDoor1* d = ref.get()) d->SetDoorState(EnvironmentDoor1::EDoorState::Open);
    // The doors stand open for this time before any boss exists.
    co_await engine::WaitForSeconds(1.5f);
    // Raised before the bosses are instantiated, so a listener cannot find them yet, and raised
    // even when the boss template turns out to be empty.
    onBossSpawned.Invoke();
    if (bossRat.empty()) {
        engine::Log::Error(name() + ": the rats round has no boss template; no boss comes out");
        co_return;
    }
    if (!bossSpawnDoor) engine::Log::Error(name() + ": the rats round has no boss door");
    SpawnBossAt(bossSpawnDoor.get());
    for (const auto& ref : additionalBossesDoors) SpawnBossAt(ref.get());
}

void SliceGameController::OnBossDieDelay(float delay) {
    // A second boss death during the wait starts no routine of its own; OnBossDie looks at the
    // whole boss list when the running one ends.
    if (dieRoutine.IsRunning()) return;
    dieRoutine = StartCoroutine(IEOnBossDieDelay(delay));
}

engine::Sequence SliceGameController::IEOnBossDieDelay(float delay) {
    if (!gameStateAlreadySet)
        if (CameraController* c = CameraController::Get()) c->ShakeCamera(1.5f, 2);
    // The two waits add up: a delay of 1 leads to OnBossDie after 2 seconds.
    co_await engine::WaitForSeconds(delay);
    co_await engine::WaitForSeconds(delay);
    engine::Log::Info("<color=orange> ON BOSS DIE </color>");
    // Cleared before the call, so OnBossDieDelay can start a new routine if bosses are still left.
    dieRoutine = {};
    OnBossDie();
}

void SliceGameController::FollowPrincess() {
    CameraController* c = CameraController::Get();
    PrincessMiniGame* princess = PrincessMiniGame::Get();
    if (!princess) {
        engine::Log::Error(name() + ": the rats round has no princess for the camera to follow");
        return;
    }
    if (!c) return;
    c->SetTarget(&princess->transform());
    c->camZoom = true;
}

void SliceGameController::OnBossDie() {
    if (gameStateAlreadySet) return;
    // Destroyed bosses may still be listed, and they would hold back the win. While a live one
    // remains, the method returns without touching the state, and a later call has to finish the
    // round.
    std::erase_if(SlisableBoss::all, [](const engine::Ref<SlisableBoss>& b) { return !b; });
    if (!SlisableBoss::all.empty()) return;
    // Set ahead of the hooks, so a listener that calls back into OnBossDie or OnBossStoleBag
    // returns at once.
    gameStateAlreadySet = true;
    engine::Log::Info("Boss die");
    ResultEvent(true);
    onGameWin.Invoke();
    FollowPrincess();
    if (GoldBag* bag = GoldBag::bagInstance.get()) bag->ExplodeBagByWin();
    if (PrincessMiniGame* princess = PrincessMiniGame::Get()) princess->OnWin();
    if (engine::GraphicRaycaster* r = sliseRaycaster.get()) r->SetEnabled(false);
    else engine::Log::Error(name() + ": the rats round has no slicing raycaster to switch off");
    LevelsManager::LevelComplete();
    CastleController::SofiaEventDone();
}

void SliceGameController::OnBossStoleBag() {
    // Shares its flag with OnBossDie: a bag stolen after the win changes nothing, and a boss
    // killed after the loss does not win.
    if (gameStateAlreadySet) return;
    gameStateAlreadySet = true;
    ResultEvent(false);
    onGameLose.Invoke();
    FollowPrincess();
    if (engine::GraphicRaycaster* r = sliseRaycaster.get()) r->SetEnabled(false);
    else engine::Log::Error(name() + ": the rats round has no slicing raycaster to switch off");
    if (PrincessMiniGame* princess = PrincessMiniGame::Get()) princess->OnLoose();
}

void SliceGameController::ResultEvent(bool win) {
    // Builds one line and writes it to the log, for example
    // "Rats_Level_Win:Scene_Index_3:Level_Name_7:Rats_Dead_12".
    std::string text = win ? "Rats_Level_Win" : "Rats_Level_Loose";
    text += ":Scene_Index_" + std::to_string(engine::SceneManager::GetActiveScene().buildIndex);
    text += ":Level_Name_" + std::to_string(LevelsManager::GetNextLevel(LevelData::LevelType::RATS));
    text += ":Rats_Dead_" + std::to_string(ratsDead);
    engine::Log::Info("<color=green> Rats_FB_Event = " + text + "</color>");
}

Coin* SliceGameController::ThrowCoin(engine::Vec3 at) {
    SliceGameController* round = Get();
    if (!round || round->coin.empty()) {
        engine::Log::Error("SliceGameController: no round coin template; no coin is thrown");
        return nullptr;
    }
    engine::GameObject* g = engine::Instantiate(round->coin, at);
    Coin* c = g ? g->GetComponent<Coin>() : nullptr;
    if (!c) {
        engine::Log::Error("SliceGameController: coin template \"" + round->coin.path + "\" makes no coin");
        // An instance without a Coin component is destroyed again, so a wrong template leaves
        // nothing behind.
        if (g) engine::Object::Destroy(g);
        return nullptr;
    }
    g->transform().SetLocalScale(g->transform().localScale() * 1.3f);
    // The coin's own body reference comes first, then a lookup on the object; with neither, the
    // coin is returned without a push.
    engine::Rigidbody2D* body = c->m_rigidbody.get();
    if (!body) body = g->GetComponent<engine::Rigidbody2D>();
    if (body) {
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
        engine::Vec2 d = engine::Random::Global().InsideUnitCircle();
        // A draw of (0.6, -0.8) becomes (0.6, 0.2), about (0.95, 0.32) once normalised, and gives
        // the velocity (1.9, 3.1). Slightly negative draws stay, but the direction takes at most 2
        // from the 2.5, so the coin starts upwards at 0.5 or more.
        if (d.y < -0.2f) d.y = 0.2f;
        body->SetVelocity(engine::Vec2{0, 2.5f} + d.Normalized() * 2.0f);
    }
    return c;
}

void SliceGameController::PlayRandomClip(engine::AudioSource* source, const std::vector<engine::AudioClipRef>& clips) {
    if (!source || clips.empty() || !SettingsController::SoundsOn()) return;
    const int i = engine::Random::Global().Range(0, static_cast<int>(clips.size()) - 1);
    source->PlayOneShot(clips[static_cast<size_t>(i)]);
}
