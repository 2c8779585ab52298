/*
 * Plays the part of an advertisement SDK with a placeholder card, timed by a screen component that
 * outlives scene changes. Requests pass through Next, which decides fill and duration, and wait in
 * the screen's queue until its Update opens the card and broadcasts an application pause. The
 * countdown or an early close then ends the card and broadcasts the resume. Answers to callers go
 * through nextFrame and so arrive on a later Update, except a completion scripted to come while
 * paused. An unfilled request gets no answer.
 */
#include "services/ads/AdStandInSdk.h"

#include <cmath>
#include <memory>

#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"
#include "engine/localization/localization_manager.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(AdStandInScreen)

namespace {

constexpr int kCardOrder = 3000;    // above every screen of the game
constexpr int kBannerOrder = 2900;  // above the HUD, below the card
// Equals the adapter's BannerHeight, 1920 * 0.08, so the strip is as tall as the game is told;
// change both together.
constexpr float kBannerHeight = 153.59999f;

std::unique_ptr<AdStandInSdk>& Slot() {
    static std::unique_ptr<AdStandInSdk> s;
    return s;
}
// The reset drops the instance with its counters, scripts and settings. The next instance() call
// builds a new one and reads the settings again, so a reference kept across a reset dangles.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { Slot().reset(); });

// Starts from the defaults and overrides only the keys that are present and valid, so a missing
// file or a wrong entry leaves the defaults in force.
AdStandInSdk::Settings ReadSettings() {
    AdStandInSdk::Settings s;
    const nlohmann::json* j = engine::Resources::LoadData("Services/AdStandIn");
    if (!j || !j->is_object()) return s;
    auto number = [&](const char* key, float& out) {
        auto it = j->find(key);
        if (it == j->end()) return;
        // Both ends are allowed: 0 and 600 are taken, while 601, -1 or a string logs an error and
        // keeps the default.
        if (it->is_number() && it->get<double>() >= 0 && it->get<double>() <= 600) out = it->get<float>();
        else engine::Log::Error(std::string("resources/Services/AdStandIn.json: \"") + key + "\" is not a duration of 0 to 600 s; kept " + std::to_string(out));
    };
    auto flag = [&](const char* key, bool& out) {
        auto it = j->find(key);
        if (it == j->end()) return;
        if (it->is_boolean()) out = it->get<bool>();
        else engine::Log::Error(std::string("resources/Services/AdStandIn.json: \"") + key + "\" is not true or false");
    };
    number("interstitialSeconds", s.interstitialSeconds);
    number("rewardedSeconds", s.rewardedSeconds);
    flag("fill", s.fill);
    flag("bannerFill", s.bannerFill);
    flag("adsEnabled", s.adsEnabled);
    flag("initFails", s.initFails);
    return s;
}

std::string Term(const char* term, const char* fallback) {
    std::string out;
    if (engine::LocalizationManager::TryGetTranslation(term, out)) return out;
    return fallback;
}

// Anchors are fractions of the parent: equal ones make size the element's own size, while {0,0} to
// {1,1} with zero size fills the parent, as the cover does.
engine::GameObject* Child(engine::GameObject* parent, const std::string& name, engine::Vec2 anchorMin,
                          engine::Vec2 anchorMax, engine::Vec2 pos, engine::Vec2 size) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetLayer(5);
    go->transform().SetParent(&parent->transform(), false);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

engine::Color Hex(const char* text) {
    engine::Color c;
    engine::Color::FromHex(text, c);
    return c;
}

engine::Text* Label(engine::GameObject* go, const std::string& text, float size, bool bold, const char* color) {
    auto* t = go->AddComponent<engine::Text>();
    t->SetText(text);
    t->fontSize = size;
    t->fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->color = Hex(color);
    // Labels ignore touches, so a tap on the close button's text reaches the button.
    t->raycastTarget = false;
    t->supportRichText = false;
    return t;
}

}  // namespace

AdStandInSdk& AdStandInSdk::instance() {
    if (!Slot()) {
        Slot() = std::make_unique<AdStandInSdk>();
        Slot()->settings = ReadSettings();
    }
    return *Slot();
}

AdStandInScreen* AdStandInSdk::Screen() {
    // Made on first use and again if the component has gone; queued requests and answers live on
    // it and go with it.
    if (AdStandInScreen* s = screen_.get()) return s;
    engine::GameObject* go = engine::GameObject::Create("AdStandIn");
    engine::GameObject::DontDestroyOnLoad(go);
    screen_ = engine::Ref<AdStandInScreen>(go->AddComponent<AdStandInScreen>());
    return screen_.get();
}

bool AdStandInSdk::Showing() const {
    const AdStandInScreen* s = screen_.get();
    return s && s->showing;
}

