/*
 * Reads the stored record once, repairs what it can, hands each service its part, and gathers
 * those parts again at every save. Reading runs from raw text through salvage, typed fields, range
 * repair and part checks, and the text is backed up whenever something had to be dropped. The
 * in-memory values, the last known parts and the unknown keys sit in one shared static state, and
 * a save is refused until a read has filled it. The gameplay calls change those values, raise
 * events where listeners need them, and then save.
 */
#include "core/rig/SaveLoad.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "core/economy/ABTestsController.h"
#include "core/economy/HintController.h"
#include "core/flow/LevelsManager.h"
#include "core/economy/LifeController.h"
#include "core/device/LocalizationsController.h"
#include "core/economy/ResourcesController.h"
#include "core/economy/Saturating.h"
#include "core/economy/SkipController.h"
#include "core/rig/SaveRecordCheck.h"
#include "engine/application.h"
#include "engine/kernel/log.h"
#include "engine/prefs.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "meta/castle/RewardManager.h"
#include "services/AdController.h"
#include "services/NotificationController.h"
#include "services/shop/PurchaseManager.h"
#include "ui/TutorController.h"

LF_REGISTER_COMPONENT(SaveLoad)

using engine::json::OrderedJson;

// The state is built on first use, and the same first call registers the hook that replaces it
// with an empty one when the run state resets. After a reset saveInfo is null again, so the next
// Init reads the record anew.
SaveLoad::Statics& SaveLoad::St() {
    static Statics s;
    [[maybe_unused]] static const int reset = engine::RunState::OnReset([] { St() = Statics(); });
    return s;
}

namespace {
// These static members live outside Statics, so the hook in St() does not reach them and they need
// one of their own.
[[maybe_unused]] const int kResetStaticMembers = engine::RunState::OnReset([] {
    SaveLoad::TutorComplete.Clear();
    SaveLoad::BugsAdded.Clear();
    SaveLoad::levelsComplete = 0;
});
}  // namespace

namespace {
// Reads the stored record field by field: a field of the wrong type, or a number outside its range,
// reads as missing and is named in `faulty`. A null reads as missing and is no fault.
class TolerantReader {
public:
    // Holds a reference, not a copy: the parsed object must outlive the reader.
    explicit TolerantReader(const OrderedJson& object) : object_(object) {}
    std::vector<std::string> faulty;

    void operator()(std::string_view key, std::string& field) {
        const OrderedJson* j = Find(key);
        if (!j) return;
        // The field is written only on success, so a faulty key leaves the default that the caller
        // put there.
        if (j->is_string()) field = j->get<std::string>();
        else faulty.emplace_back(key);
    }
    void operator()(std::string_view key, int32_t& field) {
        const OrderedJson* j = Find(key);
        if (!j) return;
        // A number with a fraction part, such as 3.0, is not an integer kind and falls through to
        // the fault at the end.
        if (j->is_number_integer()) {
            // Both integer kinds read through int64; an unsigned beyond its range fails the test below.
            if (j->is_number_unsigned() && j->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
                faulty.emplace_back(key);
                return;
            }
            int64_t v = j->get<int64_t>();
            // A stored -5 is taken as it is; 3000000000 is stopped by the unsigned test above, and
            // -3000000000 fails here. Nothing is clamped or wrapped: the field keeps its default.
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                field = static_cast<int32_t>(v);
                return;
            }
        }
        faulty.emplace_back(key);
    }
    // An array keeps its text entries; any other entry is dropped and the field named.
    void operator()(std::string_view key, std::vector<std::string>& field) {
        const OrderedJson* j = Find(key);
        if (!j) return;
        if (!j->is_array()) {
            faulty.emplace_back(key);
            return;
        }
        // The array ["a", 7, "b"] gives "a" and "b" and names the key once, however many entries
        // are dropped.
        std::vector<std::string> out;
        bool bad = false;
        for (const auto& e : *j) {
            if (e.is_string()) out.push_back(e.get<std::string>());
            else bad = true;
        }
        if (bad) faulty.emplace_back(key);
        // The whole field is replaced, even by an empty list; only a missing key or a non-array
        // leaves the old content.
        field = std::move(out);
    }

private:
    // Null for a missing key and for a JSON null alike, which is why neither is reported as a
    // fault.
    const OrderedJson* Find(std::string_view key) const {
        auto it = object_.find(key);
        if (it == object_.end() || it->is_null()) return nullptr;
        return &*it;
    }
    const OrderedJson& object_;
};

