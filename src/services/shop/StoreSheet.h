#pragma once
// The local store's purchase sheet: the product, its price, "Buy" and "Cancel", and in the
// developer mode "Decline" and "Ask later". It lives on the shop panel, hidden, and opens when the
// local store asks for an answer.
#include "engine/kernel/object.h"
#include "engine/widgets/text.h"
#include "core/flow/EventsController.h"
#include "services/shop/StoreFacility.h"

class StoreSheet : public engine::Component {
public:
    engine::Ref<engine::GameObject> sheet;
    engine::Ref<engine::Text> productText;
    engine::Ref<engine::Text> priceText;
    std::vector<engine::Ref<engine::GameObject>> devObjects;

    void Buy();
    void Cancel();
    void Decline();
    void AskLater();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void Open(const store::Product& product);
    void Answer(int answer);
};

// The shop scene: opens the shop at its first frame and, once the shop is closed, goes back to the
// scene the player came from (the castle when there is none).
class ShopScene : public engine::Component {
public:
    void Start() override;
    void Update() override;

private:
    bool opened_ = false;
    bool leaving_ = false;
};

// In the castle, a request for the store (too few coins, hints or lives) opens the shop panel.
class CastleStoreListener : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void GoToStore(EventsController::GoToStoreReason reason);
};
