#pragma once
// A screen panel: result screens, pop-ups, focus frames and castle windows are all one of these on
// their root object. A panel is open exactly while its object is active and this component enabled.
//
// Showing plays the animator trigger "Show" on an open panel; hiding runs the one-shot hide action
// and plays "Hide", whose clip closes the panel with its closing event (DeactiveSelf). A panel
// without an animator opens and closes by activation alone. The delayed show and hide are step
// sequences of the panel itself on scaled time, at most one at a time.
//
// A panel takes no taps from the moment it starts hiding: while its hide clip plays, a see-through
// cover on top of its widgets takes the pointer and does nothing, so a second tap on a button of a
// closing panel cannot run that button again. Showing the panel again lifts the cover.
//
// Enabling a panel raises Activate with its message text (when it sends events) and then lists it
// among the open blocking panels (when it is one); disabling raises Deactivate, its own
// OnDeactivatePanel and DeactivateAnyPanel, and only then takes it off that list. A derived panel
// that brings its own enabling step (an OnEnable of its own) replaces the base one.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/kernel/persistent_event.h"
#include "engine/kernel/sequence.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/text.h"

// Takes the pointer's events and does nothing with them (the cover of a hiding panel).
class UI_TapSink : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler {
public:
    void OnPointerDown(engine::PointerEventData&) override {}
    void OnPointerUp(engine::PointerEventData&) override {}
    void OnPointerClick(engine::PointerEventData&) override {}
};

class UI_Panel : public engine::Component {
public:
    // --- static members ---
    static inline engine::Event<std::string> Activate;
    static inline engine::Event<std::string> Deactivate;
    static inline engine::Event<> DeactivateAnyPanel;
    // The open panels that block (in order of opening) and every living panel (in order of creation).
    static std::vector<engine::Ref<UI_Panel>>& blockPanelsOpened();
    static std::vector<engine::Ref<UI_Panel>>& panels();
    static bool EnyBlockPanelIsOpened();

    // --- fields, in declaration order ---
    engine::Ref<engine::Animator> animator;
    engine::PersistentEvent<> ShowEvent;
    engine::PersistentEvent<> StartHideEvent;
    engine::PersistentEvent<> HideEvent;
    bool sendEvents = false;
    std::string eventMessage;
    bool sendDeactivateAnyPanel = true;
    bool isBlockPanel = false;
    engine::Event<> OnDeactivatePanel;
    std::vector<engine::Ref<engine::Text>> textDatas;
    std::function<void()> yesAction = [] {};
    std::function<void()> noAction = [] {};
    std::function<void()> onHideAction;
    engine::SequenceHandle DelayRoutineHandler;

    // The animator, found on the panel's own object at first use when not set.
    engine::Animator* thisAnimator();
    // Whether the panel is playing its hide clip and so takes no taps.
    bool IsHiding() const;

    // --- operations ---
    void Show();
    void Hide();
    void DeactiveSelf();
    void ShowWithoutAnim();
    void ShowDelay(float delay);
    void HideDelay(float delay);
    // Fills the text fields in order; surplus texts and surplus fields are left alone.
    void DrawData(const std::vector<std::string>& texts);
    void CreateAction(std::function<void()> yes, std::function<void()> no);
    void PositiveAction();
    void NegativeActio();
    // Called by the clips' events: the end of the show clip, the start and the end of the hide clip.
    void EndShowAnimation() { ShowEvent.Invoke(); }
    void StartHideAnimation() { StartHideEvent.Invoke(); }
    void EndHideAnimation() { HideEvent.Invoke(); }

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Sequence DelayedShow(float delay);
    engine::Sequence DelayedHide(float delay);
    void CoverWhileHiding(bool on);

    engine::Ref<engine::GameObject> hideCover_;
};
