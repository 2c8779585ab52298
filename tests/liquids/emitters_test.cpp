// Placeholders becoming emitters: blueprint paths, the copy under the solver, companions and their
// designer actions, gas capacities, bad placeholder data, the solver and background depths, and the
// edge ground for liquids.
#include <cmath>

#include "engine/fluid/fluid_assets.h"
#include "engine/fluid/particle_advector.h"
#include "engine/fx/mesh_renderer.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/physics/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "liquids/EdgeToBoxManager.h"
#include "liquids/EmittersInteraction.h"
#include "liquids/FluidSolverController.h"
#include "liquids/LiquidKinds.h"
#include "liquids_fixture.h"

using namespace engine;
using namespace liquids_test;

namespace {

// Checks the way from a placeholder in the scene to a working emitter, and two helpers that
// prepare the scene for liquids. Placeholders are set up first; Rig then makes the copies, files
// them in the hub's list for their kind and gives them companions, after which the placeholders
// remove themselves. Settings must therefore be written between Place and Rig, and a placeholder
// pointer may be read only during the first few frames afterwards. The depth and edge ground tests
// need no rig: their components do the work as soon as they are added.
class EmittersTest : public LiquidsTest {};

TEST_F(EmittersTest, BlueprintPathFollowsLayerAndCapacity) {
    struct Case {
        int layer;
        int capacity;
        // A path that cannot be built comes back as an empty optional, not as an empty string.
        const char* path;  // null: none
    };
    // The number in a path is 60 + 20 * capacity: capacity 3 gives 120 and capacity 9 gives 240.
    // Capacity 10 would continue the row with 260 but lies outside 0..9, so it gives no path, as
    // does -1.
    const Case cases[] = {
        {LiquidLayer::Water_01, 0, "Fluid Blueprints/Water 60"},
        {LiquidLayer::Oil, 9, "Fluid Blueprints/Oil 240"},
        {LiquidLayer::Lava, 3, "Fluid Blueprints/Lava 120"},
        {LiquidLayer::Acid, 5, "Fluid Blueprints/Acid 160"},
        {0, 2, "Fluid Blueprints/Lava 100"},            // any other layer: the lava word
        {LiquidLayer::Floor, 8, "Fluid Blueprints/Lava 220"},
        {LiquidLayer::Water_01, 10, nullptr},
        {LiquidLayer::Water_01, -1, nullptr},
    };
    for (const Case& c : cases) {
        GameObject* g = GameObject::Create("Placeholder");
        g->SetLayer(c.layer);
        // The component is the water one in each case, so the liquid's word can come only from the
        // layer.
        auto* p = g->AddComponent<EmitFromTemplateWater>();
        p->capacity = static_cast<EmitFromTemplate::Capacity>(c.capacity);
        std::optional<std::string> path = p->PathToBlueprint();
        if (c.path) {
            ASSERT_TRUE(path.has_value()) << c.layer << "/" << c.capacity;
            EXPECT_EQ(*path, c.path);
        } else {
            EXPECT_FALSE(path.has_value()) << c.layer << "/" << c.capacity;
        }
    }
}

TEST_F(EmittersTest, PlaceholderBecomesAnEmitterUnderTheSolverAndRemovesItself) {
    EmitFromTemplate* water = Place("Water", {1.0f, 2.0f}, 0);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->Tm->text, "");  // the editor label is emptied at creation
    // A tracking reference reads null once its object is gone, while the plain pointer would
    // dangle.
    Ref<GameObject> placeholder(water->gameObject());  // read after the placeholder is freed
    FluidInteraction* hub = Rig();
    ASSERT_NE(hub, nullptr);
    // Stops the test here if nothing was made, because the next line indexes the list.
    ASSERT_EQ(hub->Water.size(), 1u);
    FluidEmitter* e = hub->Water[0].get();
    EXPECT_EQ(e, water->Emmiter());
    EXPECT_EQ(e->slotCount(), 60);
    EXPECT_EQ(e->blueprint.path(), "Fluid Blueprints/Water 60");
    // The emitter must sit under the solver and still keep the placeholder's place in the world.
    EXPECT_EQ(e->transform().parent(), &FluidInteraction::instance->transform());
    Vec3 p = e->transform().position();
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
    EXPECT_FALSE(water->mr->enabled());  // the preview is hidden
    // The advector follows the hub's solver.
    ASSERT_NE(water->FPA.get(), nullptr);
    EXPECT_EQ(water->FPA->boundSolver(), FluidInteraction::instance.get());
    // Companion with the kind's numbers.
    auto* companion = e->GetComponent<EmittersInteractionWater>();
    ASSERT_NE(companion, nullptr);
    EXPECT_EQ(companion->MaxRocksCount, 15);
    EXPECT_EQ(companion->MaxVaporCount, 30);
    EXPECT_EQ(water->interactEventTemp.get(), companion);
    // The placeholder goes between 0.08 s and 0.12 s after the rig. All checks that read it
    // through the plain pointer come before this line and must stay there.
    Frames(4);  // 0.08 s: still there
    EXPECT_NE(placeholder.get(), nullptr);
    Frames(2);
    EXPECT_EQ(placeholder.get(), nullptr);
}

