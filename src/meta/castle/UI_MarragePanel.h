#pragma once
// The marriage panel: the wedding ring or crown offered to one creature, its figure, the bonus it
// brings and the cost; its buy button checks the coins before it runs the purchase it was given.
#include <functional>
#include <string>
#include <vector>

#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "meta/castle/UI_HallPanel2.h"

class UI_Panel;
namespace engine {
class Image;
class Localize;
class RectTransform;
class Text;
}  // namespace engine

class UI_MarragePanel : public engine::Component {
public:
    struct PrincessData {
        std::string name;
        engine::Ref<engine::GameObject> skeletonObject;
        std::string weddingItem;
        void Serialize(engine::Archive& ar);
    };

    engine::Ref<UI_Panel> panel;
    engine::Ref<engine::Localize> buyWeddingItem, bonusDescription;
    engine::Ref<engine::Image> weddingItemIcon;
    engine::Ref<engine::Text> cost;
    std::vector<PrincessData> princesses;
    engine::Ref<engine::RectTransform> trToRebuild;
    UI_HallPanel2::Item* curItem = nullptr;
    std::function<void()> buyAction;

    void OpenPanel(UI_HallPanel2::Item* item, const std::string& creatureName, std::function<void()> action);
    void Buy();

    void Serialize(engine::Archive& ar) override;

private:
    engine::Sequence RebuildAtEndOfFrame();
};
