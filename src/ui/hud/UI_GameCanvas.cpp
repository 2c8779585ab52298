/*
 * Reacts to the level's events by filling in labels and by showing and hiding panels. Start draws
 * the goal, the difficulty and the level number and raises OnGameStart, which this canvas handles
 * too, so it needs the subscriptions made in OnEnable. OnGameOver clears the play buttons and
 * picks the result panels from a serialized table. What takes time runs in coroutines: the wait
 * for an item popup, the win streak offer, the panel for a missing advertisement and the flying
 * coins. Only the advertisement one keeps a handle, because closing or reopening its panel must
 * stop it.
 */
#include "ui/hud/UI_GameCanvas.h"

#include <cstdio>

#include "actors/CameraController.h"
#include "core/audio/BackgroundMusicManager.h"
#include "core/device/SettingsController.h"
#include "core/economy/HintController.h"
#include "core/economy/LifeController.h"
#include "core/economy/SkipController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/application.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "mechanics/Chest.h"
#include "mechanics/LightTunnelActivator.h"
#include "meta/Princess.h"
#include "meta/castle/RewardManager.h"
#include "meta/castle/UISentences.h"
#include "services/AdController.h"
#include "ui/TutorController.h"
#include "ui/UI_GetPanelContainer.h"
#include "ui/UI_Hints.h"
#include "ui/hud/UIAdNotReady.h"
#include "ui/hud/UI_FlyCoin_Container.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(UI_GameCanvas)
LF_REGISTER_METHOD(UI_GameCanvas, SaveWinstreak)
LF_REGISTER_METHOD(UI_GameCanvas, ClearWinstreak)
LF_REGISTER_METHOD(UI_GameCanvas, ShowRestartPanel)
LF_REGISTER_METHOD(UI_GameCanvas, HideSettings)
LF_REGISTER_METHOD(UI_GameCanvas, DisableAllPanels)
LF_REGISTER_METHOD(UI_GameCanvas, Dev_WinEvent)
LF_REGISTER_METHOD(UI_GameCanvas, Dev_LoseEvent)
LF_REGISTER_METHOD(UI_GameCanvas, Dev_Reload)
LF_REGISTER_METHOD(UI_GameCanvas, Dev_Next)
LF_REGISTER_METHOD(UI_GameCanvas, Dev_Prev)
LF_REGISTER_METHOD(UI_GameCanvas, ShowHideUI)

using Condition = WinLooseCondition::Condition;
using TYPE = TutorController::TYPE;
using STATE = TutorController::STATE;

namespace {
// Static state survives from one run to the next: a popup flag left true would hold back the
// result panels, and an old function would point to a canvas of the previous run.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    UI_GetPanelContainer::getItemShow = false;
    SkipController::ShowSkipShop = nullptr;
});

// Shows a term in a text: through its Localize when it has one (so it follows language changes),
// else as the translation. A text that is no term (a level's own goal text) shows as it is.
void ShowTerm(engine::Text* text, const std::string& term, const engine::LocalizationParameters& params = {}) {
    if (!text) return;
    auto* localize = text->GetComponent<engine::Localize>();
    if (!engine::LocalizationManager::HasTerm(term)) {
        // Without a term the Localize has nothing to put over the plain text when the language
        // changes.
        if (localize) localize->term.clear();
        text->text = term;
        return;
    }
    if (localize) {
        // The parameters go in ahead of the term, so the number is in place when the text is
        // built.
        if (!params.empty())
            if (auto* holder = text->GetComponent<engine::LocalizationParams>())
                for (const auto& [name, value] : params) holder->SetParameterValue(name, value);
        localize->SetTerm(term);
        return;
    }
    text->text = engine::LocalizationManager::GetTranslation(term, &params);
}

// Prints up to seven significant digits without trailing zeros: 0.5 gives "0.5" and 1 gives "1".
// The longest result, with sign and exponent, fits well within the buffer.
std::string DefaultDecimal(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}
}  // namespace

// ---------------------------------------------------------------- data
void UI_GameCanvas::ComplexityColor::Serialize(engine::Archive& ar) {
    ar("Name", Name);
    ar("_complexity", _complexity);
    ar("sprite", sprite);
    ar("activeObjects", activeObjects);
}

void UI_GameCanvas::WinStruct::Serialize(engine::Archive& ar) {
    ar("condition", condition);
    ar("spriteObject", spriteObject);
    ar("spriteObjectLevel", spriteObjectLevel);
}

