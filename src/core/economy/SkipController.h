#pragma once
// Level skips on the core rig, and its part of the saved game ("sC").
//
// A skip wins the current level at once. Skips are bought, granted by packs and rewards, or earned
// by a rewarded advertisement; after each such advertisement a cooldown of adHoursCooldown hours
// runs, and the advertisements watched are counted per local calendar day.
//
// A skip wins through the level's WinLooseCondition (BY_SKIP). The level HUD's skip shop belongs to
// the user interface, which sets the ShowSkipShop hook.
#include <cstdint>
#include <functional>
#include <string>

#include "core/rig/CoreSingleton.h"
#include "engine/kernel/archive.h"
#include "engine/clock.h"
#include "engine/kernel/event.h"

class SkipController : public CoreSingleton<SkipController> {
public:
    // The "sC" text.
    struct PackingData {
        int q = 0;
        int tW = 0;
        std::string lDWA;   // the UTC time of writing as display text; not read back
        std::string bLDWA;  // lastDayWatchedAD as a date-time serial
        std::string rADT;   // resetAdDateTime as a date-time serial
        template <class V>
        void Fields(V& v) {
            v("q", q);
            v("tW", tW);
            v("lDWA", lDWA);
            v("bLDWA", bLDWA);
            v("rADT", rADT);
        }
    };

    // --- static members ---
    static inline engine::Event<int32_t> NewQuantity;  // the new skip count, after every change
    static inline engine::Event<> OnAdCanWatch;        // the advertisement cooldown has run out
    // Shows the level HUD's skip shop panel (set by the level HUD).
    static inline std::function<void()> ShowSkipShop;

    // --- editor values ---
    int32_t maxQuantityToWatchInDay = 3;
    int32_t addQuantityByPurchase = 5;
    int32_t addQuantityByAd = 1;
    int32_t addQuantityBySoft = 1;
    int32_t softCost = 100;  // stored coins (shown times 5)
    int32_t adHoursCooldown = 3;

    // --- state ---
    int32_t quantity = 0;
    int32_t todayWatched = 0;
    bool needShowSkipReminder = false;  // not saved
    engine::DateTime lastDayWatchedAD;  // local date at midnight
    engine::DateTime resetAdDateTime;   // UTC
    float adRemainTimer = 0;            // seconds of cooldown left; 0 or less: none
    bool canWatchAD = false;

    // False once the level's result is decided or a win is on its way (waiting out its delay): the
    // rules would drop a skip's report then, so no skip is taken or offered.
    static bool LevelAcceptsSkip();
    // When the level no longer accepts a skip: takes nothing and returns false. Without skips: shows
    // the skip shop and returns false. Otherwise spends one, raises NewQuantity, wins the level and
    // returns true (the win saves the game).
    bool Skip();
    void AddSkipsByAd();
    void AddSkipsByPurchase();
    // Grants skips and saves (the coin offer pays first, so the grant must be kept too).
    void AddSkips(int32_t addQuantity);
    // Starts a new day's count when the local date has changed; the advertisements left today.
    int32_t GetAdQuantityToWatch();
    int32_t GetQuantity() const { return quantity; }
    int32_t GetAddQuantityByPurchase() const { return addQuantityByPurchase; }
    int32_t GetAddQuantityByAd() const { return addQuantityByAd; }
    int32_t GetAddQuantityBySoft() const { return addQuantityBySoft; }
    int32_t GetSoftCost() const { return softCost; }
    bool NeedShowSkipReminder() const { return needShowSkipReminder; }
    void SetNeedShowSkipReminder(bool v) { needShowSkipReminder = v; }

    std::string ToJson() const;
    void LoadData(const std::string& savedData);
    void CheckAdTimeCooldown();

    void Serialize(engine::Archive& ar) override;
    // The advertisement cooldown.
    void Update() override;

private:
    void Changed();
    // The text "sC" was read from and the values it held, written back while they are unchanged.
    std::string loadedText_;
    PackingData loaded_;
    bool haveLoaded_ = false;
};
