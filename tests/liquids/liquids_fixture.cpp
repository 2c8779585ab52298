/*
 * Builds a liquid level from template nodes and gives tests direct access to single particles.
 * Placeholders go in first and Rig comes last, because activating the rig sets up the hub from the
 * emitters already there. After that a test either steps frames or calls HandPlaced, which stops
 * the solver so that positions and codes written through Put stay as they are. Drawing is
 * optional, and one flag ties the hooks StartDrawing installs to their removal in TearDown.
 */
#include "liquids_fixture.h"

#include "engine/kernel/loader.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/prefs.h"
#include "engine/render/renderer.h"
#include "liquids/CreatureHarm.h"

namespace liquids_test {

using engine::GameObject;
using engine::Vec2;

void LiquidsTest::SetUp() {
    EngineTest::SetUp();
    engine::Prefs::OpenInMemory();
    // Must equal the frame length Frames uses, or a frame would no longer hold exactly one physics
    // step.
    engine::Time::fixedDeltaTime = kStep;
}

void LiquidsTest::TearDown() {
    if (drawing_) {
        // The hooks go before the renderer shuts down, so no later frame can draw through them.
        engine::World::drawBegin = nullptr;
        engine::World::drawEnd = nullptr;
        engine::Renderer::Get().Shutdown();
    }
    EngineTest::TearDown();
}

GameObject* LiquidsTest::Spawn(const std::string& templ, Vec2 at) {
    nlohmann::json nodes = nlohmann::json::array({{{"template", templ}, {"position", {at.x, at.y, 0}}}});
    std::vector<GameObject*> made = engine::DataLoader::Build(nodes, "test", {});
    return made.empty() ? nullptr : made.front();
}

EmitFromTemplate* LiquidsTest::Place(const std::string& kind, Vec2 at, int capacity) {
    GameObject* g = Spawn("Templates/Placeholder " + kind, at);
    EmitFromTemplate* p = g ? g->GetComponent<EmitFromTemplate>() : nullptr;
    if (p) p->capacity = static_cast<EmitFromTemplate::Capacity>(capacity);
    return p;
}

FluidInteraction* LiquidsTest::Rig(const std::function<void(FluidInteraction&)>& prepare) {
    nlohmann::json nodes = nlohmann::json::array({{{"template", "Templates/Liquid Rig"}}});
    engine::DataLoader::Options inactive;
    inactive.active = false;
    std::vector<GameObject*> made = engine::DataLoader::Build(nodes, "test", inactive);
    if (made.empty()) return nullptr;
    FluidInteraction* hub = made.front()->GetComponent<FluidInteraction>();
    // Runs while the rig is still inactive, so changed fields are in place when SetActive starts
    // the set-up.
    if (prepare && hub) prepare(*hub);
    made.front()->SetActive(true);
    return hub;
}

void LiquidsTest::HandPlaced(FluidInteraction& hub) {
    if (engine::FluidSolver* s = FluidInteraction::instance.get()) s->SetEnabled(false);
    hub.skipFrames = 0;  // the step counter as at the level's first step
    const float pure[] = {9, 1, 3, 5};
    float row = 0;
    for (const FluidInteraction::EmitterList* list : {&hub.Lava, &hub.Water, &hub.Acid, &hub.Oil}) {
        const float code = pure[list == &hub.Lava ? 0 : list == &hub.Water ? 1 : list == &hub.Acid ? 2 : 3];
        for (const auto& ref : *list) {
            engine::FluidEmitter* e = ref.get();
            if (!e) continue;
            // Slots lie 3 apart along x and emitters 3 apart along y, so slot 2 of the second
            // emitter sits at (1006, 1003), too far from its neighbours to react.
            for (int slot = 0; slot < e->slotCount(); ++slot) Put(e, slot, {1000.0f + 3.0f * slot, 1000.0f + 3.0f * row}, code);
            row += 1;
        }
    }
}

void LiquidsTest::Put(engine::FluidEmitter* e, int slot, Vec2 at, float code) {
    e->TeleportSlot(slot, {at.x, at.y, 0});
    // User data is addressed by solver index, not by slot, hence the lookup through solverIndices.
    e->boundSolver()->SetUserData(e->solverIndices()[static_cast<size_t>(slot)], {code, code, code, code});
}

float LiquidsTest::Code(engine::FluidEmitter* e, int slot) {
    return e->boundSolver()->GetUserData(e->solverIndices()[static_cast<size_t>(slot)]).x;
}

void LiquidsTest::StartDrawing(Vec2 cameraAt, float orthographicSize) {
    engine::Renderer& r = engine::Renderer::Get();
    // A repeated call only moves the camera; the renderer and hooks are set up once.
    if (!drawing_) {
        r.Init(true, 540, 960);
        engine::World::drawBegin = [] { engine::Renderer::Get().BeginFrame(); };
        engine::World::drawEnd = [] { engine::Renderer::Get().EndFrame(); };
        drawing_ = true;
    }
    r.MainCamera().position = cameraAt;
    r.MainCamera().orthographicSize = orthographicSize;
    r.MainCamera().background = {0.239f, 0.290f, 0.361f, 1};  // the far wall
}

bool LiquidsTest::Screenshot(const std::string& file) { return engine::Renderer::Get().SavePng(file); }

void LiquidsTest::RecordHits() {
    // Matches names that begin with Creature, so "Creature 2" has health and "Big Creature" has
    // none.
    CreatureHarm::health().has = [](GameObject* g) { return g->name().rfind("Creature", 0) == 0; };
    CreatureHarm::health().getDamage = [this](GameObject* g, float points, int type) {
        hits.push_back({g->name(), points, type, engine::Time::time});
        return true;
    };
}

int LiquidsTest::Count(const std::string& fragment) {
    int n = 0;
    for (const engine::LogEntry& e : engine::Log::Captured())
        if (e.message.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace liquids_test
