/*
 * Runs the editor's choosers, menus and scene changes, and the controls around a play-test. The
 * backdrop and castle choosers take over what is already in the scene, create further variants on
 * demand, keep them for reuse and pass the result to static fields of MainEditorUI when disabled.
 * The menu and fold-out buttons switch panels on and off. Between scenes, the way a level is
 * opened travels in EditorHelper::variant: LoadEditorControler writes it before loading
 * EditorEmpty, and MainUIHelper reads it there to set up its buttons and the win screen.
 * PlayTestStart fires the game-start event once.
 */
#include "tools/editor/EditorChoices.h"

#include "engine/application.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/world.h"
#include "engine/random.h"
#include "engine/widgets/toggle_group.h"
#include "mechanics/BackgroundMover.h"
#include "core/flow/EventsController.h"
#include "core/flow/GameplayController.h"
#include "core/flow/LevelsManager.h"
#include "mechanics/LightTunnelActivator.h"
#include "tools/editor/BaseSettings.h"
#include "tools/editor/EditorHelper.h"
#include "tools/editor/EditorScreens.h"
#include "tools/editor/SaveLevel.h"
#include "tools/editor/SettingsPanels.h"
#include "ui/hud/UI_GameCanvas.h"
#include "ui/panels/UI_Panel.h"

namespace tools::editor {

using namespace engine;

LF_REGISTER_COMPONENT(ChoiceBackgroundUI)
LF_REGISTER_COMPONENT(ChoiceForegroundUI)
LF_REGISTER_COMPONENT(ToggleUI)
LF_REGISTER_COMPONENT(UnhideButton)
LF_REGISTER_COMPONENT(MainMenuUI)
LF_REGISTER_COMPONENT(ChangeStateTopUI)
LF_REGISTER_COMPONENT(LoadEditorControler)
LF_REGISTER_COMPONENT(LoadEditorMenu)
LF_REGISTER_COMPONENT(MainUIHelper)
LF_REGISTER_COMPONENT(PlayTestStart)
LF_REGISTER_METHOD(ChoiceBackgroundUI, Next)
LF_REGISTER_METHOD(ChoiceBackgroundUI, Previous)
LF_REGISTER_METHOD(ChoiceForegroundUI, Next)
LF_REGISTER_METHOD(ChoiceForegroundUI, Previous)
LF_REGISTER_METHOD(UnhideButton, UnhideDragPanel)
LF_REGISTER_METHOD(UnhideButton, UnhideChoiceNext)
LF_REGISTER_METHOD(UnhideButton, UnhideCastleBackground)
LF_REGISTER_METHOD(UnhideButton, UnhideChoiceBack)
LF_REGISTER_METHOD(UnhideButton, SpecialUnhide)
LF_REGISTER_METHOD(MainMenuUI, BackToCreatingRoom)
LF_REGISTER_METHOD(MainMenuUI, BackToCreate)
LF_REGISTER_METHOD(MainMenuUI, ExitEditor)
LF_REGISTER_METHOD(LoadEditorControler, LoadLevel)
LF_REGISTER_METHOD(LoadEditorControler, LoadCreateNewLevel)
LF_REGISTER_METHOD(LoadEditorMenu, ToEditorMenu)

template <class T>
void ShuffleList(std::vector<T>& items) {
    // Shuffles in place by swapping position i with a drawn one. The bound is written as i + 1 <
    // size() because size() - 1 would wrap around on an empty list.
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        const int j = Random::Global().Range(static_cast<int>(i), static_cast<int>(items.size() - 1));
        std::swap(items[i], items[static_cast<size_t>(j)]);
    }
}
// The template body lives in this source file, so other sources can rely just on the element types
// instantiated here; a further type needs its own line.
template void ShuffleList(std::vector<TemplateRef>&);

