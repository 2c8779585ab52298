/*
 * Opens and closes a screen panel through its object's active state, with an optional animator for
 * the movement. Show and Hide set the triggers, while OnEnable and OnDisable raise the events and
 * keep the list of blocking panels, whichever way the object was switched. ShowDelay and HideDelay
 * share one routine handle and end in Show and Hide. The tap cover goes up only in Hide and comes
 * down in Show, ShowWithoutAnim, ShowDelay and OnDisable.
 */
#include "ui/panels/UI_Panel.h"

#include <algorithm>

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"

LF_REGISTER_COMPONENT(UI_Panel)
LF_REGISTER_COMPONENT(UI_TapSink)
LF_REGISTER_METHOD(UI_Panel, Show)
LF_REGISTER_METHOD(UI_Panel, Hide)
LF_REGISTER_METHOD(UI_Panel, DeactiveSelf)
LF_REGISTER_METHOD(UI_Panel, ShowWithoutAnim)
LF_REGISTER_METHOD(UI_Panel, ShowDelay)
LF_REGISTER_METHOD(UI_Panel, HideDelay)
LF_REGISTER_METHOD(UI_Panel, PositiveAction)
LF_REGISTER_METHOD(UI_Panel, NegativeActio)
LF_REGISTER_METHOD(UI_Panel, EndShowAnimation)
LF_REGISTER_METHOD(UI_Panel, StartHideAnimation)
LF_REGISTER_METHOD(UI_Panel, EndHideAnimation)

namespace {
// Static events and lists would carry subscribers and panels of one run into the next, so the run
// reset empties them.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    UI_Panel::Activate.Clear();
    UI_Panel::Deactivate.Clear();
    UI_Panel::DeactivateAnyPanel.Clear();
    UI_Panel::blockPanelsOpened().clear();
    UI_Panel::panels().clear();
});
}  // namespace

std::vector<engine::Ref<UI_Panel>>& UI_Panel::blockPanelsOpened() {
    // A static inside the function is built at first use, so callers do not depend on the order in
    // which source files initialise their globals.
    static std::vector<engine::Ref<UI_Panel>> list;
    return list;
}

std::vector<engine::Ref<UI_Panel>>& UI_Panel::panels() {
    static std::vector<engine::Ref<UI_Panel>> list;
    return list;
}

bool UI_Panel::EnyBlockPanelIsOpened() { return !blockPanelsOpened().empty(); }

void UI_Panel::Serialize(engine::Archive& ar) {
    ar("animator", animator);
    ar("ShowEvent", ShowEvent);
    ar("StartHideEvent", StartHideEvent);
    ar("HideEvent", HideEvent);
    ar("sendEvents", sendEvents);
    ar("eventMessage", eventMessage);
    ar("sendDeactivateAnyPanel", sendDeactivateAnyPanel);
    ar("isBlockPanel", isBlockPanel);
    ar("textDatas", textDatas);
}

engine::Animator* UI_Panel::thisAnimator() {
    // A found animator is kept in the field. A panel without one searches again at each call and
    // gets null, which callers must check.
    if (!animator) animator = GetComponent<engine::Animator>();
    return animator.get();
}

// ---------------------------------------------------------------- lifecycle
void UI_Panel::Awake() { panels().emplace_back(this); }

void UI_Panel::OnDestroy() {
    auto& list = panels();
    // Entries are matched by instance id, so none of the listed references has to be resolved to a
    // live panel.
    list.erase(std::remove_if(list.begin(), list.end(), [this](const engine::Ref<UI_Panel>& p) { return p.id() == GetInstanceID(); }),
               list.end());
}

void UI_Panel::OnEnable() {
    if (sendEvents) Activate.Invoke(eventMessage);
    if (isBlockPanel) blockPanelsOpened().emplace_back(this);
}

void UI_Panel::OnDisable() {
    // The cover is a child that keeps its own active flag, so it is lowered here; otherwise a
    // panel reopened by plain activation would still refuse taps.
    CoverWhileHiding(false);
    if (sendEvents) Deactivate.Invoke(eventMessage);
    OnDeactivatePanel.Invoke();
    if (sendDeactivateAnyPanel) DeactivateAnyPanel.Invoke();
    // The entry goes after the events, so handlers of this closing still get true from
    // EnyBlockPanelIsOpened.
    if (isBlockPanel) {
        auto& list = blockPanelsOpened();
        // Removes one entry only, matching the one that OnEnable added.
        auto it = std::find_if(list.begin(), list.end(), [this](const engine::Ref<UI_Panel>& p) { return p.id() == GetInstanceID(); });
        if (it != list.end()) list.erase(it);
    }
}

// ---------------------------------------------------------------- showing and hiding
void UI_Panel::Show() {
    engine::Log::Info(gameObject()->name() + " - Show");
    // Activation comes before the trigger, because an animator on an inactive object cannot play
    // it.
    gameObject()->SetActive(true);
    CoverWhileHiding(false);
    if (engine::Animator* a = thisAnimator()) {
        a->SetEnabled(true);
        a->SetTrigger("Show");
    }
}