void UI_GameCanvas::Phrase::Serialize(engine::Archive& ar) {
    ar("text", text);
    ar("condition", condition);
}

void UI_GameCanvas::PanelActivator::Serialize(engine::Archive& ar) {
    ar("argType", argType);
    ar("condition", condition);
    ar("gameEvent", gameEvent);
    ar("mode", mode);
    ar("activation", activation);
    ar("panel", panel);
}

void UI_GameCanvas::Serialize(engine::Archive& ar) {
    ar("StartPanel", StartPanel);
    ar("MusicChecker_Level", MusicChecker_Level);
    ar("textBubble", textBubble);
    ar("looseBuble", looseBuble);
    ar("ObjetivePanel_ComplexityText", ObjetivePanel_ComplexityText);
    ar("ObjetivePanel_ObjectiveText", ObjetivePanel_ObjectiveText);
    ar("noInternetInformPanel", noInternetInformPanel);
    ar("ComplexityColors", ComplexityColors);
    ar("winStructs", winStructs);
    ar("objective", objective);
    ar("levelNumpParam", levelNumpParam);
    ar("startLevelText", startLevelText);
    ar("hintCount", hintCount);
    ar("TipsFrame", TipsFrame);
    ar("chapterText", chapterText);
    ar("beetleButton", beetleButton);
    ar("reloadLevelForLifeButton", reloadLevelForLifeButton);
    ar("noAdsPanel", noAdsPanel);
    ar("nextLifeTimerTextAdText", nextLifeTimerTextAdText);
    ar("skipShopPanel", skipShopPanel);
    ar("getTipsPanel", getTipsPanel);
    ar("goldPanel", goldPanel);
    ar("hintFrog", hintFrog);
    ar("skipButton", skipButton);
    ar("reloadButton", reloadButton);
    ar("menuButton", menuButton);
    ar("levelNumber", levelNumber);
    ar("saveWinStreakPanel", saveWinStreakPanel);
    ar("restartLevelPanel", restartLevelPanel);
    ar("rewardAdNotReady", rewardAdNotReady);
    ar("rewardAdNotReadyCanvasGroup", rewardAdNotReadyCanvasGroup);
    ar("uIAdNotReady", uIAdNotReady);
    ar("losePhrases", losePhrases);
    ar("panelActivators", panelActivators);
    ar("goalOverrideString", goalOverrideString);
    ar("lightTunnel", lightTunnel);
    ar("suckPoint", suckPoint);
    ar("uiHolderTemplate", uiHolderTemplate);
    ar("menuPanel", menuPanel);
    ar("coinsFlyTargetPos", coinsFlyTargetPos);
    ar("clone", clone);
    ar("delay", delay);
    ar("count", count);
    ar("hideableObject", hideableObject);
    ar("devButtons", devButtons);
    if (ar.reading()) {
        // A table row without its panel cannot open anything: say which row, so the scene is mended.
        for (size_t i = 0; i < panelActivators.size(); ++i)
            if (!panelActivators[i].panel)
                engine::Log::Error(gameObject()->name() + ": game-over panel row " + std::to_string(i) +
                                   " names no panel; the row is skipped");
    }
}

bool UI_GameCanvas::HintsOn() {
    // A missing configuration counts as hints switched off.
    const GlobalConfigs* configs = GlobalConfigs::Get();
    return configs && configs->hintSettings.isActive;
}

// ---------------------------------------------------------------- lifecycle
void UI_GameCanvas::Awake() {
    if (Core::AlreadyDestroyed()) return;
    // A tutorial still running when a new level scene opens is over.
    if (TutorController* tutor = CoreSingleton<TutorController>::Get())
        for (TYPE t : {TYPE::Knight, TYPE::Frog, TYPE::Olivia, TYPE::Sofi, TYPE::DoubleReward, TYPE::Rats})
            if (tutor->GetSTATE(t) == STATE::InProgress) tutor->SetSTATE(t, STATE::Done);
}

template <class E, class H>
void Bind(bool on, E& event, UI_GameCanvas* canvas, H handler) {
    if (on) event.Add(canvas, handler);
    else event.Remove(canvas, handler);
}

