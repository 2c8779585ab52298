/*
 * Runs a clock over a list of timed cards and submits draw commands for the card that the clock
 * has reached. Enabled players sit in one shared system, which advances them in its frame step and
 * draws them in its render step. Two flags and the time hold the whole playback state; a paused
 * film keeps both flags set. Listeners run in the middle of playing and advancing, and may change
 * that state.
 */
#include "engine/video/video_player.h"

#include <algorithm>
#include <filesystem>

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/render/renderer.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"

namespace engine {

LF_REGISTER_COMPONENT(VideoPlayer)

namespace {
// Holds a reference to each enabled player; players add themselves when enabled and remove
// themselves when disabled.
class VideoSystem : public System {
public:
    std::vector<Ref<VideoPlayer>> players;
    static VideoSystem& Get() {
        static VideoSystem s;
        static bool reg = false;
        if (!reg) {
            reg = true;
            // The world is handed a pointer to the static object, so registration happens once, on
            // first use, and the object lasts until the program exits.
            World::AddSystem(&s);
        }
        return s;
    }
    void Frame() override {
        std::erase_if(players, [](const Ref<VideoPlayer>& r) { return !r; });
        // Advancing raises events whose listeners may enable or disable players and so change the
        // list. The copy keeps the iteration valid; a player added meanwhile first advances in the
        // next frame.
        auto copy = players;
        for (const auto& r : copy)
            if (VideoPlayer* p = r.get()) p->Advance(Time::unscaledDeltaTime);
    }
    void Render() override {
        for (const auto& r : players)
            if (VideoPlayer* p = r.get(); p && p->isActiveAndEnabled()) p->Draw();
    }
    void Reset() override { players.clear(); }
};

Color WithAlpha(Color c, float a) {
    c.a *= a;
    return c;
}
}  // namespace

void FilmCard::Serialize(Archive& ar) {
    ar("title", title);
    ar("caption", caption);
    ar("duration", duration);
    ar("background", background);
    ar("textColor", textColor);
}

void VideoPlayer::Serialize(Archive& ar) {
    ar("url", url);
    ar("cards", cards);
    ar("isLooping", isLooping);
    ar("playOnAwake", playOnAwake);
    ar("playbackSpeed", playbackSpeed);
    ar("sortingLayer", sortingLayer);
    ar("sortingOrder", sortingOrder);
    ar("overlays", overlays);
}

void VideoPlayer::ShowOverlays(bool show) {
    for (auto& o : overlays)
        if (GameObject* g = o.get(); g && g->activeSelf() != show) g->SetActive(show);
}

void VideoPlayer::OnEnable() {
    VideoSystem& sys = VideoSystem::Get();
    // A second entry for the same player would advance its clock twice per frame.
    if (std::none_of(sys.players.begin(), sys.players.end(), [this](const Ref<VideoPlayer>& r) { return r.get() == this; }))
        sys.players.emplace_back(this);
    // This applies on every enable, not just the first. Disabling rewinds, so the film then starts
    // from the beginning.
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() {
    // Stopped without touching the overlays: they may be going away with this object.
    playing_ = paused_ = false;
    time_ = 0;
    std::erase_if(VideoSystem::Get().players, [this](const Ref<VideoPlayer>& r) { return r.get() == this || !r; });
}

double VideoPlayer::length() const {
    double sum = 0;
    // A negative duration counts as zero. CurrentCard and Draw use the same rule, so the three
    // agree on where each card starts.
    for (const auto& c : cards) sum += std::max(0.0f, c.duration);
    return sum;
}

// A boundary belongs to the next card: with cards of 2 and 3 seconds, time 2 gives index 1. Time
// 5, the very end, falls out of the loop and stays on the last card. A card of zero duration is
// passed over unless it is last.
int VideoPlayer::CurrentCard() const {
    if (cards.empty()) return -1;
    double t = 0;
    for (size_t i = 0; i < cards.size(); ++i) {
        t += std::max(0.0f, cards[i].duration);
        if (time_ < t) return static_cast<int>(i);
    }
    return static_cast<int>(cards.size()) - 1;
}

void VideoPlayer::SetTime(double t) { time_ = std::clamp(t, 0.0, length()); }

void VideoPlayer::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled video player [" + gameObject()->name() + "]");
        return;
    }
    if (!reported_) {
        reported_ = true;
        if (url.empty()) {
            Log::Info("Video [" + gameObject()->name() + "]: no film file, the placeholder film plays");
        } else {
            // With an error code, exists does not throw; a path that cannot be examined is
            // reported as missing.
            std::error_code ec;
            bool exists = std::filesystem::exists(Resources::ContentRoot() + "/" + url, ec);
            Log::Warning("Video [" + gameObject()->name() + "]: film file \"" + url + "\" " +
                         (exists ? "cannot be decoded" : "is missing") + ", the placeholder film plays");
        }
    }
    bool wasPlaying = playing_;
    playing_ = true;
    paused_ = false;
    ShowOverlays(true);
    // Resuming from a pause does not raise this again, because pausing leaves playing_ set. It
    // comes last, so a listener sees the film playing and may pause or stop it.
    if (!wasPlaying) started.Invoke(this);
}

