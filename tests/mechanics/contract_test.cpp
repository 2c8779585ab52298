// The mechanisms' contract: which events a blocked mechanism still raises, the touch area, the
// trigger relay and the registry of creature colliders.
#include <gtest/gtest.h>

#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "mechanics/InputListner.h"
#include "mechanics/ObjectsLayers.h"
#include "mechanics/OnTriggerEvent.h"
#include "mechanics_fixture.h"

using namespace engine;
using mechanics_test::EventLog;

namespace {

// The smallest concrete InteractableObject: it fills in the overrides with nothing, so what the
// tests see comes from the base class. Count gives a listener something to call, and `calls` tells
// how often it did.
class Probe : public InteractableObject {
public:
    void Highlight() override {}
    bool TryToUse() override { return false; }
    int calls = 0;
    void Count() { ++calls; }
};

class Contract : public mechanics_test::MechanicsTest {};

TEST_F(Contract, OnlyTheUseReportIsHeldBackWhileBlocked) {
    struct Case {
        const char* event;
        // The raising method is held as a member pointer, so one loop can drive all the events
        // through the same checks.
        void (InteractableObject::*raise)();
        bool raisedWhenBlocked;
    };
    const Case cases[] = {
        {"ImTurnOn", &InteractableObject::OnTurnOn, true},
        {"ImTurnOff", &InteractableObject::OnTurnOff, true},
        {"CantDoRight", &InteractableObject::OnCantDoRight, true},
        {"ObjectUsed", &InteractableObject::OnObjectUsed, false},
        {"ImSavePosEmitters", &InteractableObject::OnSavePositions, true},
    };
    Probe* pin = GameObject::Create("Pin")->AddComponent<Probe>();
    for (const Case& c : cases)
        for (bool blocked : {false, true}) {
            // A new log for each pair of event and block state keeps the expected count at 0 or 1.
            EventLog log;
            // The same pin serves every row and its block lasts from one to the next, so both
            // branches set it explicitly.
            if (blocked) pin->Block();
            else pin->Unblock();
            (pin->*c.raise)();
            // The save event is logged by its name alone; the others are followed by the name of
            // the object that raised them.
            const std::string line = std::string(c.event) == "ImSavePosEmitters" ? c.event : std::string(c.event) + " Pin";
            // The condition groups as (not blocked, or raised when blocked) ? 1 : 0. ObjectUsed on
            // a blocked pin is thus the one pair that expects 0.
            EXPECT_EQ(log.Count(line), !blocked || c.raisedWhenBlocked ? 1 : 0) << c.event << " blocked " << blocked;
        }
}

TEST_F(Contract, TheMarkerHidesAtInitialisation) {
    GameObject* marker = GameObject::Create("Marker");
    Probe* pin = GameObject::Create("Pin")->AddComponent<Probe>();
    pin->iDObject = marker;
    // The marker was assigned after the component was added, so the initialisation is run by hand
    // to act on it.
    pin->InitIntObject();
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(Contract, ATouchAreaStaysOnButtonsAndReportsPressAndRelease) {
    GameObject* area = GameObject::Create("Grip");
    // The object is put on layer 0 first, so the check below shows that adding the component is
    // what moves it to "Buttons".
    area->SetLayer(0);
    area->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    auto* listener = area->AddComponent<InputListner>();
    EXPECT_EQ(area->layer(), Layers::NameToLayer("Buttons"));
    Probe* pin = GameObject::Create("Pin")->AddComponent<Probe>();
    listener->onClick.AddListener([pin] { pin->Count(); });
    PressAt({0, 0});
    EXPECT_EQ(pin->calls, 1);
    EXPECT_TRUE(Logged("Click"));
    EXPECT_FALSE(Logged("Up"));
    // The box reaches only 0.5 from its centre, so this release is well outside it.
    ReleaseAt({3, 3});  // released away from it: still the same press's release
    EXPECT_TRUE(Logged("Up"));
}

TEST_F(Contract, TheTriggerRelayFiresPerMatchingColliderAndNeverWithAnEmptyMask) {
    GameObject* zone = GameObject::Create("Zone");
    zone->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    zone->GetComponent<BoxCollider2D>()->SetSize({4, 4});
    auto* relay = zone->AddComponent<OnTriggerEvent>();
    int enters = 0, exits = 0;
    relay->onEnter.AddListener([&] { ++enters; });
    relay->onExit.AddListener([&] { ++exits; });

    // Makes one rigid body whose colliders sit on child objects 0.3 apart. The parts carry the
    // layer too, as each collider belongs to its own object. Gravity is off, so a body stays where
    // it is put until the test moves it.
    auto body = [](const char* name, int layer, int colliders, float x) {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(layer);
        g->transform().SetPosition({x, 0, 0});
        g->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        for (int i = 0; i < colliders; ++i) {
            GameObject* part = GameObject::Create("Part", &g->transform());
            part->transform().SetLocalPosition({0.3f * static_cast<float>(i), 0, 0});
            part->SetLayer(layer);
            part->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
        }
        return g;
    };
    // An empty mask matches no layer, so the knight standing in the zone counts for nothing.
    relay->interactLayers = 0;
    GameObject* knight = body("Knight", 12, 2, 0);
    Steps(3);
    EXPECT_EQ(enters, 0);
    // The first knight goes while the mask is still empty, so its leaving adds nothing to the
    // exits counted at the end.
    Object::DestroyImmediate(knight);
    Steps(2);

    relay->interactLayers = 1u << 12;
    body("Crate", 0, 1, 0);
    knight = body("Knight", 12, 2, 0);
    Steps(3);
    EXPECT_EQ(enters, 2) << "one per collider of the knight, none for the crate";
    // The zone ends 2 units from its centre, so at 10 both parts are out. The crate stays inside
    // and was never matched; the two exits are the knight's.
    knight->transform().SetPosition({10, 0, 0});
    Steps(3);
    EXPECT_EQ(exits, 2);
}

TEST_F(Contract, TheColliderRegistryTakesCreaturesAndDynamicObjectsAtCreation) {
    auto collider = [](const char* name, const char* layer) {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(Layers::NameToLayer(layer));
        return g->AddComponent<CircleCollider2D>();
    };
    Collider2D* knight = collider("Knight", "Player");
    Collider2D* enemy = collider("Enemy", "Enemy");
    Collider2D* crate = collider("Crate", "DynamicObject");
    collider("Floor", "Floor");
    collider("Off", "Player")->SetEnabled(false);
    // The registry is added after the colliders because it collects them at that moment. Of the
    // five, the one on "Floor" has the wrong layer and "Off" is disabled, which leaves three in
    // the order of their creation.
    ObjectsLayers* registry = GameObject::Create("LayerObjects")->AddComponent<ObjectsLayers>();
    ASSERT_EQ(registry->allLayerMaskColliders.size(), 3u);
    EXPECT_EQ(registry->allLayerMaskColliders[0].get(), knight);
    EXPECT_EQ(registry->allLayerMaskColliders[2].get(), crate);
    collider("Late", "Player");
    // A living collider is passed, and it is taken out just the same. The size then falls from 3
    // to 2; had "Late" been picked up it would still be 3.
    registry->RemoveNullCollider(enemy);
    EXPECT_EQ(registry->allLayerMaskColliders.size(), 2u) << "a later collider is not taken";
}

}  // namespace
