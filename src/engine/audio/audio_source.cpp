/*
 * Turns the state of audio source components into voices of the mixer. A source holds voice ids,
 * not voices: Play and PlayOneShot start them with a copy of the settings, and Sync pushes later
 * changes. Enabling a source lists it with a system that calls Sync in each late frame; disabling
 * it stops its voices and takes it off the list.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/kernel/archive.h"
#include "engine/audio/audio_system.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/world.h"

namespace engine {

namespace {
// Keeps live sources in sync with their voices once a frame.
class SourceSync : public System {
public:
    std::vector<Ref<AudioSource>> sources;
    static SourceSync& Get() {
        static SourceSync s;
        static bool reg = false;
        if (!reg) {
            reg = true;
            World::AddSystem(&s);
            Audio::Get();  // the mixer's end-of-frame pump runs after this system's
        }
        return s;
    }
    void LateFrame() override {
        std::erase_if(sources, [](const Ref<AudioSource>& r) { return !r; });
        // Iterating a copy keeps the loop valid should the list change during a Sync; get() is
        // checked again for the same reason.
        auto copy = sources;
        for (const auto& r : copy)
            if (AudioSource* s = r.get()) s->Sync();
    }
    void Reset() override { sources.clear(); }
};
}  // namespace

// The clip is stored as its path, so one made by AudioClip::Create, which has no path, is written
// as empty and reads back as no clip.
void AudioSource::Serialize(Archive& ar) {
    std::string path = clip ? clip->path : std::string();
    ar("clip", path);
    if (ar.reading()) clip = path.empty() ? nullptr : AudioClip::Load(path);
    ar("volume", volume);
    ar("pitch", pitch);
    ar("loop", loop);
    ar("mute", mute);
    ar("playOnAwake", playOnAwake);
}

void AudioSource::OnEnable() {
    SourceSync::Get().sources.emplace_back(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    std::erase_if(SourceSync::Get().sources, [this](const Ref<AudioSource>& r) { return r.get() == this || !r; });
}

// Stops by owner id, which reaches this source's voices without relying on the ids it has stored.
void AudioSource::OnDestroy() { Audio::Get().StopOwner(GetInstanceID()); }

bool AudioSource::CanPlay() {
    if (!isActiveAndEnabled() || IsDestroyPending()) {
        Log::Warning("Can not play a disabled audio source [" + gameObject()->name() + "]");
        return false;
    }
    return true;
}

// Volume is clamped before scaling, and the scale is not: volume 2 at scale 0.5 gives 0.5, volume
// 0.5 at scale 3 gives 1.5. Loop is passed in because one-shots never loop, whatever the source
// says.
static VoiceParams Params(const AudioSource& s, float scale, bool paused, bool loop) {
    return VoiceParams{std::clamp(s.volume, 0.0f, 1.0f) * scale, s.pitch, loop, s.mute, paused};
}

// Restarts from the beginning: the old clip voice is stopped first, so a source has at most one.
// With no clip set, the old sound still stops. One-shots keep sounding.
void AudioSource::Play() {
    if (!CanPlay()) return;
    Audio& a = Audio::Get();
    if (voice_) a.Stop(voice_);
    voice_ = 0;
    paused_ = false;
    if (!clip) return;
    voice_ = a.Start(clip, Params(*this, 1, false, loop), false, GetInstanceID(), gameObject()->name(), transform().position());
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("PlayOneShot was called with no clip on [" + gameObject()->name() + "]");
        return;
    }
    if (!CanPlay()) return;
    std::uint64_t v = Audio::Get().Start(oneShot, Params(*this, volumeScale, false, false), true, GetInstanceID(),
                                         gameObject()->name(), transform().position());
    if (v) oneShots_.emplace_back(v, volumeScale);
}

void AudioSource::Stop() {
    Audio& a = Audio::Get();
    if (voice_) a.Stop(voice_);
    voice_ = 0;
    for (auto& [v, s] : oneShots_) a.Stop(v);
    oneShots_.clear();
    paused_ = false;
}

// The clip's voice stays in the mixer while paused and keeps its position, so UnPause continues
// from there.
void AudioSource::Pause() {
    paused_ = true;
    Sync();
}

void AudioSource::UnPause() {
    paused_ = false;
    Sync();
}

bool AudioSource::isPlaying() const {
    Audio& a = Audio::Get();
    if (voice_ && a.IsPlaying(voice_)) return true;
    for (const auto& [v, s] : oneShots_)
        if (a.IsPlaying(v)) return true;
    return false;
}

// A clip that ran out keeps its voice until Stop or the next Play, so this then stays at the
// clip's end instead of falling to 0.
float AudioSource::time() const { return voice_ ? Audio::Get().PlaybackTime(voice_) : 0.0f; }

void AudioSource::Sync() {
    Audio& a = Audio::Get();
    Vec3 pos = transform().position();
    if (voice_) a.SetParams(voice_, Params(*this, 1, paused_, loop), gameObject()->name(), pos);
    std::erase_if(oneShots_, [&](const auto& o) { return !a.IsPlaying(o.first) && !paused_; });
    for (auto& [v, s] : oneShots_) a.SetParams(v, Params(*this, s, paused_, false), gameObject()->name(), pos);
}

AudioSource* AudioSource::PlayClipAtPoint(const AudioClipRef& clip, Vec3 position, float volume) {
    if (!clip) {
        Log::Warning("PlayClipAtPoint was called with no clip");
        return nullptr;
    }
    GameObject* go = GameObject::Create("One shot audio");
    // Position, clip and volume must be set before Play, which hands them to the new voice.
    go->transform().SetPosition(position);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = clip;
    s->volume = volume;
    s->Play();
    // Destroying the object stops its voice, so the delay runs slightly past the end: a 2 s clip
    // gets 2.05 s.
    Object::Destroy(go, clip->length() + 0.05f);
    return s;
}

AudioSource* MusicSource::Get() {
    static Ref<AudioSource> music;
    // The reference goes null if the music object is destroyed, and the next call then builds a
    // new one.
    if (AudioSource* s = music.get()) return s;
    GameObject* go = GameObject::Create("Music");
    GameObject::DontDestroyOnLoad(go);
    auto* s = go->AddComponent<AudioSource>();
    s->loop = true;
    music = Ref<AudioSource>(s);
    return s;
}

LF_REGISTER_COMPONENT(AudioSource)

}  // namespace engine
