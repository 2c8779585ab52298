// Level ambience: the crow field's perches on three ledges and its scare radius, the event relay,
// the light tunnel's places and the backdrop pins.
#include <memory>

#include <nlohmann/json.hpp>

#include "actors/CrownAI.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/loader.h"
#include "engine/physics/colliders.h"
#include "engine_test.h"
#include "mechanics/BackgroundMover.h"
#include "mechanics/CustomEvent.h"
#include "mechanics/LightTunnelActivator.h"
#include "mechanics/ProceduralCreaturesController.h"
#include "mechanics/PropSounds.h"
#include "engine/physics/rigidbody2d.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// Each test gets its own GlobalConfigs, owned by the fixture and reached by the components through
// GlobalConfigs::Set. The static helpers build the scene around it: ledges for crows to perch on,
// and the camera whose view bounds the search for perches. Tests that need neither place their
// objects by hand and call the component directly.
class Ambience : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        configs_ = std::make_unique<GlobalConfigs>();
        const int floor = engine::Layers::NameToLayer("Floor");
        // Both masks hold the one "Floor" bit, so a ledge on a different layer can't become a
        // perch in these tests.
        configs_->patrolLayerMask = configs_->crowGoodLayers = 1u << floor;
        GlobalConfigs::Set(configs_.get());
    }
    // The base is torn down first, while the object handed to GlobalConfigs::Set still exists;
    // only then is it freed. In the other order, anything that reads the configs during the
    // teardown would use a dead pointer.
    void TearDown() override {
        EngineTest::TearDown();
        configs_.reset();
    }
    // The box is centred on the position and 0.4 high, so a perch on it lies at y + 0.2. Ledge(-4,
    // 0.5f, 2.9f) spans x -5.45 to -2.55 with its top at 0.7.
    static GameObject* Ledge(float x, float y, float width, const char* layer = "Floor") {
        GameObject* g = GameObject::Create("Ledge");
        g->SetLayer(engine::Layers::NameToLayer(layer));
        g->transform().SetPosition({x, y, 0});
        g->AddComponent<engine::BoxCollider2D>()->SetSize({width, 0.4f});
        return g;
    }
    // The main camera, its view centred at height `y`.
    static void Camera(float y, float orthographicSize) {
        GameObject* g = GameObject::Create("Main Camera");
        g->SetTag("MainCamera");
        g->transform().SetPosition({0, y, -10});
        auto* cam = g->AddComponent<engine::Camera>();
        cam->orthographic = true;
        // The size is half the height of the view: centre 5 with size 5 shows y 0 to 10.
        cam->orthographicSize = orthographicSize;
    }
    std::unique_ptr<GlobalConfigs> configs_;
};

TEST_F(Ambience, ProbesFindPerchesOnTopOfGoodLedgesAtLeastAThresholdApart) {
    // The camera shows y 0 to 10: the probes start above its top edge and reach below its bottom one.
    Camera(5, 5);
    GameObject* left = Ledge(-4, 0.5f, 2.9f);  // near the bottom of the view
    Ledge(1, 9, 2);
    Ledge(5, 6, 2, "Default");  // not a layer crows perch on
    Ledge(-1, -3, 2);           // below the view
    auto* field = GameObject::Create("Crows")->AddComponent<ProceduralCreaturesController>();
    // Nothing asks for the search here; the component fills goodPoints by itself within these
    // steps.
    Steps(30);
    ASSERT_FALSE(field->goodPoints.empty());
    for (size_t i = 0; i < field->goodPoints.size(); ++i) {
        const GoodPoint& p = field->goodPoints[i];
        // The two good tops are 0.5 + 0.2 and 9 + 0.2. A perch on the "Default" ledge would read
        // 6.2 and one below the view -2.8, so either would fail here.
        EXPECT_TRUE(std::abs(p.point.y - 0.7f) < 1e-3f || std::abs(p.point.y - 9.2f) < 1e-3f) << p.point.y;
        EXPECT_LT(p.point.x, 2.5f);
        if (i > 0) {
            // Only neighbours in the list are compared. The threshold of 0.3 is smaller than the
            // probes' spacing of 0.35, so probes side by side on one ledge are both kept; the
            // small allowance is for float rounding.
            EXPECT_GE((p.point - field->goodPoints[i - 1].point).Length(), 0.3f - 1e-4f);
        }
    }
    // The probes stand 0.35 apart from -7: the left ledge (-5.45 to -2.55) holds 8 of them in a row,
    // one accepted each 0.35.
    int onLeft = 0;
    // Perches are counted by the ledge object they name, not by position. The probes that hit it
    // run from -7 + 5 * 0.35 = -5.25 to -7 + 12 * 0.35 = -2.8; the next ones out, -5.6 and -2.45,
    // miss it.
    for (const GoodPoint& p : field->goodPoints) onLeft += p.gameObject.get() == left;
    EXPECT_EQ(onLeft, 8);
}

