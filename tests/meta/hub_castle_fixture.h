#pragma once
// The castle scene opened on seeded princess records, with helpers to find its creatures, tap
// world points and step frames.
#include <memory>
#include <string>
#include <vector>

#include "engine/kernel/world.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "flow_fixture.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/PrincessesDataController.h"
#include "meta/castle/RewardManager.h"
#include "meta/Princess.h"
#include "meta/castle/CastleMovementManager.h"
#include "meta/castle/KnightCastleController.h"
#include "meta/castle/TapLogicPawn.h"

namespace hub {

struct Record {
    std::string name;
    int type;  // Olivia 0, Frog 1, Sofia 2
    int skin;  // Olivia 0, Sofia 1, Frog 2
    int coins = 0;
};

// A new game's order: the frog, then Olivia, then Sofia.
inline std::vector<Record> NewGameRecords() { return {{"Frog0", 1, 2}, {"Princess1", 0, 0}, {"Princess2", 2, 1}}; }

// The creature records as the game holds them once loaded.
inline void SeedRecords(const std::vector<Record>& records) {
    auto& live = PrincessesDataController::m_princesses();
    live.clear();
    RewardManager::rewardDatas.clear();
    for (const Record& r : records) {
        auto data = std::make_shared<PrincessData>();
        data->princessName = r.name;
        data->princessType = static_cast<PrincessData::EPrincessType>(r.type);
        data->princessSkin = static_cast<PrincessData::EPrincessSkin>(r.skin);
        data->coins = r.coins;
        live.push_back(data);
        RewardManager::AddNewPrincessData(data);
    }
}

class CastleTest : public flow::FlowTest {
protected:
    // The creature records as the game holds them once loaded, then the castle opened on them.
    void OpenCastle(const std::vector<Record>& records, std::uint64_t seed = 7) {
        Boot();
        SeedRecords(records);
        engine::Random::Global().Seed(seed);
        Open("Castle");
        Step();
        castle = CastleController::Get();
        ASSERT_NE(castle, nullptr);
    }
    // A new game's castle, with Olivia at hand.
    void OpenNewGame() {
        OpenCastle(NewGameRecords());
        olivia = Creature("Princess1[Olivia]");
        ASSERT_NE(olivia, nullptr);
    }
    Princess* Creature(const std::string& objectName) const {
        for (const auto& p : castle->allActivePrincesses)
            if (p && p->gameObject()->name() == objectName) return p.get();
        return nullptr;
    }
    KnightCastleController* Knight() const { return castle->knight.get(); }
    static CastleMovementManager* Router() { return CastleMovementManager::Get(); }
    static engine::Vec2 Feet(engine::Component* c) {
        const engine::Vec3 p = c->transform().position();
        return {p.x, p.y + 0.4f};
    }
    CastleController* castle = nullptr;
    Princess* olivia = nullptr;
};

}  // namespace hub
