#pragma once
// The tutorial state store on the core rig: the tutorial states that travel in the saved game ("tC"),
// taken over from the older separate preference keys when the saved game has none.
//
// Seven tutorial slots, each NotShown, NeedShow, InProgress or Done (moving forward only), and four
// free-use bits (a set bit: that free use is spent). Nothing here saves: a change reaches the device
// with the next save of the whole saved game. The one-shot tutorial keys live beside it in the
// preferences, each written with an explicit save by its panel.
#include <string>

#include "core/rig/CoreSingleton.h"
#include "core/rig/PackedText.h"

class TutorController : public CoreSingleton<TutorController> {
public:
    // The tutorial slots, and the states a slot moves through (forward only).
    enum class TYPE { Knight = 0, Frog = 1, Olivia = 2, DoubleReward = 3, Rats = 4, Sofi = 5, Hint = 6 };
    enum class STATE { NotShown = 0, NeedShow = 1, InProgress = 2, Done = 3 };
    enum class BV_Value { Warp_FreeUsed = 0, AccelerationReward_FreeUsed = 1, DoubleReward_FreeUsed = 2, CastleChest_FreeUsed = 3 };

    // Set at the end of every LoadData.
    static inline bool BV_isInit = false;

    struct PackingRecord {
        int bV = 0;   // free-use bits
        int kS = 0;   // knight
        int fS = 0;   // frog
        int oS = 0;   // Olivia
        int dRS = 0;  // double reward
        int rS = 0;   // rats
        int sS = 0;   // Sofia
        int hS = 0;   // hint
        template <class V>
        void Fields(V& v) {
            v("bV", bV);
            v("kS", kS);
            v("fS", fS);
            v("oS", oS);
            v("dRS", dRS);
            v("rS", rS);
            v("sS", sS);
            v("hS", hS);
        }
        bool operator==(const PackingRecord&) const = default;
    };

    // The slot's state; a type outside the seven slots reads as NotShown.
    STATE GetSTATE(TYPE type) const;
    // Stores the state whatever the slot held; a type outside the seven slots is ignored. Nothing is
    // saved here: the state travels with the next save of the whole record.
    void SetSTATE(TYPE type, STATE state);

    // NeedShow or InProgress.
    bool GetTutorInProgress(TYPE type) const;
    bool GetBV(BV_Value bit) const;
    // Sets the bit; no operation clears one.
    void SetBV(BV_Value bit);
    // The rats slot is due, or not yet shown while the Sofia rats event runs ("sofiaEventActive" 1).
    bool Rats_TutorInProgress() const;
    bool Any_TutorInProgress() const;

    // Fills the store from the saved "tC" text; no text takes over the older keys. A text that does
    // not read logs an error and leaves every slot at its start; the text itself is kept (and saved
    // back) until a slot or bit changes.
    void LoadData(const std::string& data);
    std::string SaveData() const { return packed_.Write(record_); }
    const PackingRecord& State() const { return record_; }
    bool IsLoaded() const { return loaded_; }

private:
    int* Slot(TYPE type);

    PackingRecord record_;
    PackedText<PackingRecord> packed_;
    bool loaded_ = false;
};
