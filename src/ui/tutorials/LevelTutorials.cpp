/*
 * Keeps tutorial frames on their targets and runs the tutorials of the level and its result
 * screen. The frames recompute their place on every update through PlaceAtScreenPoint, so they
 * follow a target that moves. The tutorials act when static events fire, and each handler decides
 * from saved progress, either a TutorController slot or an integer preference key, whether it has
 * anything to do. Subscriptions are made and dropped in paired callbacks, which must stay matched
 * because the events outlive the components. The rats canvas uses no events: it holds a time-stop
 * token from start to disable.
 */
#include "ui/tutorials/LevelTutorials.h"

#include "actors/CameraController.h"
#include "actors/Hero.h"
#include "core/economy/HintController.h"
#include "core/economy/OfflineTimeController.h"
#include "core/flow/EventsController.h"
#include "core/flow/LevelsManager.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/prefs.h"
#include "engine/render/sprite_renderer.h"
#include "ui/panels/UI_Panel.h"
#include "ui/result/RewardTaker.h"

LF_REGISTER_COMPONENT(UI_FocusOnUIObject)
LF_REGISTER_COMPONENT(UI_FocusOnSceneObject)
LF_REGISTER_COMPONENT(UI_FocusOnHero)
LF_REGISTER_COMPONENT(UI_HintTutor)
LF_REGISTER_COMPONENT(UI_Level3HintTutor)
LF_REGISTER_COMPONENT(UI_AddHintScreen)
LF_REGISTER_COMPONENT(UI_WinScreenTutor)
LF_REGISTER_COMPONENT(UI_RatsTutorialCanvas)
LF_REGISTER_METHOD(UI_RatsTutorialCanvas, PauseTime)
LF_REGISTER_METHOD(UI_RatsTutorialCanvas, UnpauseTime)

using STATE = TutorController::STATE;
using TYPE = TutorController::TYPE;

namespace {
// Static state outlives a scene, so a reset must clear the flag and drop the hint subscribers. The
// constant exists only for the registration made by its initialiser.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    UI_WinScreenTutor::isTutorLevel = false;
    HintController::TryToGetHint.Clear();
});

// A missing settings asset counts as ads being off; HintsOn treats hints the same way.
bool AdsOn() {
    const GlobalConfigs* c = GlobalConfigs::Get();
    return c && c->storeInfo.AdsIsOn();
}
bool HintsOn() {
    const GlobalConfigs* c = GlobalConfigs::Get();
    return c && c->hintSettings.isActive;
}
bool Standard() { return LevelsManager::GetCurLevelType() == LevelData::LevelType::STANDART; }
void Show(const engine::Ref<UI_Panel>& p) {
    if (UI_Panel* panel = p.get()) panel->Show();
}
// The active check lets a request handler call this when the panel was never opened, without
// starting a hide on it.
void HideIfShowing(const engine::Ref<UI_Panel>& p) {
    if (UI_Panel* panel = p.get())
        if (panel->gameObject()->activeSelf()) panel->Hide();
}
// Moves a widget so that its pivot sits on a screen point (logical pixels).
void PlaceAtScreenPoint(engine::RectTransform* rt, engine::Vec2 screen) {
    engine::Transform* parentT = rt->transform().parent();
    auto* parent = parentT ? parentT->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    engine::Vec2 local;
    // Without a parent rectangle, or when the point cannot be converted, the widget keeps its last
    // position.
    if (!parent || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, screen, local)) return;
    const engine::Vec2 size = parent->size();
    // The converted point is measured from the parent's pivot, but anchoredPosition is measured
    // from the anchor, so the distance between the two is taken off. With a parent 800 wide, pivot
    // 0.5, anchors at 0 and local x 100, the result is 100 - (0 - 0.5) * 800 = 500. Stretched
    // anchors are represented by their midpoint.
    const engine::Vec2 anchor{(rt->anchorMin.x + rt->anchorMax.x) * 0.5f, (rt->anchorMin.y + rt->anchorMax.y) * 0.5f};
    rt->anchoredPosition = {local.x - (anchor.x - parent->pivot.x) * size.x, local.y - (anchor.y - parent->pivot.y) * size.y};
}
// The screen point under a widget's pivot.
engine::Vec2 PivotOnScreen(const engine::RectTransform* rt) {
    // A rectangle at x 100, 50 wide, with pivot 0.5 gives x 125.
    const engine::Rect r = rt->screenRect();
    return {r.x + r.width * rt->pivot.x, r.y + r.height * rt->pivot.y};
}

// Saves at once, so the step is not left waiting for a later save.
void WriteKey(const char* key, int value) {
    engine::Prefs::SetInt(key, value);
    engine::Prefs::Save();
}
}  // namespace

// ---------------------------------------------------------------- focus frames
void UI_FocusFrame::Start() { rectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>()); }

void UI_FocusOnUIObject::Serialize(engine::Archive& ar) {
    ar("FocusUIObject", FocusUIObject);
    ar("addVector", addVector);
}

