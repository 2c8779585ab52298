#pragma once
// The tutorial state store on the core rig: the tutorial states that travel in the saved game ("tC"),
// taken over from the older separate preference keys when the saved game has none.
//
// This is the saved part only; the tutorial sequences and what each state unlocks come with the full
// tutorial service later.
#include <string>

#include "core/rig/CoreSingleton.h"
#include "core/rig/PackedText.h"

class TutorController : public CoreSingleton<TutorController> {
public:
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

    void LoadData(const std::string& data);
    std::string SaveData() const { return packed_.Write(record_); }
    const PackingRecord& State() const { return record_; }
    bool IsLoaded() const { return loaded_; }

private:
    PackingRecord record_;
    PackedText<PackingRecord> packed_;
    bool loaded_ = false;
};
