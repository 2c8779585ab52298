#pragma once
// The editing scene's step bar, its bottom bar, swipes and the rating stars.
#include <string>

#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"
#include "engine/math.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"

namespace tools::editor {

class NewUIBot;
class MainEditorUI;
class GreedScene;

class NewUITransparency : public engine::Component {
public:
    engine::Ref<engine::Graphic> image, text1, text2;
    engine::Ref<engine::Button> button;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void SetTransparencyOn();
    void SetTransparencyOff();
};

class NewUITop : public engine::Component {
public:
    enum class StateUI { Start = 0, CastleBackGround = 1, CastleForeground = 2, Puzzle = 3, Check = 4, GeneratePathPoint = 5 };
    static inline StateUI state = StateUI::CastleBackGround;

    engine::Ref<NewUITransparency> startTransparency, castleTransparency, puzzleTransparency, checkTransparency;
    engine::Ref<engine::GameObject> startSelect, castleSelect, puzzleSelect, checkSelect;
    engine::Ref<NewUIBot> newUiBot;
    engine::Ref<MainEditorUI> mainEditorUi;
    engine::Ref<GreedScene> generateGreed;
    engine::Ref<engine::GameObject> sureWindow;
    engine::Ref<engine::Button> sureYes, sureNo;
    engine::Ref<engine::Text> sureText;

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void ChangeStateUI(StateUI s);
    void CallDialogMenu();
    void CloseEditor();
};

class DrawLine;
class MoveRotateEditor;

class NewUIBot : public engine::Component {
public:
    enum class StateChoice { Start = 0, Background = 1, Puzzle = 2, Check = 3 };
    engine::Ref<engine::Button> Next, Generate;
    engine::Ref<engine::GameObject> choiceStart, choiceBackground, choiceForeground, choiceLocalLevel, choicePuzzle,
        choiceSetLevelName, helperGenerate, addKnight, helpPuzzle;
    engine::Ref<DrawLine> drawLine;
    engine::Ref<MoveRotateEditor> mover;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void ChoiceBackground();
    void ChoiceForeground();
    void ChoicePuzzle();
    void ChoiceGeneratePath();
    void ChoiceSetLevelName();
    void SetChoice(StateChoice c);
    void DisableChoices(engine::GameObject* show);

private:
    void Mover(bool on);
};

// Swipes of the pointer, read by the backdrop and castle choices.
class SwipeManager : public engine::Component {
public:
    enum class Swipe { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };
    static inline Swipe swipeDirection = Swipe::None;
    float minSwipeLength = 5;
    engine::Vec2 firstPressPos, secondPressPos, firstClickPos, secondClickPos, currentSwipe;

    void Serialize(engine::Archive& ar) override;
    void Update() override;
    // The class of a swipe vector (any length): a vector that fits none keeps `current`.
    static Swipe Classify(engine::Vec2 v, float minLength, Swipe current);
};

// The rating as text and a row of five star images.
class RatingAverage : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    engine::TemplateRef Star, halfStar, emptyStar;
    engine::Ref<engine::GameObject> groupStar;
    void Serialize(engine::Archive& ar) override;
    void SetRating(float rating);
    // Full stars and whether a half star follows, by bands of half a star.
    static void Stars(float rating, int& full, bool& half);
};

}  // namespace tools::editor