// Collects the record's own keys, so that any other key can be kept for a newer version.
struct KeyLister {
    // Filled by passing the lister to Fields, so a field added to the record there counts as known
    // without a second list to maintain.
    std::vector<std::string> keys;
    template <class F>
    void operator()(std::string_view key, F&) {
        keys.emplace_back(key);
    }
};

// A part of the record that is a JSON text of its own reads when it is empty or a JSON object.
bool PartReads(const std::string& text) {
    // Text nested past the limit does not count as readable either, since only the Ok status
    // passes.
    OrderedJson value;
    return text.empty() ||
           (engine::json::ParseText(text, value) == engine::json::ParseStatus::Ok && value.is_object());
}

// The parts (and the texts nested in them) that the services would fail to read and reset.
std::vector<std::string> UnreadableParts(const SaveLoad::SaveInfoPS& r) {
    // Expects the record after RepairRecord, so that it judges the texts the services will really
    // receive. It only names what it finds and changes nothing.
    std::vector<std::string> out;
    const std::pair<const char*, const std::string*> parts[] = {
        {"rC", &r.rC}, {"sC", &r.sC}, {"lC", &r.lC}, {"hC", &r.hC}, {"aTC", &r.aTC},
        {"pM", &r.pM}, {"tC", &r.tC}, {"rM", &r.rM}, {"aC", &r.aC}};
    for (auto [name, text] : parts)
        if (!PartReads(*text)) out.emplace_back(name);
    for (size_t i = 0; i < r.lM.size(); ++i)
        if (!PartReads(r.lM[i])) out.push_back("lM[" + std::to_string(i) + "]");
    // The wallet holds its entries as texts, the castle economy its chest.
    OrderedJson part;
    // An unreadable wallet text was named above already, so its entries are looked at only when
    // the text parses as an object.
    if (engine::json::ParseText(r.rC, part) == engine::json::ParseStatus::Ok && part.is_object()) {
        // A missing "r" is no fault, but one that is present and not an array is named as a whole,
        // without an index.
        if (auto it = part.find("r"); it != part.end() && it->is_array()) {
            for (size_t i = 0; i < it->size(); ++i) {
                const OrderedJson& e = (*it)[i];
                if (!e.is_string() || !PartReads(e.get<std::string>())) out.push_back("rC.r[" + std::to_string(i) + "]");
            }
        } else if (it != part.end()) {
            out.emplace_back("rC.r");
        }
    }
    if (engine::json::ParseText(r.rM, part) == engine::json::ParseStatus::Ok && part.is_object()) {
        if (auto it = part.find("dCCD"); it != part.end() && (!it->is_string() || !PartReads(it->get<std::string>())))
            out.emplace_back("rM.dCCD");
    }
    return out;
}

// The items "bQ" and "sR" give "bQ, sR"; an empty list gives empty text.
std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
    return out;
}

template <class T>
T* Service(const char* name) {
    // Each caller tests the result and skips a missing service, so one absent service costs only
    // its own part of the load or save.
    T* t = CoreSingleton<T>::Get();
    if (!t) engine::Log::Error(std::string("saveGame: ") + name + " is not available");
    return t;
}
}  // namespace

// ---------------------------------------------------------------- static operations
void SaveLoad::Init() {
    // ReadPreferences sets saveInfo before it hands the parts over, so a service that calls back
    // into Init while loading does not start a second read. Load itself has no such guard.
    if (!St().saveInfo) Load();
}

