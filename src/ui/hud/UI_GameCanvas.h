#pragma once
// The screen layer of a level scene (and of the castle): the goal, the level number and chapter and
// the difficulty badge; the start of play (its first frame raises EventsController::OnGameStart in a
// catalogued level); the game-over panels opened and closed from the scene's table; the offer to keep
// the win streak after a loss; the store panels other code asks for; the panel shown while a
// rewarded advertisement is not ready; and coins flying to the coin counter.
//
// With --dev the canvas also carries the debug buttons (win, lose, reload, next, previous, show and
// hide the HUD); a play build never makes them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/economy/ResourcesController.h"
#include "core/flow/EventsController.h"
#include "core/flow/LevelsController.h"
#include "core/flow/LevelsManager.h"
#include "core/rig/Core.h"
#include "core/rig/Singleton.h"
#include "core/flow/WinLooseCondition.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/sequence.h"
#include "engine/localization/localize.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"

class BackgroundMusicChecker;
class LightTunnelActivator;
class UI_Hints;
class UI_Panel;
class UIAdNotReady;

class UI_GameCanvas : public Singleton<UI_GameCanvas> {
public:
    enum class ArgType { Condition = 0, GameEvent = 1 };
    enum class Mode { Castle = 0, Dungeon = 1, Eny = 2 };
    enum class Activation { Activate = 0, Deactivate = 1 };

    struct ComplexityColor {
        std::string Name;  // term of the difficulty's name
        LevelsManager::EComplexity _complexity = LevelsManager::EComplexity::Normal;
        std::string sprite;
        std::vector<engine::Ref<engine::GameObject>> activeObjects;
        void Serialize(engine::Archive& ar);
    };
    struct WinStruct {
        WinLooseCondition::Condition condition = WinLooseCondition::Condition::PLAYER_GET_GOLD;
        engine::Ref<engine::GameObject> spriteObject;
        engine::Ref<engine::GameObject> spriteObjectLevel;
        void Serialize(engine::Archive& ar);
    };
    struct Phrase {
        std::string text;  // term
        WinLooseCondition::Condition condition = WinLooseCondition::Condition::PLAYER_DIE;
        void Serialize(engine::Archive& ar);
    };
    struct PanelActivator {
        ArgType argType = ArgType::Condition;
        WinLooseCondition::Condition condition = WinLooseCondition::Condition::PLAYER_DIE;
        Core::EGameEvent gameEvent = Core::EGameEvent::Loose;
        Mode mode = Mode::Eny;
        Activation activation = Activation::Activate;
        engine::Ref<UI_Panel> panel;
        void Serialize(engine::Archive& ar);
    };
    // A goal sentence: its term and the number it shows (the "num" parameter).
    struct Goal {
        std::string term;
        int num = 0;
    };