void VideoPlayer::Pause() {
    if (playing_) paused_ = true;
}

void VideoPlayer::Stop() {
    // Stopping a film that was not showing leaves the overlays alone, in whatever state other code
    // put them.
    bool wasShowing = playing_ || paused_;
    playing_ = false;
    paused_ = false;
    time_ = 0;
    if (wasShowing) ShowOverlays(false);
}

void VideoPlayer::Advance(float dt) {
    if (!playing_ || paused_) return;
    time_ += static_cast<double>(dt) * playbackSpeed;
    double len = length();
    // A film without cards has length 0 and so ends on its first step.
    if (time_ < len) return;
    // The end of the film: the notice first, then stop or start over (unless a listener changed it).
    time_ = len;
    loopPointReached.Invoke(this);
    // A listener that called Stop has already rewound the film and hidden the overlays, so nothing
    // is left to do.
    if (!playing_) return;
    // The overshoot is dropped: a 10 second film that reaches 10.02 restarts at 0. The length test
    // stops an empty looping film, which would otherwise raise the notice every frame.
    if (isLooping && len > 0) time_ = 0;
    else {
        playing_ = false;
        paused_ = false;
        ShowOverlays(false);
    }
}

void VideoPlayer::Draw() const {
    if (!playing_ && !paused_) return;
    Renderer& r = Renderer::Get();
    const float w = static_cast<float>(r.Width()), h = static_cast<float>(r.Height());
    int index = CurrentCard();
    const FilmCard* card = index >= 0 ? &cards[static_cast<size_t>(index)] : nullptr;
    // Time into the card, for a short fade from black at its start.
    double start = 0;
    for (int i = 0; i < index; ++i) start += std::max(0.0f, cards[static_cast<size_t>(i)].duration);
    float into = static_cast<float>(time_ - start);
    // Only the texts use the fade; the background has its full colour at once. At 0.1 seconds the
    // title has 0.4 of its alpha and the caption 0.3.
    float fade = std::clamp(into / 0.25f, 0.0f, 1.0f);

    auto base = [&](DrawKind kind) {
        DrawCommand c;
        c.kind = kind;
        c.space = DrawSpace::Screen;
        c.sortingLayer = sortingLayer;
        c.sortingOrder = sortingOrder;
        c.owner = gameObject()->name();
        return c;
    };
    DrawCommand bg = base(DrawKind::Rect);
    bg.color = card ? card->background : Color{0, 0, 0, 1};
    bg.center = {w / 2, h / 2};
    bg.size = {w, h};
    r.Submit(bg);
    if (card) {
        if (!card->title.empty()) {
            DrawCommand t = base(DrawKind::Text);
            t.text = card->title;
            t.color = WithAlpha(card->textColor, fade);
            // Screen y grows upwards, so the title at 0.62 of the height stands above the caption
            // at 0.52. Sizes also follow the screen, which keeps the layout the same at every
            // resolution.
            t.center = {w / 2, h * 0.62f};
            t.fontSize = h * 0.05f;
            t.wrapWidth = w * 0.85f;
            r.Submit(t);
        }
        if (!card->caption.empty()) {
            DrawCommand c = base(DrawKind::Text);
            c.text = card->caption;
            c.color = WithAlpha(card->textColor, 0.75f * fade);
            c.center = {w / 2, h * 0.52f};
            c.fontSize = h * 0.028f;
            c.wrapWidth = w * 0.8f;
            r.Submit(c);
        }
    }
    // The film's progress, as a thin line along the bottom edge.
    double len = length();
    if (len > 0) {
        DrawCommand bar = base(DrawKind::Rect);
        float frac = static_cast<float>(std::clamp(time_ / len, 0.0, 1.0));
        bar.color = Color{1, 1, 1, 0.35f};
        bar.size = {w * frac, 4};
        // Rectangles are placed by their centre, so the centre moves with the width to hold the
        // left edge at 0: halfway through on a 1280 wide screen, the bar is 640 wide and centred
        // at 320.
        bar.center = {w * frac / 2, 2};
        r.Submit(bar);
    }
}

}  // namespace engine
