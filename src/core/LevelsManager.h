#pragma once
// The level catalogue on the core rig and the level progress in the saved game ("lM": one record per
// level type).
//
// This is the saved part and the start-up entry point only: the progress records are kept as they
// were read and written back; the catalogue of levels, the current level and the completion rules
// come with the full catalogue later.
#include <cstdint>
#include <string>
#include <vector>

#include "core/CoreSingleton.h"

class LevelsManager : public CoreSingleton<LevelsManager> {
public:
    // The saved form of one level type's progress. The first letter of the key "аC" is the Cyrillic
    // small letter a (U+0430), written and read as these exact bytes.
    struct LevelsStructPS {
        int lT = 0;  // level type
        int lC = 0;  // levels completed
        int aC = 0;  // attempts
        template <class V>
        void Fields(V& v) {
            v("lT", lT);
            v("lC", lC);
            v("\xD0\xB0"
              "C",
              aC);
        }
        bool operator==(const LevelsStructPS&) const = default;
    };

    // Builds the catalogue when missing (reads the saved game first).
    static void Init();
    // `curBonusLevel` is accepted and not used; null `data`: no saved records.
    void LoadData(int32_t curBonusLevel, const std::vector<std::string>* data);
    // One text per record, in record order.
    std::vector<std::string> ToStrings() const { return records_; }

private:
    std::vector<std::string> records_;
};
