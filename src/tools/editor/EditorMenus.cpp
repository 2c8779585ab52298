/*
 * Runs the editor's step bar and bottom bar, and holds the swipe detector and the star rating. A
 * step begins in NewUIBot, which shows its panel, has NewUITop::ChangeStateUI set the marks and
 * point the shared Next button at the following step, then hides the panel before it. Next thus
 * leads from background to foreground, puzzle, path generation and level name. Each step has to
 * clear Next's listeners before adding its own, or one press would run several steps.
 */
#include "tools/editor/EditorMenus.h"

#include <cmath>

#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/world.h"
#include "mechanics/EnvironmentDoor1.h"
#include "tools/editor/DrawLine.h"
#include "tools/editor/EditorHelper.h"
#include "tools/editor/EditorScreens.h"
#include "tools/editor/MoveRotateEditor.h"
#include "tools/editor/SaveLevel.h"

namespace tools::editor {

using namespace engine;

LF_REGISTER_COMPONENT(NewUITransparency)
LF_REGISTER_COMPONENT(NewUITop)
LF_REGISTER_COMPONENT(NewUIBot)
LF_REGISTER_COMPONENT(SwipeManager)
LF_REGISTER_COMPONENT(RatingAverage)
LF_REGISTER_METHOD(NewUITop, CallDialogMenu)
LF_REGISTER_METHOD(NewUITop, CloseEditor)
LF_REGISTER_METHOD(NewUIBot, ChoiceBackground)
LF_REGISTER_METHOD(NewUIBot, ChoiceForeground)
LF_REGISTER_METHOD(NewUIBot, ChoicePuzzle)
LF_REGISTER_METHOD(NewUIBot, ChoiceGeneratePath)
LF_REGISTER_METHOD(NewUIBot, ChoiceSetLevelName)

// ---------------------------------------------------------------- faders

void NewUITransparency::Serialize(Archive& ar) {
    ar("image", image);
    ar("text1", text1);
    ar("text2", text2);
    ar("button", button);
}

// A step starts dim and cannot be pressed until SetTransparencyOn is called.
void NewUITransparency::Awake() {
    if (Button* b = button.get()) b->interactable = false;
    SetTransparencyOff();
}

namespace {
// Replaces the alpha alone and keeps the colour; an unset graphic is skipped, so a step may lack a
// text or image.
void Opacity(Graphic* g, float a) {
    if (!g) return;
    Color c = g->color;
    c.a = a;
    g->color = c;
}
void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
}  // namespace

// Only dims. The button keeps its state, so a step that was already unlocked would still react to
// presses.
void NewUITransparency::SetTransparencyOff() {
    for (Graphic* g : {image.get(), text1.get(), text2.get()}) Opacity(g, 0.5f);
}

void NewUITransparency::SetTransparencyOn() {
    if (Button* b = button.get()) b->interactable = true;
    for (Graphic* g : {image.get(), text1.get(), text2.get()}) Opacity(g, 1.0f);
}

// ---------------------------------------------------------------- step bar

void NewUITop::Serialize(Archive& ar) {
    ar("startTransparency", startTransparency);
    ar("castleTransparency", castleTransparency);
    ar("puzzleTransparency", puzzleTransparency);
    ar("checkTransparency", checkTransparency);
    ar("startSelect", startSelect);
    ar("castleSelect", castleSelect);
    ar("puzzleSelect", puzzleSelect);
    ar("checkSelect", checkSelect);
    ar("newUiBot", newUiBot);
    ar("mainEditorUi", mainEditorUi);
    ar("generateGreed", generateGreed);
    ar("sureWindow", sureWindow);
    ar("sureYes", sureYes);
    ar("sureNo", sureNo);
    ar("sureText", sureText);
}

// The first state goes through the same path as later ones, so marks and listeners are set up
// before the first press.
void NewUITop::Start() { ChangeStateUI(state); }

// Sets marks, faders and button listeners for a step. It does not open or close the choice panels,
// which is the work of the NewUIBot methods that call it.
void NewUITop::ChangeStateUI(StateUI s) {
    state = s;
    NewUIBot* bot = newUiBot.get();
    // Next is reached through bot, so a non-null next implies a non-null bot; the listeners below
    // rely on that when they use bot without a check.
    Button* next = bot ? bot->Next.get() : nullptr;
    // Clearing all four marks first means a step need not know which one was lit before it.
    auto marksOff = [&] {
        for (auto* m : {&startSelect, &castleSelect, &puzzleSelect, &checkSelect}) Show(*m, false);
    };
    auto fader = [](const Ref<NewUITransparency>& f, bool light) {
        if (NewUITransparency* t = f.get()) {
            // Activation comes before lighting: should it run Awake, which dims the step and locks
            // its button, the lighting afterwards still wins.
            t->gameObject()->SetActive(true);
            if (light) t->SetTransparencyOn();
        }
    };
    switch (s) {
        case StateUI::Start:
            if (next) next->onClick.RemoveAllListeners();
            marksOff();
            fader(startTransparency, true);
            Show(startSelect, true);
            if (bot) bot->gameObject()->SetActive(false);
            break;
        case StateUI::CastleBackGround:
            if (next) next->onClick.RemoveAllListeners();
            marksOff();
            Show(startSelect, false);
            // The castle step appears here but is not lit yet; that happens in CastleForeground.
            fader(castleTransparency, false);
            Show(castleSelect, true);
            if (bot) bot->gameObject()->SetActive(true);
            if (next) next->onClick.AddListener([bot] { bot->ChoiceForeground(); });
            break;
        // Foreground is the second half of the castle step, so the castle mark stays and only the
        // fader and Next change.
        case StateUI::CastleForeground:
            if (next) {
                next->onClick.RemoveAllListeners();
                next->onClick.AddListener([bot] { bot->ChoicePuzzle(); });
            }
            if (NewUITransparency* t = castleTransparency.get()) t->SetTransparencyOn();
            break;
        case StateUI::Puzzle:
            marksOff();
            Show(castleSelect, false);
            Show(puzzleSelect, true);
            fader(puzzleTransparency, true);
            // The earlier steps are lit as well, so they can be pressed even if this state was
            // entered without passing through them.
            fader(castleTransparency, true);
            fader(startTransparency, true);
            if (bot) bot->gameObject()->SetActive(true);
            if (next) {
                next->onClick.RemoveAllListeners();
                next->onClick.AddListener([bot] { bot->ChoiceGeneratePath(); });
            }
            break;
        // Only the stored state changes; marks and listeners stay as the previous step left them.
        case StateUI::Check:
            break;
        case StateUI::GeneratePathPoint: {
            marksOff();
            Show(puzzleSelect, false);
            if (NewUITransparency* t = puzzleTransparency.get()) t->gameObject()->SetActive(true);
            Show(checkSelect, true);
            fader(checkTransparency, true);
            if (Button* gen = bot ? bot->Generate.get() : nullptr) {
                gen->onClick.RemoveAllListeners();
                // The listener holds a copy of the reference and resolves it at the press, because
                // the target may be gone by then.
                Ref<GreedScene> greed = generateGreed;
                gen->onClick.AddListener([greed] {
                    if (GreedScene* g = greed.get()) g->GeneratePathPoints();
                });
            }
            if (next) {
                next->onClick.RemoveAllListeners();
                Ref<MainEditorUI> ui = mainEditorUi;
                next->onClick.AddListener([ui, bot] {
                    if (MainEditorUI* m = ui.get()) m->SetNotActive();
                    bot->ChoiceSetLevelName();
                });
            }
            break;
        }
    }
}

// Opens the confirmation dialog and wires its buttons for this question: yes loads "EditorMenu",
// no just hides the dialog. Without a dialog nothing happens, and the editor stays open.
void NewUITop::CallDialogMenu() {
    GameObject* dialog = sureWindow.get();
    if (!dialog) return;
    dialog->SetActive(true);
    Button* yes = sureYes.get();
    Button* no = sureNo.get();
    // The buttons may still hold listeners from an earlier opening; if they stayed, a second
    // opening would make one press of yes load the scene twice.
    if (yes) yes->onClick.RemoveAllListeners();
    if (no) no->onClick.RemoveAllListeners();
    if (Text* t = sureText.get()) t->SetText("you want to close");
    Ref<GameObject> d(dialog);
    if (yes)
        yes->onClick.AddListener([d] {
            Log::Info("Close");
            SceneManager::LoadScene("EditorMenu");
            if (GameObject* g = d.get()) g->SetActive(false);
        });
    if (no)
        no->onClick.AddListener([d] {
            if (GameObject* g = d.get()) g->SetActive(false);
        });
}

// Leaves at once, without the question CallDialogMenu asks.
void NewUITop::CloseEditor() { SceneManager::LoadScene("EditorMenu"); }

// ---------------------------------------------------------------- bottom bar

void NewUIBot::Serialize(Archive& ar) {
    ar("Next", Next);
    ar("Generate", Generate);
    ar("choiceStart", choiceStart);
    ar("choiceBackground", choiceBackground);
    ar("choiceForeground", choiceForeground);
    ar("choiceLocalLevel", choiceLocalLevel);
    ar("choicePuzzle", choicePuzzle);
    ar("choiceSetLevelName", choiceSetLevelName);
    ar("helperGenerate", helperGenerate);
    ar("drawLine", drawLine);
    ar("addKnight", addKnight);
    ar("helpPuzzle", helpPuzzle);
}

// A mover that is already set is kept; the search is only a fallback.
void NewUIBot::Awake() {
    if (!mover) mover = Ref<MoveRotateEditor>(World::FindObjectOfType<MoveRotateEditor>(true));
}

void NewUIBot::Mover(bool on) {
    if (MoveRotateEditor* m = mover.get()) m->SetEnabled(on);
}

namespace {
// Looked up anew on each call and possibly null, so the callers test it before use.
NewUITop* TopBar() { return World::FindObjectOfType<NewUITop>(); }
}  // namespace

void NewUIBot::ChoiceBackground() {
    Show(choiceBackground, true);
    if (NewUITop* top = TopBar()) top->ChangeStateUI(NewUITop::StateUI::CastleBackGround);
    Show(choiceLocalLevel, false);
}

void NewUIBot::ChoiceForeground() {
    Show(choiceForeground, true);
    if (NewUITop* top = TopBar()) top->ChangeStateUI(NewUITop::StateUI::CastleForeground);
    Show(choiceBackground, false);
}

void NewUIBot::ChoicePuzzle() {
    Show(choicePuzzle, true);
    if (NewUITop* top = TopBar()) top->ChangeStateUI(NewUITop::StateUI::Puzzle);
    Show(choiceForeground, false);
}

// Moves on only when the scene has an EnvironmentDoor1. Otherwise the addKnight object replaces
// helpPuzzle and the top bar is not told of a new step, so Next still leads here and the next
// press repeats the test.
void NewUIBot::ChoiceGeneratePath() {
    if (World::FindObjectOfType<EnvironmentDoor1>()) {
        Show(addKnight, false);
        if (Button* g = Generate.get()) g->gameObject()->SetActive(true);
        Show(helperGenerate, true);
        if (DrawLine* d = drawLine.get()) d->gameObject()->SetActive(true);
        if (NewUITop* top = TopBar()) top->ChangeStateUI(NewUITop::StateUI::GeneratePathPoint);
        Show(choicePuzzle, false);
        // Placed objects are not to be moved while the path is worked on, so the mover goes off;
        // SetChoice turns it on again for Puzzle.
        Mover(false);
    } else {
        Show(addKnight, true);
        Show(helpPuzzle, false);
    }
}

void NewUIBot::ChoiceSetLevelName() {
    // The name panel is needed only when SaveAtOnceWhenNamed reports false.
    if (!SaveAtOnceWhenNamed()) Show(choiceSetLevelName, true);
}

// Jumps straight to one panel and hides the others instead of stepping through them. The mover is
// on for Puzzle alone. The top bar is not changed here, so a caller that wants both has to set its
// state too.
void NewUIBot::SetChoice(StateChoice c) {
    GameObject* pick = nullptr;
    switch (c) {
        case StateChoice::Start:
            pick = choiceStart.get();
            Mover(false);
            break;
        case StateChoice::Background:
            pick = choiceBackground.get();
            Mover(false);
            break;
        case StateChoice::Puzzle:
            pick = choicePuzzle.get();
            Mover(true);
            break;
        case StateChoice::Check:
            pick = drawLine ? drawLine->gameObject() : nullptr;
            Mover(false);
            break;
    }
    DisableChoices(pick);
}

void NewUIBot::DisableChoices(GameObject* show) {
    for (auto* p : {&choiceForeground, &choiceBackground, &choiceLocalLevel, &choicePuzzle, &choiceSetLevelName,
                    &helperGenerate, &addKnight, &helpPuzzle})
        Show(*p, false);
    if (DrawLine* d = drawLine.get()) d->gameObject()->SetActive(false);
    // The picked panel is usually among those just hidden, so it must be shown last. A null pick
    // leaves them all hidden.
    if (show) show->SetActive(true);
}

// ---------------------------------------------------------------- swipes

void SwipeManager::Serialize(Archive& ar) { ar("minSwipeLength", minSwipeLength); }

// Names the direction of a drag, with y growing upwards. A drag shorter than minLength counts as
// None, and one too diagonal to decide returns current.
SwipeManager::Swipe SwipeManager::Classify(Vec2 v, float minLength, Swipe current) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    if (len < minLength) return Swipe::None;
    const Vec2 n{v.x / len, v.y / len};
    // A component between -0.5 and 0.5 of the unit vector means the drag lies within 30 degrees of
    // the other axis. A drag of (100, 20) has the unit vector (0.98, 0.20), so midY holds and it
    // is Right; (70, 70) gives 0.71 twice, meets neither test and falls through to current.
    const bool midX = n.x > -0.5f && n.x < 0.5f;
    const bool midY = n.y > -0.5f && n.y < 0.5f;
    if (n.y > 0 && midX) return Swipe::Up;
    if (n.y < 0 && midX) return Swipe::Down;
    if (midY && n.x < 0) return Swipe::Left;
    if (midY && n.x > 0) return Swipe::Right;
    return current;
}

