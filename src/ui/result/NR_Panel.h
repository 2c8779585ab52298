#pragma once
// The notification-reward window: it lists the reward items of one notification in rows of tiles
// (gold shown times 5), grants them through the opener's use action when its take button is
// pressed, and tells the opener when it has closed.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/kernel/asset.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "services/notifications/NotificationReward.h"

class UI_Panel;

class NR_Tile : public engine::Component {
public:
    engine::Ref<engine::Text> count;
    engine::Ref<engine::Image> icon;

    void Init(const NotificationReward::Item& item);
    void Serialize(engine::Archive& ar) override;
};

class NR_Row : public engine::Component {
public:
    engine::TemplateRef tileTemplate;
    engine::Ref<engine::RectTransform> parentObject;

    // Tiles for the items from `start`, at most `quantity` of them.
    void Init(const std::vector<NotificationReward::Item>& items, int32_t start, int32_t quantity);
    void Serialize(engine::Archive& ar) override;
};

class NR_Panel : public engine::Component {
public:
    engine::Ref<UI_Panel> panel;
    engine::Ref<engine::RectTransform> rowsParent;
    engine::TemplateRef rowTemplate;
    int32_t quantityInTheRow = 3;
    std::vector<engine::Ref<NR_Row>> rows;
    std::function<void()> UseAction;
    std::function<void()> OnDeactivateAction;

    void OpenRewardWindow(const std::vector<NotificationReward::Item>& items, std::function<void()> use,
                          std::function<void()> deactivate);
    void Use();

    void Serialize(engine::Archive& ar) override;

private:
    void OnPanelDeactivated();
    engine::Sequence ShowWindow();
    engine::Event<>::Token deactivateToken_ = 0;
};
