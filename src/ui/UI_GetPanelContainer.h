#pragma once
// The got-item popup: a new key, frog or princess is announced 2 s (scaled time) after the request,
// with the item's picture, glow colour and name. While a showing is pending or the popup is open,
// getItemShow is set and the level HUD holds its result panels back.
//
// The flag is cleared when the popup reports that it closed, and also when the popup's container is
// disabled or destroyed and at every scene switch, so a popup that never got to close cannot hold
// later result screens back for ever.
#include <string>
#include <vector>

#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/localization/localize.h"
#include "engine/widgets/graphic.h"

class UI_GetPanelContainer : public engine::Component {
public:
    enum class Item { key = 0, frog = 1, princess = 2, princess2 = 3 };
    struct ItemSettings {
        std::string name;  // term of the item's name
        engine::Ref<engine::GameObject> itemSceneObject;
        Item item = Item::key;
        engine::Color glowColor{1, 1, 1, 1};
        void Serialize(engine::Archive& ar);
    };

    static inline engine::Event<Item, float> GetItemEvent;
    static inline bool getItemShow = false;
    static bool GetItemShow() { return getItemShow; }
    // Requests the popup for the item (the delay is passed along; the showing always waits 2 s).
    static void GetItem(Item item, float delay) { GetItemEvent.Invoke(item, delay); }

    engine::Ref<engine::GameObject> UI_GetPanel;
    engine::Ref<engine::Localize> itemLocalize;
    engine::Ref<engine::Image> ItemGlow;
    std::vector<ItemSettings> itemsSettings;

    // Bound to the popup's closing.
    void GetPanel_Closed() { getItemShow = false; }

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnGetItem(Item item, float delay);
    engine::Sequence Showing(Item item);
};
