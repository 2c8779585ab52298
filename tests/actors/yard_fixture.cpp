/*
 * Sets up tests that run against a real scene and gives them creatures to work with. SetUp starts
 * the base fixture, matches the physics step to the frame length and loads the yard, stopping at
 * the first failed check. A test then looks up a creature already in the scene, or builds a probe
 * in code, and can put either at a chosen spot with its motion cleared.
 */
#include "yard_fixture.h"

#include "engine/kernel/time.h"
#include "engine/kernel/world.h"

namespace yard {

void YardTest::SetUp() {
    EngineTest::SetUp();
    engine::Time::fixedDeltaTime = kDt;
    ASSERT_TRUE(engine::SceneManager::LoadBuildList());
    const int index = engine::SceneManager::GetSceneByName("CreatureYard").buildIndex;
    // ASSERT returns from SetUp at once, so a negative index never reaches the load call below.
    ASSERT_GE(index, 0);
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(index));
}

MovableCreature* YardTest::Creature(const std::string& objectName) const {
    engine::GameObject* g = engine::GameObject::Find(objectName);
    return g ? g->GetComponent<MovableCreature>() : nullptr;
}

void YardTest::Place(MovableCreature* c, engine::Vec2 feet) {
    c->m_rigidbody->Teleport(feet, 0);
    c->SetMotionVector(engine::Vec3{}, nullptr);
    c->motionDirrection = engine::Vec3{};
}

ProbeCreature* YardTest::MakeProbe(const std::string& name, const std::string& layer, engine::Vec2 feet) {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->SetLayer(engine::Layers::NameToLayer(layer));
    g->transform().SetPosition({feet.x, feet.y, 0});
    auto* rb = g->AddComponent<engine::Rigidbody2D>();
    auto* cap = g->AddComponent<engine::CapsuleCollider2D>();
    cap->SetSize({0.5f, 1.1f});
    // Half the 1.1 height, so the capsule spans y 0 to 1.1 and the object's origin lies at the
    // feet.
    cap->SetOffset({0, 0.55f});
    cap->SetFriction(1.0f);
    engine::GameObject* visual = engine::GameObject::Create("Visual", &g->transform());
    visual->transform().SetLocalScale({0.55f, 0.55f, 1});
    auto* skel = visual->AddComponent<engine::SkeletonAnimation>();
    skel->skeletonDataAsset.SetPath("Skeletons/Enemy");
    skel->Initialize();
    auto* anim = visual->AddComponent<CreatureSkeletonAnimator>();
    anim->skeletonAnimation = skel;
    // The first element spells out std::pair so that the list's type can be deduced; the remaining
    // braces convert to it.
    for (auto [field, name] : {std::pair{&anim->idle, "idle"}, {&anim->run, "run"}, {&anim->fall, "fall"},
                               {&anim->die, "die"}, {&anim->attack, "attack"}})
        field->SetPath(std::string("Animations/Enemy/") + name);
    anim->Awake();  // its creation step ran before the fields were set
    auto* c = g->AddComponent<ProbeCreature>();
    c->m_rigidbody = rb;
    c->m_capsuleCollider = cap;
    c->m_creatureAnimator = anim;
    c->creatureType = CreatureBase::ECreatureType::Enemy;
    return c;
}

}  // namespace yard
