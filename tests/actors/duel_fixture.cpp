/*
 * Brings the yard scene to a known resting state before each test and looks up its fighters by
 * object name on every call, so no pointer outlives a reload.
 */
#include "duel_fixture.h"

#include "actors/UI_MoveButton.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"

namespace duel {

void DuelYardTest::SetUp() {
    EngineTest::SetUp();
    // The stick directions are static and would carry over from an earlier test.
    UI_MoveJoystick::joyDir.clear();
    engine::Time::fixedDeltaTime = kDt;
    ASSERT_TRUE(engine::SceneManager::LoadBuildList());
    const int index = engine::SceneManager::GetSceneByName("DuelYard").buildIndex;
    // A scene absent from the build list must stop here, before its index is loaded.
    ASSERT_GE(index, 0);
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(index));
    ASSERT_NE(Knight(), nullptr);
    ASSERT_NE(Enemy(), nullptr);
    Settle();
}

void DuelYardTest::Settle() { Frames(10); }

KnightCombat::CombatCharacter* DuelYardTest::Fighter(const std::string& name) {
    engine::GameObject* g = engine::GameObject::Find(name);
    return g ? g->GetComponent<KnightCombat::CombatCharacter>() : nullptr;
}

engine::AnimationReference* DuelYardTest::Ref(const std::string& folder, const std::string& name) {
    return engine::Resources::Load<engine::AnimationReference>("Animations/" + folder + "/" + name);
}

std::string DuelYardTest::Current(KnightCombat::CombatCharacter* c) {
    engine::Animation* a = Anim(c)->GetCurrentAnimation();
    return a ? a->name : std::string();
}

}  // namespace duel
