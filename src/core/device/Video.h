#pragma once
// The intro film of the logo scene, played once per installation with timed, localised subtitles.
// Whether it was watched is kept in the preference "videoSave" ({"vW":true}); once watched or
// skipped it never plays again and the callback runs at once.
//
// While the film plays, sound and music are muted through SettingsController's passing film mute,
// which is never stored: the player's switches stay as they were, even when the process ends
// during the film.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/localization/localize.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/widgets/text.h"
#include "engine/video/video_player.h"

class Video : public engine::Component {
public:
    struct SubtitleItem {
        std::string translateKey;
        float startShowTime = 0;
        float endShowTime = 0;
        void Serialize(engine::Archive& ar);
    };
    struct VideoData {
        bool videoWatched = false;
    };
    struct PackingStruct {
        bool vW = false;
        template <class V>
        void Fields(V& v) {
            v("vW", vW);
        }
    };

    static constexpr const char* videoWatchedSaveName = "videoSave";

    // --- fields, in declaration order ---
    std::unique_ptr<VideoData> videoData;
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::Text> subtitlesText;
    engine::Ref<engine::Localize> localizeText;
    std::vector<SubtitleItem> subtitles;
    engine::Ref<engine::GameObject> videoObject;
    std::function<void()> watchAction;
    bool soundState = true;
    bool musicState = true;
    bool skipped = false;
    float watchedTime = 0;
    engine::SequenceHandle subtitlesRoutine;
    engine::SequenceHandle appearDisappearTextRoutine;

    void Serialize(engine::Archive& ar) override;
    void OnDestroy() override;

    void PlayVideo(std::function<void()> action);
    void Skip();
    void Watched(engine::VideoPlayer* source);
    void SendEvent();
    void Load();
    void Save();

private:
    engine::Sequence FilmSequence();
    engine::Sequence SubtitlesSequence();
    engine::Sequence Fade(bool in);
    void StartFade(bool in);
    double FilmClock() const;
    void SetTextAlpha(float a);
    engine::Event<engine::VideoPlayer*>::Token loopToken_ = 0;
    engine::Ref<engine::VideoPlayer> subscribedPlayer_;
    bool muting_ = false;
    engine::SequenceHandle filmRoutine_;
};
