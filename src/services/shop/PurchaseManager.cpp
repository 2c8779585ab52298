#include "services/shop/PurchaseManager.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include <nlohmann/json.hpp>

#include "actors/EquipementController.h"
#include "core/economy/HintController.h"
#include "core/economy/LifeController.h"
#include "core/economy/ResourcesController.h"
#include "core/economy/SkipController.h"
#include "core/rig/GlobalConfigs.h"
#include "core/rig/SaveLoad.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "engine/prefs.h"
#include "services/shop/StarterPackTimer.h"

LF_REGISTER_COMPONENT(PurchaseManager)

namespace {
using engine::Prefs;
using Size = PurchasePack::Size;

std::vector<std::function<void()>>& AfterLoadActions() {
    static std::vector<std::function<void()>> v;
    return v;
}
bool& Registered() {
    static bool r = false;
    return r;
}

[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    PurchaseManager::OnNoAdsBought.Clear();
    PurchaseManager::OnSuperPackBought.Clear();
    PurchaseManager::OnUnlockerBought.Clear();
    PurchaseManager::OnDisableStarterPack.Clear();
    PurchaseManager::OnStarterPackLastChance.Clear();
    PurchaseManager::startPackLastChance = false;
    PurchaseManager::lastUpdateTimeStartPack = engine::DateTime();
    PurchaseManager::secondsForStarterPackSale = 0;
    PurchaseManager::boughtCount = 0;
    PurchaseManager::beforeSave = nullptr;
    AfterLoadActions().clear();
    Registered() = false;
});

// A stored purchase flag: set by any text that parses as the boolean true, in any letter case.
bool Flag(const std::string& key) {
    if (!Prefs::HasKey(key)) return false;
    std::string t = Prefs::GetString(key);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t == "true";
}

std::string Id(const char* suffix) { return std::string(PurchaseManager::kApp) + "." + suffix; }

std::vector<std::string> StoredTransactions() {
    std::vector<std::string> out;
    const nlohmann::json j = nlohmann::json::parse(Prefs::GetString(PurchaseManager::kTransactionsKey, "[]"), nullptr, false);
    if (!j.is_array()) {
        engine::Log::Error(std::string("PurchaseManager: \"") + PurchaseManager::kTransactionsKey +
                           "\" does not read as a list of transactions");
        return out;
    }
    for (const auto& e : j)
        if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

const GlobalConfigs* Configs() { return GlobalConfigs::Get(); }
}  // namespace

PurchaseManager::~PurchaseManager() = default;

void PurchaseManager::Serialize(engine::Archive& ar) { ar("debugMultiple", debugMultiple); }

void PurchaseManager::Init() {
    SetInstance(this);
    Registered() = true;
    boughtCount = Prefs::GetInt("IAPCount", 0);
    noADS = Flag("NO_ADS");
    bestDealPack = Flag("BEST_DEAL");
    starterPackTimerBegin = Flag("StarterPack_Begin");
    starterPackLastChanceFailed = Flag("StarterPackLastChance");
    LoadSaleWindow();
    controller = std::make_unique<IAPController>();
    controller->Init(this);
    auto actions = std::move(AfterLoadActions());
    AfterLoadActions().clear();
    for (auto& a : actions)
        if (a) a();
    isInitialized = true;
    RegisterShowListener();
}

void PurchaseManager::LoadSaleWindow() {
    const engine::DateTime now = engine::Clock::UtcNow();
    const GlobalConfigs* configs = Configs();
    const double window = (configs ? configs->hoursToSaleStarterpack : 0) * 60.0 * 60.0;
    engine::DateTime start;
    bool stored = Prefs::HasKey("StarterPack");
    if (stored && !engine::DateTime::FromBinaryString(Prefs::GetString("StarterPack"), start)) {
        engine::Log::Error("PurchaseManager: \"StarterPack\" holds \"" + Prefs::GetString("StarterPack") +
                           "\", not a date; the sale window starts again now");
        stored = false;
    }
    if (stored) {
        lastUpdateTimeStartPack = start;
        if (start.Ticks() == engine::DateTime::MinValue().Ticks()) lastUpdateTimeStartPack = now;
        const double elapsed = static_cast<double>(now.Ticks() - lastUpdateTimeStartPack.Ticks()) /
                               static_cast<double>(engine::DateTime::kTicksPerSecond);
        if (elapsed < window) {
            secondsForStarterPackSale = static_cast<float>(window - elapsed);
        } else if (Prefs::HasKey("StarterPackLastChance")) {
            starterPackLastChanceFailed = Flag("StarterPackLastChance");
        } else {
            startPackLastChance = true;
        }
        return;
    }
    lastUpdateTimeStartPack = now;
    secondsForStarterPackSale = static_cast<float>(window);
    Prefs::SetString("StarterPack", now.ToBinaryString());
    Prefs::Save();
}