TEST_F(Ambience, PRecalculatesThePerchesOnlyInADeveloperRun) {
    Camera(5, 5);
    Ledge(-4, 7, 2.9f);
    auto* field = GameObject::Create("Crows")->AddComponent<ProceduralCreaturesController>();
    Steps(30);
    const size_t first = field->goodPoints.size();
    ASSERT_GT(first, 0u);
    Ledge(1, 9, 2);
    // The order matters: the ordinary run goes first and must leave the count alone although a new
    // ledge is there. With the developer run first, the count would already be above `first` when
    // the ordinary one is checked.
    for (bool dev : {false, true}) {
        engine::Application::SetDevMode(dev);
        engine::Input::InjectKeyDown(engine::KeyCode::P);
        Step();
        // The key is let go after one step, so the second round is a fresh press and not a key
        // still held.
        engine::Input::InjectKeyUp(engine::KeyCode::P);
        Steps(30);
        // Compares two truths: the list has grown exactly when the developer mode is on.
        EXPECT_EQ(field->goodPoints.size() > first, dev) << dev;
    }
    // The mode is set through a static call and not on an object of this scene, so the test puts
    // it back itself.
    engine::Application::SetDevMode(false);
}

TEST_F(Ambience, ASwipeScaresOnlyTheCrowsNearThePointer) {
    auto* field = GameObject::Create("Crows")->AddComponent<ProceduralCreaturesController>();
    field->disabled = true;
    ProceduralCreature kind;
    // With the scare at the origin and a radius of 2, the crows at 0 and 1.5 are inside and the
    // one at 3 is outside.
    for (float x : {0.0f, 1.5f, 3.0f}) {
        GameObject* crow = GameObject::Create("Crow");
        crow->transform().SetPosition({x, 0, 0});
        crow->AddComponent<CrownAI>();
        kind.crInstance.emplace_back(crow);
    }
    field->p_creatures.push_back(kind);
    field->ScareCreaturesInPos({0, 0, 0}, 2);
    std::vector<bool> scared;
    // The crows are read back from the controller's own list, in the order they were added. A
    // running scare routine is the sign that the crow was reached; no step is needed, as it starts
    // within the call.
    for (const auto& c : field->p_creatures[0].crInstance) scared.push_back(c->GetComponent<CrownAI>()->scaredRoutine.IsRunning());
    EXPECT_EQ(scared, (std::vector<bool>{true, true, false}));
}

