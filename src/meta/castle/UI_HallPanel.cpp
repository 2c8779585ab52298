/*
 * Writes the figures it is handed into labels, a progress mask and a row of five indicators, and
 * decides nothing about the castle itself. The level is the only figure it keeps: SetUpgradeLevel
 * stores it and UpdateGoldReserveIndicator draws it. Each enabling puts the level back to 1, so
 * the real level has to be set after that.
 */
#include "meta/castle/UI_HallPanel.h"

#include <cstdio>

#include "engine/anim/animator.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/localization/localize.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "meta/castle/BoostUpButton.h"
#include "meta/castle/UI_CastleUpgradeButton.h"

LF_REGISTER_COMPONENT(UI_HallPanel)
LF_REGISTER_METHOD(UI_HallPanel, SetScale)
LF_REGISTER_METHOD(UI_HallPanel, SetCoinsCoint)
LF_REGISTER_METHOD(UI_HallPanel, SetUpgradePirce)
LF_REGISTER_METHOD(UI_HallPanel, SetUpgradeLevel)

namespace {
// A label missing from the scene is skipped, so a panel may leave some of its texts out.
void Write(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* p = t.get()) p->text = s;
}
}  // namespace

void UI_HallPanel::Serialize(engine::Archive& ar) {
    ar("scaleMask", scaleMask);
    ar("scaleText", scaleText);
    ar("coinText", coinText);
    ar("timerText", timerText);
    ar("faceNumberText", faceNumberText);
    ar("levelNum", levelNum);
    ar("GoldReserveIndicator_1", GoldReserveIndicator_1);
    ar("GoldReserveIndicator_2", GoldReserveIndicator_2);
    ar("GoldReserveIndicator_3", GoldReserveIndicator_3);
    ar("GoldReserveIndicator_4", GoldReserveIndicator_4);
    ar("GoldReserveIndicator_5", GoldReserveIndicator_5);
    ar("upgradeButton", upgradeButton);
    ar("boostButtons", boostButtons);
    ar("unlockVisibleObjects", unlockVisibleObjects);
    ar("upgradeIndicators", upgradeIndicators);
}

void UI_HallPanel::OnEnable() {
    lvl = 1;
    UpdateGoldReserveIndicator();
}

void UI_HallPanel::SetScale(float percent) {
    if (engine::RectTransform* mask = scaleMask.get()) {
        // The mask's designed width is taken once, on the first call, because later calls find it
        // already scaled. With a width of 200, 0.5 gives 100 and a following 0.25 gives 50;
        // scaling the current width would give 25.
        if (!initIcaleMaskFullWidth) {
            scaleMaskFullWidth = mask->sizeDelta.x;
            initIcaleMaskFullWidth = true;
        }
        mask->sizeDelta.x = scaleMaskFullWidth * percent;
    }
    char buf[32];
    // The label rounds to whole percents, so 0.5 reads "50%". The fraction is not clamped: a value
    // above 1 widens the mask past its full width.
    std::snprintf(buf, sizeof buf, "%.0f%%", static_cast<double>(percent * 100));
    Write(scaleText, buf);
}

void UI_HallPanel::SetCoinsCoint(int coins) { Write(coinText, std::to_string(coins)); }
// Price and coins share one label, so the later of the two calls is the one that shows.
void UI_HallPanel::SetUpgradePirce(int price) { Write(coinText, std::to_string(price)); }
void UI_HallPanel::SetTimer(const std::string& text) { Write(timerText, text); }

void UI_HallPanel::SetUpgradeLevel(int level) {
    Write(faceNumberText, std::to_string(level));
    if (engine::LocalizationParams* p = levelNum.get()) p->SetParameterValue("num", std::to_string(level));
    lvl = level;
    UpdateGoldReserveIndicator();
}

void UI_HallPanel::UpdateGoldReserveIndicator() {
    const engine::Ref<engine::Animator>* lights[] = {&GoldReserveIndicator_1, &GoldReserveIndicator_2,
                                                     &GoldReserveIndicator_3, &GoldReserveIndicator_4,
                                                     &GoldReserveIndicator_5};
    // Indicator n lights when the level is at least n: level 3 lights the first three and turns
    // the other two off. Level 0 leaves all five dark, and a level above 5 lights them all.
    for (int n = 1; n <= 5; ++n)
        if (engine::Animator* a = lights[n - 1]->get()) a->SetBool("On", lvl > n - 1);
}