void SaveLoad::BackUpCorrupt(const std::string& text) {
    using engine::Prefs;
    // Empty text holds nothing worth keeping and would only use up a key.
    if (text.empty()) return;
    std::string key = kCorruptBackupKey;
    // Tries "saveGame_corrupt", then "saveGame_corrupt_2" and on to "saveGame_corrupt_1000", and
    // stops at the first free one. Earlier backups are not overwritten, and a damaged record that
    // is read again at the next start does not take a second key.
    for (int n = 2; Prefs::HasKey(key); ++n) {
        if (Prefs::GetString(key) == text) return;  // this text is kept already
        if (n > 1000) {
            engine::Log::Error("saveGame: no free backup key for the unreadable record");
            return;
        }
        key = std::string(kCorruptBackupKey) + "_" + std::to_string(n);
    }
    Prefs::SetString(key, text);
    // Flushed at once, so that the copy is stored before a later save replaces the main record.
    Prefs::Save();
    engine::Log::Error("saveGame: the unreadable record is kept under \"" + key + "\"");
}

void SaveLoad::ReadPreferences() {
    using engine::Prefs;
    Statics& s = St();
    // The life service is asked for first, before anything is read: when this is the first service
    // request of the process it builds the rig, whose creation step reads the record itself. That
    // read is the one read; handing the parts over a second time would add them up twice.
    const int readsBefore = s.reads;
    LifeController* life = Service<LifeController>("LifeController");
    // A changed count means that the nested call has done the whole read, including the handing
    // over.
    if (s.reads != readsBefore) return;
    ++s.reads;
    // Emptied before each read, because AppendNew expects keys that are not there yet and a
    // repeated Load would otherwise add them twice.
    s.unknownKeys = OrderedJson::object();
    SaveInfoPS record;
    bool stored = false;

    if (Prefs::HasKey(saveGameName)) {
        const std::string text = Prefs::GetString(saveGameName);
        OrderedJson parsed;
        engine::json::ParseStatus status = engine::json::ParseText(text, parsed);
        // Text that is too deep still yields an object cut off at the limit, so it is read on as
        // damaged and not rejected.
        bool tooDeep = status == engine::json::ParseStatus::TooDeep;
        bool salvaged = false;
        if (status == engine::json::ParseStatus::Broken) {
            // One bad token costs only the member that holds it.
            std::vector<save_check::Dropped> dropped;
            // Salvage may itself meet a member nested too deep and raises tooDeep through the
            // reference; the status then follows it, so that the depth report below still appears.
            if (save_check::SalvageMembers(text, parsed, dropped, tooDeep)) {
                status = tooDeep ? engine::json::ParseStatus::TooDeep : engine::json::ParseStatus::Ok;
                salvaged = true;
                for (const save_check::Dropped& d : dropped)
                    engine::Log::Error("saveGame: the member \"" + d.key + "\" does not read (" + d.reason +
                                       "); it is left out and the rest is read");
            }
        }
        // Reached after salvage: what is still broken has no opening brace to work from. An array
        // or a plain number parses but is no record, and takes the same way. As stored stays
        // false, the player is then set up as new.
        if (status == engine::json::ParseStatus::Broken || !parsed.is_object()) {
            engine::Log::Error(std::string("saveGame: the stored record is ") +
                               (text.empty()                                     ? "empty"
                                : status == engine::json::ParseStatus::Broken ? "not JSON"
                                                                                 : "not a JSON object") +
                               "; the game starts from a new save");
            BackUpCorrupt(text);
        } else {
            stored = true;
            bool damaged = salvaged;
            if (tooDeep) {
                engine::Log::Error("saveGame: the stored record is nested deeper than " +
                                   std::to_string(engine::json::kMaxNesting) +
                                   " levels; what lies deeper is left out and the rest is read");
                damaged = true;
            }
            TolerantReader reader(parsed);
            record.Fields(reader);
            if (!reader.faulty.empty()) {
                engine::Log::Error("saveGame: fields of the wrong type read as missing: " + Join(reader.faulty));
                damaged = true;
            }
            // Runs before the part check, because it rewrites the part texts it repairs. Parts
            // that do not parse at all are left to the next step.
            if (const std::vector<std::string> out = save_check::RepairRecord(record); !out.empty()) {
                engine::Log::Error("saveGame: values that do not read or lie outside their range read as their "
                                   "defaults: " + Join(out));
                damaged = true;
            }
            if (const std::vector<std::string> parts = UnreadableParts(record); !parts.empty()) {
                engine::Log::Error("saveGame: parts that do not read, which their services start anew: " + Join(parts));
                damaged = true;
            }
            // One backup covers all the faults found so far, and it holds the original text, not
            // the repaired record.
            if (damaged) BackUpCorrupt(text);
            KeyLister own;
            record.Fields(own);
            for (auto it = parsed.begin(); it != parsed.end(); ++it) {
                bool known = false;
                for (const auto& k : own.keys) known = known || k == it.key();
                if (known) continue;
                // A key that reached the nesting limit was cut short: it is kept only in the backup.
                if (tooDeep && 1 + engine::json::NestingDepth(it.value()) >= engine::json::kMaxNesting) {
                    engine::Log::Error("saveGame: the key \"" + it.key() + "\" is nested too deep and is left out");
                    continue;
                }
                // A huge member would be rewritten at every save: beyond the limit it is dropped
                // (the record as read is kept aside).
                if (const size_t size = engine::json::Dump(it.value()).size(); size > save_check::kMaxUnknownMemberBytes) {
                    engine::Log::Error("saveGame: the unknown key \"" + it.key() + "\" holds " + std::to_string(size) +
                                       " bytes, more than " + std::to_string(save_check::kMaxUnknownMemberBytes) +
                                       "; it is left out");
                    if (!damaged) BackUpCorrupt(text);
                    damaged = true;
                    continue;
                }
                engine::json::AppendNew(s.unknownKeys, it.key(), it.value());
            }
        }
    }

    auto info = std::make_unique<SaveInfo>();
    if (stored) {
        info->flags = record.f;
        info->bugsQuantity = record.bQ;
        info->lifeCount = record.lf;
        info->lastLifeUpdate = record.lLU;
        info->sofiaReward = record.sR;
        info->totalLevelsPlayed = record.tlP;
        // A record without a start version counts as one from "0.1", so it does not pass for a
        // save begun with the running version.
        info->startVersion = record.sV.empty() ? "0.1" : record.sV;
    } else {
        // A new player starts with 5 beetles and the running version as the start version. The
        // life texts stay empty if the life service is missing.
        info->flags = EMPTY;
        info->bugsQuantity = 5;
        info->lifeCount = life ? std::to_string(life->LifeLimit()) : std::string();
        info->lastLifeUpdate = life ? life->LastLifeUpdateText() : std::string();
        info->sofiaReward = 0;
        info->totalLevelsPlayed = 0;
        info->startVersion = engine::Application::Version();
    }
    // Set before the parts go out: from here on Init does nothing and saving is allowed, so
    // services may use SaveLoad while they load.
    s.saveInfo = std::move(info);
    // BuildRecord starts from this copy, so it has to hold the parts before any service can
    // trigger a save.
    s.last = record;
    HandOverParts(record, !stored);
}