void SwipeManager::Update() {
    // The mouse stands for the touch here (one pointer), so the mouse path runs.
    if (Input::GetMouseButtonDown(0)) {
        firstClickPos = Input::MousePosition();
    } else {
        // A direction lasts for the frame of the release and is cleared in the next frame without
        // a press, so readers have to look at it each frame.
        swipeDirection = Swipe::None;
    }
    if (Input::GetMouseButtonUp(0)) {
        secondClickPos = Input::MousePosition();
        currentSwipe = {secondClickPos.x - firstClickPos.x, secondClickPos.y - firstClickPos.y};
        swipeDirection = Classify(currentSwipe, minSwipeLength, swipeDirection);
        if (swipeDirection == Swipe::Left) Log::Info("Left");
        if (swipeDirection == Swipe::Right) Log::Info("right");
    }
}

// ---------------------------------------------------------------- rating

void RatingAverage::Serialize(Archive& ar) {
    ar("text", text);
    ar("Star", Star);
    ar("halfStar", halfStar);
    ar("emptyStar", emptyStar);
    ar("groupStar", groupStar);
}

// Splits a rating into full stars and at most one half, rounding down to the half: 3.4 gives three
// full, 3.7 gives three and a half. Full and half together never exceed five.
void RatingAverage::Stars(float r, int& full, bool& half) {
    // Written as a negated test so that NaN, which fails every comparison, also ends up with no
    // stars instead of reaching the conversion to int.
    if (!(r >= 0.5f)) {
        full = 0, half = false;
        return;
    }
    // From 4.5 on all five stars are full, so the top half step shows no half star, and ratings
    // above 5 are capped.
    if (r >= 4.5f) {
        full = 5, half = false;
        return;
    }
    full = static_cast<int>(std::floor(r));
    half = r - static_cast<float>(full) >= 0.5f;
}

void RatingAverage::SetRating(float rating) {
    if (Text* t = text.get()) {
        char buf[32];
        // %g drops trailing zeros, so 4.0 is shown as "4" and 3.5 as "3.5".
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(rating));
        t->SetText(buf);
    }
    int full = 0;
    bool half = false;
    Stars(rating, full, half);
    GameObject* row = groupStar.get();
    if (!row) return;
    // Counts the places used so that empty stars fill the row up to five: 3.7 places three full,
    // one half and one empty.
    int placed = 0;
    for (int i = 0; i < full; ++i, ++placed) Instantiate(Star, &row->transform());
    if (half) {
        Instantiate(halfStar, &row->transform());
        ++placed;
    }
    for (; placed < 5; ++placed) Instantiate(emptyStar, &row->transform());
}

}  // namespace tools::editor
