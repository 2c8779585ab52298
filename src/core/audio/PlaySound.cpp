/*
 * Plays entries of a sound list by index, on the entry's own source or on the shared one.
 * PlaySoundNimber sets the source up and then either starts the clip at once or hands the change
 * to the ASFrameVolume coroutine; entries marked Fade also get the Fade coroutine. Each entry
 * keeps the handle of its running coroutine in RoutineFade, so its next play can end it. Muting is
 * separate from volume and follows the settings events from Start until OnDestroy.
 */
#include "core/audio/PlaySound.h"

#include "core/device/SettingsController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/platform/user_files.h"
#include "engine/prefs.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"

LF_REGISTER_COMPONENT(PlaySound)
LF_REGISTER_METHOD(PlaySound, PlaySoundNimber)
LF_REGISTER_METHOD(PlaySound, StopSound)

using engine::AudioSource;
using engine::Log;

void PlaySound::Sound::Serialize(engine::Archive& ar) {
    // The clip is stored as its path; an empty path loads as no clip.
    std::string clip = AC ? AC->path : std::string();
    ar("AC", clip);
    if (ar.reading()) AC = clip.empty() ? nullptr : engine::AudioClip::Load(clip);
    ar("Loop", Loop);
    ar("Fade", Fade);
    ar("FadeSpeed", FadeSpeed);
    ar("Volume", Volume);
    ar("Pich", Pich);
    ar("SelfAS", SelfAS);
}

void PlaySound::Serialize(engine::Archive& ar) {
    ar("AS", AS);
    ar("MultiplyVolume", MultiplyVolume);
    auto& j = ar.data();
    if (ar.reading()) {
        if (j.is_object() && j.contains("Sounds") && !j["Sounds"].is_null() && !j["Sounds"].is_array())
            ar.WrongType("Sounds", j["Sounds"]);
        // Only an array replaces the list; a missing or null "Sounds" leaves the present entries
        // alone.
        if (j.is_object() && j.contains("Sounds") && j["Sounds"].is_array()) {
            Sounds.clear();
            for (auto& item : j["Sounds"]) {
                if (item.is_null()) {
                    // An empty slot keeps its place because sounds are addressed by index;
                    // dropping it would shift all later ones.
                    Sounds.push_back(nullptr);
                    continue;
                }
                if (!item.is_object()) ar.WrongType("Sounds", item);  // an entry of defaults, in its place
                auto s = std::make_unique<Sound>();
                engine::Archive sub(true, item, ar.context(), "Sounds.");
                s->Serialize(sub);
                Sounds.push_back(std::move(s));
            }
        }
    } else {
        nlohmann::json arr = nlohmann::json::array();
        for (auto& s : Sounds) {
            nlohmann::json item = nlohmann::json::object();
            if (s) {
                engine::Archive sub(false, item, ar.context());
                s->Serialize(sub);
            } else {
                item = nullptr;
            }
            arr.push_back(item);
        }
        j["Sounds"] = arr;
    }
    ar("StartFade", StartFade);
}

PlaySound::Sound& PlaySound::AddSound() {
    Sounds.push_back(std::make_unique<Sound>());
    return *Sounds.back();
}

void PlaySound::Start() {
    SettingsController::SoundsOffEvent.Add(this, &PlaySound::CheckSoundOn);
    SettingsController::SoundsOnEvent.Add(this, &PlaySound::CheckSoundOn);
    subscribed_ = true;
    // The events only announce later changes, so the present setting is applied here once.
    CheckSoundOn();
}

void PlaySound::OnDestroy() {
    // The object can be destroyed before Start has run, and then there is nothing to remove.
    if (!subscribed_) return;
    SettingsController::SoundsOffEvent.Remove(this, &PlaySound::CheckSoundOn);
    SettingsController::SoundsOnEvent.Remove(this, &PlaySound::CheckSoundOn);
    subscribed_ = false;
}

void PlaySound::CheckSoundOn() {
    const bool mute = !SettingsController::SoundsOn();
    for (auto& s : Sounds)
        if (s && s->SelfAS) s->SelfAS->SetMute(mute);
    if (AS) AS->SetMute(mute);
}

