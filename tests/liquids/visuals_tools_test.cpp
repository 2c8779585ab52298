// Liquid visuals (acid mixed into water, the water trigger against lava and acid, the backdrop
// capture) and the sprite-drop level tools (rock pools, spawners, statistics, the acid save and
// restore keys).
#include <cstdlib>
#include <filesystem>

#include "engine/application.h"
#include "engine/fx/mesh_renderer.h"
#include "engine/fx/particle_system.h"
#include "engine/input.h"
#include "engine/physics/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/screen.h"
#include "liquids/LiquidVisuals.h"
#include "liquids/PollRockOrVapor.h"
#include "liquids/ScreenToTexture.h"
#include "liquids/SpriteDropReactions.h"
#include "liquids_fixture.h"
#include "core/rig/Core.h"

using namespace engine;
using namespace liquids_test;

namespace {

// Checks the liquid visuals and the sprite-drop level tools by building small scenes in code and
// reading the result from the solver, the components and the object tree. The fixture adds nothing
// of its own, so each test places its liquids, calls Rig() where it needs the hub, and then either
// runs frames or calls the component directly. Objects that prepare themselves on activation are
// built inactive and switched on last. Particles are reached through their emitter's slot, which
// solverIndices() turns into an index in the shared solver.
class VisualsToolsTest : public LiquidsTest {};

TEST_F(VisualsToolsTest, AcidHalfMixedIntoWaterTurnsBlackAndStopsTheWater) {
    Place("Water", {0, 0}, 0);
    FluidInteraction* hub = Rig();
    HandPlaced(*hub);
    FluidEmitter* water = hub->Water[0].get();
    // A speed other than 0 is needed first, or the later check for 0 would pass without any
    // reaction.
    water->speed = 3;
    Put(water, 0, {0, 0}, 2.0f);
    // The three particles differ in their last value: 2.0 reacts, while 1.5 and 2.3 lie on either
    // side of the band and must keep their blue.
    Put(water, 1, {1, 0}, 1.5f);
    Put(water, 2, {2, 0}, 2.3f);
    GameObject* g = GameObject::Create("Trigger");
    g->AddComponent<FluidEmitterTrigger>()->Water = water;
    Frames(1);
    FluidSolver* s = water->boundSolver();
    const std::vector<int>& idx = water->solverIndices();
    // Colour and viscosity live in the solver, so slot 0 has to be translated through idx before
    // it is read.
    EXPECT_EQ(s->GetColor(idx[0]).r, 0);
    EXPECT_FLOAT_EQ(s->GetViscosity(idx[0]), 0.1f);
    EXPECT_NE(s->GetColor(idx[1]).b, 0);
    EXPECT_NE(s->GetColor(idx[2]).b, 0);  // 2.3 is outside
    EXPECT_EQ(water->speed, 0);
    EXPECT_TRUE(Logged("Acid in Water"));
}

TEST_F(VisualsToolsTest, WaterTriggerReactsToOneContactPerStepOnlyInPlay) {
    Place("Lava", {0, 0}, 0);
    Place("Acid", {5, 0}, 0);
    FluidInteraction* hub = Rig();
    FluidSolver* solver = FluidInteraction::instance.get();
    GameObject* triggerObject = GameObject::Create("Water trigger");
    auto* trigger = triggerObject->AddComponent<BoxCollider2D>();
    GameObject* rocks = GameObject::Create("Rocks");
    rocks->SetActive(false);
    GameObject* g = GameObject::Create("Water with lava");
    auto* w = g->AddComponent<WaterWithLava>();
    w->Solver = solver;
    w->Lava = hub->Lava[0];
    w->Acid = hub->Acid[0];
    w->WaterTriggers = {trigger};
    // Each contact's other value is an index into this list, so 0 stands for the trigger's
    // collider.
    std::vector<Collider2D*> handles{trigger};
    auto contact = [&](FluidEmitter* e, int slot) {
        FluidContact c;
        c.particle = e->solverIndices()[static_cast<size_t>(slot)];
        c.other = 0;
        return c;
    };
    FluidEmitter* acid = hub->Acid[0].get();
    // The order matters: acid slot 0 comes first and is the one handled. Acid slot 1 and the lava
    // show that the rest of the list is left alone.
    std::vector<FluidContact> list{contact(acid, 0), contact(acid, 1), contact(hub->Lava[0].get(), 0)};
    Core* core = Core::Get();
    ASSERT_NE(core, nullptr);
    // The same contacts are sent twice, first in Pause and then in Play, so the state alone
    // explains the different result.
    core->SetCurrentState(Core::State::Pause);
    w->HandleContacts(list, handles);  // not in play
    EXPECT_GT(acid->life[0], 0);
    core->SetCurrentState(Core::State::Play);
    w->HandleContacts(list, handles);
    EXPECT_EQ(acid->life[0], 0);
    EXPECT_GT(acid->life[1], 0);  // one contact per step
    EXPECT_EQ(acid->speed, 0);
    EXPECT_TRUE(hub->Lava[0]->gameObject()->activeSelf());
    // A second call counts as a new step. With lava as its first contact it switches off both the
    // lava object and the water trigger's object.
    w->HandleContacts({contact(hub->Lava[0].get(), 0)}, handles);
    EXPECT_FALSE(hub->Lava[0]->gameObject()->activeSelf());
    EXPECT_FALSE(triggerObject->activeSelf());
}

TEST_F(VisualsToolsTest, BackdropCaptureRendersATenthOfTheScreenAndRestoresLayers) {
    StartDrawing({0, 0}, 5);
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>()->orthographicSize = 5;
    GameObject* visual = GameObject::Create("Visual");
    GameObject* wall = GameObject::Create("Wall", &visual->transform());
    // Layer 15 is set so that the check after the capture can tell a restored layer from a default
    // one. The flame, a child of the object tagged Fire, ends on layer 24 instead.
    wall->SetLayer(15);
    wall->AddComponent<SpriteRenderer>()->size = {4, 4};
    wall->transform().SetPosition({0, 0, 0.3f});
    GameObject* torch = GameObject::Create("Torch");
    torch->SetTag("Fire");
    GameObject* flame = GameObject::Create("Flame", &torch->transform());
    GameObject* plane = GameObject::Create("PlaneBack");
    plane->AddComponent<MeshRenderer>();
    // The source plane starts switched off. The checks below look at the copy made from it, not at
    // the plane itself.
    plane->SetActive(false);
    GameObject* host = GameObject::Create("Capture");
    auto* capture = host->AddComponent<ScreenToTexture>();
    capture->StartCoroutine(capture->CreateTextures(plane));
    // The capture is a coroutine, so frames have to pass before its texture and its copy can be
    // read.
    Frames(2);
    ASSERT_TRUE(capture->mapScreenRT);
    // Integer division drops any remainder: a width of 540 gives 54, and 545 would give 54 too.
    EXPECT_EQ(capture->mapScreenRT->width, Screen::width() / 10);
    EXPECT_EQ(capture->mapScreenRT->height, Screen::height() / 10);
    EXPECT_EQ(wall->layer(), 15);
    EXPECT_EQ(flame->layer(), 24);
    GameObject* preview = GameObject::Find("PreviewCamera");
    EXPECT_EQ(preview, nullptr);  // made, rendered once and switched off
    GameObject* copy = capture->planeCopy();
    ASSERT_NE(copy, nullptr);
    auto* mr = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(mr->GetTexture("_EmissionMap"), capture->mapScreenRT);
    ASSERT_EQ(mr->mesh.vertices.size(), 4u);
    // An orthographic size of 5 is half the view height, so h is 10. The far vertex at x = w and
    // the copy at -w / 2 put that edge at half the view width.
    const float h = 10, w = h * Screen::aspect();
    EXPECT_NEAR(mr->mesh.vertices[3].x, w, 1e-4f);
    EXPECT_NEAR(copy->transform().position().x, -w / 2, 1e-4f);
    // The divisor is 2.57 and not 2, so with h = 10 the copy sits at about -3.89 and not at -5.
    EXPECT_NEAR(copy->transform().position().y, -h / 2.57f, 1e-4f);
    EXPECT_NEAR(copy->transform().position().z, 0.4f, 1e-4f);
    // The screenshot goes into a folder of this test's own, removed at the end.
    char dir[] = "/tmp/lornfield-backdrop-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so dir must be a writable array and
    // not a pointer to a literal.
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::filesystem::path png = std::filesystem::path(dir) / "backdrop.png";
    EXPECT_TRUE(Screenshot(png.string()));
    std::filesystem::remove_all(dir);
}

TEST_F(VisualsToolsTest, DropConversionsAreIdempotentAndChildHelpersFillTheChildren) {
    GameObject* drop = GameObject::Create("Drop");
    drop->SetActive(false);
    auto* sr = drop->AddComponent<SpriteRenderer>();
    auto* acid = drop->AddComponent<AcidSR>();
    auto* water = drop->AddComponent<WaterSR>();
    GameObject* fx = GameObject::Create("Fx", &drop->transform());
    auto* ps = fx->AddComponent<ParticleSystem>();
    // With automatic play off, a playing system further down can only be the work of
    // Convertation().
    ps->playOnAwake = false;
    auto* vfx = drop->AddComponent<WaterVfx>();
    drop->SetActive(true);
    EXPECT_EQ(vfx->particleSystem.get(), ps);  // taken from the first child
    acid->ConvertationToWater();
    EXPECT_NEAR(sr->color.b, 0.9716981f, 1e-6f);
    EXPECT_NEAR(sr->color.a, 0.7215686f, 1e-6f);
    // Called twice on purpose: the second call must leave the drop black. A sum of 0 covers all
    // three channels, as none of them goes below zero.
    water->Convertation();
    water->Convertation();
    EXPECT_EQ(sr->color.r + sr->color.g + sr->color.b, 0);
    vfx->Convertation();
    vfx->Convertation();
    EXPECT_TRUE(ps->isPlaying());
    // One stop must be enough after two starts, and the second stop must do no harm.
    vfx->StopConvertation();
    vfx->StopConvertation();
    EXPECT_FALSE(ps->isPlaying());

    GameObject* parent = GameObject::Create("Drops");
    parent->SetActive(false);
    for (int i = 0; i < 3; ++i) GameObject::Create("Child", &parent->transform());
    // Both helpers are added while the parent is inactive and after its children exist, so
    // activation finds three children to fill.
    parent->AddComponent<AddOilVfxScriptToChilds>();
    parent->AddComponent<AddVfxToChilds>()->ParticleGO = TemplateRef("Templates/Fire");
    parent->SetActive(true);
    for (Transform* c : parent->transform().children()) {
        EXPECT_NE(c->gameObject()->GetComponent<OilVfx>(), nullptr);
        // Exactly one effect copy per child, and an ASSERT because GetChild(0) on the next line
        // needs it.
        ASSERT_EQ(c->childCount(), 1);
        EXPECT_EQ(c->GetChild(0)->localPosition().x, 0);
    }
}

TEST_F(VisualsToolsTest, ReactionComponentsPrepareTheirRockPools) {
    GameObject* g = GameObject::Create("Reactions");
    g->SetActive(false);
    auto* wl = g->AddComponent<CollWaterLava>();
    wl->RocksTemplates = {TemplateRef("Templates/Rock 1"), TemplateRef("Templates/Rock 2")};
    // Ten is the size of the whole pool and not a number per template: two templates still give
    // ten rocks, not twenty.
    wl->MaxRocksCount = 10;
    auto* la = g->AddComponent<CollLavaWithAcidOrWater>();
    la->RocksTemplatesWater = {TemplateRef("Templates/Rock 3")};
    la->MaxRocksCountWater = 4;
    la->MaxRocksCountAcid = 4;
    g->SetActive(true);
    GameObject* pool = GameObject::Find("RocksPool");
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->transform().childCount(), 10);
    for (Transform* rock : pool->transform().children()) {
        // Pooled rocks wait switched off and parked at x = -100, away from the level, until a
        // reaction needs them.
        EXPECT_FALSE(rock->gameObject()->activeSelf());
        EXPECT_EQ(rock->position().x, -100);
    }
    EXPECT_EQ(wl->Rocks.size(), 10u);
    EXPECT_NE(GameObject::Find("RocksPoolWater"), nullptr);
    // The acid count is 4, but no acid templates were set, so no pool is made. The water side has
    // both and gets its four rocks.
    EXPECT_EQ(GameObject::Find("RocksPoolAcid"), nullptr);
    EXPECT_EQ(la->RocksWater.size(), 4u);
    EXPECT_FALSE(wl->isStartRoutine);
}