namespace {
std::string LastName(const std::string& path) {
    // "Castles/Keep" gives "Keep"; a path without a slash is returned whole.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
// A placed copy is named after its template with a suffix of 7 characters.
std::string TemplateNameOfCopy(const std::string& name) {
    // "Keep(Clone)" has 11 characters and gives "Keep". A name that is just "(Clone)" is not
    // longer than 7 and stays as it is.
    return name.size() > 7 && name.compare(name.size() - 7, 7, "(Clone)") == 0 ? name.substr(0, name.size() - 7) : name;
}
void Show(const Ref<GameObject>& go, bool on) {
    // A reference that yields no object is skipped, so callers may pass optional fields unchecked.
    if (GameObject* g = go.get()) g->SetActive(on);
}
// A swipe to the left moves to the next choice, one to the right to the previous one.
int SwipeStep() {
    if (SwipeManager::swipeDirection == SwipeManager::Swipe::Left) return 1;
    if (SwipeManager::swipeDirection == SwipeManager::Swipe::Right) return -1;
    return 0;
}
}  // namespace

// ---------------------------------------------------------------- backdrop

void ChoiceBackgroundUI::Serialize(Archive& ar) {
    ar("Background1", Background1);
    ar("Background2", Background2);
}

void ChoiceBackgroundUI::Awake() {
    // A backdrop already in the scene is remembered by its template name and hidden; SetBackground
    // shows it again if the chosen template bears that name.
    if (auto* mover = World::FindObjectOfType<BackgroundMover>()) {
        existBackground = Ref<GameObject>(mover->gameObject());
        existTemplate_ = TemplateNameOfCopy(mover->gameObject()->name());
        mover->gameObject()->SetActive(false);
    }
    BackgroundTemplates = {Background1, Background2};
    ShuffleList(BackgroundTemplates);
    // Must follow the shuffle: index is moved to wherever the existing backdrop's template landed,
    // so the chooser opens with that backdrop. Without a match index stays as it was.
    if (existBackground)
        for (size_t i = 0; i < BackgroundTemplates.size(); ++i)
            if (LastName(BackgroundTemplates[i].path) == existTemplate_) index = static_cast<int>(i);
    SetBackground(BackgroundTemplates[static_cast<size_t>(index)]);
}

void ChoiceBackgroundUI::SetBackground(const TemplateRef& t) {
    if (t == Background1) stateBackground = BackgroundVariant::BackgroundSummer;
    else if (t == Background2) stateBackground = BackgroundVariant::BackgroundWinter;
    const bool summer = stateBackground == BackgroundVariant::BackgroundSummer;
    Ref<GameObject>& mine = summer ? background1 : background2;
    Ref<GameObject>& other = summer ? background2 : background1;
    const TemplateRef& tmpl = summer ? Background1 : Background2;
    // A variant is created when it is first needed; later calls just switch the two on and off.
    if (!mine) {
        if (existBackground && existTemplate_ == LastName(tmpl.path)) {
            mine = existBackground;
        } else if (GameObject* go = Instantiate(tmpl, {0, 0, 0}, Quat::Identity())) {
            go->SetLayer(kBackdropLayer);
            // BaseSettings is what MainMenuUI::BackToCreatingRoom searches for, so with it the
            // backdrop is hidden along with the placed objects.
            if (!go->GetComponent<BaseSettings>()) go->AddComponent<BaseSettings>();
            mine = Ref<GameObject>(go);
        }
    }
    Show(mine, true);
    Show(other, false);
}

void ChoiceBackgroundUI::Swipe(int by) {
    const int to = index + by;
    // No wrap-around: with two backdrops and index 1, a step of 1 gives 2 and is ignored.
    if (to < 0 || to >= static_cast<int>(BackgroundTemplates.size())) return;
    index = to;
    SetBackground(BackgroundTemplates[static_cast<size_t>(index)]);
}

void ChoiceBackgroundUI::Update() {
    if (const int by = SwipeStep()) Swipe(by);
}

void ChoiceBackgroundUI::OnDisable() { MainEditorUI::backgroundVariant = static_cast<int>(stateBackground); }

// ---------------------------------------------------------------- castle

void ChoiceForegroundUI::Awake() {
    if (auto* castle = World::FindObjectOfType<BaseSettingsCastle>()) {
        existCastle = Ref<GameObject>(castle->gameObject());
        existName_ = TemplateNameOfCopy(castle->gameObject()->name());
        castle->gameObject()->SetActive(false);
    }
    castles = Resources::ListTemplates("Castles");
    ShuffleList(castles);
    // Slot i belongs to castles[i]; both lists must keep the same length and order.
    createdCastles.assign(castles.size(), {});
    if (castles.empty()) {
        Log::Error("ChoiceForegroundUI: the resource folder Castles holds no castle");
        return;
    }
    if (existCastle) {
        // The existing castle takes the slot at index, whatever template the shuffle put there;
        // existAt_ marks that slot so that CreateCastle reports the castle's own name and not the
        // template's.
        existAt_ = index;
        createdCastles[static_cast<size_t>(index)] = existCastle;
    }
    CreateCastle(index);
}

void ChoiceForegroundUI::CreateCastle(int i) {
    if (i < 0 || i >= static_cast<int>(castles.size())) return;
    // Hides the castles in all slots first, so at most one is visible, also when the wanted one
    // cannot be created.
    for (auto& c : createdCastles) Show(c, false);
    Ref<GameObject>& slot = createdCastles[static_cast<size_t>(i)];
    if (slot) {
        Show(slot, true);
    } else if (GameObject* go = Instantiate(castles[static_cast<size_t>(i)], {0, 0, 0}, Quat::Identity())) {
        go->SetLayer(kBackdropLayer);
        if (!go->GetComponent<BaseSettingsCastle>()) go->AddComponent<BaseSettingsCastle>();
        // The slot must be filled before AddTriggerColider, which looks the castle up by its
        // index. A castle already found in its slot skips this step.
        slot = Ref<GameObject>(go);
        AddTriggerColider(i);
    }
    nameCastle = i == existAt_ ? existName_ : LastName(castles[static_cast<size_t>(i)].path);
}

void ChoiceForegroundUI::AddTriggerColider(int i) {
    if (i < 0 || i >= static_cast<int>(createdCastles.size())) return;
    if (GameObject* go = createdCastles[static_cast<size_t>(i)].get())
        if (auto* s = go->GetComponent<BaseSettingsCastle>()) s->AddTriggerColider();
}

void ChoiceForegroundUI::SetText(int n) {
    if (Text* t = NameCastle.get()) t->SetText("Castle : " + std::to_string(n));
}

void ChoiceForegroundUI::Swipe(int by) {
    const int to = index + by;
    if (to < 0 || to >= static_cast<int>(castles.size())) return;
    index = to;
    CreateCastle(index);
}

void ChoiceForegroundUI::Update() {
    if (const int by = SwipeStep()) Swipe(by);
}

void ChoiceForegroundUI::OnDisable() { MainEditorUI::NameCastle = nameCastle; }

void ToggleUI::Start() {
    choiceForeground = Ref<ChoiceForegroundUI>(GetComponentInParent<ChoiceForegroundUI>());
    toggle = Ref<Toggle>(GetComponent<Toggle>());
    Transform* parent = transform().parent();
    if (Toggle* t = toggle.get(); t && parent)
        if (auto* group = parent->gameObject()->GetComponent<ToggleGroup>()) t->SetGroup(group);
}

void ToggleUI::OnDestroy() {
    if (Toggle* t = toggle.get()) t->onValueChanged.RemoveAllListeners();
}

// ---------------------------------------------------------------- fold-out buttons

void UnhideButton::Serialize(Archive& ar) {
    ar("dragPanel", dragPanel);
    ar("ChoiceNext", ChoiceNext);
    ar("ChoiceSelect", ChoiceSelect);
    ar("ChoiceBack", ChoiceBack);
}

void UnhideButton::Start() {
    allUnhideButtons.clear();
    otherUnhideButtons.clear();
    for (UnhideButton* b : World::FindObjectsOfType<UnhideButton>(true)) {
        allUnhideButtons.push_back(Ref<UnhideButton>(b));
        if (b != this) otherUnhideButtons.push_back(Ref<UnhideButton>(b));
    }
}

void UnhideButton::UnhideDragPanel() {
    for (auto& r : otherUnhideButtons)
        if (UnhideButton* b = r.get(); b && b->dragPanel) {
            // The flag is reset with the panel: left true, the next press on that button would
            // flip it to false and its panel would stay closed.
            b->IsUnhide = false;
            Show(b->dragPanel, false);
        }
    // A second press on the same button closes its panel again. This comes after the closing loop,
    // so a panel shared by two buttons ends up as the pressed one wants.
    IsUnhide = !IsUnhide;
    Show(dragPanel, IsUnhide);
}

void UnhideButton::UnhideChoiceNext() {
    Show(ChoiceSelect, false);
    Show(ChoiceNext, true);
}

void UnhideButton::UnhideChoiceBack() {
    Show(ChoiceSelect, false);
    Show(ChoiceBack, true);
}

void UnhideButton::SpecialUnhide() {
    if (!SaveAtOnceWhenNamed()) UnhideChoiceNext();
}

// ---------------------------------------------------------------- in-editor menu

void MainMenuUI::Serialize(Archive& ar) { ar("choiceLocalLevel", choiceLocalLevel); }

void MainMenuUI::BackToCreatingRoom() {
    for (BaseSettings* s : World::FindObjectsOfType<BaseSettings>()) {
        // Recorded before it is hidden, so that BackToCreate can bring back exactly these objects.
        // A second call adds to the list and does not replace it.
        hiddenForList.emplace_back(s->gameObject());
        s->gameObject()->SetActive(false);
    }
    Show(choiceLocalLevel, true);
    gameObject()->SetActive(false);
}

void MainMenuUI::BackToCreate() {
    MainEditorUI::ShowHidden();
    Show(choiceLocalLevel, false);
    // Objects destroyed in the meantime yield null and are skipped; the list is then emptied so
    // that the next round starts afresh.
    for (const Ref<GameObject>& hidden : hiddenForList)
        if (GameObject* go = hidden.get()) go->SetActive(true);
    hiddenForList.clear();
    if (auto* links = World::FindObjectOfType<LinkSettingsUI>())
        for (Transform* child : links->transform().children()) child->gameObject()->SetActive(false);
    gameObject()->SetActive(false);
}

void MainMenuUI::ExitEditor() { Application::Quit(); }

// ---------------------------------------------------------------- step buttons

void ChangeStateTopUI::Serialize(Archive& ar) {
    ar("state", state);
    ar("stateChoice", stateChoice);
    ar("button", button);
    ar("UiTop", UiTop);
    ar("UiBot", UiBot);
}

void ChangeStateTopUI::Start() {
    if (!button) button = Ref<Button>(GetComponent<Button>());
    if (Button* b = button.get()) b->onClick.AddListener([this] { ChangeState(); });
}

void ChangeStateTopUI::ChangeState() {
    Log::Info("Button Pressed" + (button ? button->gameObject()->name() : std::string()));
    if (NewUITop* top = UiTop.get()) top->ChangeStateUI(state);
    if (NewUIBot* bot = UiBot.get()) bot->SetChoice(stateChoice);
}

// ---------------------------------------------------------------- scene actions

void LoadEditorControler::LoadLevel() {
    // The variant must be set before the scene loads, since MainUIHelper::Start reads it in
    // EditorEmpty. An assigned helper is preferred to a search; with neither, the scene still
    // loads.
    if (EditorHelper* carrier = helper ? helper.get() : EditorHelper::Find()) carrier->variant = EditorHelper::VariantLoad::menuLoad;
    SceneManager::LoadScene("EditorEmpty");
}

void LoadEditorControler::LoadCreateNewLevel() { SceneManager::LoadScene("Editor"); }

void LoadEditorMenu::ToEditorMenu() { SceneManager::LoadScene("EditorMenu"); }

// ---------------------------------------------------------------- play-test controls

void MainUIHelper::Serialize(Archive& ar) {
    ar("winPanel", winPanel);
    ar("RatingPanel", RatingPanel);
    ar("winMask", winMask);
    ar("winBanner", winBanner);
    ar("FromEditorPanel", FromEditorPanel);
    ar("buttonBackToEditor", buttonBackToEditor);
    ar("uploadButton", uploadButton);
    ar("Dislike", Dislike);
    ar("Like", Like);
    ar("upload", upload);
}

void MainUIHelper::Start() {
    helper = Ref<EditorHelper>(EditorHelper::Find());
    EditorHelper* carrier = helper.get();
    // Outside EditorEmpty, or with no carrier, nothing is wired: no handler is added and the
    // panels stay as they are.
    if (SceneManager::GetActiveScene().name != "EditorEmpty" || !carrier) return;
    // The result screen is the HUD's: its win panel, mask and banner, where the scene names none.
    if (UI_GameCanvas* hud = World::FindObjectOfType<UI_GameCanvas>()) {
        auto take = [hud](Ref<GameObject>& field, const char* path) {
            if (field) return;
            // A path that is not found leaves the field empty, which Show tolerates.
            if (Transform* t = hud->transform().Find(path)) field = Ref<GameObject>(t->gameObject());
        };
        take(winPanel, "Panels/WinPanel");
        take(winMask, "Panels/WinPanel/Content/Backdrop");
        take(winBanner, "Panels/WinPanel/Content/Body/Header");
    }
    const auto v = carrier->variant;
    if (v == EditorHelper::VariantLoad::editorLoad || v == EditorHelper::VariantLoad::menuLoad) {
        LightTunnelActivator::OnCalledWinPanel.Add(this, &MainUIHelper::ControllWinPanel);
        listening_ = true;
    }
    if (v == EditorHelper::VariantLoad::editorLoad) {
        Show(FromEditorPanel, true);
        // The listener holds its own Ref to the carrier instead of this, so a press after the
        // carrier is gone does nothing.
        Ref<EditorHelper> h = helper;
        if (Button* b = buttonBackToEditor.get())
            b->onClick.AddListener([h] {
                if (EditorHelper* c = h.get()) c->BackToEditor();
            });
    }
    if (v == EditorHelper::VariantLoad::menuLoad)
        if (Button* like = Like.get()) {
            like->gameObject()->SetActive(true);
            like->onClick.AddListener([] { SceneManager::LoadScene("EditorMenu"); });
        }
}

void MainUIHelper::ControllWinPanel() {
    EditorHelper* carrier = helper.get();
    if (!carrier) return;
    if (carrier->variant == EditorHelper::VariantLoad::editorLoad) {
        Show(winPanel, false);
        if (Button* b = uploadButton.get()) {
            b->gameObject()->SetActive(true);
            // Cleared first, so that a repeated win call leaves one listener and not several.
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener([] { SceneManager::LoadScene("EditorMenu"); });
        }
    } else if (carrier->variant == EditorHelper::VariantLoad::menuLoad) {
        // The win panel itself is not hidden in this case: just its mask and banner make room for
        // the rating.
        Show(RatingPanel, true);
        Show(winMask, false);
        Show(winBanner, false);
    }
}

void MainUIHelper::OnDestroy() {
    if (Button* b = buttonBackToEditor.get()) b->onClick.RemoveAllListeners();
    // The event is static and can outlive this object; a handler left in it would be called on a
    // destroyed component.
    if (listening_) LightTunnelActivator::OnCalledWinPanel.Remove(this, &MainUIHelper::ControllWinPanel);
    listening_ = false;
}

// ---------------------------------------------------------------- the play-test's start

void PlayTestStart::Start() {
    // A catalogued level's HUD starts the game itself.
    if (LevelsManager::CurLevelIsGameplay()) return;
    UI_GameCanvas* canvas = World::FindObjectOfType<UI_GameCanvas>();
    GameObject* start = canvas ? canvas->StartPanel.get() : nullptr;
    UI_Panel* panel = start ? start->GetComponent<UI_Panel>() : nullptr;
    // The lambda holds a Ref and not this, because the panel may call it after this component is
    // gone.
    auto begin = [ref = Ref<PlayTestStart>(this)] {
        PlayTestStart* self = ref.get();
        if (!self || self->started_) return;
        // Set before the game-over check, so a game found to be over is not started by a later
        // call either.
        self->started_ = true;
        // A level played from the menu starts at once and may be over before the panel closes.
        if (auto* gc = World::FindObjectOfType<GameplayController>();
            gc && gc->gameplayState == GameplayController::EGameplayState::GameOver)
            return;
        Log::Info("Play-test starts");
        EventsController::OnGameStart.Invoke();
    };
    // A non-null panel implies a non-null start, so start can be dereferenced here.
    if (!panel || !start->activeInHierarchy()) {
        begin();  // no goal panel to wait for
        return;
    }
    // An action already set on the panel is kept and runs before the game start. The panel may
    // hide several times; started_ limits the start to one.
    std::function<void()> before = std::move(panel->onHideAction);
    panel->onHideAction = [before = std::move(before), begin] {
        if (before) before();
        begin();
    };
}

}  // namespace tools::editor
