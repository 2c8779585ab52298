#pragma once
// The tutorial state store on the core rig: the tutorial states that travel in the saved game ("tC"),
// taken over from the older separate preference keys when the saved game has none.
//
// This is the saved part and the state of each slot; the free-use bits, the unlocking of tutorials
// and the tutorial sequences come with the full tutorial service later.
#include <string>

#include "core/rig/CoreSingleton.h"
#include "core/rig/PackedText.h"

class TutorController : public CoreSingleton<TutorController> {
public:
    // The tutorial slots, and the states a slot moves through (forward only).
    enum class TYPE { Knight = 0, Frog = 1, Olivia = 2, DoubleReward = 3, Rats = 4, Sofi = 5, Hint = 6 };
    enum class STATE { NotShown = 0, NeedShow = 1, InProgress = 2, Done = 3 };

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