TEST_F(EmittersTest, CompanionsCarryWhatTheirKindNeeds) {
    auto* acid = static_cast<EmitFromTemplateAcid*>(Place("Acid", {-2, 0}));
    auto* oil = static_cast<EmitFromTemplateOil*>(Place("Oil", {2, 0}));
    auto* lava = Place("Lava", {0, 3});
    // These fields are read when the rig makes the emitters, so setting them after Rig would not
    // reach the companions.
    acid->isFlask = true;
    oil->isFlask = true;  // never carried over to an oil companion
    lava->isFlask = true;
    oil->maxFireCount = 12;
    oil->timeToLifeOff = 3;
    Rig();
    auto* a = acid->Emmiter()->GetComponent<EmittersInteractionAcid>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Gaz.path, "Templates/Acid Gas Cloud");
    EXPECT_TRUE(a->isFlask);
    // Unlike water, acid does not keep its companion in this field, so code that reads it must
    // allow for null.
    EXPECT_EQ(acid->interactEventTemp.get(), nullptr);
    auto* o = oil->Emmiter()->GetComponent<EmittersInteractionOil>();
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->isFlask);
    // 12 fires and 3 s differ from the defaults, which shows that the values come from this
    // placeholder.
    EXPECT_EQ(o->MaxFireCount, 12);
    EXPECT_FLOAT_EQ(o->OilTimeToLifeOff, 3);
    EXPECT_EQ(o->Fire.path, "Templates/Oil Fire");
    auto* l = lava->Emmiter()->GetComponent<EmittersInteraction>();
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->isFlask);
}

TEST_F(EmittersTest, GasPlaceholderCopiesTheTemplateOfItsCapacityWithItsOwnBlueprint) {
    auto* gas = static_cast<EmitFromTemplateGas*>(Place("Gas", {0, 0}));
    gas->capacityGas = EmitFromTemplateGas::GasCapacity::gas640;
    // 42 would be refused for the other liquids, so a gas emitter appearing at all shows that this
    // field plays no part.
    gas->capacity = static_cast<EmitFromTemplate::Capacity>(42);  // not read for gas
    Rig();
    FluidEmitter* e = gas->Emmiter();
    ASSERT_NE(e, nullptr);
    // The capacity picks both the template to copy and the blueprint put on the copy; the two must
    // agree, or the slot count would not fit the template.
    EXPECT_EQ(gas->EmitterTemplate.path, "Templates/Emitter Gas 640");
    EXPECT_EQ(e->blueprint.path(), "Fluid Blueprints/Gas 640");
    EXPECT_EQ(e->slotCount(), 640);
    // A capacity outside 0..6 leaves the template as it was.
    auto* other = static_cast<EmitFromTemplateGas*>(Place("Gas", {3, 0}));
    other->capacityGas = static_cast<EmitFromTemplateGas::GasCapacity>(7);
    // Called directly, since the rig has already run and will not handle this placeholder. 7 is
    // the first value past the range, and the template stays the one it was created with.
    other->CapacityGas();
    EXPECT_EQ(other->EmitterTemplate.path, "Templates/Emitter Gas 120");
}

