#pragma once
// The one music player of the game: a persistent object (made from the resource
// "BackgroundMusicManager" when first needed) that survives scene loads and switches between the
// music kinds the scenes ask for, fading the old music out on game time before the new one starts.
// Its source is muted while SettingsController::MusicOn is false; the music keeps running, so
// switching music on again resumes the same track.
#include <vector>

#include "core/flow/LevelData.h"
#include "core/rig/Singleton.h"
#include "engine/audio/audio_source.h"
#include "engine/kernel/sequence.h"

class BackgroundMusicManager : public Singleton<BackgroundMusicManager> {
public:
    enum class MusicType {
        Unknown = 0,
        Logo = 1,
        Level = 2,
        Castle = 3,
        SecretPlace = 4,
        DarknessHand = 5,
        Dungeon = 6,
        CastleDungeon = 7,
    };
    struct Clip {
        engine::AudioClipRef audioClip;
        float volume = 1;
        void Serialize(engine::Archive& ar);
    };
    struct Music {
        Clip clip;
        MusicType musicType = MusicType::Unknown;
        void Serialize(engine::Archive& ar);
    };
    struct LevelMusic {
        Clip clip;
        levels::EChapterName _chapterName = levels::EChapterName::GreenForest;
        void Serialize(engine::Archive& ar);
    };

    static constexpr const char* kResource = "BackgroundMusicManager";
    // The first player made; later ones remove themselves.
    static inline engine::Ref<BackgroundMusicManager> instance;

    // --- fields, in declaration order ---
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<Music> musics;
    std::vector<LevelMusic> levelMusics;
    Clip curMusic;
    float changeSpeed = 2;  // per second of game time
    MusicType curMusicType = MusicType::Unknown;
    engine::SequenceHandle SetVolumeRoutineHandler;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    MusicType CurMusicType() const { return curMusicType; }
    // Asks for a kind: the same kind changes nothing; another fades over to one of its clips.
    void SetCurMusicType(MusicType type);

    // Makes the player from the resource when there is none.
    static void Init();
    static void PlayMusic(engine::AudioClipRef clip, float volume);
    void PMusic(engine::AudioClipRef clip, float volume);
    void SetVolume(float volume);
    void ResetVolume() { SetVolume(curMusic.volume); }
    void MusicSetPaused(bool paused);
    void SetChangeSpeed(float speed) { changeSpeed = speed; }
    void CheckMusicOn();

private:
    engine::Sequence SwitchMusic(MusicType type);
    engine::Sequence VolumeChange(float volume);
    bool subscribed_ = false;
};

// Placed in a scene: after `delay` seconds of game time asks the music player (made from the
// template when there is none) for the scene's kind of music.
class BackgroundMusicChecker : public Singleton<BackgroundMusicChecker> {
public:
    engine::TemplateRef backgroundMusicManager;
    BackgroundMusicManager::MusicType musicType = BackgroundMusicManager::MusicType::Unknown;
    float delay = 0;

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;

private:
    engine::Sequence Check();
};

// Volume controls for buttons and animation events; nothing happens without a music player.
class BackgroundMusicControlls : public engine::Component {
public:
    void SetVolume(float volume);
    void ResetVolume();
    void SetChangeSpeed(float speed);
};
