/*
 * Keeps the tutorial states and free-use bits in one record and answers questions about them.
 * LoadData has to run first, since it replaces the whole record, either from the saved text or
 * from the older preference keys. Reads and writes of a state both go through Slot, which maps a
 * type to its field.
 */
#include "ui/TutorController.h"

#include "engine/json_record.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/prefs.h"
#include "meta/castle/CastleController.h"

LF_REGISTER_COMPONENT(TutorController)

void TutorController::LoadData(const std::string& data) {
    record_ = PackingRecord{};
    if (data.empty()) {
        // The states of older versions, each under a key of its own.
        using engine::Prefs;
        // A missing key leaves the field at the 0 it got from the reset above, which is NotShown
        // for a slot.
        auto legacy = [](const char* key, int& field) {
            if (Prefs::HasKey(key)) field = Prefs::GetInt(key);
        };
        legacy("BV", record_.bV);
        legacy("KnightSTATE", record_.kS);
        legacy("FrogSTATE", record_.fS);
        legacy("PrincessSTATE", record_.oS);
        legacy("DoubleRewardSTATE", record_.dRS);
        legacy("RatsSTATE", record_.rS);
        legacy("Princess2STATE", record_.sS);
        // 8 is 1 << 3, the bit of CastleChest_FreeUsed; it is added with OR so that the bits taken
        // from \"BV\" survive.
        if (Prefs::HasKey("DailyChestUse")) record_.bV |= 8;
        record_.hS = 0;
        packed_.Clear();
    } else {
        // A trial read into a throwaway record, done only to log an error; the real record is
        // filled by packed_, which also keeps the text.
        PackingRecord probe;
        if (!engine::json::Read(data, probe))
            engine::Log::Error("TutorController: the saved tutorial states (\"tC\") do not read in full; what does not read starts anew: " + data);
        packed_.Load(data, record_);
    }
    loaded_ = true;
    BV_isInit = true;
}

bool TutorController::GetTutorInProgress(TYPE type) const {
    STATE s = GetSTATE(type);
    return s == STATE::NeedShow || s == STATE::InProgress;
}

bool TutorController::GetBV(BV_Value bit) const {
    // Shifting as unsigned, with the count kept below 32, stays defined for any bit value. With bV
    // at 10 (binary 1010), bits 1 and 3 read as set and bits 0 and 2 as clear.
    return (static_cast<unsigned>(record_.bV) >> (static_cast<unsigned>(bit) % 32u)) & 1u;
}

void TutorController::SetBV(BV_Value bit) {
    record_.bV = static_cast<int>(static_cast<unsigned>(record_.bV) | (1u << (static_cast<unsigned>(bit) % 32u)));
}

bool TutorController::Rats_TutorInProgress() const {
    STATE rats = GetSTATE(TYPE::Rats);
    if (rats == STATE::NeedShow) return true;
    return rats == STATE::NotShown && CastleController::isSofiaEventActive();
}

bool TutorController::Any_TutorInProgress() const {
    // The bounds follow the values of TYPE, Knight 0 to Hint 6, so a new slot needs a higher limit
    // here and a case in Slot. Rats is asked again below because its event can count while the
    // slot is still NotShown.
    for (int t = 0; t <= 6; ++t)
        if (GetTutorInProgress(static_cast<TYPE>(t))) return true;
    return Rats_TutorInProgress();
}

int* TutorController::Slot(TYPE type) {
    switch (type) {
        case TYPE::Knight: return &record_.kS;
        case TYPE::Frog: return &record_.fS;
        case TYPE::Olivia: return &record_.oS;
        case TYPE::DoubleReward: return &record_.dRS;
        case TYPE::Rats: return &record_.rS;
        case TYPE::Sofi: return &record_.sS;
        case TYPE::Hint: return &record_.hS;
    }
    return nullptr;
}

TutorController::STATE TutorController::GetSTATE(TYPE type) const {
    // The cast lets the const read share Slot with SetSTATE; the field is only read through it.
    const int* slot = const_cast<TutorController*>(this)->Slot(type);
    return slot ? static_cast<STATE>(*slot) : STATE::NotShown;
}

void TutorController::SetSTATE(TYPE type, STATE state) {
    if (int* slot = Slot(type)) *slot = static_cast<int>(state);
}
