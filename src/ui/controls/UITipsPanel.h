#pragma once
// The hint store panel's counter: the hints left, written when the panel opens and whenever the
// count changes while it is open. Its advertisement offers are hidden for store types without
// advertisements.
#include <vector>

#include "engine/kernel/object.h"
#include "engine/widgets/text.h"

class UITipsPanel : public engine::Component {
public:
    engine::Ref<engine::Text> tipsCount;
    std::vector<engine::Ref<engine::GameObject>> adObjects;

    void Redraw();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
