#pragma once
// The castle HUD: which boost buttons show (by the next standard level and the tutorial states),
// the first-visit arrow to the play button, and hiding the whole HUD.
#include <vector>

#include "engine/kernel/object.h"

class UICastle : public engine::Component {
public:
    static UICastle* Get() { return get_.get(); }

    // --- fields, in declaration order ---
    engine::Ref<engine::GameObject> DoubleRewardButton, FasterRewardButton, WarpButton;
    bool debug = false;
    engine::Ref<engine::GameObject> playArrow;
    std::vector<engine::Ref<engine::GameObject>> hideableObjects;
    bool show = true;

    void FirstArrowShow();
    void OpenCloseUI();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;

private:
    void ButtonRule();
    static inline engine::Ref<UICastle> get_;
};

// Hides its object until the castle opens (the next standard level reaches castleAppearOffset).
class HideBeforeCastleUnlock : public engine::Component {
public:
    void OnEnable() override;
};

// A developer's switch: with --dev, the L key reveals DeactivateObj.
class DeactivateBeforeGetFrog : public engine::Component {
public:
    engine::Ref<engine::GameObject> DeactivateObj;

    void Serialize(engine::Archive& ar) override;
    void Update() override;
};