void UI_Panel::Hide() {
    engine::Log::Info(gameObject()->name() + " - Hide");
    if (onHideAction) {
        // The action is moved out and the field emptied before the call, so a nested Hide does not
        // run it twice and an action may set a new one for the next hide. It runs even if the
        // panel is inactive or has no animator.
        std::function<void()> action = std::move(onHideAction);
        onHideAction = nullptr;
        action();
    }
    engine::Animator* a = thisAnimator();
    if (!a) {
        DeactiveSelf();
        return;
    }
    // ShowWithoutAnim and DelayedShow can leave the animator switched off, and the hide clip needs
    // it on.
    a->SetEnabled(true);
    // An inactive panel stays inactive: its animator cannot run a clip.
    if (a->isActiveAndEnabled()) {
        a->SetTrigger("Hide");
        CoverWhileHiding(true);
    }
}

bool UI_Panel::IsHiding() const {
    // The cover's active flag is the only record of hiding, so a panel without a RectTransform
    // answers false even while its clip plays.
    const engine::GameObject* cover = hideCover_.get();
    return cover && cover->activeSelf();
}

void UI_Panel::CoverWhileHiding(bool on) {
    engine::GameObject* cover = hideCover_.get();
    if (!on) {
        if (cover) cover->SetActive(false);
        return;
    }
    // Only widgets take taps: a panel that is no widget needs no cover.
    if (!GetComponent<engine::RectTransform>()) return;
    // The cover is made at the first hide and reused after that.
    if (!cover) {
        cover = engine::GameObject::Create("HideCover");
        cover->SetLayer(gameObject()->layer());
        cover->transform().SetParent(&transform(), false);
        auto* rt = cover->AddComponent<engine::RectTransform>();
        // Anchors at opposite corners with a zero size difference stretch the cover over the
        // panel's whole rectangle at any size.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        auto* image = cover->AddComponent<engine::Image>();
        // Alpha 0 makes the image invisible, while raycastTarget still lets it catch the pointer.
        image->color = {0, 0, 0, 0};
        image->raycastTarget = true;
        cover->AddComponent<UI_TapSink>();
        hideCover_ = engine::Ref<engine::GameObject>(cover);
    }
    // On top of the panel's own widgets.
    cover->transform().SetAsLastSibling();
    cover->SetActive(true);
}

void UI_Panel::DeactiveSelf() {
    engine::Log::Info(gameObject()->name() + "deactive self");
    gameObject()->SetActive(false);
}

void UI_Panel::ShowWithoutAnim() {
    gameObject()->SetActive(true);
    CoverWhileHiding(false);
    // With the animator off no clip moves the panel; the next Show or Hide turns it on again.
    if (engine::Animator* a = thisAnimator()) a->SetEnabled(false);
}

void UI_Panel::ShowDelay(float delay) {
    gameObject()->SetActive(true);
    CoverWhileHiding(false);
    // Stopping the shared handle makes the latest delayed request win, so a ShowDelay also cancels
    // a waiting HideDelay and the other way round.
    DelayRoutineHandler.Stop();
    DelayRoutineHandler = StartCoroutine(DelayedShow(delay));
}

void UI_Panel::HideDelay(float delay) {
    DelayRoutineHandler.Stop();
    DelayRoutineHandler = StartCoroutine(DelayedHide(delay));
}

engine::Sequence UI_Panel::DelayedShow(float delay) {
    gameObject()->SetActive(true);
    if (engine::Animator* a = thisAnimator()) a->SetEnabled(true);
    co_await engine::WaitForEndOfFrame();
    // The panel stays in the pose of its first animated frame until the delay is over.
    if (engine::Animator* a = thisAnimator()) a->SetEnabled(false);
    co_await engine::WaitForSeconds(delay);
    // Show turns the animator on again and sets the trigger that starts the clip.
    Show();
}

engine::Sequence UI_Panel::DelayedHide(float delay) {
    co_await engine::WaitForSeconds(delay);
    Hide();
}

// ---------------------------------------------------------------- data and actions
void UI_Panel::DrawData(const std::vector<std::string>& texts) {
    // With three texts and two fields n is 2, so the third text is dropped.
    const size_t n = std::min(texts.size(), textDatas.size());
    for (size_t i = 0; i < n; ++i)
        if (engine::Text* t = textDatas[i].get()) t->text = texts[i];
}

void UI_Panel::CreateAction(std::function<void()> yes, std::function<void()> no) {
    yesAction = std::move(yes);
    noAction = std::move(no);
}

void UI_Panel::PositiveAction() {
    // CreateAction may have stored an empty function, and calling one would throw. Running the
    // action does not close the panel.
    if (yesAction) yesAction();
}

void UI_Panel::NegativeActio() {
    if (noAction) noAction();
}
