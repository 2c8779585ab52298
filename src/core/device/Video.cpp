/*
 * Plays a film, shows subtitles in step with the player's clock and then runs the caller's
 * callback. PlayVideo calls back at once if the saved flag is set; otherwise FilmSequence mutes
 * the game, starts the player and launches SubtitlesSequence. The film's own end and Skip both
 * lead to Watched, which lifts the mute, saves the flag and calls back. Each path moves the
 * callback out before calling it, so it runs at most once per PlayVideo.
 */
#include "core/device/Video.h"

#include "core/device/SettingsController.h"
#include "engine/kernel/archive.h"
#include "engine/json_record.h"
#include "engine/kernel/log.h"
#include "engine/prefs.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"

LF_REGISTER_COMPONENT(Video)
LF_REGISTER_METHOD(Video, Skip)
LF_REGISTER_METHOD(Video, SendEvent)

void Video::SubtitleItem::Serialize(engine::Archive& ar) {
    ar("translateKey", translateKey);
    ar("startShowTime", startShowTime);
    ar("endShowTime", endShowTime);
}

void Video::Serialize(engine::Archive& ar) {
    ar("videoPlayer", videoPlayer);
    ar("subtitlesText", subtitlesText);
    ar("localizeText", localizeText);
    ar("subtitles", subtitles);
    ar("videoObject", videoObject);
}

void Video::OnDestroy() {
    // The player can outlive this component, so the listener is taken off here unless Watched has
    // already done it and cleared the reference.
    if (engine::VideoPlayer* p = subscribedPlayer_.get()) p->loopPointReached.Remove(loopToken_);
    // A film cut off by the end of the scene must not leave the game muted.
    if (muting_) {
        muting_ = false;
        SettingsController::SetFilmSoundOn(true);
    }
}

// ---------------------------------------------------------------- saved state
void Video::Load() {
    // Created before the key is checked, so videoData is never null after Load; PlayVideo relies
    // on this.
    videoData = std::make_unique<VideoData>();
    if (!engine::Prefs::HasKey(videoWatchedSaveName)) return;
    PackingStruct p;
    if (engine::json::Read(engine::Prefs::GetString(videoWatchedSaveName), p)) videoData->videoWatched = p.vW;
    else engine::Log::Error(std::string("The saved film state \"") + videoWatchedSaveName + "\" is unreadable; the film counts as not watched");
}

void Video::Save() {
    if (!videoData) return;
    PackingStruct p;
    p.vW = videoData->videoWatched;
    engine::Prefs::SetString(videoWatchedSaveName, engine::json::Write(p));
    engine::Prefs::Save();
}

// ---------------------------------------------------------------- film
void Video::PlayVideo(std::function<void()> action) {
    watchAction = std::move(action);
    if (!videoData) Load();
    if (!videoData->videoWatched) {
        gameObject()->SetActive(true);
        filmRoutine_ = StartCoroutine(FilmSequence());
    } else {
        // Emptied before the call, so the callback may itself start PlayVideo without its new
        // action being overwritten afterwards.
        auto a = std::move(watchAction);
        watchAction = nullptr;
        if (a) a();
    }
}

engine::Sequence Video::FilmSequence() {
    co_await engine::WaitForSecondsRealtime(1.0f);
    if (engine::GameObject* o = videoObject.get()) o->SetActive(true);
    soundState = SettingsController::SoundsOn();
    musicState = SettingsController::MusicOn();
    // Records that this component owns the mute, so Watched and OnDestroy lift it once between
    // them and never lift one they did not set.
    muting_ = true;
    SettingsController::SetFilmSoundOn(false);
    if (engine::VideoPlayer* p = videoPlayer.get()) {
        subscribedPlayer_ = p;
        // The listener holds a Ref instead of a plain pointer, so an event arriving after this
        // component is gone finds null and does nothing.
        loopToken_ = p->loopPointReached.Add([self = engine::Ref<Video>(this)](engine::VideoPlayer* source) {
            if (Video* v = self.get()) v->Watched(source);
        });
        p->Play();
    } else {
        engine::Log::Error("Video [" + gameObject()->name() + "] has no video player");
    }
    subtitlesRoutine = StartCoroutine(SubtitlesSequence());
}