void UI_FocusOnUIObject::Update() {
    engine::RectTransform* own = rectTransform.get();
    engine::RectTransform* target = FocusUIObject.get();
    // The own rectangle is empty until Start has run, and the target may be gone; the frame then
    // stays where it is.
    if (!own || !target) return;
    const engine::Vec2 at = PivotOnScreen(target);
    // The offset is added in screen pixels here, unlike the scene object frame, which adds it in
    // world units before projecting.
    PlaceAtScreenPoint(own, {at.x + addVector.x, at.y + addVector.y});
}

void UI_FocusOnSceneObject::Serialize(engine::Archive& ar) {
    ar("FocusSceneObject", FocusSceneObject);
    ar("addVector", addVector);
}

void UI_FocusOnSceneObject::Update() {
    engine::RectTransform* own = rectTransform.get();
    engine::GameObject* target = FocusSceneObject.get();
    engine::Camera* cam = engine::Camera::main();
    if (!own || !target || !cam) return;
    const engine::Vec3 screen = cam->WorldToScreenPoint(target->transform().position() + addVector);
    PlaceAtScreenPoint(own, {screen.x, screen.y});
}

void UI_FocusOnHero::Serialize(engine::Archive& ar) { ar("addVector", addVector); }

void UI_FocusOnHero::Start() {
    if (Hero* knight = Hero::instance()) hero = engine::Ref<engine::GameObject>(knight->gameObject());
    camera = engine::Ref<engine::Camera>(engine::Camera::main());
    // The base Start fills rectTransform; without this call Update would return early every time.
    UI_FocusFrame::Start();
}

void UI_FocusOnHero::Update() {
    engine::RectTransform* own = rectTransform.get();
    CameraController* level = CameraController::instance();
    engine::Camera* cam = camera.get();
    // The camera cached at the start may have been destroyed, so the current main camera takes
    // over.
    if (!cam) cam = engine::Camera::main();
    if (!Hero::instance() || !own || !level || !cam) return;
    const engine::Vec3 screen = cam->WorldToScreenPoint(level->desiredPosition);
    PlaceAtScreenPoint(own, {screen.x, screen.y});
}

// ---------------------------------------------------------------- hint tutorials
void HintTutorBase::SerializePanels(engine::Archive& ar) {
    ar("FrogPanel", FrogPanel);
    ar("HintPanel", HintPanel);
}

// The handlers are virtual, so one subscription serves both hint tutorials. An override has to
// call this version as well, or it loses both events.
void HintTutorBase::OnEnable() {
    EventsController::OnGameStart.Add(this, &HintTutorBase::OnGameStart);
    HintController::TryToGetHint.Add(this, &HintTutorBase::OnHintRequest);
}

void HintTutorBase::OnDisable() {
    EventsController::OnGameStart.Remove(this, &HintTutorBase::OnGameStart);
    HintController::TryToGetHint.Remove(this, &HintTutorBase::OnHintRequest);
}

void UI_HintTutor::Serialize(engine::Archive& ar) {
    ar("tutorType", type);
    SerializePanels(ar);
}

void UI_HintTutor::OnEnable() {
    HintTutorBase::OnEnable();
    EventsController::OnLevelRestart.Add(this, &UI_HintTutor::OnLevelRestart);
}

void UI_HintTutor::OnDisable() {
    HintTutorBase::OnDisable();
    EventsController::OnLevelRestart.Remove(this, &UI_HintTutor::OnLevelRestart);
}

void UI_HintTutor::OnGameStart() {
    TutorController* tutor = CoreSingleton<TutorController>::Get();
    const HintController* hints = CoreSingleton<HintController>::Get();
    if (!tutor || !hints) return;
    // All conditions are checked again at each start, so the frog returns after a restart until a
    // hint request sets the slot to Done.
    if (!AdsOn() || !HintsOn() || !hints->HintsIsAvail() || hints->hintsCount <= 0 || !tutor->GetTutorInProgress(type) || !Standard())
        return;
    Show(FrogPanel);
    tutor->SetSTATE(type, STATE::InProgress);
}

void UI_HintTutor::OnHintRequest() {
    if (!HintsOn()) return;
    HideIfShowing(HintPanel);
    // The frog has pointed the way: it leaves with its explanation, the tutorial being over.
    HideIfShowing(FrogPanel);
    if (TutorController* tutor = CoreSingleton<TutorController>::Get()) tutor->SetSTATE(type, STATE::Done);
}

void UI_HintTutor::OnLevelRestart() {
    // Only the first restart changes the key, from 0 to 1; a later value is never overwritten.
    if (HintsOn() && engine::Prefs::GetInt("HintTutorState", 0) == 0) WriteKey("HintTutorState", 1);
}

void UI_Level3HintTutor::Serialize(engine::Archive& ar) { SerializePanels(ar); }

