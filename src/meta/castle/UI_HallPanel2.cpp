#include "meta/castle/UI_HallPanel2.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "meta/castle/BoostUpButton.h"
#include "meta/castle/UI_CastleUpgradeButton.h"

LF_REGISTER_COMPONENT(UI_HallPanel2)

void UI_HallPanel2::Serialize(engine::Archive& ar) {
    ar("upgradeButton", upgradeButton);
    ar("upgradeIndicators", upgradeIndicators);
    ar("boostButtons", boostButtons);
    ar("timerText", timerText);
}

void UI_HallPanel2::SetTimer(const std::string& text) {
    if (engine::Text* t = timerText.get()) t->text = text;
}
void UI_HallPanel2::SetCurrentFloorLvl(int level) { currentFloorLvl = level; }
void UI_HallPanel2::SetPrincessMaxCoins(int coins) { princessMaxCoins = coins; }
void UI_HallPanel2::SetPrincessAddCoins(int coins) { princessAddCoins = coins; }
void UI_HallPanel2::SetPrincessAddCoinCooldown(float minutes) { princessAddCoinCooldown = minutes; }
