// Particle effects touching 2D colliders (hit messages with their events), sub-emitters removed and
// put back, the looping switch, copies of the live particles; the fluid solver's particle pairs;
// rendering the last frame's objects of one layer into an image; the frame size.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/fluid/fluid_emitter.h"
#include "engine/fluid/fluid_solver.h"
#include "engine/fx/mesh_renderer.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/colliders.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/screen.h"
#include "engine_test.h"

using namespace engine;

namespace {

// Sits on the same object as the particle system, since it asks that object for its
// ParticleSystem. Each message adds one entry: the touched object's name and the number of events
// the system holds for it.
class HitRecorder : public Component, public ParticleCollisionListener {
public:
    std::vector<std::pair<std::string, int>> hits;  // object, its events
    void OnParticleCollision(GameObject* other) override {
        std::vector<ParticleCollisionEvent> events;
        hits.emplace_back(other->name(), GetComponent<ParticleSystem>()->GetCollisionEvents(other, events));
    }
};

class ParticleEffectsTest : public testing_support::EngineTest {
protected:
    // Builds the system on an inactive object, so it begins to play with all these settings in
    // place. With no steady emission and a burst of 8, a cycle gives 8 particles, which the tests
    // count on; a radius of 0 starts them all from one point.
    ParticleSystem* Effect(Vec2 at, bool messages, float lifetime = 2, float duration = 1) {
        GameObject* g = GameObject::Create("Cloud");
        g->transform().SetPosition({at.x, at.y, 0});
        g->SetActive(false);
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->startSpeed = 2;
        ps->startLifetime = lifetime;
        ps->duration = duration;
        ps->shapeRadius = 0;
        ps->emissionRate = 0;
        ps->burstCount = 8;
        ps->collision = true;
        ps->sendCollisionMessages = messages;
        g->SetActive(true);
        return ps;
    }
    // The default size makes a thin upright wall, 0.2 wide and 10 high, centred on the given
    // point.
    GameObject* Wall(const std::string& name, Vec2 at, int layer = 0, Vec2 size = {0.2f, 10}) {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(layer);
        g->transform().SetPosition({at.x, at.y, 0});
        g->AddComponent<BoxCollider2D>()->SetSize(size);
        return g;
    }
};

TEST_F(ParticleEffectsTest, TouchedObjectsGetOneMessageEachWithTheirEvents) {
    // The face of Near is at x = 0.4 and Masked is equally close on the other side. In 0.6 s at
    // speed 2 a particle covers 1.2 units, so Far, whose lower edge is at 4.9, stays out of reach.
    Wall("Near", {0.5f, 0});
    Wall("Far", {0, 5}, 0, {0.2f, 0.2f});
    Wall("Masked", {-0.5f, 0}, 9);
    ParticleSystem* ps = Effect({0, 0}, true);
    // All layers but 9, the one Masked is on. Set before the first step, so no particle moves
    // under the old mask.
    ps->collidesWith = ~(1u << 9);
    auto* rec = ps->gameObject()->AddComponent<HitRecorder>();
    Steps(30, 0.02f);
    // The loop below would pass on an empty list, so at least one hit is required first.
    ASSERT_FALSE(rec->hits.empty());
    for (const auto& [name, events] : rec->hits) {
        EXPECT_EQ(name, "Near");
        EXPECT_GE(events, 1);
    }
    // Without messages the events are still kept, nobody is told.
    ParticleSystem* quiet = Effect({20, 0}, false);
    // As close as Near was, so particles do reach it, and 20 units away from the first effect and
    // its walls.
    Wall("Other", {20.5f, 0});
    auto* deaf = quiet->gameObject()->AddComponent<HitRecorder>();
    Steps(30, 0.02f);
    EXPECT_TRUE(deaf->hits.empty());
}

TEST_F(ParticleEffectsTest, SubEmitterRemovedAndPutBackWithItsSettings) {
    GameObject* holder = GameObject::Create("Puffs");
    auto* sub = holder->AddComponent<ParticleSystem>();
    sub->emissionRate = 0;
    // Longer than the test runs, so none of the particles born here is gone before they are
    // counted.
    sub->startLifetime = 5;
    ParticleSystem* ps = Effect({0, 0}, false, 0.1f);
    ps->looping = false;
    // A probability of 1 makes the count exact: each of the 8 deaths gives one particle.
    ps->AddSubEmitter(sub, ParticleSubEmitterType::Death, InheritColor, 1);
    // 0.2 s, twice the particles' lifetime of 0.1 s, so the whole burst has died.
    Steps(10, 0.02f);
    EXPECT_EQ(sub->particleCount(), 8);  // one per particle that died
    // Read before the removal, because entry 0 no longer exists after it.
    const ParticleSubEmitterType type = ps->GetSubEmitterType(0);
    const int props = ps->GetSubEmitterProperties(0);
    ps->RemoveSubEmitter(0);
    EXPECT_EQ(ps->subEmittersCount(), 0);
    // A probability other than the first one, so the check below cannot be met by a leftover of
    // the old entry.
    ps->AddSubEmitter(sub, type, props, 0.5f);
    EXPECT_EQ(ps->GetSubEmitterSystem(0), sub);
    EXPECT_EQ(ps->GetSubEmitterType(0), ParticleSubEmitterType::Death);
    EXPECT_EQ(ps->GetSubEmitterProperties(0), InheritColor);
    EXPECT_FLOAT_EQ(ps->GetSubEmitterEmitProbability(0), 0.5f);
    // An index past the end gives null.
    EXPECT_EQ(ps->GetSubEmitterSystem(3), nullptr);
}

TEST_F(ParticleEffectsTest, LoopingSwitchAndLiveParticleCopy) {
    ParticleSystem* ps = Effect({0, 0}, false, 0.15f, 0.2f);
    ps->collision = false;
    // 0.4 s is two cycles of 0.2 s.
    Steps(20, 0.02f);
    EXPECT_TRUE(ps->isEmitting());  // looping: a burst every cycle
    ps->looping = false;
    // 0.6 s covers the rest of the running cycle and the 0.15 s its last particles live.
    Steps(30, 0.02f);
    EXPECT_FALSE(ps->IsAlive());
    ps->looping = true;
    // The system has run out by now, so it is started again; one step then brings a new burst of
    // 8.
    ps->Play();
    Steps(1, 0.02f);
    // The copy fills the front of the buffer and says how many; the rest keeps what it held.
    std::vector<Particle> buffer(20);
    // A mark behind the 8 places that get filled, to see that the copy leaves it alone.
    buffer[15].position = {7, 7};
    const int n = ps->GetParticles(buffer);
    EXPECT_EQ(n, 8);
    EXPECT_EQ(buffer[15].position.x, 7);
    std::vector<Particle> small(3);
    // With 8 alive and room for 3, the buffer's size sets the limit.
    EXPECT_EQ(ps->GetParticles(small), 3);
}

TEST_F(ParticleEffectsTest, SolverReportsTouchingParticlePairsOnlyToListeners) {
    GameObject* g = GameObject::Create("Solver");
    auto* solver = g->AddComponent<FluidSolver>();
    GameObject* e = GameObject::Create("Water");
    e->SetLayer(10);
    auto* emitter = e->AddComponent<FluidEmitter>();
    emitter->blueprint = AssetRef<FluidBlueprint>("Fluid Blueprints/Water 60");
    Steps(2, 0.02f);
    std::vector<FluidParticleContact> pairs;
    // Each report replaces the one before, so pairs ends up with the latest. It is copied because
    // the checks run after the steps are over.
    solver->onParticleCollision.Add([&](FluidSolver*, const std::vector<FluidParticleContact>& p) { pairs = p; });
    Steps(3, 0.02f);
    ASSERT_FALSE(pairs.empty());
    for (const FluidParticleContact& c : pairs) {
        // A distance below zero means that the two particles overlap.
        EXPECT_LT(c.distance, 0.0f);
        EXPECT_NE(c.particleA, c.particleB);
        EXPECT_NEAR(c.normal.Length(), 1.0f, 1e-3f);
    }
}

TEST_F(ParticleEffectsTest, RenderToImageThroughALayerMaskFeedsAMeshEmissionMap) {
    Renderer& r = Renderer::Get();
    ASSERT_TRUE(r.Init(true));
    r.SetDrawEveryFrame(true);
    // Ties World::Frame to the renderer for this test. Both hooks are static and would stay in
    // place for later tests, so they are cleared at the end.
    World::drawBegin = [] { Renderer::Get().BeginFrame(); };
    World::drawEnd = [] { Renderer::Get().EndFrame(); };
    GameObject* cam = GameObject::Create("Main");
    cam->AddComponent<Camera>()->orthographicSize = 5;
    for (auto [name, x, layer] : {std::tuple{"Red", -2.0f, 20}, std::tuple{"Blue", 2.0f, 0}}) {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(layer);
        g->transform().SetPosition({x, 0, 0});
        auto* sr = g->AddComponent<SpriteRenderer>();
        sr->size = {3, 3};
        // The name is a plain char pointer here; wrapping one side in a string compares the text,
        // not the addresses.
        sr->color = name == std::string("Red") ? Color::Red() : Color{0, 0, 1, 1};
    }
    // Preview's Render draws the objects of the last frame, so a frame with both sprites has to
    // run first.
    World::Frame(0.02f, 0.02f);
    GameObject* previewObject = GameObject::Create("PreviewCamera");
    Camera* preview = previewObject->AddComponent<Camera>();
    EXPECT_EQ(Camera::main()->gameObject(), cam);
    preview->orthographicSize = 5;
    // Layer 20 alone, which takes in Red and leaves out Blue on layer 0.
    preview->cullingMask = 1u << 20;
    preview->targetWidth = 54;
    preview->targetHeight = 96;
    EXPECT_EQ(Camera::main()->gameObject(), cam);  // a camera drawing into an image is never the main one
    preview->Render();
    ImageRef image = preview->targetTexture;
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 54);
    EXPECT_EQ(image->height, 96);
    // The image is usable as a mesh's emission map.
    GameObject* plane = GameObject::Create("Plane");
    auto* mr = plane->AddComponent<MeshRenderer>();
    mr->shape = MeshShape::Mesh;
    // The corners span 2 by 3, the size expected of the draw command below.
    mr->mesh.vertices = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {2, 3, 0}};
    mr->SetTexture("_EmissionMap", image);
    EXPECT_EQ(mr->GetTexture("_EmissionMap"), image);
    // Plane was made after the first frame, so LastFrame lists it only once another one has run.
    World::Frame(0.02f, 0.02f);
    int images = 0;
    for (const DrawCommand& c : r.LastFrame())
        if (c.owner == "Plane" && c.kind == DrawKind::Image) {
            ++images;
            EXPECT_FLOAT_EQ(c.size.x, 2);
            EXPECT_FLOAT_EQ(c.size.y, 3);
        }
    EXPECT_EQ(images, 1);
    World::drawBegin = nullptr;
    World::drawEnd = nullptr;
    r.SetDrawEveryFrame(false);
    r.Shutdown();
}

TEST_F(ParticleEffectsTest, FrameSizeChangesTheScreenAndBack) {
    Renderer& r = Renderer::Get();
    ASSERT_TRUE(r.Init(true, 540, 960));
    Screen::SetResolution(270, 480, true);
    EXPECT_EQ(Screen::width(), 270);
    EXPECT_EQ(Screen::height(), 480);
    // The main camera's pixel size has to follow the new resolution too.
    EXPECT_EQ(r.MainCamera().pixelWidth, 270);
    // The frame is written into a folder of this test's own, removed at the end.
    char dir[] = "/tmp/lornfield-frame-size-XXXXXX";
    // mkdtemp writes the final name over the X's in dir, which is why dir is a writable array and
    // not a pointer to a literal.
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::filesystem::path png = std::filesystem::path(dir) / "frame.png";
    EXPECT_TRUE(r.SavePng(png.string()));
    std::filesystem::remove_all(dir);
    Screen::SetResolution(540, 960, true);
    EXPECT_EQ(Screen::width(), 540);
    r.Shutdown();
}

}  // namespace