TEST_F(Ambience, TheRelayWalksItsListOnceUntilReset) {
    auto* relay = GameObject::Create("Relay")->AddComponent<CustomEvent>();
    std::vector<int> raised;
    for (int i = 0; i < 3; ++i) {
        relay->customEventList.emplace_back();
        // Each listener keeps its own copy of `i`, so `raised` records which entries fired and in
        // what order.
        relay->customEventList.back().uEvent->AddListener([&raised, i] { raised.push_back(i); });
    }
    // Four calls for three entries: the fourth finds the list used up and neither wraps round nor
    // repeats the last one.
    for (int i = 0; i < 4; ++i) relay->ExecuteEventIncrement();
    EXPECT_EQ(raised, (std::vector<int>{0, 1, 2}));
    // An index past the end raises nothing, and neither does the non-ordered call, as no such
    // event was set up. The final list shows both: it gains just the 0 that follows the reset.
    relay->ExecuteEvent(7);
    relay->ExecuteNonOrderedEvent(0);
    relay->Reset();
    relay->ExecuteEventIncrement();
    EXPECT_EQ(raised, (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(Ambience, TheTunnelTakesTheGhostPlacesForTheKnightsDeath) {
    GameObject* canvas = GameObject::Create("Result");
    auto* tunnel = canvas->AddComponent<LightTunnelActivator>();
    tunnel->looseTunnel = GameObject::Create("Tunnel", &canvas->transform())->AddComponent<engine::RectTransform>();
    tunnel->bigBubble = GameObject::Create("Bubble", &canvas->transform())->AddComponent<engine::RectTransform>();
    tunnel->tunnelOffset = {1, 1};
    tunnel->bubbleOffset = {2, 2};
    tunnel->tunnelOffsetGhost = {3, 3};
    tunnel->bubbleOffsetGhost = {4, 4};
    using C = WinLooseCondition::Condition;
    struct Case {
        C condition;
        engine::Vec2 tunnel, bubble;
    };
    // The ghost case comes first, so the second call also shows that the ordinary places are
    // written afresh over the ghost ones.
    for (const Case& c : {Case{C::PLAYER_DIE, {3, 3}, {4, 4}}, Case{C::GOLD_MELTED, {1, 1}, {2, 2}}}) {
        tunnel->Activate(c.condition, Core::EGameEvent::Loose);
        EXPECT_EQ(tunnel->looseTunnel->anchoredPosition, c.tunnel);
        EXPECT_EQ(tunnel->bigBubble->anchoredPosition, c.bubble);
    }
    int called = 0;
    LightTunnelActivator::OnCalledWinPanel.Add([&] { ++called; });
    tunnel->Activate(C::PLAYER_DIE, Core::EGameEvent::Win);
    EXPECT_EQ(called, 0);  // only in the level editor's play-test scene
}

TEST_F(Ambience, BackdropPiecesPinToTheirEdges) {
    auto* mover = GameObject::Create("Backdrop")->AddComponent<BackgroundMover>();
    using P = BackgroundMover::Pivot;
    struct Case {
        P pivot;
        Vec3 at;
    };
    // Half of the 2 by 2 sprite is kept inside the view of x -5 to 5 and y -10 to 10: LEFT gives
    // -5 + 1 = -4, TOP_RIGHT gives 5 - 1 = 4 and 10 - 1 = 9. An axis the pivot doesn't name keeps
    // its value, and z stays 1 throughout.
    const Case cases[] = {{P::LEFT, {-4, 7, 1}}, {P::TOP_RIGHT, {4, 9, 1}}, {P::CENTER_X, {0, 7, 1}}, {P::DEFAULT, {0.5f, 7, 1}}};
    for (const Case& c : cases) {
        GameObject* g = GameObject::Create("Piece");
        g->transform().SetPosition({0.5f, 7, 1});
        auto* s = g->AddComponent<engine::SpriteRenderer>();
        s->size = {2, 2};
        mover->pivots.push_back({engine::Ref<engine::SpriteRenderer>(s), c.pivot});
    }
    // The corners of the view are passed in directly, so no camera is needed.
    mover->ClipWaiter({-5, -10, 0}, {5, 10, 0});
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(mover->pivots[i].sprite->transform().position(), cases[i].at) << i;
}

}  // namespace

namespace {

TEST_F(Ambience, CargoIsSilentInItsFirstSecondAndFallsAudiblyAfter) {
    for (float wait : {0.5f, 1.5f}) {
        SCOPED_TRACE(wait);
        // The cargo of the round before is removed, so that a line in the log can come only from
        // this round's one.
        engine::World::UnloadSceneObjects();
        engine::Log::StartCapture();
        GameObject* cargo = GameObject::Create("Cargo");
        cargo->transform().SetPosition({0, 20, 0});
        auto* body = cargo->AddComponent<engine::Rigidbody2D>();
        // Without gravity the cargo hangs still through the wait, and the one fall is the velocity
        // given below.
        body->SetGravityScale(0);
        cargo->AddComponent<CargoAudioManager>();
        // At 60 steps a second the waits are 30 and 90 steps, one on each side of the first
        // second.
        Steps(static_cast<int>(wait * 60));
        body->SetVelocity({0, -3});
        Steps(5);
        EXPECT_EQ(Logged("FallSound"), wait > 1) << wait;
    }
}

}  // namespace