// One list serves both directions, so what OnEnable adds is exactly what OnDisable removes. A new
// event belongs here; bound elsewhere, it could keep calling a canvas that is disabled or gone.
void UI_GameCanvas::Subscribe(bool on) {
    Bind(on, EventsController::OnGameOver, this, &UI_GameCanvas::OnGameOver);
    Bind(on, EventsController::OnLifeSpend, this, &UI_GameCanvas::SpendLifeAction);
    Bind(on, EventsController::GoToStore, this, &UI_GameCanvas::ShowStoresPanel);
    Bind(on, EventsController::OnGameStart, this, &UI_GameCanvas::OnGameStart);
    Bind(on, HintController::HintsCountChange, this, &UI_GameCanvas::UpdateHintCount);
    Bind(on, AdController::OnRewardNotLoad, this, &UI_GameCanvas::ShowAdNotReadyPanel);
    Bind(on, UIAdNotReady::OnCloseUIAdPanelNotReady, this, &UI_GameCanvas::StopLoadingRewAdPanel);
}

void UI_GameCanvas::OnEnable() {
    Subscribe(true);
    // The stored function holds a Ref and not the bare pointer, and looks the canvas up at the
    // time of the call.
    engine::Ref<UI_GameCanvas> self(this);
    SkipController::ShowSkipShop = [self] {
        if (UI_GameCanvas* c = self.get())
            if (UI_Panel* p = c->skipShopPanel.get()) p->Show();
    };
    if (Core::AlreadyDestroyed()) return;
    if (UI_Hints* hints = hintFrog.get()) hints->Activate(HintsOn());
}

void UI_GameCanvas::OnDisable() {
    Subscribe(false);
    SkipController::ShowSkipShop = nullptr;
}

void UI_GameCanvas::Start() {
    if (engine::GameObject* p = noAdsPanel.get()) p->SetActive(false);
    // Has to precede the OnGameStart event below, whose handler in this class shows these panels
    // again as the level allows. In the castle they stay hidden.
    for (UI_Panel* p : {skipButton.get(), reloadButton.get(), levelNumber.get()})
        if (p) p->gameObject()->SetActive(false);

    if (HintsOn()) UpdateHintCount();
    if (engine::GameObject* tips = TipsFrame.get()) tips->SetActive(LevelsManager::CurLevelIsCastle() && HintsOn());

    if (LevelsManager::CurLevelIsGameplay()) {
        if (LevelsManager::GetCurLevelType() != LevelData::LevelType::RATS)
            if (BackgroundMusicChecker* music = MusicChecker_Level.get()) music->gameObject()->SetActive(true);
        EventsController::OnGameStart.Invoke();
    }
    if (LevelsManager::CurLevelIsCastle())
        if (engine::GameObject* start = StartPanel.get()) start->SetActive(false);

    if (WinLooseCondition* conditions = WinLooseCondition::Get()) {
        const WinLooseCondition::Table* table = conditions->winConditions;
        std::string term;
        int num = 0;
        GoalTerm(table, term, num);
        ShowTerm(ObjetivePanel_ObjectiveText.get(), term, {{"num", std::to_string(num)}});
        // The first win condition alone chooses the icon, and the icons of other rows are switched
        // off. An empty table leaves them as the scene has them.
        if (table && !table->empty()) {
            const Condition first = (*table)[0].condition;
            for (const WinStruct& row : winStructs)
                for (engine::GameObject* icon : {row.spriteObject.get(), row.spriteObjectLevel.get()})
                    if (icon) icon->SetActive(row.condition == first);
        }
    }

    if (engine::World::FindObjectOfType<LevelsController>()) {
        const LevelsManager::EComplexity complexity = LevelsManager::GetCurComplexity();
        // The first row with the level's complexity is used and the search ends. Its objects are
        // only ever switched on, so those meant for one difficulty must start inactive in the
        // scene.
        for (const ComplexityColor& row : ComplexityColors) {
            if (row._complexity != complexity) continue;
            ShowTerm(ObjetivePanel_ComplexityText.get(), row.Name);
            for (const auto& o : row.activeObjects)
                if (engine::GameObject* g = o.get()) g->SetActive(true);
            if (engine::Image* badge = objective.get()) badge->sprite = row.sprite;
            break;
        }
    }

    // One is added for display, so index 0 is shown as level 1.
    const int n = LevelsManager::GetCurLevel() + 1;
    if (engine::Text* t = startLevelText.get()) t->text = "\xE2\x80\x94 " + std::to_string(n) + " \xE2\x80\x94";
    if (engine::LocalizationParams* p = levelNumpParam.get()) p->SetParameterValue("num", std::to_string(n));

    ShowTerm(chapterText.get(), LevelsManager::GetCurChapterName());

    // Alpha zero hides the button's own graphic without disabling the button; the figure that
    // BeetleController places there is seen instead.
    if (engine::Button* beetle = beetleButton.get())
        if (engine::Graphic* g = beetle->targetGraphic.get()) g->color = engine::Color{0, 0, 0, 0};

    if (engine::Application::DevMode()) MakeDevButtons();
}