double Video::FilmClock() const {
    engine::VideoPlayer* p = videoPlayer.get();
    return p ? p->time() : 0.0;
}

engine::Sequence Video::SubtitlesSequence() {
    for (size_t i = 0; i < subtitles.size(); ++i) {
        // A copy, because the sequence pauses several times below and a reference would dangle if
        // the list changed meanwhile.
        const SubtitleItem item = subtitles[i];
        // Checking first avoids a needless wait: if one subtitle ends at 4.0 and the next starts
        // at 4.0, the sequence goes straight on and the new fade replaces the old one.
        if (FilmClock() < item.startShowTime)
            co_await engine::WaitWhile([this, t = item.startShowTime] { return FilmClock() < t; });
        if (engine::Localize* l = localizeText.get()) l->SetTerm(item.translateKey);
        StartFade(true);
        if (FilmClock() < item.endShowTime)
            co_await engine::WaitWhile([this, t = item.endShowTime] { return FilmClock() < t; });
        StartFade(false);
    }
}

void Video::SetTextAlpha(float a) {
    if (engine::Text* t = subtitlesText.get()) t->color.a = a;
}

void Video::StartFade(bool in) {
    // Only one fade may drive the text's alpha; a leftover fade-out would fight the new fade-in.
    appearDisappearTextRoutine.Stop();
    appearDisappearTextRoutine = StartCoroutine(Fade(in));
}

engine::Sequence Video::Fade(bool in) {
    const float from = in ? 0.0f : 1.0f, to = in ? 1.0f : 0.0f;
    float k = 0;
    for (;;) {
        if (k >= 1) {
            SetTextAlpha(to);
            appearDisappearTextRoutine = {};
            co_return;
        }
        // The factor 2 makes a fade last half a second: a frame of 0.1 s moves k by 0.2, taking
        // alpha from 0 to 0.2 when appearing or from 1 to 0.8 when disappearing.
        k = std::min(1.0f, k + 2 * engine::Time::unscaledDeltaTime);
        SetTextAlpha(from + (to - from) * k);
        co_await engine::WaitForEndOfFrame();
    }
}

void Video::Skip() {
    // The position is read before Stop, which may reset the clock; the skipped flag then keeps
    // Watched from overwriting it.
    watchedTime = static_cast<float>(FilmClock());
    skipped = true;
    if (engine::VideoPlayer* p = videoPlayer.get()) p->Stop();
    Watched(videoPlayer.get());
    subtitlesRoutine.Stop();
}

void Video::Watched(engine::VideoPlayer* source) {
    if (!source || source != videoPlayer.get()) return;
    if (!skipped) watchedTime = static_cast<float>(FilmClock());
    filmRoutine_.Stop();  // a skip before the film started
    if (muting_) {
        muting_ = false;
        SettingsController::SetFilmSoundOn(true);
    }
    if (engine::VideoPlayer* p = subscribedPlayer_.get()) p->loopPointReached.Remove(loopToken_);
    subscribedPlayer_ = {};
    loopToken_ = 0;
    if (!videoData) videoData = std::make_unique<VideoData>();
    videoData->videoWatched = true;
    // Saved before the callback runs, so the film stays marked as watched even if the callback
    // leaves the scene.
    Save();
    auto a = std::move(watchAction);
    watchAction = nullptr;
    if (a) a();
    subtitlesRoutine.Stop();
}

// Runs the waiting callback without marking the film as watched; a later Watched finds no callback
// but still saves the flag.
void Video::SendEvent() {
    auto a = std::move(watchAction);
    watchAction = nullptr;
    if (a) a();
}
