/*
 * Sets up the small world the hazard tests share and fills it with hand-made bodies. Gravity goes
 * off after the base set-up, and the physics step is set to kDt, the same length as a frame, so
 * each frame brings one step. Creature builds on Box, and Count reads the captured log, where many
 * effects of a hazard can be observed.
 */
#include "hazards_fixture.h"

#include "core/flow/GameplayController.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/physics/physics2d.h"

namespace hazards {

void HazardTest::SetUp() {
    EngineTest::SetUp();
    engine::Physics2D::SetGravity({0, 0});
    engine::Time::fixedDeltaTime = kDt;
}

engine::GameObject* HazardTest::Box(const std::string& name, const std::string& layer, engine::Vec2 at, engine::Vec2 size,
                                    bool trigger, bool body) {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->SetLayer(engine::Layers::NameToLayer(layer));
    g->transform().SetPosition({at.x, at.y, 0});
    if (body) {
        auto* rb = g->AddComponent<engine::Rigidbody2D>();
        rb->SetGravityScale(0);
    }
    auto* box = g->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return g;
}

Health* HazardTest::Creature(const std::string& name, const std::string& layer, engine::Vec2 at, float points,
                             std::vector<Health::DamageType> resist) {
    engine::GameObject* g = Box(name, layer, at, {0.5f, 0.5f}, false, true);
    auto* c = g->AddComponent<Dummy>();
    auto* h = g->AddComponent<Health>();
    // Health and creature refer to each other, so both links are made here by hand.
    h->creature = c;
    h->health = points;
    h->resistTypes = std::move(resist);
    c->health = h;
    return h;
}

void HazardTest::Flow() { engine::GameObject::Create("Flow")->AddComponent<GameplayController>(); }

int HazardTest::Count(const std::string& fragment) {
    int n = 0;
    // A message counts once, however often the fragment occurs in it.
    for (const engine::LogEntry& e : engine::Log::Captured())
        if (e.message.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace hazards