// ---------------------------------------------------------------- goal
UI_GameCanvas::Goal UI_GameCanvas::GoalTranslator(const WinLooseCondition::ConditionStruct& entry) const {
    switch (entry.condition) {
        case Condition::PLAYER_GET_GOLD:
            return {Chest::instance() ? "Goal/GET THE TREASURE" : "Goal/COLLECT THE GOLD", 0};
        case Condition::ENEMY_DIES:
            // A quantity of 1 or less takes the singular term without a number; a quantity of 3
            // gives the plural term with 3.
            if (entry.quantity <= 1) return {"Goal/KILL THE ENEMY", 0};
            return {"Goal/KILL ENEMIES", entry.quantity};
        case Condition::PRINCESS_SAVED: return {"Goal/SAVE THE PRINCESS", 0};
        case Condition::POINT_REACHED: return {"Goal/ESCAPE", 0};
        default:
            engine::Log::Info("describe in there");
            return {"Goal/Unexpected", 0};
    }
}

// Start and GetLevelGoal both choose the goal here, so they agree. The canvas's own override wins
// over the first entry's override, and that wins over the translated condition; overrides leave
// the number at 0. The order of the checks matters: without a table even the canvas override is
// ignored, while with an empty table it still applies.
void UI_GameCanvas::GoalTerm(const WinLooseCondition::Table* table, std::string& term, int& num) const {
    term.clear();
    num = 0;
    if (!table) return;
    if (!goalOverrideString.empty()) {
        term = goalOverrideString;
        return;
    }
    if (table->empty()) return;
    const WinLooseCondition::ConditionStruct& first = (*table)[0];
    if (!first.overrideString.empty()) {
        term = first.overrideString;
        return;
    }
    const Goal goal = GoalTranslator(first);
    term = goal.term;
    num = goal.num;
}

std::string UI_GameCanvas::GetLevelGoal(const WinLooseCondition::Table* table) const {
    std::string term;
    int num = 0;
    GoalTerm(table, term, num);
    // A level's own goal text need not be a term, so it is returned as written.
    if (!engine::LocalizationManager::HasTerm(term)) return term;
    const engine::LocalizationParameters params{{"num", std::to_string(num)}};
    return engine::LocalizationManager::GetTranslation(term, &params);
}

// ---------------------------------------------------------------- handlers
void UI_GameCanvas::OnGameStart() {
    if (LevelsManager::CurLevelIsCastle()) return;
    const bool rats = LevelsManager::GetCurLevelType() == LevelData::LevelType::RATS;
    // A princess rules out only the skip button, while a RATS level rules out the reload button
    // too. A level with a princess therefore shows reload and number, and a RATS level the number
    // alone.
    if (UI_Panel* skip = skipButton.get(); skip && !Princess::get() && !rats) skip->Show();
    if (UI_Panel* reload = reloadButton.get(); reload && !rats) reload->Show();
    if (UI_Panel* number = levelNumber.get()) number->Show();
}

void UI_GameCanvas::OnGameOver(Condition condition, Core::EGameEvent gameEvent) {
    // Kept apart from the rest because it may have to wait for a popup, while the HUD below is
    // cleared at once.
    StartCoroutine(PanelActivatorsRoutine(condition, gameEvent));
    // Other events leave the hints and the settings alone, but the phrase and the hiding of the
    // play buttons further down apply to them as well.
    if (gameEvent == Core::EGameEvent::Win) {
        if (HintsOn())
            if (UI_Hints* hints = hintFrog.get()) hints->Hide();
        HideSettings();
    } else if (gameEvent == Core::EGameEvent::Loose) {
        if (HintsOn())
            if (UI_Hints* hints = hintFrog.get()) hints->Hide();
        // Only a loss can endanger the win streak, so a win skips this check.
        CheckWinstreak();
        HideSettings();
    }
    if (CameraController* camera = CameraController::Get(); camera && camera->blockZoom)
        if (engine::GameObject* bubble = textBubble.get()) bubble->SetActive(false);
    // The first phrase for the condition is used; without a match the bubble keeps the term it
    // had.
    for (const Phrase& phrase : losePhrases) {
        if (phrase.condition != condition) continue;
        if (engine::Localize* l = looseBuble.get()) l->SetTerm(phrase.text);
        break;
    }
    for (UI_Panel* p : {skipButton.get(), reloadButton.get(), levelNumber.get()})
        if (p) p->Hide();
}

