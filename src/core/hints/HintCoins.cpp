/*
 * Answers the event that opens a step by appending the coins' local positions as a new record, and
 * later plays the newest record back. The coin list, the body list and the records share one index
 * order, set up in Awake, so none of them may be reordered or thinned out alone. Both sequences
 * spread their work over frames and look each object up through its Ref when its turn comes.
 */
#include "core/hints/HintCoins.h"

#include "engine/kernel/registry.h"
#include "engine/kernel/world.h"
#include "mechanics/Coin.h"
#include "mechanics/InteractableObject.h"

LF_REGISTER_COMPONENT(HintCoins)

void HintCoins::Awake() {
    for (Coin* c : engine::World::FindObjectsOfType<Coin>()) {
        coins.emplace_back(c);
        // The coin's own body reference is preferred and the component lookup is the fallback. An
        // entry is added either way, which keeps both lists the same length.
        rigidbodyCoins.emplace_back(c->m_rigidbody.get() ? c->m_rigidbody.get() : c->GetComponent<engine::Rigidbody2D>());
    }
    InteractableObject::ImSavePosEmitters.Add(this, &HintCoins::AddStepIndex);
}

void HintCoins::OnDestroy() { InteractableObject::ImSavePosEmitters.Remove(this, &HintCoins::AddStepIndex); }

void HintCoins::AddStepIndex() {
    if (!coins.empty()) SavePosCoins(coins, coinsPos);
}

void HintCoins::SavePosCoins(const std::vector<engine::Ref<Coin>>& list, std::vector<std::vector<engine::Vec3>>& positions) {
    std::vector<engine::Vec3> record;
    record.reserve(list.size());
    // A coin gone keeps its place in the record, so entry i stays coin i.
    for (const engine::Ref<Coin>& c : list) record.push_back(c ? c->transform().localPosition() : engine::Vec3{});
    positions.push_back(std::move(record));
}

engine::Sequence HintCoins::LoadPosCoins() {
    if (coins.empty() || coinsPos.empty()) co_return;
    // Copied because the loop waits a frame between coins, and a step opened meanwhile may
    // reallocate coinsPos.
    const std::vector<engine::Vec3> record = coinsPos.back();
    for (size_t i = 0; i < record.size(); ++i) {
        if (i < coins.size())
            if (Coin* c = coins[i].get(); c && !c->IsTaken()) c->transform().SetLocalPosition(record[i]);
        co_await engine::NextFrame();
    }
}

engine::Sequence HintCoins::ChangeTypeBodyCoins(engine::RigidbodyType2D typeRigidbody) {
    for (size_t i = 0; i < rigidbodyCoins.size(); ++i) {
        if (engine::Rigidbody2D* rb = rigidbodyCoins[i].get()) {
            rb->SetVelocity({});
            rb->SetAngularVelocity(0);
            rb->SetBodyType(typeRigidbody);
        }
        co_await engine::NextFrame();
    }
}