// A new player still goes through every service, with an empty part, so each one gets its load
// call in both cases. The order is fixed, with the wallet first and then lives and levels.
void SaveLoad::HandOverParts(const SaveInfoPS& record, bool newPlayer) {
    if (auto* r = Service<ResourcesController>("ResourcesController")) {
        // No wallet text is passed as nullopt, which differs from a stored record whose wallet
        // text is empty.
        if (newPlayer) r->LoadData(0, std::nullopt);
        else r->LoadData(record.cQ, record.rC);
    }
    if (auto* l = Service<LifeController>("LifeController")) l->LoadData(newPlayer ? SaveInfoPS{} : record);
    if (auto* m = Service<LevelsManager>("LevelsManager")) m->LoadData(newPlayer ? 0 : record.cBL, newPlayer ? nullptr : &record.lM);

    const SaveInfoPS none;
    const SaveInfoPS& parts = newPlayer ? none : record;
    if (auto* x = Service<SkipController>("SkipController")) x->LoadData(parts.sC);
    if (auto* x = Service<LocalizationsController>("LocalizationsController")) x->LoadData(parts.lC);
    if (auto* x = Service<NotificationController>("NotificationController")) x->LoadNotificationRewards(parts.nRs);
    if (auto* x = Service<HintController>("HintController")) x->LoadData(parts.hC);
    if (auto* x = Service<ABTestsController>("ABTestsController")) x->LoadData(parts.aTC);
    if (auto* x = Service<PurchaseManager>("PurchaseManager")) x->LoadData(parts.pM);
    if (auto* x = Service<TutorController>("TutorController")) x->LoadData(parts.tC);
    if (auto* x = Service<RewardManager>("RewardManager")) x->LoadData(parts.rM);
    if (auto* x = Service<AdController>("AdController")) x->LoadData(parts.aC);
}