engine::Sequence UI_GameCanvas::PanelActivatorsRoutine(Condition condition, Core::EGameEvent gameEvent) {
    // An item popup still on screen is left to finish, so the result panels do not open over it.
    if (UI_GetPanelContainer::GetItemShow()) {
        auto popupShown = [] { return UI_GetPanelContainer::GetItemShow(); };
        co_await engine::WaitWhile(popupShown);
    }
    ApplyPanelActivators(condition, gameEvent);
}

void UI_GameCanvas::ApplyPanelActivators(Condition condition, Core::EGameEvent gameEvent) {
    const bool dungeon = SettingsController::dungeonOn;
    for (const PanelActivator& row : panelActivators) {
        // A row is compared by one key only, the one its argType names: a GameEvent row for Loose
        // answers every kind of defeat, a Condition row just one. Several rows can match and are
        // applied in table order, so a later row can hide what an earlier one showed.
        const bool matches = (row.argType == ArgType::Condition && row.condition == condition) ||
                             (row.argType == ArgType::GameEvent && row.gameEvent == gameEvent);
        if (!matches) continue;
        // Eny applies everywhere; Dungeon needs the dungeon setting on and Castle needs it off, so
        // for one result the two never apply together.
        const bool applies = row.mode == Mode::Eny || (row.mode == Mode::Dungeon && dungeon) || (row.mode == Mode::Castle && !dungeon);
        if (!applies) continue;
        UI_Panel* panel = row.panel.get();
        if (!panel) continue;  // reported when the table was read
        if (row.activation == Activation::Activate) {
            panel->Show();
            // The tunnel follows an opened panel only, and rows that hide a panel do not touch it.
            if (LightTunnelActivator* tunnel = lightTunnel.get()) tunnel->Activate(condition, gameEvent);
        } else {
            panel->Hide();
        }
    }
}

void UI_GameCanvas::SpendLifeAction() {
    if (engine::GameObject* b = reloadLevelForLifeButton.get()) b->SetActive(false);
}

void UI_GameCanvas::ShowStoresPanel(EventsController::GoToStoreReason reason) {
    // A reason with no panel assigned to it here leaves this null, and nothing opens.
    UI_Panel* panel = nullptr;
    if (reason == EventsController::GoToStoreReason::COINS) panel = goldPanel.get();
    else if (reason == EventsController::GoToStoreReason::HINT) panel = getTipsPanel.get();
    if (panel) panel->Show();
}

void UI_GameCanvas::UpdateHintCount() {
    // Tested again here because the change event can arrive while hints are switched off.
    if (!HintsOn()) return;
    HintController* hints = CoreSingleton<HintController>::Get();
    if (engine::Text* t = hintCount.get(); t && hints) t->text = std::to_string(hints->hintsCount);
}

// ---------------------------------------------------------------- win streak
void UI_GameCanvas::CheckWinstreak() {
    RewardManager* rewards = CoreSingleton<RewardManager>::Get();
    // Only a multiplier at its maximum is dealt with: with a maximum of 3, a loss at 2 changes
    // nothing here.
    if (!rewards || rewards->curRewardMultiply != rewards->rewardMultiplyMax) return;
    const GlobalConfigs* configs = GlobalConfigs::Get();
    // With advertisements on, the multiplier stays untouched until the player answers the offer.
    // With them off there is nothing to offer, so the streak is reduced at once.
    if (configs && configs->storeInfo.AdsIsOn()) StartCoroutine(WinstreakDelay());
    else ClearWinstreak();
}

engine::Sequence UI_GameCanvas::WinstreakDelay() {
    co_await engine::WaitForSeconds(1.0f);
    ShowWinstreakPanel();
}

void UI_GameCanvas::ShowWinstreakPanel() {
    if (UI_Panel* p = saveWinStreakPanel.get()) p->Show();
}

