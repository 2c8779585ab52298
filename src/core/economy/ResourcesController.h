#pragma once
// The coin wallet on the core rig and its part of the saved game ("rC", with "cQ" as the fallback
// coin amount of older records).
//
// Every coin grant and payment goes through AddResource, which raises CoinsAdded and saves the game.
// An amount may also be credited blocked for an owner: it is in the balance (and saved) at once but
// stays out of the shown balance until the owner releases it. Blocks are never saved and are all
// dropped at a scene switch (SceneLoader::SceneSwitched, while the wallet is enabled).
//
// Coins are shown to the player times coinsMultiplier (5); the wallet stores and computes unscaled
// amounts, and CoinsAdded carries shown amounts (shown balance, shown change).
//
// Only coins live here: lives, hints and skips are rewards of the same kinds but are held by their
// own services. A balance operation given another type logs "Try to get unexpected resource" and
// acts on the coins all the same.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/rig/CoreSingleton.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/event.h"

class ResourcesController : public CoreSingleton<ResourcesController> {
public:
    enum class ResourceType { UNDEFINED = 0, COIN = 1, LIFE = 2, HINT = 3, SKIP = 4 };

    // (wholeQuantity, addVal), both shown values.
    using ValsAdder = engine::Event<int32_t, int32_t>;

    // One balance with its blocked amounts.
    class Resource {
    public:
        struct BlockItem {
            int32_t quant = 0;
            std::uint64_t owner = 0;  // the blocking object's id (ids are never reused)
        };
        // The saved form of one balance: {"t": type, "q": quantity}.
        struct PackingStruct {
            int t = 0;
            int q = 0;
            template <class V>
            void Fields(V& v) {
                v("t", t);
                v("q", q);
            }
            bool operator==(const PackingStruct&) const = default;
        };

        Resource() = default;
        Resource(ResourceType t, int32_t q) : type(t), quantity(q) {}

        ResourceType GetResType() const { return type; }
        int32_t Quantity() const { return quantity; }
        // The balance to show: blocked amounts left out.
        int32_t QuantityWithBlock() const { return quantity - wholeBlockedVal; }
        void AddVal(int32_t quant);
        void AddToBlock(int32_t quant, const engine::Object* owner);
        // The amount of the owner's first block; 0 when it has none.
        int32_t GetBlockedQuant(const engine::Object* owner) const;
        // Drops every block of the owner.
        void RemoveFromBlock(const engine::Object* owner);
        // Drops every block; the balance is untouched.
        void Clear();
        std::string SaveData() const;
        // Empty text: an UNDEFINED balance of 0. Unreadable text keeps the present values (logged).
        void LoadData(const std::string& data);

        ResourceType type = ResourceType::UNDEFINED;
        int32_t quantity = 0;
        int32_t wholeBlockedVal = 0;
        std::vector<BlockItem> blockItems;
    };

    // Icon and name key of one reward kind, for display.
    struct Item {
        ResourceType type = ResourceType::UNDEFINED;
        std::string icon;     // image path under content/
        std::string nameKey;  // localization term
        void Serialize(engine::Archive& ar) {
            ar("type", type);
            ar("icon", icon);
            ar("nameKey", nameKey);
        }
    };

    // The wallet's saved form: one JSON text per balance (only the coin balance is written).
    struct PackingStruct {
        std::vector<std::string> r;
        template <class V>
        void Fields(V& v) {
            v("r", r);
        }
        bool operator==(const PackingStruct&) const = default;
    };

    // Raised after the shown balance changed, then OnCoinsAdded.
    static inline ValsAdder CoinsAdded;
    static inline engine::Event<> OnCoinsAdded;
    static constexpr int32_t coinsMultiplier = 5;
    // A stored coin amount as the player sees it (times coinsMultiplier), saturating at the int
    // limits: every screen that shows coins goes through this one path.
    static int32_t Shown(int32_t stored);

    Resource coins{ResourceType::COIN, 0};
    std::vector<Item> items;

    // Adds `quantity` (negative to pay), raises CoinsAdded and OnCoinsAdded for coins and saves.
    // The reporting texts name the source of the change; the wallet does not use them.
    void AddResource(ResourceType type, int32_t quantity, bool earned, const std::string& detail,
                     const std::string& simpleDetail);
    void AddResource(ResourceType type, int32_t quantity);
    // Credits `quant` and blocks it for `owner`; no event; saves.
    void AddResourceWithBlock(ResourceType type, int32_t quant, const engine::Object* owner);
    // Releases the owner's blocks and raises CoinsAdded with the released amount; no save.
    void RemoveFromBlock(ResourceType type, const engine::Object* owner);
    // Drops every block; no event, no save.
    void ClearBlocks();
    // The balance, blocked amounts included: what prices are compared with.
    int32_t GetResource(ResourceType type) const;
    // The balance to show (before the factor 5).
    int32_t GetResoruceToShow(ResourceType type) const;
    Resource& GetResourceByType(ResourceType type);
    // Icon and name key of the first `items` entry of the type; none without an entry.
    std::optional<std::string> GetResourceSprite(ResourceType type) const;
    std::optional<std::string> GetResourceNameKey(ResourceType type) const;

    // `coinQuantity` ("cQ") is the amount used when `data` holds no coin entry.
    void LoadData(int32_t coinQuantity, const std::optional<std::string>& data);
    std::string SaveData() const;
    int Coins() const { return coins.Quantity(); }

    void Serialize(engine::Archive& ar) override { ar("items", items); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void CheckType(ResourceType type) const;
    void RaiseCoinsAdded(int32_t change);

    // The text the coin entry was read from, written back while the balance is what it held, so
    // that fields of a newer version survive.
    std::string loadedText_;
    int32_t loadedQuantity_ = 0;
    bool haveCoinEntry_ = false;
    engine::Event<>::Token sceneToken_ = 0;  // ClearBlocks on SceneLoader::SceneSwitched while enabled
};
