/*
 * Turns animator bools and page choices into visible marks and sprites. A cell polls its animator
 * after each frame, so a state change needs no call to the cell. The pager works the other way: it
 * pushes the chosen level into the hall panel and has the panel apply its items' states again,
 * which the cells then read from their animators.
 */
#include "meta/castle/UI_HallPanelCell.h"

#include "engine/anim/animator.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/widgets/graphic.h"
#include "meta/castle/UI_HallPanel2.h"

LF_REGISTER_COMPONENT(UI_HallPanelCell)
LF_REGISTER_COMPONENT(UI_HallLevelPages)
LF_REGISTER_METHOD(UI_HallLevelPages, ShowPage)

namespace {
// Skips unset references and objects already in the wanted state, so the polling calls SetActive
// only on a change.
void Show(const engine::Ref<engine::GameObject>& ref, bool on) {
    if (engine::GameObject* g = ref.get(); g && g->activeSelf() != on) g->SetActive(on);
}
}  // namespace

void UI_HallPanelCell::Serialize(engine::Archive& ar) {
    ar("animator", animator);
    ar("lockedMark", lockedMark);
    ar("availableMark", availableMark);
    ar("upgradingMark", upgradingMark);
    ar("boughtMark", boughtMark);
    ar("selectedMark", selectedMark);
}

void UI_HallPanelCell::LateUpdate() {
    const engine::Animator* a = animator.get();
    if (!a) return;
    // A bought item shows as bought whatever else was set on its way there.
    const bool bought = a->GetBool("Unlocked");
    const bool upgrading = !bought && a->GetBool("Upgrading");
    // Several bools may be true together, and this order picks one mark: Upgrading and Available
    // both set give upgrading true and available false, so only the clock shows.
    const bool available = !bought && !upgrading && a->GetBool("Available");
    Show(boughtMark, bought);
    Show(upgradingMark, upgrading);
    Show(availableMark, available);
    Show(lockedMark, !bought && !upgrading && !available);
    Show(selectedMark, a->GetBool("Selected"));
}

void UI_HallLevelPages::Serialize(engine::Archive& ar) {
    ar("panel", panel);
    ar("pages", pages);
    ar("tabs", tabs);
    ar("tabSprite", tabSprite);
    ar("tabSelectedSprite", tabSelectedSprite);
}

void UI_HallLevelPages::ShowPage(int page) {
    // An index outside the pages, such as -1, hides them all and leaves the panel's selected level
    // as it was.
    for (size_t k = 0; k < pages.size(); ++k) Show(pages[k], static_cast<int>(k) == page);
    for (size_t k = 0; k < tabs.size(); ++k)
        if (engine::Image* tab = tabs[k].get()) tab->sprite = static_cast<int>(k) == page ? tabSelectedSprite : tabSprite;
    UI_HallPanel2* p = panel.get();
    if (!p || page < 0 || page >= static_cast<int>(p->floorLevels.size())) return;
    p->SelectLevel(page);
    // The state is written back unchanged; the call is made for its effect on the cell, so it must
    // follow the page switch above.
    for (UI_HallPanel2::Item& item : p->floorLevels[static_cast<size_t>(page)].floorItems) p->SetItemState(&item, item.state);
    if (p->panelOwner == UI_HallPanel2::PanelOwner::Knight) p->CheckKnightArmor();
}