void UI_GameCanvas::SaveWinstreak() {
    engine::Ref<UI_GameCanvas> self(this);
    // Set before the advertisement is requested, so the reward finds its handler. The multiplier
    // is restored even if this canvas has gone by then; only the hiding of the panel needs it.
    AdController::OnGiveReward = [self] {
        if (RewardManager* rewards = CoreSingleton<RewardManager>::Get()) rewards->SetMaxMultiply();
        if (UI_GameCanvas* c = self.get())
            if (UI_Panel* p = c->saveWinStreakPanel.get()) p->Hide();
    };
    if (AdController* ads = CoreSingleton<AdController>::Get()) ads->ShowRewarded("Save_Winstreak", "Save_Winstreak", 1);
}

void UI_GameCanvas::ClearWinstreak() {
    if (RewardManager* rewards = CoreSingleton<RewardManager>::Get()) rewards->DecreaseRewardMultiply();
    if (UI_Panel* p = saveWinStreakPanel.get()) p->Hide();
}

// ---------------------------------------------------------------- buttons
void UI_GameCanvas::ShowRestartPanel() {
    LifeController* lives = CoreSingleton<LifeController>::Get();
    // This check only decides whether the question is asked. UI_Restart makes its own, stricter
    // count of lives when the answer is yes.
    if (lives && lives->CanPlay())
        if (UI_Panel* p = restartLevelPanel.get()) p->Show();
}

void UI_GameCanvas::HideSettings() {
    if (UI_Panel* p = menuButton.get()) p->Hide();
    if (UI_Panel* p = menuPanel.get()) p->Hide();
}

void UI_GameCanvas::DisableAllPanels() {
    // Condition, mode and activation play no part here: each panel the table names is hidden.
    for (const PanelActivator& row : panelActivators)
        if (UI_Panel* p = row.panel.get()) p->Hide();
}

// ---------------------------------------------------------------- advertisement not ready
void UI_GameCanvas::ShowAdNotReadyPanel() {
    UI_Panel* panel = rewardAdNotReady.get();
    if (!panel) {
        engine::Log::Error(gameObject()->name() + ": no advertisement-not-ready panel (rewardAdNotReady); it is not shown");
        return;
    }
    // References left empty in the scene are looked up on the panel and then kept for later
    // showings.
    if (!rewardAdNotReadyCanvasGroup) rewardAdNotReadyCanvasGroup = panel->GetComponent<engine::CanvasGroup>();
    if (!uIAdNotReady) uIAdNotReady = panel->GetComponentInChildren<UIAdNotReady>(true);
    // A panel already up keeps its timing, so a repeated report does not start the loading phase
    // over.
    if (panel->gameObject()->activeSelf() || AdController::RewardedIsReady()) return;
    if (!uIAdNotReady || !rewardAdNotReadyCanvasGroup) {
        engine::Log::Error(panel->gameObject()->name() + ": the advertisement-not-ready panel lacks its contents or canvas group; it is not shown");
        return;
    }
    // The look is reset before the panel appears, because the previous run may have ended with the
    // error showing and the whole group faded to nothing.
    uIAdNotReady->RefreshPanel();
    rewardAdNotReadyCanvasGroup->alpha = 1;
    panel->Show();
    // A routine from an earlier showing may still be counting and would fade or hide the panel
    // just opened.
    adLoadingRoutine.Stop();
    adLoadingRoutine = StartCoroutine(IELoadingRewAdPanel());
}

void UI_GameCanvas::StopLoadingRewAdPanel() { adLoadingRoutine.Stop(); }