void PurchaseManager::Update() {
    if (noADS || !starterPackTimerBegin) return;
    debugSecondsForStarterPackSale = secondsForStarterPackSale;
    if (secondsForStarterPackSale <= 0) return;
    float step = engine::Time::unscaledDeltaTime;
    if (debugMultiple > 0) step *= debugMultiple;
    secondsForStarterPackSale -= step;
    if (secondsForStarterPackSale <= 0) {
        OnStarterPackLastChance.Invoke();
        startPackLastChance = true;
    }
}

void PurchaseManager::OnEnable() { RegisterShowListener(); }

void PurchaseManager::OnDisable() {
    if (showListener_) StarterPackTimer::onStarterPackShow.Remove(this, &PurchaseManager::StartTimer);
    showListener_ = false;
}

void PurchaseManager::RegisterShowListener() {
    if (showListener_ || !isInitialized) return;
    StarterPackTimer::onStarterPackShow.Add(this, &PurchaseManager::StartTimer);
    showListener_ = true;
}

void PurchaseManager::StartTimer() {
    starterPackTimerBegin = true;
    Prefs::SetString("StarterPack_Begin", "True");
}

void PurchaseManager::DisableStarterPack() {
    OnDisableStarterPack.Invoke();
    Prefs::SetString("StarterPackLastChance", "true");
}

void PurchaseManager::AfterLoadAction(std::function<void()> action) {
    if (!action) return;
    if (Registered()) action();
    else AfterLoadActions().push_back(std::move(action));
}

void PurchaseManager::LoadData(const std::string& data) {
    record_.nC.clear();
    packed_.Load(data, record_);
}

bool PurchaseManager::PackAlreadyHeld(const std::string& id) {
    if (id == Id("noadspack") || id == Id("starterpack")) return Flag("NO_ADS");
    if (id == Id("bestdealpack")) return Flag("UNLOCKER");
    if (id == Id("superpack")) return Prefs::GetInt("DiamondArmorShop", 0) == 1;
    return false;
}

store::PurchaseProcessingResult PurchaseManager::PurchaseComplete(const store::Product& product, bool isNewPurchase) {
    const std::string& id = product.definition.id;
    const std::string& transaction = product.transactionID;
    std::vector<std::string> granted = StoredTransactions();
    if (!transaction.empty() && std::find(granted.begin(), granted.end(), transaction) != granted.end()) {
        engine::Log::Info("PurchaseManager: transaction " + transaction + " (" + id + ") was granted before");
        return store::PurchaseProcessingResult::Complete;
    }
    Prefs::HoldSaves();
    if (boughtCount == 0) {
        boughtCount = 1;
        Prefs::SetInt("IAPCount", 1);
    }
    const bool nonConsumable = product.definition.type == store::ProductType::NonConsumable;
    const bool owned = nonConsumable && std::find(record_.nC.begin(), record_.nC.end(), id) != record_.nC.end();
    if (!owned) {
        Grant(id, isNewPurchase, product);
        if (nonConsumable) record_.nC.push_back(id);
    }
    if (!transaction.empty()) {
        granted.push_back(transaction);
        if (granted.size() > kTransactionsKept)
            granted.erase(granted.begin(), granted.end() - static_cast<std::ptrdiff_t>(kTransactionsKept));
        Prefs::SetString(kTransactionsKey, nlohmann::json(granted).dump());
    }
    // The hint count and the owned list travel in the saved game.
    SaveLoad::Save();
    if (beforeSave) beforeSave();
    if (!Prefs::ReleaseSaves(true)) {
        engine::Log::Error("PurchaseManager: " + id + " was granted but not saved; the store delivers it again");
        return store::PurchaseProcessingResult::Pending;
    }
    return store::PurchaseProcessingResult::Complete;
}