TEST_F(EmittersTest, DesignerActionsRunOnceOrOnEveryLostParticle) {
    for (bool singleUse : {true, false}) {
        // A fresh world for each case, so the first case's emitter and used companion cannot
        // affect the second.
        World::Reset();
        Log::StartCapture();
        EmitFromTemplate* water = Place("Water", {0, 0}, 0);
        water->singleUse = singleUse;
        Rig();
        auto* companion = water->Emmiter()->GetComponent<EmittersInteraction>();
        int runs = 0;
        companion->onInteract.AddListener([&runs] { ++runs; });
        // One frame passes with nothing lost, so that the three deaths below all fall into the
        // next one.
        Frames(1);
        FluidEmitter* e = water->Emmiter();
        // Three particles die within one frame. The action must run once for each of them, 3
        // times, and not once per frame; with single use the first run is also the last.
        e->life[0] = e->life[1] = e->life[2] = 0;
        Frames(1);
        EXPECT_EQ(runs, singleUse ? 1 : 3) << "singleUse " << singleUse;
        // Set after the first run in both modes, so this flag alone does not mean that the action
        // is finished.
        EXPECT_TRUE(companion->isUsed);
    }
}

TEST_F(EmittersTest, BadPlaceholdersAreLoggedAndSkipped) {
    EmitFromTemplate* outside = Place("Water", {0, 0}, 12);
    EmitFromTemplate* noTemplate = Place("Lava", {2, 0});
    // An empty reference stands for a template that was never assigned in the editor.
    noTemplate->EmitterTemplate = {};
    // A valid placeholder after two bad ones shows that a bad one is passed over and does not end
    // the work for the level.
    EmitFromTemplate* good = Place("Acid", {-2, 0});
    FluidInteraction* hub = Rig();
    EXPECT_TRUE(Logged("EmitFromTemplate Placeholder Water: capacity 12 is outside 0..9; no liquid made here"));
    EXPECT_TRUE(Logged("EmitFromTemplate Placeholder Lava: no emitter template; no liquid made here"));
    EXPECT_EQ(outside->Emmiter(), nullptr);
    EXPECT_EQ(noTemplate->Emmiter(), nullptr);
    EXPECT_TRUE(hub->Water.empty());
    EXPECT_TRUE(hub->Lava.empty());
    ASSERT_EQ(hub->Acid.size(), 1u);
    EXPECT_EQ(hub->Acid[0].get(), good->Emmiter());
}

TEST_F(EmittersTest, PlaceholdersWithoutSolverTemplateMakeNoLiquids) {
    EmitFromTemplate* water = Place("Water", {0, 0});
    water->FluidSolv = {};
    FluidInteraction* hub = Rig();
    EXPECT_TRUE(Logged("FluidInteraction Liquid Rig: no placeholder has a solver template; the level has no liquids"));
    EXPECT_TRUE(hub->Water.empty());
    // Eight frames are 0.16 s, past the time at which placeholders go. They are removed even when
    // no liquid was made, so none stays in the level as a visible preview.
    Frames(8);
    EXPECT_TRUE(World::FindObjectsOfType<EmitFromTemplate>(true).empty());
}

// ---------------------------------------------------------------- solver and background depth

TEST_F(EmittersTest, SolversAndTheBackgroundGoToTheirDepths) {
    struct Case {
        std::vector<float> backgrounds;  // z of each object named "Background"
        std::vector<float> after;
        const char* log;
    };
    // A single background is left alone when it is near 0.1, as 0.08 and 0.12 are, and is
    // otherwise moved to 0.1. Several backgrounds all go to 0.01 and none at all is only logged.
    // The last two cases must not stop the solver from being moved.
    const Case cases[] = {
        {{0.08f}, {0.08f}, nullptr},
        {{0.12f}, {0.12f}, nullptr},
        {{0.5f}, {0.1f}, "<color=green>[BackGround] Объект Бэкграунда смещен в 0.1 по Z.</color>"},
        {{0.0f}, {0.1f}, "<color=green>[BackGround] Объект Бэкграунда смещен в 0.1 по Z.</color>"},
        {{0.1f, 0.1f}, {0.01f, 0.01f}, "<color=blue>[BackGround] больше чем один объект с именем Background!"},
        {{}, {}, "<color=red>[BackGround] Нет объекта с именем Background!"},
    };
    for (const Case& c : cases) {
        World::Reset();
        // Capture starts again for each case; otherwise a message from an earlier case could meet
        // this one's check or break the check that nothing was logged.
        Log::StartCapture();
        GameObject* s = GameObject::Create("Solver");
        s->transform().SetPosition({1, 2, 3});
        s->AddComponent<FluidSolver>();
        std::vector<GameObject*> bgs;
        for (float z : c.backgrounds) {
            GameObject* b = GameObject::Create("Background");
            b->transform().SetPosition({4, 5, z});
            b->AddComponent<SpriteRenderer>();
            bgs.push_back(b);
        }
        // Must come after the solver and the backgrounds: the controller looks for them while it
        // is being added, and no frame is stepped before the checks.
        GameObject::Create("Rig")->AddComponent<FluidSolverController>();
        EXPECT_TRUE(Logged("FLUID FLUID FLUID"));
        // Only z changes. At 0.11 the solver lies just behind the 0.1 given to a moved background.
        EXPECT_EQ(s->transform().position(), (Vec3{1, 2, 0.11f}));
        for (size_t i = 0; i < bgs.size(); ++i) {
            EXPECT_FLOAT_EQ(bgs[i]->transform().position().z, c.after[i]);
            EXPECT_FLOAT_EQ(bgs[i]->transform().position().x, 4);
        }
        if (c.log) EXPECT_TRUE(Logged(c.log)) << c.log;
        else EXPECT_FALSE(Logged("[BackGround]"));
    }
}

