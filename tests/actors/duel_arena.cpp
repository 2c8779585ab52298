#include "duel_arena.h"

#include "actors/UI_MoveJoystick.h"
#include "engine/kernel/time.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"

namespace duel {

void DuelArenaTest::SetUp() {
    EngineTest::SetUp();
    UI_MoveJoystick::joyDir.clear();
    engine::Time::fixedDeltaTime = kDt;
    engine::Random::InitState(engine::Random::kDefaultSeed);
    ASSERT_TRUE(engine::SceneManager::LoadBuildList());
    const int index = engine::SceneManager::GetSceneByName("DuelArena").buildIndex;
    ASSERT_GE(index, 0);
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(index));
    ASSERT_NE(Player(), nullptr);
    ASSERT_NE(Enemy(), nullptr);
    ASSERT_NE(Switch(), nullptr);
    Frames(10);
}

KnightCombat::CombatCharacter_Controller* DuelArenaTest::Player() { return KnightCombat::CombatCharacter_Controller::get(); }

KnightCombat::CombatCharacter_AI* DuelArenaTest::Enemy(const std::string& name) {
    engine::GameObject* g = engine::GameObject::Find(name);
    return g ? g->GetComponent<KnightCombat::CombatCharacter_AI>() : nullptr;
}

void DuelArenaTest::PlaceAt(KnightCombat::CombatCharacter* c, float x) {
    engine::Vec3 p = c->transform().position();
    p.x = x;
    c->transform().SetPosition(p);
    if (engine::Rigidbody2D* b = c->m_rigidbody.get()) {
        b->SetPosition(p.xy());
        b->SetVelocity({});
    }
}

void DuelArenaTest::StartFight(const std::string& enemy) {
    KnightCombat::CombatCharacter_AI* e = Enemy(enemy);
    PlaceAt(e, X(Player()->gameObject()) + 2.5f);
    ASSERT_TRUE(StepUntil([&] { return e->aiState == KnightCombat::CombatCharacter_AI::EAIState::Combat; }, 200, kDt));
    Frames(3);
}

}  // namespace duel