void PlaySound::PlaySoundNimber(int i) {
    if (i < 0 || i >= static_cast<int>(Sounds.size())) {
        Log::Info("ERROR PlaySoundNimber_Lenght");
        return;
    }
    Sound* s = Sounds[static_cast<size_t>(i)].get();
    if (!s) return;
    // A fade left over from this entry's last play would go on changing the volume under the new
    // one.
    s->RoutineFade.Stop();
    const bool own = static_cast<bool>(s->SelfAS);
    engine::Ref<AudioSource> source = own ? s->SelfAS : AS;
    engine::AudioClipRef clip = s->AC;
    if (!clip) {
        if (own) {
            Log::Error("ERROR PlaySoundNimber_Null_AC");
            Log::Error(gameObject()->name());
        } else {
            Log::Error("ERROR PlaySoundNimber_Null_AC " + gameObject()->name());
        }
    }
    AudioSource* src = source.get();
    if (!src) {
        Log::Error("PlaySound [" + gameObject()->name() + "] has no audio source for sound " + std::to_string(i));
        return;
    }
    if (!src->enabled()) src->SetEnabled(true);
    src->SetLoop(s->Loop);
    src->SetPitch(s->Pich);
    // A busy source gets the gradual change, an idle one starts directly. Both aim at the same
    // product: Volume 0.8 with MultiplyVolume 0.5 gives 0.4.
    if (src->isPlaying() && !s->Fade && StartFade) {
        s->RoutineFade = StartCoroutine(ASFrameVolume(source, s->Volume * MultiplyVolume, clip));
    } else {
        src->SetVolume(MultiplyVolume * s->Volume);
        src->SetClip(clip);
        src->Play();
    }
    if (s->Fade) {
        s->RoutineFade.Stop();
        s->RoutineFade = StartCoroutine(Fade(s->FadeSpeed, source));
    }
}

void PlaySound::StopSound(int i) {
    if (i < 0 || i >= static_cast<int>(Sounds.size())) {
        Log::Info("ERROR StopSoundNimber_Lenght");
        return;
    }
    Sound* s = Sounds[static_cast<size_t>(i)].get();
    if (!s) return;
    // On the shared source this stops whatever is playing there, even if another entry started it.
    AudioSource* src = s->SelfAS ? s->SelfAS.get() : AS.get();
    if (src) src->Stop();
}

// Swaps clips at zero volume, so neither is cut at an audible level. From 1 to a target of 0.4 the
// steps are 0.5, then 0 with the new clip started, then 0.2 and 0.4. The source may be destroyed
// during a wait, so it is tested again after each one that precedes its use.
engine::Sequence PlaySound::ASFrameVolume(engine::Ref<AudioSource> source, float volume, engine::AudioClipRef clip) {
    co_await engine::NextFrame();
    co_await engine::WaitForEndOfFrame();
    if (!source) co_return;
    source->SetVolume(source->volume / 2);
    co_await engine::WaitForEndOfFrame();
    if (!source) co_return;
    source->SetVolume(0);
    source->SetClip(clip);
    source->Play();
    co_await engine::WaitForEndOfFrame();
    if (!source) co_return;
    source->SetVolume(volume / 2);
    co_await engine::WaitForEndOfFrame();
    if (!source) co_return;
    source->SetVolume(volume);
}

// Runs on unscaled time, so it goes on while game time stands still; speed 1 takes volume 1 to 0
// in about a second. Speed must be positive for the loop to end. The last step can overshoot zero,
// which the closing line settles. The source is left playing silently, not stopped.
engine::Sequence PlaySound::Fade(float speed, engine::Ref<AudioSource> source) {
    while (source && source->volume > 0) {
        source->SetVolume(source->volume - speed * engine::Time::unscaledDeltaTime);
        co_await engine::WaitForEndOfFrame();
    }
    if (source) source->SetVolume(0);
}

engine::AudioClipRef PlaySound::GetAudioClip(const std::string& AudioClipName) {
    const std::string dataPath = engine::Prefs::DataDir();
    Log::Info(dataPath);
    // The name is checked before it is joined to the folder, so a refused one never becomes part
    // of a path.
    if (!engine::UserFiles::IsPlainName(AudioClipName)) {
        Log::Error("User sound name refused: \"" + AudioClipName + "\"");
        return nullptr;
    }
    if (dataPath.empty()) return nullptr;
    const std::string folder = dataPath + "/UserSounds";
    // Matching by prefix lets a caller leave out the extension: "horn" can find "horn.wav", but
    // also "horn2.wav".
    std::vector<std::string> found = engine::UserFiles::ListByPrefix(folder, AudioClipName);
    if (found.empty()) return nullptr;
    std::vector<std::uint8_t> data;
    if (!engine::UserFiles::ReadAll(folder + "/" + found.front(), data)) {
        Log::Error("User sound " + found.front() + " could not be read");
        return nullptr;
    }
    Log::Info(std::to_string(data.size()));
    return engine::UserFiles::DecodeWav(data, found.front());
}
