/*
 * Forwards clicks on a castle upgrade button to onClickAction and drives the animator's BoostUp
 * flag, which boostUp remembers across disabling.
 */
#include "meta/castle/UI_CastleUpgradeButton.h"

#include "engine/anim/animator.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"

LF_REGISTER_COMPONENT(UI_CastleUpgradeButton)

void UI_CastleUpgradeButton::Serialize(engine::Archive& ar) {
    ar("costLabel", costLabel);
    ar("button", button);
    ar("animator", animator);
    ar("ignoreUpgrade", ignoreUpgrade);
}

void UI_CastleUpgradeButton::BoostUpButton(bool on) {
    boostUp = on;
    engine::Animator* a = animator.get();
    // An inactive animator is skipped; boostUp keeps the value and OnEnable applies it later.
    if (a && a->isActiveAndEnabled()) a->SetBool("BoostUp", on);
    // Reporting the placement "AD_BoostFloor_CastleFloor" as shown goes to the analytics, which
    // record nothing here.
}

void UI_CastleUpgradeButton::OnEnable() {
    if (engine::Animator* a = animator.get()) a->SetBool("BoostUp", boostUp);
}

void UI_CastleUpgradeButton::OnPointerClick(engine::PointerEventData&) {
    // The callback is optional: with none bound, a click is only logged.
    if (onClickAction) onClickAction();
    engine::Log::Info("On click");
}
