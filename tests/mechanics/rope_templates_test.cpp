// The shipped templates of ropes, levers, lifts, plates, traps, fire pits and breakables load whole:
// every component is known, every reference inside them is set, and nothing is logged as an error.
#include <gtest/gtest.h>

#include "engine/fx/particle_system.h"
#include "engine/kernel/log.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/kernel/resources.h"
#include "actors/Health.h"
#include "mechanics/Destructable.h"
#include "mechanics/Elevator.h"
#include "mechanics/EnvironmentArrowTrap.h"
#include "mechanics/EnvironmentLever.h"
#include "mechanics/EnvironmentProjectile.h"
#include "mechanics/FirePit.h"
#include "mechanics/HandingObject.h"
#include "mechanics/Link.h"
#include "mechanics/PressablePlate.h"
#include "mechanics_fixture.h"

using namespace engine;

namespace {

// Adds nothing to the shared mechanics fixture: Step comes from there, and the subclass just gives
// the test a suite name of its own.
class RopeTemplates : public mechanics_test::MechanicsTest {};

// The templates are all put at the origin of one world before a single frame runs, and the log is
// read last, so it covers both loading and that frame. A template added here has to be loaded
// above the Step, or its first frame goes unchecked.
TEST_F(RopeTemplates, EachLoadsWithItsPartsWired) {
    auto load = [](const char* path) { return Instantiate(TemplateRef{path}, Vec3{0, 0, 0}); };
    for (const char* l : {"Templates/Rope Link", "Templates/Chain Link", "Templates/Chain Link Gold"}) {
        GameObject* g = load(l);
        ASSERT_NE(g, nullptr) << l;
        EXPECT_NE(g->GetComponent<Link>(), nullptr) << l;
        EXPECT_EQ(g->layer(), 22) << l;
    }
    auto* lever = load("Templates/Lever")->GetComponent<EnvironmentLever>();
    ASSERT_NE(lever, nullptr);
    EXPECT_TRUE(lever->handleParnet && lever->tip);
    auto* lift = load("Templates/Lift")->GetComponent<Elevator>();
    ASSERT_NE(lift, nullptr);
    EXPECT_TRUE(lift->ElevatorSprite && lift->rail);
    auto* plate = load("Templates/Plate")->GetComponent<PressablePlate>();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->colorRenderers.size(), 1u);
    auto* trap = load("Templates/Arrow Trap")->GetComponent<EnvironmentArrowTrap>();
    ASSERT_NE(trap, nullptr);
    // Fatal on failure, because the next line reads the ignore list through this handle.
    ASSERT_TRUE(trap->arrowInstance);
    EXPECT_EQ(trap->arrowInstance->ignore.size(), 1u);
    EXPECT_NE(load("Templates/Arrow")->GetComponent<EnvironmentProjectile>(), nullptr);
    auto* stone = load("Templates/Hanging Stone")->GetComponent<HandingObject>();
    ASSERT_NE(stone, nullptr);
    EXPECT_TRUE(stone->dmgCollider);
    auto* pit = load("Templates/Fire Pit")->GetComponent<FirePit>();
    ASSERT_NE(pit, nullptr);
    auto* wall = load("Templates/Breakable Wall")->GetComponent<Destructable>();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->removableParts.size(), 4u);
    GameObject* strong = load("Templates/EnemyStrong");
    ASSERT_NE(strong, nullptr);
    EXPECT_EQ(strong->GetComponent<Health>()->health, 300);
    // The frame runs before PSExplode is read, whereas the references above are checked straight
    // after loading. The pit is held by a raw pointer, so it must still be in the world
    // afterwards.
    Step();
    ASSERT_TRUE(pit->PSExplode);
    // EXPECT rather than ASSERT, so one run reports each logged error with its message. Other log
    // types pass.
    for (const auto& e : Log::Captured()) EXPECT_NE(e.type, LogType::Error) << e.message;
}

}  // namespace
