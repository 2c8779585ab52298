/*
 * Spawns copies of one icon in a timed loop and broadcasts a bounty for each through the static
 * RewardAction. Start checks the setup, and ShowIcons relies on that check when it indexes
 * enemies.
 */
#include "ui/result/UI_EnemyIcons.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/random.h"

LF_REGISTER_COMPONENT(UI_EnemyIcons)

namespace {
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { UI_EnemyIcons::RewardAction.Clear(); });
}  // namespace

void UI_EnemyIcons::Enemy::Serialize(engine::Archive& ar) {
    ar("sprite", sprite);
    ar("minCost", minCost);
    ar("maxCost", maxCost);
}

void UI_EnemyIcons::Serialize(engine::Archive& ar) {
    ar("Icon", Icon);
    ar("enemies", enemies);
}

void UI_EnemyIcons::Start() {
    if (!Icon || enemies.empty()) {
        engine::Log::Error(gameObject()->name() + ": UI_EnemyIcons needs an icon and at least one enemy; no icons are shown");
        return;
    }
    StartCoroutine(ShowIcons());
}

engine::Sequence UI_EnemyIcons::ShowIcons() {
    co_await engine::WaitForSeconds(1.0f);
    engine::Random& random = engine::Random::Global();
    const int n = random.Range(4, 6);
    for (int i = 0; i < n; ++i) {
        // The original is looked up on every pass because it may be destroyed during the wait.
        engine::Image* original = Icon.get();
        if (!original) co_return;
        engine::GameObject* copy = engine::Instantiate(original->gameObject(), &transform());
        const Enemy& enemy = enemies[static_cast<size_t>(random.Range(0, static_cast<int>(enemies.size()) - 1))];
        if (copy)
            if (auto* image = copy->GetComponent<engine::Image>()) image->sprite = enemy.sprite;
        // The upper end is left out: costs 5 and 8 give 5, 6 or 7. When maxCost is not above
        // minCost the bounty is minCost, so Range does not get reversed ends.
        const int32_t bounty = enemy.maxCost > enemy.minCost ? random.Range(enemy.minCost, enemy.maxCost - 1) : enemy.minCost;
        RewardAction.Invoke(bounty);
        // The copy is switched on last, when its sprite is already set.
        if (copy) copy->SetActive(true);
        co_await engine::WaitForSeconds(0.8f);
    }
}
