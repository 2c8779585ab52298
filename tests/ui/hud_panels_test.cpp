// The HUD's store panels and their drawing order, the refill window's way out and its titles, the
// lives countdown after a loss, the buttons' pressed looks, and the menu's labels in every language.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/economy/HintController.h"
#include "core/economy/LifeController.h"
#include "core/economy/ResourcesController.h"
#include "core/economy/SkipController.h"
#include "core/flow/EventsController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/input.h"
#include "engine/kernel/scene.h"
#include "engine/localization/localization_manager.h"
#include "engine/localization/localize.h"
#include "engine/render/renderer.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "services/ads/AdController.h"
#include "ui/controls/UITipsPanel.h"
#include "ui/hud/UI_GameCanvas.h"
#include "ui/lives/LifeUpdater.h"
#include "ui/lives/UI_HealthUpPanelContainer.h"
#include "ui/panels/UI_Panel.h"
#include "ui_rig.h"

using engine::GameObject;

namespace {

namespace fs = std::filesystem;

// Opens levels and works the HUD's panels as a player would, mostly by tapping, then checks what
// is open, what lies on top and what the labels say. Lives, hints, skips, coins and the language
// are shared state that outlives a scene, so each test sets the ones it depends on. Level opens a
// fresh HUD, and panel pointers taken before it must be looked up again. Further down, a helper
// that finds words split across lines serves the label tests.
class HudPanels : public ui_rig::UiRigTest {
protected:
    static ResourcesController* Wallet() { return CoreSingleton<ResourcesController>::Get(); }
    static UI_Panel* PanelNamed(const char* name) {
        GameObject* g = HudChild(name);
        return g ? g->GetComponent<UI_Panel>() : nullptr;
    }
    void Level() {
        OpenLevel("Level_003");
        Run(4.5f);  // past the start countdown
    }
    static std::string TitleOf(UI_Panel* p) {
        GameObject* t = Child(p->gameObject(), "Title");
        // A panel without a title gives an empty string, which fails a comparison with the
        // expected text instead of crashing.
        return t ? t->GetComponent<engine::Text>()->text : "";
    }
    // Where in the last frame a text of exactly this content was drawn; -1 when nowhere.
    static int DrawIndex(const std::string& text) {
        // The frame lists its draws in painting order, so a text with a higher index lies over one
        // with a lower index.
        const auto& frame = engine::Renderer::Get().LastFrame();
        for (size_t i = 0; i < frame.size(); ++i)
            if (frame[i].kind == engine::DrawKind::Text && frame[i].text == text) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(HudPanels, APanelOpenedFromAnotherIsDrawnAboveIt) {
    // Every pair of panels that can be open together, the lower first.
    struct Pair {
        const char* lower;
        const char* upper;
        const char* how;
    };
    const Pair pairs[] = {
        {"HealthUpPanel", "AdNotReadyPanel", "the refill window's video offer without a video"},
        {"WinPanel", "AdNotReadyPanel", "the result screen's X2 without a video"},
        {"WinStreakPanel", "AdNotReadyPanel", "the win-streak offer without a video"},
        {"LosePanel", "WinStreakPanel", "the win-streak offer a second after a loss"},
        {"LosePanel", "HealthUpPanel", "TRY AGAIN without lives"},
        {"RestartPanel", "HealthUpPanel", "a restart refused for lack of lives"},
        {"HealthUpPanel", "GoldPanel", "an offer the coins do not pay for"},
    };
    Level();
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.how);
        UI_Panel* lower = PanelNamed(p.lower);
        UI_Panel* upper = PanelNamed(p.upper);
        ASSERT_TRUE(lower && upper);
        lower->ShowWithoutAnim();
        upper->ShowWithoutAnim();
        // A frame passes before the marks are written, so a title set on opening cannot overwrite
        // them. The second step then draws the frame that DrawIndex searches.
        Step();
        // Marks of their own, so that each panel's title is found in the frame.
        Child(lower->gameObject(), "Title")->GetComponent<engine::Text>()->text = "LOWERPANEL";
        Child(upper->gameObject(), "Title")->GetComponent<engine::Text>()->text = "UPPERPANEL";
        Step();
        const int below = DrawIndex("LOWERPANEL"), above = DrawIndex("UPPERPANEL");
        EXPECT_GE(below, 0);
        // An upper panel that was not drawn has index -1 and fails here too, because the lower one
        // must be at 0 or more.
        EXPECT_GT(above, below);
        // Several panels occur in more than one pair, so both are closed before the next pair is
        // opened.
        lower->DeactiveSelf();
        upper->DeactiveSelf();
    }
}

TEST_F(HudPanels, TheNotReadyNoticeOfTheRefillWindowsVideoOfferShowsOverTheWindow) {
    Level();
    LifeController::currentLifeCount = 2;
    Tap(HudChild("Lives"));
    Run(0.5f);
    // Switched off only once the window is open, so the notice comes from the tap on the offer.
    ads->rewardedReady = false;
    Tap(HudChild("ForVideo"));
    Run(0.5f);
    UI_Panel* notice = Hud()->rewardAdNotReady.get();
    ASSERT_TRUE(PanelOpen(notice));
    EXPECT_TRUE(PanelOpen(PanelNamed("HealthUpPanel")));
    // The notice's close button is the one the pointer finds, over the window.
    const auto hits = engine::EventSystem::RaycastAll(Child(notice->gameObject(), "Close")->GetComponent<engine::RectTransform>()
                                                          ->screenRect().Center());
    ASSERT_FALSE(hits.empty());
    // The first hit is the topmost one, the object that would receive a tap at this point.
    EXPECT_EQ(hits.front().gameObject->name(), "Close");
    // The refill window has a Close of its own, so the name alone does not tell which was hit; the
    // parent chain does.
    EXPECT_TRUE(hits.front().gameObject->transform().IsChildOf(&notice->transform()));
    SaveShot("refill_not_ready.png");
    ExpectLabelsReadable("the refill window with the not-ready notice");
}

TEST_F(HudPanels, PlusButtonsWithNothingLeftOpenTheirStores) {
    struct Case {
        const char* name;
        // A plain function pointer, so the setups below cannot capture anything and reach their
        // state through singletons and statics.
        void (*setUp)();
        const char* button;
        const char* store;
    };
    const Case cases[] = {
        {"the hint button at 0 hints", [] { CoreSingleton<HintController>::Get()->hintsCount = 0; }, "HintButton", "TipsPanel"},
        {"the skip button at 0 skips", [] { CoreSingleton<SkipController>::Get()->quantity = 0; }, "SkipButton", "SkipShopPanel"},
        {"the refill window's coins offer with too few coins", [] { Wallet()->coins.quantity = 10; }, "ForCoins", "GoldPanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a freshly opened level, so a panel used by the case before cannot
        // affect it.
        Level();
        LifeController::currentLifeCount = 3;
        c.setUp();
        // This button sits inside the refill window, which has to be opened through the lives
        // display first.
        if (std::string(c.button) == "ForCoins") {
            Tap(HudChild("Lives"));
            Run(0.5f);
        }
        UI_Panel* store = PanelNamed(c.store);
        ASSERT_NE(store, nullptr);
        // Makes sure the tap is what opens the store.
        EXPECT_FALSE(PanelOpen(store));
        Tap(HudChild(c.button));
        Run(0.5f);
        EXPECT_TRUE(PanelOpen(store));
        SaveShot(std::string(c.store) + ".png");
        ExpectLabelsReadable(c.store);
        Tap(Child(store->gameObject(), "Close"));
        Run(0.5f);
        EXPECT_FALSE(PanelOpen(store));
    }
}

TEST_F(HudPanels, TipsPanelCountsTheHintsAndNamesVideoOffersOnlyWithAdvertisements) {
    Level();
    CoreSingleton<HintController>::Get()->hintsCount = 4;
    UI_Panel* tips = Hud()->getTipsPanel.get();
    ASSERT_NE(tips, nullptr);
    auto* counter = tips->GetComponent<UITipsPanel>();
    ASSERT_NE(counter, nullptr);
    // Raises the event for a hint shortage directly, so the panel opens although 4 hints are left.
    EventsController::GoToStore.Invoke(EventsController::GoToStoreReason::HINT);
    Run(0.5f);
    EXPECT_EQ(counter->tipsCount->text, "4");
    CoreSingleton<HintController>::Get()->AddHintCount(2, true, "Test");
    // 4 + 2 = 6, read with no frame run in between: the counter must follow the change at once and
    // not on its next update.
    EXPECT_EQ(counter->tipsCount->text, "6");
    EXPECT_TRUE(Child(tips->gameObject(), "VideoOffer")->activeSelf());
    SaveShot("tips_panel.png");
    ExpectLabelsReadable("tips panel");

    AdsOff();
    Level();
    // Opening the level again built a new HUD, so the earlier pointer must not be used.
    tips = Hud()->getTipsPanel.get();
    tips->Show();
    Run(0.5f);
    EXPECT_FALSE(Child(tips->gameObject(), "VideoOffer")->activeSelf());
}

TEST_F(HudPanels, TheRefillWindowsTitleSaysOutOfLivesOnlyAtNoneAndItsCloseIsAlwaysAWayOut) {
    for (const std::string& code : engine::LocalizationManager::GetAllLanguagesCode()) {
        SCOPED_TRACE(code);
        std::string empty, more;
        // Asks for the language by code, so the current language stays as it is. Both titles must
        // exist and differ, or the two states of the window would read the same.
        EXPECT_TRUE(engine::LocalizationManager::TryGetTranslation("Lives/title", empty, code));
        EXPECT_TRUE(engine::LocalizationManager::TryGetTranslation("Lives/titleMore", more, code));
        EXPECT_NE(empty, more);
    }
    struct Case {
        int lives;
        const char* title;
        const char* sceneAfterClose;  // the window forced open at 0 lives leaves the level
    };
    for (const Case& c : {Case{3, "MORE LIVES", "Level_003"}, Case{0, "OUT OF LIVES", "Castle"}}) {
        SCOPED_TRACE(c.lives);
        Level();
        LifeController::currentLifeCount = c.lives;
        // Level ran before the lives were set, so the scene is opened again to start with none.
        if (c.lives == 0) OpenLevel("Level_003");  // opened by itself
        else Tap(HudChild("Lives"));
        Run(0.5f);
        UI_Panel* window = PanelNamed("HealthUpPanel");
        ASSERT_TRUE(PanelOpen(window));
        EXPECT_EQ(TitleOf(window), c.title);
        Tap(Child(window->gameObject(), "Close"));
        // Long enough for the change to the castle when the window was forced open.
        Run(1.5f);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name, c.sceneAfterClose);
        // At 0 lives the window went away with its level and the pointer is stale, so it is looked
        // at only when the level stays.
        if (c.lives > 0) {
            EXPECT_FALSE(PanelOpen(window));
        }
        EXPECT_EQ(LifeController::currentLifeCount, c.lives);  // at no cost
    }
}

TEST_F(HudPanels, TheLivesCountdownShowsAfterTheFirstLossInAScene) {
    // Starting at the limit there is nothing to recover, so the countdown is hidden at first.
    LifeController::currentLifeCount = LifeController::recoverableLifeLimit;
    Level();
    GameObject* countdown = HudChild("LifeCountdown");
    EXPECT_FALSE(countdown->activeSelf());
    // The life is lost without reopening the scene: the countdown has to appear in a HUD that
    // started without it.
    CoreSingleton<LifeController>::Get()->SpendLife();
    Run(1.0f);
    EXPECT_TRUE(countdown->activeInHierarchy());
    EXPECT_FALSE(HudChild("LifeTimer")->GetComponent<engine::Text>()->text.empty());
}

TEST_F(HudPanels, EveryButtonsPressedAndDisabledLooksExist) {
    Level();
    std::vector<engine::Selectable*> buttons;
    // Walks the whole HUD with its own stack and does not skip inactive children, so buttons on
    // closed panels are checked as well.
    std::vector<engine::Transform*> stack{&Hud()->transform()};
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        for (auto* b : t->gameObject()->GetComponents<engine::Selectable>()) buttons.push_back(b);
        for (engine::Transform* c : t->children()) stack.push_back(c);
    }
    ASSERT_FALSE(buttons.empty());
    for (engine::Selectable* b : buttons) {
        // The sprite names matter only to buttons that change their look by swapping sprites.
        if (b->transition != engine::Selectable::Transition::SpriteSwap) continue;
        for (const std::string& sprite : {b->spriteState.pressedSprite, b->spriteState.disabledSprite}) {
            // An empty name means that no sprite is set for that state, so there is no file to
            // look for.
            if (sprite.empty()) continue;
            EXPECT_TRUE(fs::exists(fs::path(LORNFIELD_CONTENT_DIR) / sprite)) << b->gameObject()->name() << ": " << sprite;
        }
    }
}