// Plays the panel's phases one after another on game time, so they stand still while the clock is
// stopped. With the default times of UIAdNotReady, loading takes 2 seconds, each text fade about
// 0.67, the error 1 and the final fade 1, some 5.3 seconds in all.
engine::Sequence UI_GameCanvas::IELoadingRewAdPanel() {
    // Local Refs keep the whole run on the same three objects and can be tested for null after
    // every wait.
    engine::Ref<UI_Panel> panel = rewardAdNotReady;
    engine::Ref<UIAdNotReady> contents = uIAdNotReady;
    engine::Ref<engine::CanvasGroup> group = rewardAdNotReadyCanvasGroup;
    auto inactive = [panel] { return !panel || !panel->gameObject()->activeInHierarchy(); };
    // An advertisement that has become ready ends the wait: the request is made again.
    auto readyNow = [panel] {
        if (!AdController::RewardedIsReady()) return false;
        // Hidden before the request is repeated, so the panel is not left standing over the
        // advertisement.
        if (UI_Panel* p = panel.get()) p->Hide();
        if (AdController* ads = CoreSingleton<AdController>::Get()) ads->RetryShowRewarded();
        return true;
    };
    auto statusAlpha = [contents]() -> float {
        engine::Text* t = contents ? contents->adStatusText.get() : nullptr;
        // A missing text reads as already faded, so the fade-out phase ends at once.
        return t ? t->color.a : 0.0f;
    };
    auto setStatusAlpha = [contents](float a) {
        if (engine::Text* t = contents ? contents->adStatusText.get() : nullptr) t->color.a = a;
    };

    // 1. loading
    float remaining = contents ? contents->panelLoadingTime : 0;
    while (remaining > 0) {
        if (inactive()) co_await engine::NextFrame();
        remaining -= engine::Time::deltaTime;
        if (readyNow()) co_return;
        co_await engine::WaitForEndOfFrame();
    }
    // 2. the status text fades out
    float alpha = statusAlpha();
    // At 1.5 a second, full opacity is gone in two thirds of a second. The last step may pass
    // slightly below zero.
    while (alpha > 0) {
        if (inactive()) co_await engine::NextFrame();
        alpha -= 1.5f * engine::Time::deltaTime;
        setStatusAlpha(alpha);
        if (readyNow()) co_return;
        co_await engine::WaitForEndOfFrame();
    }
    // 3. the error shows and its text fades in
    if (UIAdNotReady* c = contents.get()) c->FailedLoadAD();
    // Goes on from the value the fade-out ended with, so the changed text rises from nothing
    // without a jump.
    while (alpha < 1) {
        if (inactive()) co_await engine::NextFrame();
        alpha += 1.5f * engine::Time::deltaTime;
        setStatusAlpha(alpha);
        if (readyNow()) co_return;
        co_await engine::WaitForEndOfFrame();
    }
    // 4. the error stays (at twice the frame time)
    remaining = contents ? contents->panelErrorTime : 0;
    // With the default of 2 the error stays for one second. An advertisement that becomes ready is
    // still accepted during this phase.
    while (remaining > 0) {
        if (inactive()) co_await engine::NextFrame();
        remaining -= 2 * engine::Time::deltaTime;
        if (readyNow()) co_return;
        co_await engine::WaitForEndOfFrame();
    }
    // 5. the panel fades out
    float t = group ? group->alpha : 0;
    // From here on readiness is no longer checked: once the panel begins to fade, it closes.
    while (t > 0) {
        if (inactive()) co_await engine::NextFrame();
        engine::Log::Info("PANEL HIDING CORO " + DefaultDecimal(t));
        t -= engine::Time::deltaTime;
        if (engine::CanvasGroup* g = group.get()) g->alpha = t;
        co_await engine::WaitForEndOfFrame();
    }
    // The group stays at zero or below; ShowAdNotReadyPanel sets it back to 1 for the next
    // showing.
    if (UI_Panel* p = panel.get()) p->Hide();
}

// ---------------------------------------------------------------- flying coins
void UI_GameCanvas::Clone(engine::RectTransform* startPoint) {
    engine::GameObject* coin = engine::Instantiate(clone, &transform());
    if (!coin) {
        engine::Log::Error(gameObject()->name() + ": no flying coin template (clone); the coin is not shown");
        return;
    }
    auto* fly = coin->GetComponent<UI_FlyCoin_Container>();
    // A copy that cannot fly would never remove itself, so it is destroyed here.
    if (!fly) {
        engine::Log::Error(gameObject()->name() + ": the flying coin template has no UI_FlyCoin_Container");
        engine::Object::Destroy(coin);
        return;
    }
    // Both ends must be known before the coin goes live: its Start moves it to the start point,
    // and the flight reads the target.
    fly->SetStartPos(startPoint);
    fly->SetTargetPos(coinsFlyTargetPos.get());
    coin->SetActive(true);
    fly->FlyToTarget();
}

void UI_GameCanvas::CreateUIHolderPanel(engine::GameObject* target) {
    // No target or no template means no bubble, without a message. A template of the wrong kind is
    // reported below.
    if (!target || uiHolderTemplate.empty()) return;
    engine::GameObject* g = engine::Instantiate(uiHolderTemplate, &transform());
    UISentences* bubble = g ? g->GetComponent<UISentences>() : nullptr;
    if (!bubble) {
        engine::Log::Error(gameObject()->name() + ": the coin bubble template (uiHolderTemplate) carries no UISentences");
        if (g) engine::Object::Destroy(g);
        return;
    }
    // The canvas and the correction are set ahead of SetTarget, so they are in place when the
    // bubble gets its target.
    bubble->targetCanvas = GetComponent<engine::RectTransform>();
    bubble->sofiaPositionCorrection.y = 90;
    bubble->SetTarget(target, true);
    bubble->AddCoinsAction(true);
}

