#pragma once
// The look of a hall panel's item cell and of its level pages.
//  - UI_HallPanelCell: reads its cell animator's bools ("Unlocked", "Available", "Upgrading",
//    "Selected") after each frame and shows the matching marks: a lock for a locked item, a glow
//    for one that can be bought, a clock while it is being built, a tick once bought, and a frame
//    around the selected one.
//  - UI_HallLevelPages: the level tabs; ShowPage shows one level's cells, lights its tab, makes it
//    the level the panel's item buttons address and redraws its cells (a cell on a hidden page
//    takes no state, so it is given its item's state when its page shows).
#include <string>
#include <vector>

#include "engine/kernel/object.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

class UI_HallPanel2;

class UI_HallPanelCell : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> lockedMark, availableMark, upgradingMark, boughtMark, selectedMark;

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override { LateUpdate(); }
    void LateUpdate() override;
};

class UI_HallLevelPages : public engine::Component {
public:
    engine::Ref<UI_HallPanel2> panel;
    std::vector<engine::Ref<engine::GameObject>> pages;
    std::vector<engine::Ref<engine::Image>> tabs;
    std::string tabSprite, tabSelectedSprite;

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override { ShowPage(0); }
    void ShowPage(int page);
};