TEST_F(VisualsToolsTest, SkullSpawnerUsesTheSetTemplatesOnLayerThirtyThenSwitchesOff) {
    GameObject* g = GameObject::Create("Skulls");
    g->SetActive(false);
    auto* s = g->AddComponent<EmitSkull>();
    s->SkullTemplate0 = TemplateRef("Templates/Rock 1");
    s->SkullTemplate3 = TemplateRef("Templates/Rock 3");
    g->SetActive(true);
    // The spawner does its work within SetActive(true) and then switches itself off, so no frame
    // is needed before the checks.
    EXPECT_FALSE(g->activeSelf());
    // Two templates were assigned, and the list holds just those two, with no empty entries for
    // the other fields.
    EXPECT_EQ(s->skull.size(), 2u);
    GameObject* parent = GameObject::Find("parentSkull");
    ASSERT_NE(parent, nullptr);
    // The skulls hang under parentSkull, which can still be found once the spawner is off.
    ASSERT_EQ(parent->transform().childCount(), 15);
    for (Transform* t : parent->transform().children()) {
        EXPECT_EQ(t->gameObject()->layer(), 30);
        // Which template and which scale a skull gets may vary, so the test accepts either name
        // and checks the scale against its limits, 0.2 to 0.35.
        EXPECT_TRUE(t->gameObject()->name() == "Rock 1" || t->gameObject()->name() == "Rock 3") << t->gameObject()->name();
        const float sc = t->localScale().x;
        EXPECT_GE(sc, 0.2f);
        EXPECT_LE(sc, 0.35f);
    }
}

