#pragma once
// The saved record of one castle creature (a princess or the frog) and the stored root that keeps
// all of them under "PrincessesData". Fields are written in declaration order, enums as numbers.
#include <cstdint>
#include <string>
#include <vector>

struct PrincessData {
    enum class EPrincessType { Olivia = 0, Frog = 1, Sofia = 2 };
    enum class EPrincessSkin { Olivia = 0, Sofia = 1, Frog = 2 };

    std::string princessName;
    int32_t princessID = 0;
    int32_t coins = 0;
    int32_t minutesToTakeCoin = 0;
    std::string skinName;
    int32_t ringIncomeBonus = 0;
    std::vector<std::string> unlockedSkins;
    EPrincessType princessType = EPrincessType::Olivia;
    EPrincessSkin princessSkin = EPrincessSkin::Olivia;

    static const char* TypeName(EPrincessType type);
    // The castle floor whose capacity and figures belong to a creature of this skin: Olivia 1,
    // Sofia 2, Frog 3 (floor 0 is the knight's hall).
    static int FloorOfSkin(EPrincessSkin skin);

    template <class V>
    void Fields(V& v) {
        v("princessName", princessName);
        v("princessID", princessID);
        v("coins", coins);
        v("minutesToTakeCoin", minutesToTakeCoin);
        v("skinName", skinName);
        v("ringIncomeBonus", ringIncomeBonus);
        v("unlockedSkins", unlockedSkins);
        v("princessType", princessType);
        v("princessSkin", princessSkin);
    }
};

struct PrincessJsonWrapData {
    std::vector<PrincessData> allPrincess;
    std::string lastRewardTimeUpdate;

    template <class V>
    void Fields(V& v) {
        v("allPrincess", allPrincess);
        v("lastRewardTimeUpdate", lastRewardTimeUpdate);
    }
};
