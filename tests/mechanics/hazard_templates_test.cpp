// The laser and hazard templates build whole: their main component, its references, and no errors.
#include <gtest/gtest.h>

#include <functional>

#include "engine/fx/particle_system.h"
#include "engine/kernel/log.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/world.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "mechanics/InputListner.h"
#include "mechanics/hazards/DeathSpikeWithButton.h"
#include "mechanics/hazards/EnvironmentAxeSwaying.h"
#include "mechanics/hazards/EnvironmentOnTrigerKill.h"
#include "mechanics/hazards/EnvironmentSaw.h"
#include "mechanics/hazards/EnvironmentSawSimple.h"
#include "mechanics/hazards/EnvirontmentMoveOnPointPlatform.h"
#include "mechanics/hazards/EnvirontmentRotareOnYPlatform.h"
#include "mechanics/hazards/EnvirontmentRotareOnZPlatform.h"
#include "mechanics/laser/Laser.h"
#include "mechanics/laser/LaserMirror.h"
#include "mechanics_fixture.h"

namespace mechanics_test {
namespace {

using Check = std::function<bool(engine::GameObject*)>;

// Serves both as a row's whole check and as a part of the longer ones. It accepts the component on
// a child as well, so a template may place the part deeper in its hierarchy.
template <class T>
bool Has(engine::GameObject* g) {
    return g->GetComponentInChildren<T>() != nullptr;
}

class HazardTemplates : public MechanicsTest {};

// Each row pairs a template with the least that must hold once it is built: the main component is
// there and the references it works with are set. A new template needs only a new row.
TEST_F(HazardTemplates, EachBuildsWithItsParts) {
    struct Row {
        const char* path;
        Check check;
    } rows[] = {
        {"Templates/Laser", [](engine::GameObject* g) { return g->GetComponent<Laser>()->IsReady(); }},
        {"Templates/Prism",
         [](engine::GameObject* g) { return g->GetComponent<Laser>()->IsReady() && !g->GetComponent<Laser>()->Powered; }},
        {"Templates/Mirror", Has<LaserMirror>},
        {"Templates/Portal Pair",
         [](engine::GameObject* g) {
             // The two mirrors must name each other's objects crosswise. A mirror pointing at
             // itself, or a link in one direction only, fails.
             auto m = g->GetComponentsInChildren<LaserMirror>();
             return m.size() == 2 && m[0]->OtherSide.get() == m[1]->gameObject() &&
                    m[1]->OtherSide.get() == m[0]->gameObject();
         }},
        {"Templates/Laser Beam",
         [](engine::GameObject* g) {
             // The pointer is tested before its fields, so a missing component fails the row
             // instead of crashing the run.
             auto* s = g->GetComponent<AfterPortalLaser>();
             return s && s->laserObject && s->laserSprite;
         }},
        {"Templates/Laser Flame", Has<engine::ParticleSystem>},
        {"Templates/Mirror Glow", Has<engine::ParticleSystem>},
        {"Templates/Swinging Axe",
         [](engine::GameObject* g) { return Has<EnvironmentAxeSwaying>(g) && Has<EnvironmentOnTrigerKill>(g); }},
        {"Templates/Path Saw",
         [](engine::GameObject* g) {
             // The saw needs two points in each of its two lists, and a kill trigger somewhere in
             // the same template.
             auto* s = g->GetComponentInChildren<EnvironmentSaw>();
             return s && s->pointPathDeath.size() == 2 && s->pointPathSave.size() == 2 && Has<EnvironmentOnTrigerKill>(g);
         }},
        {"Templates/Simple Saw",
         [](engine::GameObject* g) { return g->GetComponent<EnvironmentSawSimple>()->currentPath != nullptr; }},
        {"Templates/Point Platform",
         [](engine::GameObject* g) {
             auto* p = g->GetComponentInChildren<EnvirontmentMoveOnPointPlatform>();
             // The touch area must carry exactly one persistent call, which is the click wiring
             // stored with the template rather than a listener added at run time.
             auto* touch = g->GetComponentInChildren<InputListner>();
             return p && p->pointPath.size() == 2 && touch && touch->onClick.persistentCalls().size() == 1;
         }},
        {"Templates/Side Swap Platform", Has<EnvirontmentRotareOnYPlatform>},
        {"Templates/Wheel 2",
         [](engine::GameObject* g) {
             // The platform count tells the two wheels apart: 2 here, 4 in the next row.
             auto* w = g->GetComponent<EnvirontmentRotareOnZPlatform>();
             return w && w->clearPlatformTransform.size() == 2 && Has<InputListner>(g);
         }},
        {"Templates/Wheel 4",
         [](engine::GameObject* g) { return g->GetComponent<EnvirontmentRotareOnZPlatform>()->clearPlatformTransform.size() == 4; }},
        {"Templates/Kill Trigger", Has<EnvironmentOnTrigerKill>},
        {"Templates/Spikes",
         [](engine::GameObject* g) {
             auto* s = g->GetComponent<DeathSpikeWithButton>();
             return s && s->Spikes && s->Effect && Has<EnvironmentOnTrigerKill>(g);
         }},
    };
    // With gravity off, parts that have dynamic bodies do not fall during the step.
    engine::Physics2D::SetGravity({0, 0});
    // The check runs before the first step, so it sees what building alone has set up. The step
    // then gives the components a frame in which to log errors. Destroying the object at once
    // keeps it from meeting the next template, which is built at the same spot.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        engine::GameObject* g = engine::Instantiate(engine::TemplateRef{row.path}, {0, 0, 0});
        // This has to stop the test, because the checks use the object without testing it for
        // null.
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(row.check(g));
        Step();
        engine::Object::DestroyImmediate(g);
    }
    // Looks through the log once all rows have run, so errors from building, stepping and
    // destroying count alike. Other severities are let through.
    for (const engine::LogEntry& e : engine::Log::Captured())
        EXPECT_NE(e.type, engine::LogType::Error) << e.message;
}

// A press on the wheel's hub turns it: the touch area's click is wired to Action.
TEST_F(HazardTemplates, ATouchOnTheWheelTurnsIt) {
    engine::Physics2D::SetGravity({0, 0});
    engine::GameObject* g = engine::Instantiate(engine::TemplateRef{"Templates/Wheel 2"}, {0, 0, 0});
    // The wheel gets one frame before the press. It stands at the origin, so press and release at
    // (0, 0) both land on its hub and make a click. The test asks only that turning has begun, not
    // where it ends.
    Step();
    PressAt({0, 0});
    ReleaseAt({0, 0});
    EXPECT_TRUE(g->GetComponent<EnvirontmentRotareOnZPlatform>()->isMoving);
}

}  // namespace
}  // namespace mechanics_test