void PurchaseManager::Grant(const std::string& id, bool isNewPurchase, const store::Product& product) {
    const GlobalConfigs* configs = Configs();
    auto hints = [&](Size size) {
        const int q = configs ? configs->HintSettings().GetQuantity(size) : -1;
        if (q < 0) {
            engine::Log::Error("PurchaseManager: the hint pack table has no pack for " + id + "; nothing granted");
            return;
        }
        if (HintController* h = CoreSingleton<HintController>::Get()) h->AddHintCount(q, false, "IAP_" + id);
    };
    auto coins = [&](int amount) {
        if (ResourcesController* r = CoreSingleton<ResourcesController>::Get())
            r->AddResource(ResourcesController::ResourceType::COIN, amount, false, "IAP_" + id, "IAP");
    };
    auto life = [](int n) {
        if (LifeController* l = CoreSingleton<LifeController>::Get()) l->IncreaseLifeLimit(n);
    };
    if (id == Id("15tips")) hints(Size::SMALL);
    else if (id == Id("30tips")) hints(Size::MEDIUM);
    else if (id == Id("90tips")) hints(Size::LARGE);
    else if (id == Id("500coins")) coins(500);
    else if (id == Id("1000coins")) coins(1000);
    else if (id == Id("3000coins")) coins(3000);
    else if (id == Id("skiplevel")) {
        if (SkipController* s = CoreSingleton<SkipController>::Get()) s->AddSkipsByPurchase();
    } else if (id == Id("noadspack") || id == Id("starterpack")) {
        if (Flag("NO_ADS")) return;
        if (configs) UsePack(id == Id("noadspack") ? configs->iAPSettings().NoAds() : configs->iAPSettings().StarterPack(), id);
        KnightSkin("2");
        NoADSPurchaseSuccess(isNewPurchase);
        life(1);
        if (isNewPurchase) OfferLog(id, product);
    } else if (id == Id("bestdealpack")) {
        if (Flag("UNLOCKER")) return;
        engine::Log::Info("BUY NO ADS AND UNLOCKER");
        if (configs) UsePack(configs->iAPSettings().BestDeal(), id);
        KnightSkin("2");
        NoADSPurchaseSuccess(isNewPurchase);
        LevelUnlockerPurchase();
        life(1);
        if (isNewPurchase) OfferLog(id, product);
    } else if (id == Id("superpack")) {
        if (Prefs::GetInt("DiamondArmorShop", 0) == 1) return;
        if (configs) UsePack(configs->iAPSettings().SuperPack(), id);
        KnightSkin("3");
        if (LifeController* l = CoreSingleton<LifeController>::Get()) l->EnableGodMode();
        Prefs::SetInt("DiamondArmorShop", 1);
        life(2);
        if (isNewPurchase) {
            OfferLog(id, product);
            OnSuperPackBought.Invoke();
        }
    }
}

void PurchaseManager::UsePack(const ResourcesPack& pack, const std::string& id) {
    if (pack.hints > 0)
        if (HintController* h = CoreSingleton<HintController>::Get()) h->AddHintCount(pack.hints, false, "IAP_" + id);
    if (pack.coins > 0)
        if (ResourcesController* r = CoreSingleton<ResourcesController>::Get())
            r->AddResource(ResourcesController::ResourceType::COIN, pack.coins, false, "IAP_" + id, "IAP");
    if (pack.lifes > 0)
        if (LifeController* l = CoreSingleton<LifeController>::Get()) l->AddLife(pack.lifes, "IAP_" + id);
    if (pack.skips > 0)
        if (SkipController* s = CoreSingleton<SkipController>::Get()) s->AddSkips(pack.skips);
}

void PurchaseManager::KnightSkin(const std::string& skin) {
    EquipementController::Skin_Unlock("Knight", skin);
    EquipementController::SetSkin("Knight", skin, 0);
}

void PurchaseManager::OfferLog(const std::string& id, const store::Product& product) {
    std::ostringstream price;
    price << product.metadata.localizedPrice;
    engine::Log::Info("<color=blue> PLACEMENT OFFER = " + id + " --- " + "notInited" + " --- " + price.str() + "</color>");
}

void PurchaseManager::NoADSPurchaseSuccess(bool isNewPurchase) {
    noADS = true;
    Prefs::SetString("NO_ADS", "True");
    OnNoAdsBought.Invoke();
}

void PurchaseManager::LevelUnlockerPurchase() {
    bestDealPack = true;
    Prefs::SetString("BEST_DEAL", "True");
    OnUnlockerBought.Invoke();
}