    // --- fields, in declaration order ---
    engine::Ref<engine::GameObject> StartPanel;
    engine::Ref<BackgroundMusicChecker> MusicChecker_Level;
    engine::Ref<engine::GameObject> textBubble;
    engine::Ref<engine::Localize> looseBuble;
    engine::Ref<engine::Text> ObjetivePanel_ComplexityText;
    engine::Ref<engine::Text> ObjetivePanel_ObjectiveText;
    engine::Ref<engine::GameObject> noInternetInformPanel;
    std::vector<ComplexityColor> ComplexityColors;
    std::vector<WinStruct> winStructs;
    engine::Ref<engine::Image> objective;
    engine::Ref<engine::LocalizationParams> levelNumpParam;
    engine::Ref<engine::Text> startLevelText;
    engine::Ref<engine::Text> hintCount;
    engine::Ref<engine::GameObject> TipsFrame;
    engine::Ref<engine::Text> chapterText;
    engine::Ref<engine::Button> beetleButton;
    engine::Ref<engine::GameObject> reloadLevelForLifeButton;
    engine::Ref<engine::GameObject> noAdsPanel;
    engine::Ref<engine::Text> nextLifeTimerTextAdText;
    engine::Ref<UI_Panel> skipShopPanel;
    engine::Ref<UI_Panel> getTipsPanel;
    engine::Ref<UI_Panel> goldPanel;
    engine::Ref<UI_Hints> hintFrog;
    engine::Ref<UI_Panel> skipButton;
    engine::Ref<UI_Panel> reloadButton;
    engine::Ref<UI_Panel> menuButton;
    engine::Ref<UI_Panel> levelNumber;
    engine::Ref<UI_Panel> saveWinStreakPanel;
    engine::Ref<UI_Panel> restartLevelPanel;
    engine::Ref<UI_Panel> rewardAdNotReady;
    engine::Ref<engine::CanvasGroup> rewardAdNotReadyCanvasGroup;
    engine::Ref<UIAdNotReady> uIAdNotReady;
    std::vector<Phrase> losePhrases;
    std::vector<PanelActivator> panelActivators;
    std::string goalOverrideString;
    engine::Ref<LightTunnelActivator> lightTunnel;
    engine::Ref<engine::RectTransform> suckPoint;
    engine::TemplateRef uiHolderTemplate;
    engine::Ref<UI_Panel> menuPanel;
    engine::Ref<engine::RectTransform> coinsFlyTargetPos;
    engine::TemplateRef clone;
    float delay = 0.1f;
    int32_t count = 5;
    engine::SequenceHandle adLoadingRoutine;
    std::vector<engine::Ref<engine::GameObject>> hideableObject;
    // The debug buttons made with --dev ("UI/DevButtons").
    engine::TemplateRef devButtons;

    // --- goal ---
    // The goal sentence of the win table, in the current language.
    std::string GetLevelGoal(const WinLooseCondition::Table* table) const;
    Goal GoalTranslator(const WinLooseCondition::ConditionStruct& entry) const;

    // --- event handlers ---
    void OnGameOver(WinLooseCondition::Condition condition, Core::EGameEvent gameEvent);
    void SpendLifeAction();
    void ShowStoresPanel(EventsController::GoToStoreReason reason);
    void OnGameStart();
    void UpdateHintCount();
    void ShowAdNotReadyPanel();
    void StopLoadingRewAdPanel();

    // --- win streak ---
    void CheckWinstreak();
    void ShowWinstreakPanel();
    void SaveWinstreak();
    void ClearWinstreak();

    // --- buttons and other callers ---
    void ShowRestartPanel();
    void HideSettings();
    void DisableAllPanels();
    // The coin bubble over a killed enemy (display only: the enemy already paid its coins).
    void CreateUIHolderPanel(engine::GameObject* target);
    void Clone(engine::RectTransform* startPoint);
    void ClonProcess(engine::RectTransform* startPoint, engine::GameObject* toRemove);
    engine::Sequence ClonProcessRoutine(engine::Ref<engine::RectTransform> startPoint, engine::Ref<engine::GameObject> toRemove);
    engine::GameObject* GetNoInternetInformPanel() const { return noInternetInformPanel.get(); }

    // --- debug ---
    void Dev_WinEvent();
    void Dev_LoseEvent();
    void Dev_Reload();
    void Dev_Next();
    void Dev_Prev();
    void ShowHideUI();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    engine::Sequence PanelActivatorsRoutine(WinLooseCondition::Condition condition, Core::EGameEvent gameEvent);
    void ApplyPanelActivators(WinLooseCondition::Condition condition, Core::EGameEvent gameEvent);
    engine::Sequence WinstreakDelay();
    engine::Sequence IELoadingRewAdPanel();
    // Attaches (or detaches) the handlers of the events the canvas listens to while enabled.
    void Subscribe(bool on);
    // The goal's term (or the level's own text) and its count.
    void GoalTerm(const WinLooseCondition::Table* table, std::string& term, int& num) const;
    void MakeDevButtons();
    static bool HintsOn();
    static void DebugLoad(int buildIndex);
};