void UI_GameCanvas::ClonProcess(engine::RectTransform* startPoint, engine::GameObject* toRemove) {
    StartCoroutine(ClonProcessRoutine(startPoint, toRemove));
}

// The parameters are Refs because both objects can be destroyed while the coroutine waits between
// coins.
engine::Sequence UI_GameCanvas::ClonProcessRoutine(engine::Ref<engine::RectTransform> startPoint, engine::Ref<engine::GameObject> toRemove) {
    // Hidden at once but destroyed only after the last coin, so a start point inside this object
    // stays valid throughout.
    if (engine::GameObject* g = toRemove.get()) g->SetActive(false);
    // With a count of 5 and a delay of 0.1, the coins leave at 0 to 0.4 seconds and the object is
    // removed at 0.5. A count of zero sends no coin and removes it straight away.
    for (int i = 0; i < count; ++i) {
        Clone(startPoint.get());
        co_await engine::WaitForSeconds(delay);
    }
    if (engine::GameObject* g = toRemove.get()) engine::Object::Destroy(g);
}

// ---------------------------------------------------------------- debug
void UI_GameCanvas::MakeDevButtons() {
    if (devButtons.empty()) return;
    engine::GameObject* row = engine::Instantiate(devButtons, &transform());
    if (!row) return;
    // Each name serves as the name of the child to find in the template, so renaming a child there
    // breaks its button.
    struct Binding {
        const char* name;
        void (UI_GameCanvas::*op)();
    };
    const Binding bindings[] = {{"Dev_WinEvent", &UI_GameCanvas::Dev_WinEvent}, {"Dev_LoseEvent", &UI_GameCanvas::Dev_LoseEvent},
                                {"Dev_Reload", &UI_GameCanvas::Dev_Reload},     {"Dev_Next", &UI_GameCanvas::Dev_Next},
                                {"Dev_Prev", &UI_GameCanvas::Dev_Prev},         {"ShowHideUI", &UI_GameCanvas::ShowHideUI}};
    engine::Ref<UI_GameCanvas> self(this);
    for (const Binding& b : bindings) {
        engine::Transform* t = row->transform().Find(b.name);
        engine::Button* button = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
        if (!button) {
            engine::Log::Error(gameObject()->name() + ": the debug buttons have no button " + b.name);
            // One missing button is reported and the others are still connected.
            continue;
        }
        // Copied out of the array, which is gone by the time a button is pressed; the listener
        // keeps its own copy.
        auto op = b.op;
        button->onClick.AddListener([self, op] {
            if (UI_GameCanvas* c = self.get()) (c->*op)();
        });
    }
}

// Raises the same event as a real result, so every listener reacts, rewards and panels included if
// they listen. The condition is fixed and need not be the level's own goal.
void UI_GameCanvas::Dev_WinEvent() { EventsController::OnGameOver.Invoke(Condition::PLAYER_GET_GOLD, Core::EGameEvent::Win); }
void UI_GameCanvas::Dev_LoseEvent() { EventsController::OnGameOver.Invoke(Condition::PLAYER_DIE, Core::EGameEvent::Loose); }

void UI_GameCanvas::DebugLoad(int buildIndex) {
    // The engine refuses an index outside the build list (logged); the scene stays.
    engine::SceneManager::LoadScene(buildIndex);
}

void UI_GameCanvas::Dev_Reload() { DebugLoad(engine::SceneManager::GetActiveScene().buildIndex); }
void UI_GameCanvas::Dev_Next() { DebugLoad(engine::SceneManager::GetActiveScene().buildIndex + 1); }
// There is no wrapping at either end: at index 0 this asks for -1, which DebugLoad passes on as it
// is.
void UI_GameCanvas::Dev_Prev() { DebugLoad(engine::SceneManager::GetActiveScene().buildIndex - 1); }

// Each object is flipped by its own state, so one that was hidden appears while the others vanish.
// A second press restores the mix.
void UI_GameCanvas::ShowHideUI() {
    for (const auto& o : hideableObject)
        if (engine::GameObject* g = o.get()) g->SetActive(!g->activeSelf());
}