// A label broken inside a word: two lines where the first ends and the next begins with letters of
// one word (CJK text breaks between its characters, which is no break inside a word).
bool BrokenInsideAWord(const engine::Text& t) {
    const engine::Text::Layout& layout = t.CurrentLayout();
    // A label on a single line has no break to judge.
    if (layout.lines < 2) return false;
    std::vector<std::string> lines(static_cast<size_t>(layout.lines));
    // A line may be made of several pieces, so they are joined before its ends are compared.
    for (const engine::Text::Piece& p : layout.pieces) lines[static_cast<size_t>(p.line)] += p.text;
    auto wide = [](const std::string& s, bool last) {
        // An empty line counts as wide, which makes the caller skip the pair.
        if (s.empty()) return true;
        // The first or last code point of the line: three or more bytes is a CJK or kana character.
        size_t i = last ? s.size() - 1 : 0;
        // Steps back over UTF-8 continuation bytes (10xxxxxx) to the start of the last character.
        // The Cyrillic Н is D0 9D: from 9D it moves to D0, which is below E0 and so not wide. Kana
        // start with E3 and are.
        if (last)
            while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
        return static_cast<unsigned char>(s[i]) >= 0xE0;
    };
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string& a = lines[i];
        const std::string& b = lines[i + 1];
        if (a.empty() || b.empty() || wide(a, true) || wide(b, false)) continue;
        // With the space dropped at a break, "MORE" and "LIVES" join to "MORELIVES", which "MORE
        // LIVES" does not contain, so that break is fine. "КОНФИДЕН" and "ЦИАЛЬНОСТЬ" join to a
        // run the caption does contain, so the word was split.
        const std::string joined = a + b;
        if (t.text.find(joined) != std::string::npos) return true;  // the text holds them with no space between
    }
    return false;
}