SaveLoad::SaveInfoPS SaveLoad::BuildRecord() {
    Statics& s = St();
    // Before the first read this gives the last known record, which is a default one, and asks no
    // service.
    if (!s.saveInfo) return s.last;
    SaveInfoPS ps = s.last;  // a service that is gone keeps its part as last read or written
    const SaveInfo& info = *s.saveInfo;
    LifeController* life = Service<LifeController>("LifeController");
    if (life) {
        // Lives come from the service and not from info.lifeCount, which holds only the text as it
        // was read.
        ps.lf = life->CurrentLifeText();
        ps.lLU = life->LastLifeUpdateText();
    }
    // The value read from an older record went to the wallet together with rC at load. Writing 0
    // keeps the next load from handing the same amount over again.
    ps.cQ = 0;
    if (auto* x = Service<ResourcesController>("ResourcesController")) ps.rC = x->SaveData();
    ps.bQ = info.bugsQuantity;
    ps.sR = info.sofiaReward;
    ps.f = info.flags;
    ps.sV = info.startVersion;
    if (auto* x = Service<LevelsManager>("LevelsManager")) ps.lM = x->ToStrings();
    ps.cBL = 0;
    if (auto* x = Service<SkipController>("SkipController")) ps.sC = x->ToJson();
    ps.tlP = info.totalLevelsPlayed;
    if (auto* x = Service<LocalizationsController>("LocalizationsController")) ps.lC = x->ToJson();
    if (auto* x = Service<NotificationController>("NotificationController")) ps.nRs = x->SaveNotificationRewards();
    if (auto* x = Service<HintController>("HintController")) ps.hC = x->SaveData();
    if (auto* x = Service<ABTestsController>("ABTestsController")) ps.aTC = x->SaveData();
    if (auto* x = Service<PurchaseManager>("PurchaseManager")) ps.pM = x->SaveData();
    if (auto* x = Service<TutorController>("TutorController")) ps.tC = x->SaveData();
    if (auto* x = Service<RewardManager>("RewardManager")) ps.rM = x->SaveData();
    if (auto* x = Service<AdController>("AdController")) ps.aC = x->SaveData();
    return ps;
}