// ---------------------------------------------------------------- edge ground

TEST_F(EmittersTest, EdgesBecomeFloorBoxesAndCirclesForTheLiquids) {
    GameObject* visual = GameObject::Create("Visual");
    GameObject* ground = GameObject::Create("Ground", &visual->transform());
    // The shift by 1 tells local from world positions: the circles are later expected at the
    // edge's own points, without it.
    ground->transform().SetPosition({1, 0, 0});
    auto* edge = ground->AddComponent<EdgeCollider2D>();
    // Four points make three segments: length 2 at 0 degrees, length 2 at 90 and length 1.414 at
    // 45.
    edge->SetPoints({{0, 0}, {2, 0}, {2, 2}, {3, 3}});
    edge->SetEdgeRadius(0.1f);
    // Added to the parent last, because it finds the edges below it at once and gives their
    // objects an EdgeToBox.
    visual->AddComponent<EdgeToBoxManager>();
    auto* link = ground->GetComponent<EdgeToBox>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->edge.get(), edge);
    // The boxes and circles take over from the edge, so it is switched off and the ground is not
    // there twice.
    EXPECT_FALSE(edge->enabled());
    std::vector<BoxCollider2D*> boxes = ground->GetComponentsInChildren<BoxCollider2D>();
    std::vector<CircleCollider2D*> circles = ground->GetComponentsInChildren<CircleCollider2D>();
    ASSERT_EQ(boxes.size(), 3u);
    ASSERT_EQ(circles.size(), 3u);
    const float lengths[] = {2.0f, 2.0f, std::sqrt(2.0f)};
    const float angles[] = {0, 90, 45};
    const Vec2 starts[] = {{0, 0}, {2, 0}, {2, 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(boxes[i]->gameObject()->layer(), LiquidLayer::Floor);
        EXPECT_TRUE(boxes[i]->fluidCollider);
        // Each box is 0.03 longer than its segment. Its height is twice the edge radius plus the
        // same margin: 2 * 0.1 + 0.03 = 0.23.
        EXPECT_NEAR(boxes[i]->size().x, lengths[i] + 0.03f, 1e-4f);
        EXPECT_NEAR(boxes[i]->size().y, 0.23f, 1e-4f);
        EXPECT_NEAR(boxes[i]->transform().localEulerAngles().z, angles[i], 1e-3f);
        EXPECT_EQ(circles[i]->gameObject()->layer(), 0);
        EXPECT_TRUE(circles[i]->fluidCollider);
        EXPECT_FLOAT_EQ(circles[i]->radius(), 0.1f);
        Vec3 at = circles[i]->transform().localPosition();
        // A circle sits at the start of each segment and rounds the joint there; the end of the
        // last one, (3, 3), gets none.
        EXPECT_FLOAT_EQ(at.x, starts[i].x);
        EXPECT_FLOAT_EQ(at.y, starts[i].y);
    }
    // Mirrored by its parent: the rotation turns the other way.
    GameObject* mirror = GameObject::Create("Mirror");
    mirror->transform().SetLocalScale({-1, 1, 1});
    GameObject* slope = GameObject::Create("Slope", &mirror->transform());
    slope->AddComponent<EdgeCollider2D>()->SetPoints({{0, 0}, {1, 1}});
    slope->AddComponent<EdgeToBox>();
    // The slope rises at 45 degrees, but under a parent scaled by -1 in x the box is turned by
    // -45, which reads back as 360 - 45 = 315.
    EXPECT_NEAR(slope->GetComponentInChildren<BoxCollider2D>()->transform().localEulerAngles().z, 315, 1e-3f);
}

}  // namespace