TEST_F(HudPanels, AOneLineCaptionShrinksWhereAWrappingOneBreaksItsWord) {
    struct Case {
        engine::HorizontalWrapMode mode;
        bool broken;
    };
    for (const Case& c : {Case{engine::HorizontalWrapMode::Wrap, true}, Case{engine::HorizontalWrapMode::Overflow, false}}) {
        SCOPED_TRACE(c.broken ? "wrapping" : "one line");
        engine::Canvas* canvas = engine::Canvas::Create("Canvas");
        GameObject* g = GameObject::Create("Label");
        g->transform().SetParent(&canvas->transform(), false);
        // The word has 18 letters, and 320 units leave under 18 for each, too little at size 40.
        // The height has room for a second line, so a wrapping label splits the word, while a
        // one-line label has to shrink.
        g->AddComponent<engine::RectTransform>()->sizeDelta = {320, 80};
        auto* t = g->AddComponent<engine::Text>();
        t->text = "КОНФИДЕНЦИАЛЬНОСТЬ";
        t->fontSize = 40;
        t->resizeTextForBestFit = true;
        // Best fit may go down to this size and no further.
        t->resizeTextMinSize = 18;
        t->resizeTextMaxSize = 40;
        t->horizontalOverflow = c.mode;
        Step();
        EXPECT_EQ(BrokenInsideAWord(*t), c.broken);
    }
}

