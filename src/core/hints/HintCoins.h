#pragma once
// The loose coins of a level, recorded at the start of every step of play: one record per step with
// the local position of every coin present when the component was made, from which the coins can be
// put back as they were before the latest step. A coin taken since (by the gold run) or destroyed
// is passed over: only a coin still in play is put back.
#include <vector>

#include "core/hints/IStepIndex.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/math.h"
#include "engine/physics/rigidbody2d.h"

class Coin;

class HintCoins : public engine::Component, public IStepIndex {
public:
    // --- fields, in declaration order ---
    std::vector<std::vector<engine::Vec3>> coinsPos;
    std::vector<engine::Ref<Coin>> coins;
    std::vector<engine::Ref<engine::Rigidbody2D>> rigidbodyCoins;

    void AddStepIndex() override;
    // Puts coin i at entry i of the latest record, one coin per frame (a frame also for a coin passed
    // over); the record stays.
    engine::Sequence LoadPosCoins();
    // Stills every coin's body and gives it `typeRigidbody`, one per frame.
    engine::Sequence ChangeTypeBodyCoins(engine::RigidbodyType2D typeRigidbody);
    void SavePosCoins(const std::vector<engine::Ref<Coin>>& list, std::vector<std::vector<engine::Vec3>>& positions);

    void Awake() override;
    void OnDestroy() override;
};
