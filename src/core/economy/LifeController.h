#pragma once
// The player's lives on the core rig.
//
// A lost level or a restart costs a life; lives come back one per recharge interval up to the limit;
// the limit can be raised for good and, while a ring is worn, by the ring's bonus; lives can be
// given above the limit and stay. The timed unlimited-lives mode ("GodMode_v2") lasts a set number of
// hours from its purchase and survives restarts.
//
// The count and the time of its last change travel in the saved game ("lf" and "lLU"); the limit,
// the ring bonus and the unlimited-lives record have preference keys of their own
// ("RecoverableLifeLimit", "RingAdditionalLifes", "GodMode_v2"). The life events are the level
// hub's: EventsController::OnLifeSpend, OnLifeAdd and OnAllLifeSpend.
//
// The lives are static so that screens read them without a reference. While the game runs the
// lives display counts dynamicMinutesToRecoverLife down and calls AddLife(1) when it runs out; the
// start-up pass (CheckRecoveredLife) makes up for the time the game was closed.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/rig/CoreSingleton.h"
#include "core/rig/ICoreSingleton.h"
#include "core/rig/SaveLoad.h"
#include "engine/clock.h"
#include "engine/kernel/event.h"
#include "engine/kernel/sequence.h"

class GlobalConfigs;

class LifeController : public CoreSingleton<LifeController>, public ICoreSingleton {
public:
    // The unlimited-lives record, saved as JSON under "GodMode_v2".
    struct GodModeData {
        bool godMode = false;
        std::string lastUpdateTime;   // the period's start as display text; written, never read back
        std::string bLastUpdateTime;  // the period's start as a date-time serial in decimal text
        template <class V>
        void Fields(V& v) {
            v("godMode", godMode);
            v("lastUpdateTime", lastUpdateTime);
            v("bLastUpdateTime", bLastUpdateTime);
        }
    };

    static constexpr const char* godModeSaveName = "GodMode_v2";
    static constexpr const char* kLimitKey = "RecoverableLifeLimit";
    static constexpr const char* kRingKey = "RingAdditionalLifes";
    // The most lives a player can hold: grants stop there, and a saved count beyond it is no count.
    static constexpr int32_t kMaxLives = 999;
    // A saved life count ("lf"): decimal text of a whole number from 0 to kMaxLives.
    static bool ReadLifeCount(const std::string& text, int32_t& out);

    // --- static members ---
    static inline engine::Event<> StartGodMode;
    static inline engine::Event<> EndGodMode;

    static inline int32_t recoverableLifeLimit = 3;  // includes the ring bonus
    static inline int32_t ringAdditionalLife = 0;
    static inline int32_t currentLifeCount = 0;      // may exceed the limit when lives are given
    static inline float minutesToRecoverLife = 0;
    // Seconds left until the next life (counted down by the lives display).
    static inline float dynamicMinutesToRecoverLife = 0;
    // When the count last changed or was last brought up to date. A first start counts from the
    // earliest date-time, so the start-up pass fills the lives.
    static inline engine::DateTime lastLifeUpdateTime = engine::DateTime::MinValue().WithKind(engine::DateTime::Kind::Utc);

    // --- instance fields ---
    float secondsToEndGodMode = 0;
    std::optional<GodModeData> godModeData;

    // --- start-up ---
    void Init() override;
    bool IsInInitialize() override { return isInInitialize; }
    bool IsInitialized() override { return isInitialized; }
    float MaxTimeForInit() override { return 0.5f; }

    // Reads the limit, "lf" and "lLU" (called while the saved game is read, before Init).
    void LoadData(const SaveLoad::SaveInfoPS& record);

    // --- operations ---
    void SpendLife();
    // No cap at the limit; the count stops at kMaxLives. `source` and `price` describe the grant
    // for reporting.
    void AddLife(int32_t count, const std::string& source = "", int32_t price = 0);
    void IncreaseLifeLimit(int32_t count);
    // Adds to the ring bonus (and the limit); ResetRingAdditionalLifes takes the whole bonus off.
    void RingAdditionIncrease(int32_t count);
    void ResetRingAdditionalLifes();
    void EnableGodMode();
    static void CheckRecoveredLife();

    bool GodMode() const { return godModeData && godModeData->godMode; }
    bool CanPlay() const { return currentLifeCount > 0 || GodMode(); }
    static int32_t LifeCount() { return currentLifeCount; }
    static void SetLifeCount(int32_t count) { currentLifeCount = count; }

    // --- saved values (for SaveLoad) ---
    // The present life limit.
    int LifeLimit() const { return recoverableLifeLimit; }
    // "lLU": the time of the last change as the decimal text of its date-time serial.
    std::string LastLifeUpdateText() const;
    // "lf": the life count as decimal text.
    std::string CurrentLifeText() const;

    // The developer keys (only with --dev): I, Y, S, A, M.
    void Update() override;

private:
    engine::Sequence GodModePeriod();
    void WriteGodModeData(bool flush);
    static GlobalConfigs* Configs();

    engine::SequenceHandle godModeSequence_;
    // The texts "lf" and "lLU" were read from, written back while the values are what they held.
    std::string lifeText_;
    int32_t lifeTextValue_ = 0;
    std::string lastUpdateText_;
    int64_t lastUpdateTextSerial_ = 0;
};
