#pragma once
// The backdrop and castle choices (swiped through), the fold-out buttons, the in-editor menu, the
// step buttons, the menu's scene actions and the play-test's controls.
#include <string>
#include <vector>

#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "tools/editor/EditorMenus.h"

namespace tools::editor {

class EditorHelper;

// Fisher-Yates from the first position on, drawn from the shared generator.
template <class T>
void ShuffleList(std::vector<T>& items);

class ChoiceBackgroundUI : public engine::Component {
public:
    enum class BackgroundVariant { BackgroundSummer = 0, BackgroundWinter = 1 };
    engine::TemplateRef Background1, Background2;
    std::vector<engine::TemplateRef> BackgroundTemplates;
    int index = 0;
    BackgroundVariant stateBackground = BackgroundVariant::BackgroundSummer;
    engine::Ref<engine::GameObject> background1, background2, existBackground;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void SetBackground(const engine::TemplateRef& t);
    void Next() { Swipe(+1); }
    void Previous() { Swipe(-1); }

private:
    void Swipe(int by);
    std::string existTemplate_;
};

class ChoiceForegroundUI : public engine::Component {
public:
    std::vector<engine::TemplateRef> castles;
    std::vector<engine::Ref<engine::GameObject>> createdCastles;
    int index = 0;
    std::string nameCastle;
    engine::Ref<engine::GameObject> existCastle;
    engine::Ref<engine::Text> NameCastle;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void CreateCastle(int i);
    void AddTriggerColider(int i);
    void SetText(int n);
    void Next() { Swipe(+1); }
    void Previous() { Swipe(-1); }

private:
    void Swipe(int by);
    int existAt_ = -1;
    std::string existName_;
};

// Puts its toggle into the toggle group of its parent.
class ToggleUI : public engine::Component {
public:
    engine::Ref<ChoiceForegroundUI> choiceForeground;
    engine::Ref<engine::Toggle> toggle;
    void Start() override;
    void OnDestroy() override;
};

class UnhideButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> dragPanel, ChoiceNext, ChoiceSelect, ChoiceBack;
    bool IsUnhide = false;
    std::vector<engine::Ref<UnhideButton>> allUnhideButtons, otherUnhideButtons;

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void UnhideDragPanel();
    void UnhideChoiceNext();
    void UnhideCastleBackground() { UnhideChoiceNext(); }
    void UnhideChoiceBack();
    void SpecialUnhide();
};

class MainMenuUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> choiceLocalLevel;
    // The placed objects the level list hid; back to building shows them again, and opening a level
    // from the list forgets them (they stay hidden, out of the level).
    static inline std::vector<engine::Ref<engine::GameObject>> hiddenForList;
    void Serialize(engine::Archive& ar) override;
    void BackToCreatingRoom();
    // Also closes the level list and shows again what it hid: a placed object left hidden would be
    // left out of the saved level.
    void BackToCreate();
    void ExitEditor();
};

class ChangeStateTopUI : public engine::Component {
public:
    NewUITop::StateUI state = NewUITop::StateUI::Start;
    NewUIBot::StateChoice stateChoice = NewUIBot::StateChoice::Start;
    engine::Ref<engine::Button> button;
    engine::Ref<NewUITop> UiTop;
    engine::Ref<NewUIBot> UiBot;
    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void ChangeState();
};

class LoadEditorControler : public engine::Component {
public:
    engine::Ref<EditorHelper> helper;
    void LoadLevel();
    void LoadCreateNewLevel();
};

class LoadEditorMenu : public engine::Component {
public:
    void ToEditorMenu();
};

// The play-test's controls around the result screen.
class MainUIHelper : public engine::Component {
public:
    engine::Ref<EditorHelper> helper;
    engine::Ref<engine::GameObject> winPanel, RatingPanel, winMask, winBanner, FromEditorPanel;
    engine::Ref<engine::Button> buttonBackToEditor, uploadButton, Dislike, Like, upload;

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void OnDestroy() override;
    void ControllWinPanel();

private:
    bool listening_ = false;
};

// The play-test is no catalogued level, so its HUD does not start the game: the game starts (the
// level's game-start event, once) when the HUD's goal panel has closed.
class PlayTestStart : public engine::Component {
public:
    void Start() override;

private:
    bool started_ = false;
};

}  // namespace tools::editor
