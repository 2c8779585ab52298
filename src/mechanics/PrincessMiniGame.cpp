/*
 * Runs the princess's animations and the background music through a round. Start leads to IEStart,
 * which subscribes OnBossSpawned to the round's onPlayTimeEnd; that event then starts
 * IEBossSpawned. OnWin and OnLoose share EndReaction. The sequences look up the music manager and
 * the animator again after their waits, because either may be gone by then.
 */
#include "mechanics/PrincessMiniGame.h"

#include "core/audio/BackgroundMusicManager.h"
#include "engine/kernel/archive.h"
#include "mechanics/ClipFields.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/prefs.h"
#include "mechanics/SliceGameController.h"

LF_REGISTER_COMPONENT(PrincessMiniGame)
LF_REGISTER_METHOD(PrincessMiniGame, StartGame)
LF_REGISTER_METHOD(PrincessMiniGame, OnBossSpawned)

namespace {
// The static reference would otherwise carry over from one run into the next.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { PrincessMiniGame::instance_.reset(); });
}  // namespace

void PrincessMiniGame::Serialize(engine::Archive& ar) {
    ar("onBossReaction", onBossReaction);
    ar("onStartAnimation", onStartAnimation);
    ar("onWin", onWin);
    ar("onLoose", onLoose);
    ar("angryByBoss", angryByBoss);
    ar("hideMusicInstrument", hideMusicInstrument);
    ar("m_skeletonAnimator", m_skeletonAnimator);
    ar("onBossSound", onBossSound);
    clip_fields::Field(ar, "musicOnStart", musicOnStart);
}

void PrincessMiniGame::Awake() {
    instance_ = this;
    // A stored 1 or 2 becomes 3, while a missing or zero value stays as it is and nothing is
    // saved.
    if (engine::Prefs::GetInt("RatsTutorState", 0) > 0) {
        engine::Prefs::SetInt("RatsTutorState", 3);
        engine::Prefs::Save();
    }
}

void PrincessMiniGame::Start() { StartGame(); }

void PrincessMiniGame::OnDestroy() {
    // Unsubscribes only if IEStart got as far as subscribing, and only if the round still exists.
    if (listening_)
        if (SliceGameController* round = SliceGameController::Get())
            round->onPlayTimeEnd.RemoveListener(this, &PrincessMiniGame::OnBossSpawned);
    // If another princess has registered herself since, her reference must stay.
    if (instance_.get() == this) instance_.reset();
}

void PrincessMiniGame::StartGame() { StartCoroutine(IEStart()); }

engine::Sequence PrincessMiniGame::IEStart() {
    BackgroundMusicManager::Init();
    engine::Log::Info("Play music on start: " + (musicOnStart ? musicOnStart->name : std::string()));
    co_await engine::WaitForSeconds(0.1f);
    if (BackgroundMusicManager* music = BackgroundMusicManager::instance.get()) {
        music->SetChangeSpeed(50);
        music->SetCurMusicType(BackgroundMusicManager::MusicType::SecretPlace);
    }
    // With the first 0.1 seconds this makes 3 seconds before the listener is added and the opening
    // animation plays.
    co_await engine::WaitForSeconds(2.9f);
    // StartGame can be called again from outside; listening_ keeps a second run from subscribing
    // twice, which would start the boss reaction twice.
    if (SliceGameController* round = SliceGameController::Get(); round && !listening_) {
        round->onPlayTimeEnd.AddListener(this, &PrincessMiniGame::OnBossSpawned);
        listening_ = true;
    }
    if (SkeletonAnimator* a = m_skeletonAnimator.get()) a->PlayAnimation(onStartAnimation, false);
}

void PrincessMiniGame::OnBossSpawned() { StartCoroutine(IEBossSpawned()); }

engine::Sequence PrincessMiniGame::IEBossSpawned() {
    SkeletonAnimator* a = m_skeletonAnimator.get();
    // A missing animator or clip leaves the length at 0, so its step adds no waiting time. With
    // clips of 1 and 2 seconds the music stays paused for 1 + 2 + 3.45 = 6.45 seconds.
    float length = 0;
    if (a && hideMusicInstrument) {
        a->PlayAnimation(hideMusicInstrument.get(), false, true, 0.1f);
        length = hideMusicInstrument->Duration();
    }
    if (BackgroundMusicManager* music = BackgroundMusicManager::instance.get()) music->MusicSetPaused(true);
    co_await engine::WaitForSeconds(length);
    // Cleared so that a missing angry clip does not repeat the wait of the clip before it.
    length = 0;
    if ((a = m_skeletonAnimator.get()) && angryByBoss) {
        a->PlayAnimation(angryByBoss.get(), true, true, 0.1f);
        length = angryByBoss->Duration();
    }
    co_await engine::WaitForSeconds(length);
    if ((a = m_skeletonAnimator.get())) a->PlayAnimation(onBossReaction, false);
    co_await engine::WaitForSeconds(3.45f);
    if (BackgroundMusicManager* music = BackgroundMusicManager::instance.get()) music->MusicSetPaused(false);
}

// Win and loss treat the music alike; only the animation chain differs.
void PrincessMiniGame::EndReaction(AnimationReferenceChain& chain) {
    if (BackgroundMusicManager* music = BackgroundMusicManager::instance.get()) {
        music->SetVolume(0);
        music->SetChangeSpeed(2);
    }
    if (SkeletonAnimator* a = m_skeletonAnimator.get()) a->PlayAnimation(chain, true);
}

void PrincessMiniGame::OnWin() {
    engine::Log::Info("Win the game");
    EndReaction(onWin);
}

void PrincessMiniGame::OnLoose() { EndReaction(onLoose); }