TEST_F(VisualsToolsTest, StatisticsCountTheLevelsLiquidsAndPinsAndAddUp) {
    Place("Lava", {0, 0}, 0);
    Place("Lava", {3, 0}, 0);
    Place("Water", {6, 0}, 0);
    Spawn("Templates/Pin", {0, 5});
    Spawn("Templates/Pin", {2, 5});
    Spawn("Templates/PinTwoWay", {4, 5});
    Rig();
    GameObject* g = GameObject::Create("Stats");
    auto* st = g->AddComponent<MyStatistic>();
    // Called directly, without a frame. The count of 2 after it shows that adding the component
    // had counted nothing yet.
    st->Ini();
    EXPECT_EQ(st->countLava, 2);
    EXPECT_EQ(st->countWater, 1);
    EXPECT_EQ(st->countEmitters, 3);
    // The two-way pin counts both as a door and as a returnable one: 2 normal plus 1 returnable
    // make 3.
    EXPECT_EQ(st->countDoor, 3);
    EXPECT_EQ(st->countDoorReturnable, 1);
    EXPECT_EQ(st->countDoorNormal, 2);
    EXPECT_EQ(st->countChain, 0);
    st->Ini();
    EXPECT_EQ(st->countLava, 4);  // not reset first
}

TEST_F(VisualsToolsTest, AcidSaveAndRestoreKeysSkipParticlesThatMovedOn) {
    Place("Acid", {0, 0}, 0);
    FluidInteraction* hub = Rig();
    GameObject* g = GameObject::Create("Acid test");
    auto* t = g->AddComponent<TestReturnableAcid>();
    Frames(1);
    ASSERT_EQ(t->Acid.get(), hub->Acid[0].get());
    // Runs one frame with the key down and one with it up, clearing the input after each, so every
    // call is a single fresh press.
    auto press = [&](KeyCode k) {
        Input::InjectKeyDown(k);
        Frames(1);
        Input::BeginFrame();
        Input::InjectKeyUp(k);
        Frames(1);
        Input::BeginFrame();
    };
    press(KeyCode::S);
    EXPECT_FALSE(Logged("Save acid position"));  // developer runs only
    Application::SetDevMode(true);
    press(KeyCode::V);
    EXPECT_FALSE(Logged("Teleport Acid"));  // V before S restores nothing
    press(KeyCode::S);
    EXPECT_TRUE(Logged("Save acid position"));
    FluidEmitter* acid = hub->Acid[0].get();
    FluidSolver* s = acid->boundSolver();
    // Keeps the solver index that slot 0 has at the time of saving. After the particle dies the
    // slot no longer leads to it, so the later reads use this number.
    const int first = acid->solverIndices()[0];
    const Vec3 saved = t->posIndicies[0];
    // Sixty frames let the acid move away from the saved places, so that a wrong restore would
    // show as a jump.
    Frames(60);
    acid->life[0] = 0;  // dies: its slot now holds another particle
    Frames(1);
    const Vec3 before = s->GetPosition(first);
    // The press below runs two frames. With the solver stopped, the particle cannot drift
    // meanwhile, and a changed position could come only from the restore.
    s->SetEnabled(false);
    press(KeyCode::V);
    EXPECT_TRUE(Logged("Teleport Acid"));
    // The restore ran, as the log shows, yet the particle that had left its slot keeps its
    // position.
    EXPECT_EQ(s->GetPosition(first).x, before.x);
    (void)saved;
    Application::SetDevMode(false);
}

}  // namespace
