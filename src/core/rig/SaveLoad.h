#pragma once
// The saved game: one JSON record under the preferences key "saveGame", read once when the core rig
// is built and written whole, and flushed, at every save point.
//
// The record gathers the parts of the services (each owns its part and its format) and SaveLoad's
// own values: beetles, the pending Sofia reward, levels played, flags and the start version.
//
// A stored text that cannot be read as the record (not JSON, not an object, nested deeper than the
// JSON limit, a field of the wrong type or out of range, a service's part that is not a readable JSON
// object or holds a field of the wrong type or a count out of its range) is logged as an error and
// kept under a backup key ("saveGame_corrupt", or "saveGame_corrupt_2" and so on when that one holds
// other text) before anything is written; fields that do not read are taken as missing (their
// defaults), a member that does not parse is left out and the others are read, and what lies past
// the nesting limit is left out (see SaveRecordCheck.h). Keys this version does not know are kept
// and written back after its own, each up to a size limit.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/kernel/event.h"
#include "engine/json_record.h"
#include "engine/kernel/object.h"

class SaveLoad : public engine::Component {
public:
    static constexpr const char* saveGameName = "saveGame";
    static constexpr const char* kCorruptBackupKey = "saveGame_corrupt";

    enum MainSettingsFlags : int32_t { EMPTY = 0, TUTOR_COMPLETE = 1 };
    enum class LevelFlags : int32_t { EMPTY = 0, COMPLETE = 1 };

    // The stored record, fields in the order they are written.
    struct SaveInfoPS {
        std::string lf;               // life count as decimal text
        int32_t cQ = 0;               // always written 0
        std::string rC;               // the wallet
        int32_t bQ = 0;               // beetles
        std::string lLU;              // last life update, date-time serial as text
        int32_t sR = 0;               // pending Sofia reward
        int32_t f = 0;                // MainSettingsFlags
        std::string sV;               // version that first created the save
        std::vector<std::string> lM;  // level progress, one text per level type
        int32_t cBL = 0;              // always written 0
        std::string sC;               // skips
        int32_t tlP = 0;              // levels started
        std::string lC;               // language
        std::vector<std::string> nRs; // pending notification rewards
        std::string hC;               // hints
        std::string aTC;              // A/B group
        std::string pM;               // purchases
        std::string tC;               // tutorials
        std::string rM;               // castle economy
        std::string aC;               // advertisements
        template <class V>
        void Fields(V& v) {
            v("lf", lf);
            v("cQ", cQ);
            v("rC", rC);
            v("bQ", bQ);
            v("lLU", lLU);
            v("sR", sR);
            v("f", f);
            v("sV", sV);
            v("lM", lM);
            v("cBL", cBL);
            v("sC", sC);
            v("tlP", tlP);
            v("lC", lC);
            v("nRs", nRs);
            v("hC", hC);
            v("aTC", aTC);
            v("pM", pM);
            v("tC", tC);
            v("rM", rM);
            v("aC", aC);
        }
    };

    // SaveLoad's own values in memory.
    class SaveInfo {
    public:
        int32_t bugsQuantity = 0;
        std::string lifeCount;       // "lf" as read; not used afterwards
        std::string lastLifeUpdate;  // "lLU" as read; not used afterwards
        int32_t sofiaReward = 0;
        int32_t totalLevelsPlayed = 0;
        int32_t flags = EMPTY;
        std::string startVersion;
    };

    // --- static operations ---
    // Reads the record unless it was read already.
    static void Init();
    static void Load() { ReadPreferences(); }
    static void Save() { WritePreferences(); }

    // Reading returns the pending Sofia reward and clears it; neither reading nor writing saves.
    static int32_t SofiaReward();
    static void SetSofiaReward(int32_t value);
    static void CompleteTutorial();
    static bool TutorialIsComplete() { return CheckFlag(TUTOR_COMPLETE); }
    static void SetFlag(int32_t flag);
    static bool CheckFlag(int32_t flag);
    static bool IsStartWithCurrentVersion();

    static inline engine::Event<> TutorComplete;
    // (wholeQuantity, addVal)
    static inline engine::Event<int32_t, int32_t> BugsAdded;
    static SaveLoad* instance() { return St().instance.get(); }
    static inline int32_t levelsComplete = 0;  // not used
    // Null until the record is read.
    static SaveInfo* saveInfo() { return St().saveInfo.get(); }

    // --- operations on the component ---
    void LevelStart();
    int32_t GetTotalLevelsPlayed() const;
    void AddBugs(int32_t quantity);
    int32_t GetBugs() const;

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    // The record as it would be written now (for the save and for tools).
    static SaveInfoPS BuildRecord();

private:
    static void ReadPreferences();
    static void WritePreferences();
    static void HandOverParts(const SaveInfoPS& record, bool newPlayer);
    static void BackUpCorrupt(const std::string& text);

    struct Statics {
        engine::Ref<SaveLoad> instance;
        std::unique_ptr<SaveInfo> saveInfo;
        SaveInfoPS last;                        // the parts as last read or written
        engine::json::OrderedJson unknownKeys;  // keys of a newer version, written back after ours
        int reads = 0;                          // records read so far in this process
    };
    static Statics& St();
};