void SaveLoad::WritePreferences() {
    Statics& s = St();
    if (!s.saveInfo) {
        // Never write defaults over a record that was not read.
        engine::Log::Error("saveGame: not saved, the saved game was never read");
        return;
    }
    // Unknown keys are not part of the built record and join only the JSON below, after the
    // record's own fields.
    SaveInfoPS ps = BuildRecord();
    OrderedJson out = engine::json::ToJson(ps);
    // Unknown keys are none of the record's own, and each is there once.
    for (auto it = s.unknownKeys.begin(); it != s.unknownKeys.end(); ++it)
        engine::json::AppendNew(out, it.key(), it.value());
    engine::Prefs::SetString(saveGameName, engine::json::Dump(out));
    engine::Prefs::Save();
    // Moved only after the JSON has been built from it; from now on this is the fallback for a
    // service that goes away.
    s.last = std::move(ps);
}

// With 50 pending, the first call returns 50 and the next returns 0. Until a save follows, the
// stored record still holds the 50, so the caller should save once the reward is granted.
int32_t SaveLoad::SofiaReward() {
    Init();
    SaveInfo* info = saveInfo();
    if (!info) return 0;
    int32_t v = info->sofiaReward;
    info->sofiaReward = 0;
    return v;
}

// Replaces the pending reward and does not add to it.
void SaveLoad::SetSofiaReward(int32_t value) {
    Init();
    if (SaveInfo* info = saveInfo()) info->sofiaReward = value;
}

void SaveLoad::CompleteTutorial() {
    Init();
    // A second call ends here, so the event is raised and the record saved only on the first
    // completion.
    if (!saveInfo() || CheckFlag(TUTOR_COMPLETE)) return;
    // Set before the event, so listeners already see the tutorial as complete; the save comes
    // last, so it includes what they change.
    SetFlag(TUTOR_COMPLETE);
    TutorComplete.Invoke();
    Save();
}

void SaveLoad::SetFlag(int32_t flag) {
    // Adds bits and cannot clear one. It neither reads nor saves: before the record is read the
    // call has no effect, and afterwards the caller must save.
    if (SaveInfo* info = saveInfo()) info->flags |= flag;
}

bool SaveLoad::CheckFlag(int32_t flag) {
    SaveInfo* info = saveInfo();
    // True when at least one bit of the mask is set, so EMPTY gives false, as does a record that
    // is not read yet.
    return info && (info->flags & flag) != 0;
}

bool SaveLoad::IsStartWithCurrentVersion() {
    Init();
    SaveInfo* info = saveInfo();
    // True for a save created by this same version, since a new player's start version is the
    // running one and later saves carry it on unchanged.
    return info && info->startVersion == engine::Application::Version();
}

// ---------------------------------------------------------------- component
void SaveLoad::Awake() { St().instance = this; }

void SaveLoad::OnApplicationPause(bool paused) {
    // Saves only on the way into the pause, because a paused app may be ended without another
    // call. Resuming writes nothing.
    if (paused) Save();
}

void SaveLoad::LevelStart() {
    Init();
    // Counts starts, not completions. The saturating add stands in for a plain +, whose overflow
    // would be undefined for a signed count.
    if (SaveInfo* info = saveInfo()) info->totalLevelsPlayed = saturating::Add(info->totalLevelsPlayed, 1);
    Save();
}

// Does not trigger a read, so it gives 0 until something else has read the record.
int32_t SaveLoad::GetTotalLevelsPlayed() const {
    SaveInfo* info = saveInfo();
    return info ? info->totalLevelsPlayed : 0;
}

void SaveLoad::AddBugs(int32_t quantity) {
    Init();
    SaveInfo* info = saveInfo();
    if (!info) return;
    info->bugsQuantity = saturating::Add(info->bugsQuantity, quantity);
    // Adding 3 to 5 beetles sends 8 and 3: the new total first, then the change. Listeners run
    // before the save, so what they change is written with it.
    BugsAdded.Invoke(info->bugsQuantity, quantity);
    Save();
}

// Although const, this may read the record and load all the services on the first call.
int32_t SaveLoad::GetBugs() const {
    Init();
    SaveInfo* info = saveInfo();
    return info ? info->bugsQuantity : 0;
}