TEST_F(HudPanels, MenuLabelsBreakOnlyBetweenWordsInEveryLanguage) {
    for (const std::string& code : engine::LocalizationManager::GetAllLanguagesCode()) {
        SCOPED_TRACE(code);
        // Set before the level opens, so the HUD is built in this language.
        ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguageCode(code));
        Level();
        UI_Panel* menu = Hud()->menuPanel.get();
        menu->Show();
        Run(0.5f);
        std::vector<engine::Transform*> stack{&menu->transform()};
        int labels = 0;
        while (!stack.empty()) {
            engine::Transform* t = stack.back();
            stack.pop_back();
            // Hidden and empty labels are passed over, since only what the player sees can be
            // broken.
            if (auto* text = t->gameObject()->GetComponent<engine::Text>(); text && t->gameObject()->activeInHierarchy() &&
                                                                            !text->text.empty()) {
                ++labels;
                EXPECT_FALSE(BrokenInsideAWord(*text)) << t->gameObject()->name() << ": " << text->text;
            }
            for (engine::Transform* c : t->children()) stack.push_back(c);
        }
        // A lower bound, so the test cannot pass by finding hardly any labels to check.
        EXPECT_GE(labels, 7);
        if (code == "ru") SaveShot("menu_ru.png");
        ExpectLabelsReadable("the menu in " + code);
    }
}

}  // namespace