void UI_Level3HintTutor::OnGameStart() {
    HintController* hints = CoreSingleton<HintController>::Get();
    if (!hints || engine::Prefs::GetInt("FrogTutorState", 0) != 3 || !hints->HintsIsAvail()) return;
    hints->AddHintCount(1, false, "Tutorial");
    // The count is read after the grant, so a player who arrived with no hints can still pass.
    // Returning here leaves the key at 3, and the next start tries again.
    if (hints->hintsCount <= 0) return;
    Show(FrogPanel);
    StartCoroutine(MarkShown());
}

engine::Sequence UI_Level3HintTutor::MarkShown() {
    // The key stays 3 for the rest of this frame and becomes 4 at its end, after which later
    // starts fail the check for 3.
    co_await engine::WaitForEndOfFrame();
    WriteKey("FrogTutorState", 4);
}

void UI_Level3HintTutor::OnHintRequest() { HideIfShowing(HintPanel); }

void UI_AddHintScreen::Serialize(engine::Archive& ar) { ar("FrogPanel", FrogPanel); }

void UI_AddHintScreen::Awake() {
    if (engine::Prefs::GetInt("NeedShowAddHintScreen", 0) != 1) return;
    // Cleared before the panel opens, so one request shows the screen once.
    WriteKey("NeedShowAddHintScreen", 0);
    Show(FrogPanel);
}

// ---------------------------------------------------------------- win screen
void UI_WinScreenTutor::Serialize(engine::Archive& ar) {
    ar("showDelay", showDelay);
    ar("BlockPress", BlockPress);
    ar("CharacterPanel", CharacterPanel);
    ar("CastleButtonFocusPanel", CastleButtonFocusPanel);
    ar("tutorType", type);
    ar("fingerObject", fingerObject);
    ar("castleA", castleA);
    ar("castleB", castleB);
}

// Subscribed from Awake to OnDestroy, so disabling the component does not stop it hearing these
// events.
void UI_WinScreenTutor::Awake() {
    RewardTaker::GoOutButtonsAppear.Add(this, &UI_WinScreenTutor::OnButtonsAppear);
    RewardTaker::GoToCastleAction.Add(this, &UI_WinScreenTutor::OnGoToCastle);
}

void UI_WinScreenTutor::OnDestroy() {
    RewardTaker::GoOutButtonsAppear.Remove(this, &UI_WinScreenTutor::OnButtonsAppear);
    RewardTaker::GoToCastleAction.Remove(this, &UI_WinScreenTutor::OnGoToCastle);
    // The flag is static and would otherwise carry over into the next level.
    isTutorLevel = false;
}

void UI_WinScreenTutor::OnButtonsAppear() {
    // The double reward tutorial makes no sense without ads, so it waits with its slot unchanged.
    if (type == TYPE::DoubleReward && !AdsOn()) return;
    const TutorController* tutor = CoreSingleton<TutorController>::Get();
    if (!tutor || tutor->GetSTATE(type) != STATE::NeedShow || !Standard()) return;
    if (UI_FocusOnUIObject* finger = fingerObject.get()) finger->FocusUIObject = castleB;
    isTutorLevel = true;
    if (BlockPress) BlockPress->SetActive(true);
    StartCoroutine(Announce());
}

engine::Sequence UI_WinScreenTutor::Announce() {
    co_await engine::WaitForSeconds(showDelay);
    // The block goes before the panel appears, so that it does not cover the panel's own input.
    if (BlockPress) BlockPress->SetActive(false);
    Show(CharacterPanel);
}

void UI_WinScreenTutor::OnGoToCastle() {
    if (UI_Panel* p = CastleButtonFocusPanel.get()) p->Hide();
}

// ---------------------------------------------------------------- rats canvas
void UI_RatsTutorialCanvas::Serialize(engine::Archive& ar) {
    ar("PrincessPanel_1", PrincessPanel_1);
    ar("PrincessPanel_2", PrincessPanel_2);
}

void UI_RatsTutorialCanvas::Start() {
    PauseTime();
    Show(PrincessPanel_1);
}

void UI_RatsTutorialCanvas::PauseTime() {
    // -1 means no token is held. A second pause must not take another, since the first id would be
    // overwritten and could no longer be released.
    if (timeStopId_ != -1) return;
    if (OfflineTimeController* clock = CoreSingleton<OfflineTimeController>::Get()) timeStopId_ = clock->AddStopGame();
}

void UI_RatsTutorialCanvas::UnpauseTime() {
    if (timeStopId_ == -1) return;
    if (OfflineTimeController* clock = CoreSingleton<OfflineTimeController>::Get()) clock->ReleaseStopGame(timeStopId_);
    // Forgetting the id makes a repeated call harmless and allows a new pause later.
    timeStopId_ = -1;
}

// Returns the token when the canvas goes away while still paused, so play does not stay stopped.
void UI_RatsTutorialCanvas::OnDisable() { UnpauseTime(); }
