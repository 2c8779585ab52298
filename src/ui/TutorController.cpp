#include "ui/TutorController.h"

#include "engine/prefs.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(TutorController)

void TutorController::LoadData(const std::string& data) {
    record_ = PackingRecord{};
    if (data.empty()) {
        // The states of older versions, each under a key of its own.
        using engine::Prefs;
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
        if (Prefs::HasKey("DailyChestUse")) record_.bV |= 8;
        record_.hS = 0;
        packed_.Clear();
    } else {
        packed_.Load(data, record_);
    }
    loaded_ = true;
}
