/*
 * Plays background music through one audio source on an object that outlives scene changes. A
 * checker waits for its delay, creates the player if there is none and asks for a music type; the
 * player then picks a matching clip at random, fades the old one out and starts the new one.
 * Volume changes run as coroutines on the same source, so the operations stop those that would
 * work against them. The settings events drive the mute, and the controls pass calls on to the
 * current player.
 */
#include "core/audio/BackgroundMusicManager.h"

#include <algorithm>

#include "core/flow/LevelsManager.h"
#include "core/device/SettingsController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"

LF_REGISTER_COMPONENT(BackgroundMusicManager)
LF_REGISTER_COMPONENT(BackgroundMusicChecker)
LF_REGISTER_COMPONENT(BackgroundMusicControlls)
LF_REGISTER_METHOD(BackgroundMusicControlls, SetVolume)
LF_REGISTER_METHOD(BackgroundMusicControlls, ResetVolume)
LF_REGISTER_METHOD(BackgroundMusicControlls, SetChangeSpeed)

namespace {
// Clears the static reference when the run state is reset, so that a new run does not start with
// the old player.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { BackgroundMusicManager::instance.reset(); });

// The clamp keeps a long frame from overshooting: a step of 0.5 s at speed 4 gives 2, is taken as
// 1 and lands on `b`.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void BackgroundMusicManager::Clip::Serialize(engine::Archive& ar) {
    // A clip is archived as its path. Writing takes the path from the clip, reading loads the clip
    // from the path, and an empty path stands for no clip both ways.
    std::string path = audioClip ? audioClip->path : std::string();
    ar("audioClip", path);
    if (ar.reading()) audioClip = path.empty() ? nullptr : engine::AudioClip::Load(path);
    ar("volume", volume);
}
void BackgroundMusicManager::Music::Serialize(engine::Archive& ar) {
    ar("clip", clip);
    ar("musicType", musicType);
}
void BackgroundMusicManager::LevelMusic::Serialize(engine::Archive& ar) {
    ar("clip", clip);
    ar("_chapterName", _chapterName);
}

void BackgroundMusicManager::Serialize(engine::Archive& ar) {
    ar("audioSource", audioSource);
    ar("musics", musics);
    ar("levelMusics", levelMusics);
    ar("changeSpeed", changeSpeed);
}

// ---------------------------------------------------------------- lifecycle
void BackgroundMusicManager::Awake() {
    // A second player removes its whole object and must return here, before it takes over
    // `instance` or is kept across scenes.
    if (instance && instance.get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

// The events report only later changes, so the setting is applied once at the start.
void BackgroundMusicManager::Start() { CheckMusicOn(); }

void BackgroundMusicManager::OnEnable() {
    // The flag keeps the listeners from being added twice, and lets OnDestroy call OnDisable again
    // without a second removal.
    if (subscribed_) return;
    SettingsController::MusicOnEvent.Add(this, &BackgroundMusicManager::CheckMusicOn);
    // Both events can share one method because it reads the setting itself.
    SettingsController::MusicOffEvent.Add(this, &BackgroundMusicManager::CheckMusicOn);
    subscribed_ = true;
}

void BackgroundMusicManager::OnDisable() {
    if (!subscribed_) return;
    SettingsController::MusicOnEvent.Remove(this, &BackgroundMusicManager::CheckMusicOn);
    SettingsController::MusicOffEvent.Remove(this, &BackgroundMusicManager::CheckMusicOn);
    subscribed_ = false;
}

void BackgroundMusicManager::OnDestroy() {
    OnDisable();
    // A duplicate removed by Awake also comes through here and must leave the first player
    // registered.
    if (instance.get() == this) instance.reset();
}

// ---------------------------------------------------------------- operations
void BackgroundMusicManager::Init() {
    if (Singleton<BackgroundMusicManager>::Get()) return;
    if (!engine::Instantiate(engine::TemplateRef{kResource}))
        engine::Log::Error(std::string("The music player \"") + kResource + "\" could not be created");
}

void BackgroundMusicManager::PlayMusic(engine::AudioClipRef clip, float volume) {
    Init();
    if (BackgroundMusicManager* m = Singleton<BackgroundMusicManager>::Get()) m->PMusic(std::move(clip), volume);
}

void BackgroundMusicManager::PMusic(engine::AudioClipRef clip, float volume) {
    // A fade or switch still running would go on changing the volume or replace this clip later.
    StopAllCoroutines();
    engine::AudioSource* src = audioSource.get();
    if (!src) return;
    src->SetClip(std::move(clip));
    src->SetVolume(volume);
    src->Play();
}

void BackgroundMusicManager::SetCurMusicType(MusicType type) {
    // Asking for the type already chosen leaves the music running, so it does not start over when
    // the next scene wants the same.
    if (type == curMusicType) return;
    // A volume change still running would pull against the fade to 0 in SwitchMusic.
    SetVolumeRoutineHandler.Stop();
    curMusicType = type;
    StartCoroutine(SwitchMusic(type));
}

engine::Sequence BackgroundMusicManager::SwitchMusic(MusicType type) {
    std::vector<const Clip*> candidates;
    for (const Music& m : musics)
        if (m.musicType == type) candidates.push_back(&m.clip);
    // For a level, the clips of its chapter join the general level clips in one pool; they do not
    // replace them.
    if (type == MusicType::Level) {
        if (LevelData* data = LevelsManager::GetCurLevelData())
            for (const LevelMusic& lm : levelMusics)
                if (lm._chapterName == data->_chapterName) candidates.push_back(&lm.clip);
    }
    // Without a matching clip the old music plays on, since the fade has not begun.
    if (candidates.empty()) co_return;
    curMusic = *candidates[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(candidates.size()) - 1))];
    if (!curMusic.audioClip) co_return;
    // Each frame takes away a share of what is left: volume 0.5 with a step of 0.02 s at speed 5
    // goes to 0.45, then 0.405. This only approaches 0, hence the limit of 0.01.
    while (audioSource && audioSource->volume > 0.01f) {
        audioSource->SetVolume(Lerp(audioSource->volume, 0, engine::Time::deltaTime * changeSpeed));
        co_await engine::WaitForEndOfFrame();
    }
    // Fetched after the fade, because the source may have gone while the coroutine waited.
    engine::AudioSource* src = audioSource.get();
    if (!src) co_return;
    src->SetClip(curMusic.audioClip);
    src->SetVolume(curMusic.volume);
    src->Play();
}

