/*
 * Gives the actor tests a level without its own fighters and entrance door, then a separate floor
 * and makers for boxes, knights and enemies. SetUp runs the flow set-up first, because the level
 * is opened on top of it, and the knight and enemy makers return null when their template yields
 * no object.
 */
#include "fighters_fixture.h"

#include "engine/kernel/asset.h"
#include "engine/kernel/time.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"

namespace fighters {

void FightersTest::SetUp() {
    FlowTest::SetUp();
    engine::Time::fixedDeltaTime = kDt;
    Open("Level_002");
    for (const char* name : {"Knight", "Enemy", "EntranceDoor"})
        if (engine::GameObject* g = engine::GameObject::Find(name)) engine::Object::DestroyImmediate(g);
    // Centre x 210 and width 60 span 180 to 240; height 1 around y -0.5 puts the top at 0.
    Box("TestFloor", "Floor", (kFloorLeft + kFloorRight) / 2, -0.5f, kFloorRight - kFloorLeft, 1);
}

engine::GameObject* FightersTest::Box(const std::string& name, const std::string& layer, float x, float y, float w,
                                      float h, bool trigger) {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->SetLayer(engine::Layers::NameToLayer(layer));
    g->transform().SetPosition({x, y, 0});
    auto* box = g->AddComponent<engine::BoxCollider2D>();
    box->SetSize({w, h});
    box->SetIsTrigger(trigger);
    return g;
}

Hero* FightersTest::MakeKnight(float x, float y) {
    engine::GameObject* g = engine::Instantiate(engine::TemplateRef{"Templates/Knight"}, {x, y, 0});
    return g ? g->GetComponent<Hero>() : nullptr;
}

Enemy* FightersTest::MakeEnemy(float x, float y) {
    engine::GameObject* g = engine::Instantiate(engine::TemplateRef{"Templates/Enemy"}, {x, y, 0});
    return g ? g->GetComponent<Enemy>() : nullptr;
}

void FightersTest::Place(MovableCreature* c, float x, float y) {
    // Body and wanted motion are reset together, so a placed creature doesn't walk on.
    c->m_rigidbody->Teleport({x, y}, 0);
    c->SetMotionVector(engine::Vec3{}, nullptr);
    c->motionDirrection = engine::Vec3{};
}

}  // namespace fighters