// A queued script takes precedence over settings.fill, so a scripted advertisement can show even
// with fill off. A negative length stands for the configured one: a script with -1 seconds for a
// rewarded request gets rewardedSeconds.
AdStandInSdk::Script AdStandInSdk::Next(bool rewarded) {
    Script s;
    // One advertisement covers the screen at a time: a request made meanwhile is not filled.
    const AdStandInScreen* screen = screen_.get();
    // A queued request counts as busy too, since its card opens only on a later Update; the
    // refusal leaves the script queue untouched.
    if (screen && (screen->showing || !screen->requests.empty())) {
        engine::Log::Info("[AdStandIn] an advertisement is on screen; the request is not filled");
        s.outcome = Outcome::NoFill;
        return s;
    }
    if (!scripts.empty()) {
        s = scripts.front();
        scripts.pop_front();
    } else if (!settings.fill) {
        s.outcome = Outcome::NoFill;
    }
    if (s.seconds < 0) s.seconds = rewarded ? settings.rewardedSeconds : settings.interstitialSeconds;
    return s;
}

void AdStandInSdk::init(InitListener listener) {
    const bool fails = settings.initFails;
    const std::string message = settings.initFailMessage;
    Screen()->nextFrame.push_back([listener, fails, message] {
        if (fails) {
            if (listener.onFailed) listener.onFailed(message);
        } else if (listener.onInitialized) {
            listener.onInitialized("local-player");
        }
    });
}

void AdStandInSdk::requestInterstitial() {
    // Counted before the fill decision, so refused requests are included.
    ++interstitialRequests;
    Script s = Next(false);
    if (s.outcome == Outcome::NoFill) return;  // the partner's SDK answers nothing at all
    Screen()->requests.push_back({false, s, {}});
}

void AdStandInSdk::requestRewarded(RewardedListener listener) {
    ++rewardedRequests;
    Script s = Next(true);
    if (s.outcome == Outcome::NoFill) return;
    // Update runs answers before it opens a card, so onLoaded arrives ahead of the pause.
    if (listener.onLoaded) Screen()->nextFrame.push_back(listener.onLoaded);
    Screen()->requests.push_back({true, s, listener});
}

void AdStandInSdk::showBanner() {
    if (!settings.bannerFill) return;
    bannerShown_ = true;
    Screen()->SetBanner(true);
}

void AdStandInSdk::hideBanner() {
    bannerShown_ = false;
    Screen()->SetBanner(false);
}

void AdStandInSdk::CloseEarly() {
    // Only raises a flag for the next Update, so the card is not destroyed inside its own button's
    // click; an interstitial ignores the call.
    if (AdStandInScreen* s = screen_.get(); s && s->showing && s->rewarded) s->closeRequested = true;
}

// ------------------------------------------------------------------ the screen

void AdStandInScreen::Update() {
    // Answers queued by the last frame run now, in order; new ones wait for the next frame.
    auto answers = std::move(nextFrame);
    // A moved-from container has no guaranteed content, so it is emptied here; callbacks can then
    // add answers without disturbing the loop below.
    nextFrame.clear();
    for (auto& a : answers)
        if (a) a();

    if (showing) {
        // Unscaled time keeps the countdown running while the game's time is stopped.
        const float dt = engine::Time::unscaledDeltaTime;
        left -= dt;
        shownFor += dt;
        // With 5 seconds and closeAfter 2, the card ends on the first frame where shownFor reaches
        // 2. If both ends fall due in the same frame, the early close wins and no completion is
        // sent.
        const bool early = closeRequested ||
                           (script.outcome == AdStandInSdk::Outcome::CloseEarly && shownFor >= script.closeAfter);
        if (early) End(false);
        else if (left <= 0) End(true);
        else UpdateCountdown();
        return;
    }
    if (!requests.empty()) {
        Pending p = std::move(requests.front());
        requests.pop_front();
        Appear(p);
    }
}

