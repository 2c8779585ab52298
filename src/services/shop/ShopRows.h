/*
 * Declares widgets that keep their settings and scene references as public fields, carried by
 * Serialize, and do their work in engine callbacks and public handlers. Balances, skip counts and
 * pack contents stay with the controllers and the configuration, so a widget here is a view that
 * can be enabled and disabled repeatedly. Those that listen to static events pair OnEnable with
 * OnDisable. The others read what they need once, in Awake or Start, or act when called.
 */
#pragma once
// The rows of the shop and the store buttons: IAPPurchaser (a buy or restore button of one
// product), the item row for coins or an advertisement, the skip row, the pack texts, the strange
// chest mark, the not-enough-gold panel, the restore result and the no-ads success hook.
#include <string>
#include <vector>

#include "engine/kernel/object.h"
#include "engine/kernel/persistent_event.h"
#include "engine/kernel/sequence.h"
#include "engine/localization/localize.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "services/shop/PurchaseManager.h"
#include "services/shop/PurchasePack.h"
#include "services/shop/StoreFacility.h"

// A forward declaration is enough for the Ref below; the source file includes the full type to
// call Show and Hide.
class UI_Panel;

class IAPPurchaser : public engine::Component {
public:
    // When true, Purchase restores earlier purchases instead of buying, and OnEnable does not fill
    // in a price.
    bool isRestoreButton = false;
    // Used to look up the price, to start the purchase and to recognise the button's own results
    // in the shared events.
    std::string productId;
    engine::PersistentEvent<> OnSuccess;
    engine::PersistentEvent<> OnFailed;
    engine::Ref<engine::Text> priceText;

    void Purchase();
    void Restore();
    void ChangeTexts();
    void PurchaseSuccess(const std::string& id);
    void PurchaseFailed(const std::string& id, store::PurchaseFailureReason reason);

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
};

class StoreRewardTaker : public engine::Component {
public:
    enum class StoreItemType { Tips = 0, Coins = 1, Lifes = 2 };
    // One offer: price buys itemsCount units of the given type. A negative price disables the row;
    // 0 makes it free.
    struct BuyableItem {
        StoreItemType storeItemType = StoreItemType::Tips;
        int price = 0;  // stored coins
        int itemsCount = 0;
        void Serialize(engine::Archive& ar) {
            ar("storeItemType", storeItemType);
            ar("price", price);
            ar("itemsCount", itemsCount);
        }
    };
    BuyableItem buyableItem;
    std::vector<engine::Ref<engine::RectTransform>> rtsToRebuild;
    engine::Ref<engine::Text> itemsQuant;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Button> buyButton;

    // Sells hints whatever storeItemType says; the argument is ignored.
    void BuyTipsForCoins(int unused);
    // Grants itemsCount hints through a rewarded advertisement; the price is not looked at.
    void BuyTipsForAD();
    void ThanksTips(int count);
    void BuyItem();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;

private:
    bool PriceIsValid() const;
};

// Offers skips by purchase, advertisement or coins. Start decides which offers are visible, while
// the advertisement part is refreshed at each enable, on SkipController's events and, for the
// countdown, each frame.
class UI_SkipShop : public engine::Component {
public:
    engine::Ref<engine::Text> T_PlusByPurchase;
    engine::Ref<engine::Text> T_PlusByAD;
    engine::Ref<engine::Text> T_SoftPrice;
    engine::Ref<engine::Text> T_SoftAmount;
    // Shown while no advertisement can be watched; watchAdText takes its place when one can.
    engine::Ref<engine::Text> timer;
    engine::Ref<engine::GameObject> watchAdText;
    engine::Ref<engine::Button> watchAdButton;
    std::vector<engine::Ref<engine::GameObject>> iAPObjects;
    std::vector<engine::Ref<engine::GameObject>> adObjects;
    // Turned on by Start only when purchases and advertisements are both off.
    std::vector<engine::Ref<engine::GameObject>> softObjects;

    // "00 : 00" for a negative time, else hours (not wrapped at 24), minutes and seconds, two
    // digits each, joined by " : ".
    static std::string UpdateTimer(float seconds);

    void GetSkipsByAd();
    // Grants the purchased skips only; the buying itself happens elsewhere.
    void GetSkipsByPurchase();
    void GetSkipsBySoft();
    void UpdateWatchAdQuantity();

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The new amount is ignored, because the refresh reads what it needs from SkipController.
    void NewQuantity(int32_t) { UpdateWatchAdQuantity(); }
    void AdCanWatch();
};

// Shows the hints and coins of one configured pack, chosen by type, and hides the part whose
// amount is not above 0. Hints are also hidden while they are inactive.
class UI_Shop_Pack : public engine::Component {
public:
    PurchaseManager::ResourcesPack::PackType packType = PurchaseManager::ResourcesPack::PackType::Undefined;
    engine::Ref<engine::GameObject> hintObject;
    engine::Ref<engine::LocalizationParams> hintQuantParam;
    engine::Ref<engine::Text> hintQuantText;
    engine::Ref<engine::GameObject> goldObject;
    engine::Ref<engine::Text> goldQuantText;
    void Serialize(engine::Archive& ar) override;
    void Start() override;
};

// Fills in the quantities for hint packs only; with another purchaseType the labels stay as they
// are.
class UI_Shop_PackHandler : public engine::Component {
public:
    struct Pack {
        // Selects the quantity in the hint settings; a size with a negative quantity there is
        // skipped.
        PurchasePack::Size size = PurchasePack::Size::SMALL;
        engine::Ref<engine::LocalizationParams> quantText;
        void Serialize(engine::Archive& ar) {
            ar("size", size);
            ar("quantText", quantText);
        }
    };
    PurchasePack::Type purchaseType = PurchasePack::Type::UNDEFINED;
    std::vector<Pack> packs;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};

// Finds its pack by key, where UI_Shop_Pack goes by type, and shows all four amounts, zeros
// included.
class PurchaseUISetter : public engine::Component {
public:
    std::string purchaseKey;
    engine::Ref<engine::Text> coins;
    engine::Ref<engine::Text> lifes;
    engine::Ref<engine::Text> hints;
    engine::Ref<engine::Text> skips;
    engine::Ref<engine::RectTransform> trToRebuild;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;

private:
    // Waits for two frame ends before forcing the layout, so it must run as a coroutine.
    engine::Sequence Rebuild();
};

// The strange chest's mark: shown while the chest can be opened, hidden while it charges.
class ShopNotificationsCantainer : public engine::Component {
public:
    engine::Ref<engine::GameObject> ChestNotofocation;
    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void CheckStrangeChest();
};

class NotEnoughGoldPanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> storeButton;
    void LoadShop();
    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
};

// Show picks the colour and the localisation term together from one result, then opens the panel.
class UIRestorePurchase : public engine::Component {
public:
    static constexpr const char* successKey = "Store/restorePurchase/success";
    static constexpr const char* failedKey = "Store/restorePurchase/failed";
    // Default colours; Serialize can replace them with archived values.
    engine::Color sucessColor{0.37f, 0.71f, 0.28f, 1};
    engine::Color failedColor{0.85f, 0.33f, 0.31f, 1};
    engine::Ref<engine::Localize> localizeResult;
    engine::Ref<engine::Image> glowImage;
    engine::Ref<UI_Panel> panel;
    void Show(bool success);
    void Hide();
    void Serialize(engine::Archive& ar) override;
};

class UIPurchaseNoAds : public engine::Component {
public:
    // Reports a successful no-ads purchase to PurchaseManager, and only logs when there is none.
    void SuccessBought();
};

class UI_Shop_StarPack : public engine::Component {};