void BackgroundMusicManager::SetVolume(float volume) {
    // Stopping the earlier change leaves one target volume; two coroutines would pull the source
    // both ways.
    SetVolumeRoutineHandler.Stop();
    SetVolumeRoutineHandler = StartCoroutine(VolumeChange(volume));
}

engine::Sequence BackgroundMusicManager::VolumeChange(float volume) {
    while (audioSource && std::abs(audioSource->volume - volume) > 0.01f) {
        audioSource->SetVolume(Lerp(audioSource->volume, volume, engine::Time::deltaTime * changeSpeed));
        co_await engine::WaitForEndOfFrame();
    }
    // The loop ends within 0.01 of the target, so the exact value is set here.
    if (audioSource) audioSource->SetVolume(volume);
}

void BackgroundMusicManager::MusicSetPaused(bool paused) {
    engine::AudioSource* src = audioSource.get();
    if (!src) return;
    if (paused) src->Pause();
    else src->UnPause();
}

void BackgroundMusicManager::CheckMusicOn() {
    // Only the mute flag changes; clip, volume and play state stay as they are.
    if (engine::AudioSource* src = audioSource.get()) src->SetMute(!SettingsController::MusicOn());
}

// ---------------------------------------------------------------- checker
void BackgroundMusicChecker::Serialize(engine::Archive& ar) {
    ar("backgroundMusicManager", backgroundMusicManager);
    ar("musicType", musicType);
    ar("delay", delay);
}

// Runs at each enabling, so an object switched off and on again repeats its request after the
// delay.
void BackgroundMusicChecker::OnEnable() { StartCoroutine(Check()); }

engine::Sequence BackgroundMusicChecker::Check() {
    co_await engine::WaitForSeconds(delay);
    // Tested after the wait, so a player created in the meantime is used. The checker's own
    // template comes before the default one of Init.
    if (!BackgroundMusicManager::instance) {
        if (!backgroundMusicManager.empty()) engine::Instantiate(backgroundMusicManager);
        else BackgroundMusicManager::Init();
    }
    // Read again, because creating the player may have failed.
    if (BackgroundMusicManager* m = BackgroundMusicManager::instance.get()) m->SetCurMusicType(musicType);
}

// ---------------------------------------------------------------- controls
void BackgroundMusicControlls::SetVolume(float volume) {
    // Without a player the call is dropped, not kept for a later one; the other two controls do
    // the same.
    if (BackgroundMusicManager* m = BackgroundMusicManager::instance.get()) m->SetVolume(volume);
}
void BackgroundMusicControlls::ResetVolume() {
    if (BackgroundMusicManager* m = BackgroundMusicManager::instance.get()) m->ResetVolume();
}
void BackgroundMusicControlls::SetChangeSpeed(float speed) {
    if (BackgroundMusicManager* m = BackgroundMusicManager::instance.get()) m->SetChangeSpeed(speed);
}