void AdStandInScreen::Appear(const Pending& p) {
    // Set before the pause is broadcast, so a request made from a pause callback finds the screen
    // busy.
    showing = true;
    rewarded = p.rewarded;
    script = p.script;
    listener = p.listener;
    left = script.seconds;
    shownFor = 0;
    closeRequested = false;

    engine::Canvas* canvas = engine::Canvas::Create("AdPlaceholder", kCardOrder);
    engine::GameObject* root = canvas->gameObject();
    engine::GameObject::DontDestroyOnLoad(root);
    card_ = engine::Ref<engine::GameObject>(root);
    // The dimmed cover takes every touch, so the game underneath gets none.
    engine::GameObject* cover = Child(root, "Cover", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* dim = cover->AddComponent<engine::Image>();
    dim->color = Hex("#1b1410E6");
    dim->raycastTarget = true;
    cover->AddComponent<UI_TapSink>();

    engine::GameObject* body = Child(root, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, 1100});
    auto* frame = body->AddComponent<engine::Image>();
    frame->sprite = "art/ui/panel_notice.svg";
    frame->color = engine::Color::White();
    frame->raycastTarget = false;

    engine::GameObject* header = Child(body, "Header", {0.5f, 1}, {0.5f, 1}, {0, -120}, {720, 140});
    auto* band = header->AddComponent<engine::Image>();
    band->sprite = rewarded ? "art/ui/header_green.svg" : "art/ui/header_blue.svg";
    band->raycastTarget = false;
    engine::GameObject* title = Child(header, "Title", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Label(title, Term("Ads/card", "Advertisement"), 72, true, "#f3e3c3");

    engine::GameObject* icon = Child(body, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {260, 260});
    auto* video = icon->AddComponent<engine::Image>();
    video->sprite = "art/ui/icon_video.svg";
    video->raycastTarget = false;

    engine::GameObject* note = Child(body, "Note", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -130}, {760, 120});
    Label(note, rewarded ? Term("Ads/rewardNote", "Watch to the end for your reward") : Term("Ads/note", "The game goes on after this break"),
          44, false, "#6b4423");

    engine::GameObject* count = Child(body, "Countdown", {0.5f, 0}, {0.5f, 0}, {0, 300}, {760, 100});
    countdown_ = engine::Ref<engine::Component>(Label(count, "", 56, true, "#6b4423"));

    // An interstitial gets no button, so the player cannot cut it short.
    if (rewarded) {
        engine::GameObject* close = Child(body, "CloseButton", {0.5f, 0}, {0.5f, 0}, {0, 160}, {420, 140});
        auto* img = close->AddComponent<engine::Image>();
        img->sprite = "art/ui/button_red_small.svg";
        img->raycastTarget = true;
        auto* button = close->AddComponent<engine::Button>();
        button->targetGraphic = engine::Ref<engine::Graphic>(img);
        button->onClick.AddListener([] { AdStandInSdk::instance().CloseEarly(); });
        engine::GameObject* label = Child(close, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        Label(label, Term("Ads/close", "Close"), 52, true, "#f3e3c3");
    }
    UpdateCountdown();
    engine::Log::Info(std::string("[AdStandIn] ") + (rewarded ? "rewarded" : "interstitial") + " placeholder shown; application paused");
    // Comes last, once card and state are complete: the broadcast reaches the adapter's
    // OnApplicationPause, which stops its timer and reports the start.
    engine::World::SendApplicationPause(true);
}

void AdStandInScreen::UpdateCountdown() {
    auto* t = static_cast<engine::Text*>(countdown_.get());
    if (!t) return;
    // Rounding up shows 5 for 4.2 s left and holds 1 until the time is gone; the clamp keeps an
    // overshoot from going below 0.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, left)));
    std::string text = Term("Ads/countdown", "Ends in {0} s");
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(seconds));
    t->SetText(text);
}

// The card is released and showing is false before any callback runs, so a callback may request
// the next advertisement; its card opens on a later Update.
void AdStandInScreen::End(bool watchedToEnd) {
    showing = false;
    if (engine::GameObject* g = card_.get()) engine::Object::Destroy(g);
    card_.reset();
    countdown_.reset();
    const bool wasRewarded = rewarded;
    auto done = listener.onCompleted;
    const auto outcome = script.outcome;
    engine::Log::Info(std::string("[AdStandIn] ") + (wasRewarded ? "rewarded" : "interstitial") + " placeholder ended" +
                      (watchedToEnd ? "" : " early") + "; application resumed");
    // This outcome delivers the reward while the adapter still counts itself as paused, so success
    // precedes the close.
    if (wasRewarded && watchedToEnd && outcome == AdStandInSdk::Outcome::CompleteWhilePaused && done) done();
    engine::World::SendApplicationPause(false);
    // Otherwise the resume runs the close first and the completion waits for the next Update. An
    // early end sends no completion, so only the close is reported.
    if (wasRewarded && watchedToEnd && outcome != AdStandInSdk::Outcome::CompleteWhilePaused && done)
        nextFrame.push_back(done);
}

void AdStandInScreen::SetBanner(bool shown) {
    if (!shown) {
        if (engine::GameObject* g = banner_.get()) engine::Object::Destroy(g);
        banner_.reset();
        return;
    }
    // A repeated show keeps the strip already there instead of stacking a second canvas.
    if (banner_) return;
    engine::Canvas* canvas = engine::Canvas::Create("AdBanner", kBannerOrder);
    engine::GameObject* root = canvas->gameObject();
    engine::GameObject::DontDestroyOnLoad(root);
    banner_ = engine::Ref<engine::GameObject>(root);
    // Anchored along the bottom edge; raising the centre by half the height, about 76.8, puts the
    // strip's lower side on the screen's edge.
    engine::GameObject* strip = Child(root, "Strip", {0, 0}, {1, 0}, {0, kBannerHeight / 2}, {0, kBannerHeight});
    auto* back = strip->AddComponent<engine::Image>();
    back->sprite = "art/ui/ad_banner.svg";
    back->raycastTarget = true;
    strip->AddComponent<UI_TapSink>();
    engine::GameObject* label = Child(strip, "Label", {0, 0}, {1, 1}, {0, -6}, {-80, -40});
    Label(label, Term("Ads/banner", "Advertisement"), 48, true, "#e8e8e8");
}
