/*
 * Start shows the frog panel once, guarded by the event and by a stored state that it raises
 * before showing. The door handler is added at the first enabling and removed only on destruction,
 * so a press hides the pointer panel even while this component is disabled.
 */
#include "meta/castle/UI_RatsCastleTutor.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/prefs.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/CastleUpgradeController.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(UI_RatsCastleTutor)

void UI_RatsCastleTutor::Serialize(engine::Archive& ar) {
    ar("FrogSayPanel1", FrogSayPanel1);
    ar("DoorFocusPanel", DoorFocusPanel);
}

void UI_RatsCastleTutor::OnEnable() {
    if (subscribed_) return;
    CastleUpgradeController::DungeonDoorPressedEvent.Add(this, &UI_RatsCastleTutor::DoorPressed);
    subscribed_ = true;
}

void UI_RatsCastleTutor::OnDestroy() {
    if (subscribed_) CastleUpgradeController::DungeonDoorPressedEvent.Remove(this, &UI_RatsCastleTutor::DoorPressed);
    subscribed_ = false;
}

void UI_RatsCastleTutor::Start() {
    if (!CastleController::isSofiaEventActive() || engine::Prefs::GetInt("RatsTutorState", 0) != 0) return;
    // Saved before the panel shows, so quitting while it is open does not bring it back at the
    // next start.
    engine::Prefs::SetInt("RatsTutorState", 1);
    engine::Prefs::Save();
    if (UI_Panel* p = FrogSayPanel1.get()) p->Show();
}

void UI_RatsCastleTutor::DoorPressed() {
    if (UI_Panel* p = DoorFocusPanel.get())
        if (p->gameObject()->activeSelf()) p->Hide();
}
