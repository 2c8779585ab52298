#pragma once
// Hints on the core rig, and its part of the saved game ("hC").
//
// This is the saved part, kept as it was read and written back unchanged, and the hint count that the
// screens show with its change notice; the hint solver itself comes with the full service later.
#include <cstdint>
#include <string>

#include "core/rig/CoreSingleton.h"
#include "engine/kernel/event.h"

class HintController : public CoreSingleton<HintController> {
public:
    void LoadData(const std::string& data) { savedText_ = data; }
    std::string SaveData() const { return savedText_; }

    // The hints the player has, and the notice raised after the count changes.
    int32_t hintsCount = 0;
    static inline engine::Event<> HintsCountChange;
    // Raised at every hint request.
    static inline engine::Event<> TryToGetHint;

    // Whether the level has a hint solution. The solver comes with the full service; until then the
    // answer is this flag (no solution unless set).
    bool hintsAvailable = false;
    bool HintsIsAvail() const { return hintsAvailable; }
    // Adds hints (`paid` and `detail` describe the grant for reporting) and raises HintsCountChange.
    void AddHintCount(int32_t count, bool paid, const std::string& detail) {
        (void)paid;
        (void)detail;
        hintsCount += count;
        HintsCountChange.Invoke();
    }

private:
    std::string savedText_;
};
