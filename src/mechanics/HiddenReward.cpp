/*
 * Keeps the static list of rewards from Awake to OnDestroy and searches it for the nearest
 * collectable one. The list holds weak references, so the search skips entries whose object is
 * gone.
 */
#include "mechanics/HiddenReward.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"

LF_REGISTER_COMPONENT(HiddenReward)

[[maybe_unused]] static const int kReset = engine::RunState::OnReset([] { HiddenReward::hiddenRewards.clear(); });

void HiddenReward::Serialize(engine::Archive& ar) { ar("rewardState", rewardState); }

void HiddenReward::Awake() { hiddenRewards.emplace_back(this); }

void HiddenReward::OnDestroy() {
    // Stale entries are swept out along with this one.
    std::erase_if(hiddenRewards, [this](const engine::Ref<HiddenReward>& r) { return !r || r.get() == this; });
}

HiddenReward* HiddenReward::GetClosestReward(engine::Vec2 toPosition) {
    HiddenReward* best = nullptr;
    float bestDistance = 0;
    for (const auto& r : hiddenRewards) {
        HiddenReward* h = r.get();
        if (!h || !h->IsCollectable()) continue;
        const float d = engine::Vec2::Distance(h->transform().position().xy(), toPosition);
        // Until a first candidate is found bestDistance means nothing, so best is tested first.
        if (!best || d < bestDistance) {
            best = h;
            bestDistance = d;
        }
    }
    return best;
}
