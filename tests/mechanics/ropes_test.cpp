// Ropes: the layout from link templates, cutting by swipe, hold, hint and laser, the removal of a cut
// rope, over-stretch snapping, winding and the run-time rope builder.
#include <gtest/gtest.h>

#include "actors/CreatureBase.h"
#include "actors/Health.h"
#include "core/flow/ActionsController.h"
#include "core/flow/GameplayController.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"
#include "engine/random.h"
#include "engine/physics/colliders.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "mechanics/Chain.h"
#include "mechanics/ChainGlow.h"
#include "mechanics/ChainManager.h"
#include "mechanics/CutMouse.h"
#include "mechanics/HandingObject.h"
#include "mechanics/Link.h"
#include "mechanics/RopeCreator.h"
#include "mechanics_fixture.h"

using namespace engine;
using mechanics_test::EventLog;

namespace {

// A link's templateId is an index into the list given to the chain, not a fixed number for a
// template. In {kRope, kChain, kGold} the rope is 0, the chain 1 and the gold chain 2.
const TemplateRef kRope{"Templates/Rope Link"};
const TemplateRef kChain{"Templates/Chain Link"};
const TemplateRef kGold{"Templates/Chain Link Gold"};

// Puts the gameplay and actions controllers into the world before a test builds its rope, and
// counts link cuts through the static cut event. Tests choose between Rope, which hangs a physical
// stone and behaves like a stored rope after its first frame, and LaidOut, which is for reading
// the raw layout without running frames.
class Ropes : public mechanics_test::MechanicsTest {
protected:
    void SetUp() override {
        MechanicsTest::SetUp();
        GameObject* level = GameObject::Create("Level");
        gameplay = level->AddComponent<GameplayController>();
        actions = level->AddComponent<ActionsController>();
        // The event is static and outlives the fixture, while the lambda holds this. The token is
        // kept so that TearDown can take the listener off again.
        cutToken = Link::cutEvent.Add([this](GameObject*) { ++cuts; });
    }
    void TearDown() override {
        // Without this, a cut in a later test would call into a fixture that no longer exists. It
        // goes before the base tear-down, the reverse of the order in SetUp.
        Link::cutEvent.Remove(cutToken);
        MechanicsTest::TearDown();
    }
    // A rope from an anchor at `a` down to a 1 kg stone at `b`, laid out from `templates`.
    Chain* Rope(Vec2 a, Vec2 b, std::vector<TemplateRef> templates = {kRope}, ChainMode mode = ChainMode::None,
                int queueOffset = 0) {
        GameObject* anchor = GameObject::Create("Anchor");
        anchor->transform().SetPosition({a.x, a.y, 0});
        // A kinematic body ignores gravity and the pull of the joints, so the upper end of the
        // rope stays where it was put.
        anchor->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        stone = GameObject::Create("Stone");
        stone->transform().SetPosition({b.x, b.y, 0});
        auto* rb = stone->AddComponent<Rigidbody2D>();
        rb->SetMass(1);
        stone->AddComponent<BoxCollider2D>()->SetSize({0.4f, 0.4f});
        // A, B, the templates and the mode are all filled in between the two batch calls, so the
        // component is complete when the batch ends.
        World::BeginBatch();
        GameObject* rope = GameObject::Create("Rope");
        Chain* c = rope->AddComponent<Chain>();
        c->A = anchor;
        c->B = stone;
        c->templatesList = std::move(templates);
        c->chainMode = mode;
        c->queueOffset = queueOffset;
        // Half the height of the 0.4 box, so the rope meets the stone at the middle of its top
        // edge and not at its centre.
        c->offsetB = {0, 0.2f};
        World::EndBatch();
        // The layout comes first, then the body settings for the links it made. A test that
        // rebuilds a rope from here has to repeat both calls in this order.
        c->rebuildRope();
        c->updateChainSettingsRB2D();
        return c;  // its first frame finds the links among its children, as for a stored rope
    }
    // Lays the rope out and keeps that component (the layout itself, not a stored rope).
    Chain* LaidOut(Vec2 a, Vec2 b, std::vector<TemplateRef> templates, ChainMode mode, int queueOffset) {
        // Unlike Rope, this gives the ends no body or collider and leaves the stone member alone,
        // so a test that uses LaidOut must not read stone.
        GameObject* anchor = GameObject::Create("Anchor");
        anchor->transform().SetPosition({a.x, a.y, 0});
        GameObject* end = GameObject::Create("End");
        end->transform().SetPosition({b.x, b.y, 0});
        Chain* c = GameObject::Create("Rope")->AddComponent<Chain>();
        c->A = anchor;
        c->B = end;
        c->templatesList = std::move(templates);
        c->chainMode = mode;
        c->queueOffset = queueOffset;
        c->rebuildRope();
        return c;
    }
    // The list keeps the slot of a destroyed link as an empty handle, so its size is not the
    // number of links left. Run a frame before calling this on a rope from Rope, since that frame
    // is what fills the list.
    static int LiveLinks(Chain* c) {
        int n = 0;
        for (auto& l : c->connectedLinks) n += l ? 1 : 0;
        return n;
    }
    GameplayController* gameplay = nullptr;
    ActionsController* actions = nullptr;
    // The stone of the latest Rope call. A second call in the same test replaces it, and the first
    // stone can then be reached just through its chain's B.
    GameObject* stone = nullptr;
    // Counts links, not ropes: cutting one rope of eight links adds eight.
    int cuts = 0;
    Event<GameObject*>::Token cutToken = 0;
};

// With three templates and offset 1, link i takes template (1 + i) % 3, which gives 1, 2, 0, 1, 2
// for the first five.
TEST_F(Ropes, QueueModeCyclesTheTemplatesFromItsOffset) {
    Chain* c = LaidOut({0, 0}, {3, 0}, {kRope, kChain, kGold}, ChainMode::Queue, 1);
    // Fatal, because the loop below indexes the first five links.
    ASSERT_GE(c->links.size(), 5u);
    const int expected[] = {1, 2, 0, 1, 2};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(c->links[static_cast<size_t>(i)].templateId, expected[i]) << "link " << i;
}

// The distances run from one too short for a full link to one that needs many, so both the
// lone-link case and the fitting of the last link are covered.
TEST_F(Ropes, EveryLinkEndsWithinTheDistanceAndOneAlwaysStays) {
    for (float distance : {0.1f, 0.31f, 1.0f, 2.45f, 4.0f}) {
        Chain* c = LaidOut({0, 0}, {0, -distance}, {kRope}, ChainMode::None, 0);
        ASSERT_GE(c->links.size(), 1u) << distance;
        for (const LinkInfo& li : c->links) {
            // A lone link is exempt: one is kept however short the distance, so it may reach past
            // the end. With two or more, the last right border has to fit, give or take float
            // rounding.
            if (c->links.size() > 1) {
                EXPECT_LE(li.rightBorder, distance + 1e-4f) << distance;
            }
        }
        // The joints: the first link to A, each further one to the one before, the last to B.
        EXPECT_EQ(c->links.front().hingleJoint_1->connectedBody.get(), c->A->GetComponent<Rigidbody2D>());
        EXPECT_EQ(c->links.back().hingleJoint_2->connectedBody.get(), c->B->GetComponent<Rigidbody2D>());
        for (size_t i = 1; i < c->links.size(); ++i)
            EXPECT_EQ(c->links[i].hingleJoint_1->connectedBody.get(), c->links[i - 1].rb2D.get());
    }
}

TEST_F(Ropes, BadLayoutDataBuildsNothingAndIsLogged) {
    Chain* c = LaidOut({0, 0}, {0, -2}, {}, ChainMode::None, 0);
    EXPECT_TRUE(c->links.empty());
    EXPECT_TRUE(Logged("Chain Rope: no link templates"));
    // This rope is first laid out properly and then loses B, so the empty list after the second
    // call shows that a refused rebuild also drops the earlier links.
    Chain* d = LaidOut({0, 0}, {0, -2}, {kRope}, ChainMode::None, 0);
    d->B = nullptr;
    d->rebuildRope();
    EXPECT_TRUE(d->links.empty());
    EXPECT_TRUE(Logged("Chain Rope: A or B is missing"));
}

TEST_F(Ropes, AStoredRopeHoldsItsStoneOnLayer22) {
    Chain* c = Rope({0, 3}, {0, 0.5f});
    Step();
    EXPECT_EQ(c->gameObject()->layer(), 22);
    for (auto& l : c->connectedLinks) EXPECT_EQ(l->gameObject()->layer(), 22);
    EXPECT_EQ(c->rbSettings.mass, 21);
    Run(2);
    // The margin of 0.3 leaves room for the joints to settle and stretch. A stone that had come
    // loose would be far below it after two seconds.
    EXPECT_NEAR(stone->transform().position().y, 0.5f, 0.3f);
}

TEST_F(Ropes, ASwipeAcrossALinkBetweenTwoFramesCutsTheRopeOnce) {
    Chain* c = Rope({0, 3}, {0, 0.5f});
    EventLog events;
    Step();
    // Taken before the cut, because the handles go empty as the rope fades. The cut event is then
    // expected once per link of the whole rope, not just for the link that was crossed.
    const int links = LiveLinks(c);
    ASSERT_GT(links, 3);
    // The rope hangs at x = 0 between y = 3 and the stone's top at 0.7, so the drag along y = 2
    // crosses it halfway through its segment.
    PressAt({-1, 2});
    DragTo({1, 2});  // the segment between the two frames crosses the rope; neither end rests on it
    EXPECT_TRUE(Logged("<color=yellow> Перерезал веревку </color>"));
    EXPECT_EQ(cuts, links);
    EXPECT_EQ(events.Count("ObjectUsed Rope"), 1);
    EXPECT_EQ(events.Count("ImTurnOn Rope"), 1);
    // A second cut while the rope fades starts nothing more.
    Chain::CutMe(c->connectedLinks.back()->gameObject(), false, Chain::CutType::FINGER);
    EXPECT_EQ(cuts, links);
    EXPECT_EQ(events.Count("ObjectUsed Rope"), 1);
    ReleaseAt({1, 2});
    // The stone falls; the rope fades in about two thirds of a second and its links go.
    Run(0.75f);
    EXPECT_EQ(LiveLinks(c), 0);
    EXPECT_LT(stone->transform().position().y, 0);
    EXPECT_FALSE(actions->IsBusy());
}

TEST_F(Ropes, ASwipeThatMeetsAnotherColliderFirstCutsNothing) {
    Chain* c = Rope({0, 3}, {0, 0.5f});
    GameObject* wall = GameObject::Create("Wall");
    // The wall covers x from -0.6 to -0.4 and y from 1.5 to 2.5. The drag is the same as in the
    // swipe test above but meets the wall before it reaches the rope at x = 0.
    wall->transform().SetPosition({-0.5f, 2, 0});
    wall->AddComponent<BoxCollider2D>()->SetSize({0.2f, 1});
    Step();
    PressAt({-1, 2});
    DragTo({1, 2});
    ReleaseAt({1, 2});
    EXPECT_EQ(cuts, 0);
    EXPECT_GT(LiveLinks(c), 0);
}

TEST_F(Ropes, AFingerHeldOnALinkCutsItAtOnce) {
    Chain* c = Rope({0, 3}, {0, 0.5f});
    Step();
    // Read after the frame, since that frame fills connectedLinks and physics may have moved the
    // link. The press alone has to cut; there is no drag and no release.
    const Vec3 on = c->connectedLinks[2]->transform().position();
    PressAt(on.xy());
    EXPECT_GT(cuts, 0);
    EXPECT_TRUE(Logged("Cut on "));
}

TEST_F(Ropes, ALaserCutsARopeThatTheFingerCannot) {
    Chain* c = Rope({0, 3}, {0, 0.5f});
    c->cuttable = false;
    EventLog events;
    Step();
    GameObject* link = c->connectedLinks[1]->gameObject();
    // The same link is cut twice, first by finger and then by laser. The refused first try must
    // leave the rope whole, or the second would find nothing to cut and the later counts would
    // fail.
    Chain::CutMe(link, false, Chain::CutType::FINGER);
    EXPECT_EQ(cuts, 0);
    Chain::CutMe(link, true, Chain::CutType::LASER);
    EXPECT_GT(cuts, 0);
    EXPECT_EQ(events.Count("ObjectUsed Rope"), 0);  // a laser cut reports no use
    EXPECT_TRUE(c->connectedLinks[1]->vfx);         // the hit link explodes
    EXPECT_FALSE(c->connectedLinks[2]->vfx);
}

TEST_F(Ropes, ACutDuringAMechanismsMotionLeavesItsLockAlone) {
    Chain* c = Rope({0, 3}, {0, 0.5f});
    Step();
    // Lock returns true when it was free, so this test now owns it. A cut that took or released
    // the lock itself would show in the two busy checks: still held right after the cut, free once
    // the one-second delay has run out.
    ASSERT_TRUE(actions->Lock());  // a pin mid-motion
    actions->Unlock(1.0f);         // its release is pending
    Chain::CutMe(c->connectedLinks[1]->gameObject(), true, Chain::CutType::LASER);
    EXPECT_GT(cuts, 0);
    EXPECT_TRUE(actions->IsBusy());
    Run(1.1f);
    EXPECT_FALSE(actions->IsBusy());
}

TEST_F(Ropes, TheHintCutsTheMiddleLinkAndRefusesWhatIsLeft) {
    Chain* c = Rope({0, 3}, {0, 0.5f});
    Step();
    // The number of links depends on the template's length, so the rope is trimmed to six to make
    // the middle one known: index 2. The object is destroyed before its handle is popped, so no
    // empty slot stays in the list.
    while (c->connectedLinks.size() > 6) {
        Object::DestroyImmediate(c->connectedLinks.back()->gameObject());
        c->connectedLinks.pop_back();
    }
    ASSERT_EQ(c->connectedLinks.size(), 6u);
    HingeJoint2D* third = c->connectedLinks[2]->hingeJoint2D.get();
    ASSERT_TRUE(third->enabled());
    EXPECT_TRUE(c->TryToUse());
    EXPECT_FALSE(third->enabled());
    // The rope now hangs on a disabled hinge, so a second hint has nothing to do and must report
    // that by returning false.
    EXPECT_FALSE(c->TryToUse());

    // The rope ends 0.2 above the stone's centre, so the gap is 3 - (2.7 + 0.2) = 0.1, short
    // enough for one link. With no middle to cut, the hint is refused.
    Chain* one = Rope({2, 3}, {2, 2.7f});  // a single link
    Step();
    ASSERT_EQ(one->connectedLinks.size(), 1u);
    EXPECT_FALSE(one->TryToUse());
}

TEST_F(Ropes, AnOverStretchedRopeSnapsOneHingePerCheckNeverAs) {
    Chain* c = Rope({0, 3}, {0, 0.5f});
    Step();
    Rigidbody2D* rb = stone->GetComponent<Rigidbody2D>();
    // A dynamic stone would be pulled back by the joints and ease the stretch. A kinematic one
    // stays where SetPosition puts it.
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    // Starts at 1 because the first link's joint to A is left out of the count and checked by
    // itself at the end.
    auto disabled = [c] {
        int n = 0;
        for (size_t i = 1; i < c->links.size(); ++i) n += c->links[i].hingleJoint_1->enabled() ? 0 : 1;
        return n;
    };
    // Yanked far down, every joint of the rope is over-stretched at once.
    for (int i = 0; i < 3; ++i) {
        rb->SetPosition({0, -6.0f - i});
        Step(0.02f);
    }
    Run(0.45f, 0.02f);
    // About 0.51 s have passed since the yank began, enough for one check at most. After the next
    // run it is about 1.61 s, and up to three hinges may have gone. If all over-stretched joints
    // snapped together, both upper bounds would fail.
    EXPECT_LE(disabled(), 1);
    Run(1.1f, 0.02f);
    EXPECT_GE(disabled(), 1);
    EXPECT_LE(disabled(), 3);
    EXPECT_TRUE(c->links.front().hingleJoint_1->enabled());
}

TEST_F(Ropes, WindingInRemovesTheFirstLinkAndHangsTheSecondFromA) {
    Chain* c = Rope({0, 3}, {0, 0.5f});
    c->templatesList = {kRope};
    Step();
    const size_t before = c->links.size();
    // Kept as a plain pointer for comparing identity: winding must promote this very link to the
    // front, not build a new one.
    GameObject* second = c->links[1].obj.get();
    // A negative speed winds in at A, and the rope is expected to lose exactly one link in the
    // next frame.
    c->coilASpeed = -1;
    Step();
    ASSERT_EQ(c->links.size(), before - 1);
    EXPECT_EQ(c->links.front().obj.get(), second);
    HingeJoint2D* h = c->links.front().hingleJoint_1.get();
    // This joint used to hold the link to the one just removed. Left as it was, it would be tied
    // to a body that is gone and the rope would drop from its anchor.
    EXPECT_EQ(h->connectedBody.get(), c->A->GetComponent<Rigidbody2D>());
    // It hangs where its own left end was, and winds on towards the anchor point.
    EXPECT_GT(Vec2::Distance(h->connectedAnchor, c->offsetA), 0.01f);
}

TEST_F(Ropes, PayingOutAtBMovesAlongTheRopeAndAddsTheNextTemplate) {
    struct Row {
        const char* what;
        Vec2 b;
        ChainMode mode;
        bool snapToB;
    } rows[] = {{"a slanted rope", {2.0f, 0.5f}, ChainMode::None, true},
                {"a straight rope in Random mode", {0, 0.5f}, ChainMode::Random, true},
                {"a rope not snapped to B", {1.0f, 0.5f}, ChainMode::None, false}};
    float x = 0;  // each rope well clear of the others
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Reseeded for each row, so the Random mode draws the same templates in each run, whatever
        // ran before.
        engine::Random::Global().Seed(3);
        x += 20;
        Chain* c = Rope({x, 3}, {x + r.b.x, r.b.y}, {kRope, kChain, kGold}, r.mode);
        // Rope has already laid the links out with the default snapping, so the new value takes
        // effect through the rebuild that follows.
        c->snapToB = r.snapToB;
        c->rebuildRope();  // laid out again with that snapping
        c->updateChainSettingsRB2D();
        stone->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);  // B stays put
        Step();
        c->coilBSpeed = 2;
        // A frame that adds no link moves the anchor on B one step (0.01 per unit of speed) toward
        // the link before the last; a frame that pays out far enough adds a link of the last link's
        // next template at B.
        bool movedAlong = false;
        size_t before = 0;
        int next = -1;
        // Two things have to be seen: a frame that moves the anchor and, after it, a frame that
        // adds a link. The limit of 200 frames turns a rope that never grows into a failed
        // assertion instead of an endless loop.
        for (int frame = 0; frame < 200 && !(movedAlong && c->links.size() > before); ++frame) {
            before = c->links.size();
            // The direction below is taken from the link before the last, at index before - 2, so
            // two links are the minimum.
            ASSERT_GE(before, 2u);
            const LinkInfo& last = c->links.back();
            // The next template and the anchor are copied before the frame. Once a link is added,
            // another link is the last one, and the reference may no longer be valid.
            next = last.templateIdNext;
            const Vec2 was = last.hingleJoint_2->connectedAnchor;
            Step();
            // A frame that added a link has a different last joint, so its anchor cannot be
            // compared with the old one. One checked move is enough, so later frames are skipped
            // as well.
            if (c->links.size() != before || movedAlong) continue;
            // The rope as the frame step found it (the physics ran before it in the frame).
            const Vec3 d3 = c->links[before - 2].obj->transform().position() - c->links.back().obj->transform().position();
            // The connected anchor is in the stone's own space, so the world direction between the
            // links is turned into that space before comparing.
            const Vec2 along = stone->transform().InverseTransformDirection(d3).xy().Normalized();
            const Vec2 moved = c->links.back().hingleJoint_2->connectedAnchor - was;
            // Speed 2 times 0.01 per unit gives a step of 0.02 along the unit direction.
            EXPECT_NEAR(moved.x, along.x * 0.02f, 1e-4f);
            EXPECT_NEAR(moved.y, along.y * 0.02f, 1e-4f);
            movedAlong = true;
        }
        ASSERT_TRUE(movedAlong);
        // before still holds the count from ahead of the last frame, so growth here means that
        // frame added the link. That makes next the choice of the former last link, and before - 1
        // that link's index.
        ASSERT_GT(c->links.size(), before);
        EXPECT_EQ(c->links.back().templateId, next);
        EXPECT_EQ(c->links.back().hingleJoint_2->connectedBody.get(), stone->GetComponent<Rigidbody2D>());
        EXPECT_EQ(c->links.back().hingleJoint_2->enabled(), r.snapToB) << "snapping stays as it was set";
        EXPECT_EQ(c->links.back().hingleJoint_1->connectedBody.get(), c->links[before - 1].rb2D.get());
    }
}

TEST_F(Ropes, DragControlDampsTheStoneUntilTheCut) {
    Chain* c = Rope({0, 3}, {0, 0.5f});
    c->dragControll = true;
    stone->GetComponent<Rigidbody2D>()->SetLinearDrag(0.3f);
    // The drag flag and the stone's drag of 0.3 were set after Rope had created the component, so
    // Awake is called again by hand for the chain to take them up.
    c->Awake();
    Step();
    Rigidbody2D* rb = stone->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->linearDrag(), 100);
    EXPECT_EQ(rb->angularDrag(), 100);
    c->CutLinks();
    // The cut has to bring back the stone's own drag. At 100 the freed stone would barely fall.
    EXPECT_FLOAT_EQ(rb->linearDrag(), 0.3f);
}

TEST_F(Ropes, ARopeWithoutBStillCutsAndFades) {
    Chain* c = Rope({0, 3}, {0, 0.5f});
    Step();
    // Cleared after the first frame, when the links are already known. Cutting and fading must
    // then work without reaching through B.
    c->B = nullptr;
    Chain::CutMe(c->connectedLinks[0]->gameObject(), false, Chain::CutType::FINGER);
    Run(0.8f);
    EXPECT_EQ(LiveLinks(c), 0);
}

TEST_F(Ropes, TheRunTimeBuilderHandsItsRopeToTheTargetAndNeverWinds) {
    GameObject* start = GameObject::Create("Start");
    start->transform().SetPosition({0, 3, 0});
    GameObject* end = GameObject::Create("End");
    end->transform().SetPosition({0, 1.2f, 0});
    stone = GameObject::Create("Stone");
    stone->transform().SetPosition({0, 1, 0});
    auto* rb = stone->AddComponent<Rigidbody2D>();
    stone->AddComponent<BoxCollider2D>()->SetSize({0.4f, 0.4f});
    auto* hanging = stone->AddComponent<HandingObject>();
    auto* creator = GameObject::Create("Creator")->AddComponent<RopeCreator>();
    creator->ropeStart = start;
    creator->ropeEnd = end;
    // The target is handed over as a body, while the hanging component sits on the same object.
    // The check on handlerChain below shows that the builder finds it from there.
    creator->ropeTarget = rb;
    creator->templateChainList = {kRope};
    creator->scaleFactor = {1, 1};
    creator->piceSpaceDistance = 0;
    int cutEvents = 0;
    creator->onCutEvent.AddListener([&cutEvents] { ++cutEvents; });
    // The builder makes its chain in this frame. The chain needs the second Step further down
    // before it lists its connected links.
    Step();
    Chain* c = creator->chain.get();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(hanging->handlerChain.get(), c);
    EXPECT_TRUE(c->templatesList.empty());
    EXPECT_GE(c->links.size(), 5u);
    Step();
    EXPECT_GT(LiveLinks(c), 0);
    // In the winding test a speed of -1 removes a link within one frame. Here the template list is
    // empty, and even -5 must leave the count as it is.
    c->coilASpeed = -5;
    const size_t n = c->links.size();
    Run(0.2f);
    EXPECT_EQ(c->links.size(), n);
    Chain::CutMe(c->connectedLinks[1]->gameObject(), false, Chain::CutType::FINGER);
    // The builder's event fires once for the rope, unlike Link::cutEvent, which fires for each
    // link.
    EXPECT_EQ(cutEvents, 1);
}

TEST_F(Ropes, TheGlowTipShowsOnHighlightAndHidesWhenAnyMechanismTurnsOn) {
    Chain* c = Rope({0, 3}, {0, 0.5f});
    // The test adds no ChainGlow to the rope itself; it expects to find one after the manager's
    // first frame.
    GameObject::Create("Glows")->AddComponent<GlowRopesManager>();
    Step();
    ChainGlow* g = c->GetComponent<ChainGlow>();
    ASSERT_NE(g, nullptr);
    c->glow = g;
    ASSERT_TRUE(g->tip);
    EXPECT_FALSE(g->tip->activeSelf());
    c->Highlight();
    EXPECT_TRUE(g->tip->activeSelf());
    // Sent with no object, so hiding the tip must not depend on which mechanism turned on.
    InteractableObject::ImTurnOn.Invoke(nullptr);
    EXPECT_FALSE(g->tip->activeSelf());
}

// A creature that only counts its death.
class Target : public CreatureBase {
public:
    int deaths = 0;
    void GetDamage(Health::DamageType) override {}
    void Die() override { ++deaths; }
    void GameWin() override {}
    void GameLoose() override {}
    void GameStateChanged() override {}
};

TEST_F(Ropes, ACutRopeDropsItsStoneOnTheEnemyBelow) {
    GameObject* floor = GameObject::Create("Floor");
    // The floor's top is at y = -1 and the enemy's box reaches from there up to 0, straight below
    // the stone. Neither has a body, so both stay put when the stone lands.
    floor->transform().SetPosition({0, -1.5f, 0});
    floor->AddComponent<BoxCollider2D>()->SetSize({6, 1});
    GameObject* enemy = GameObject::Create("Enemy");
    enemy->SetLayer(21);
    enemy->transform().SetPosition({0, -0.5f, 0});
    enemy->AddComponent<BoxCollider2D>()->SetSize({0.5f, 1});
    Target* creature = enemy->AddComponent<Target>();
    Health* health = enemy->AddComponent<Health>();
    // The creature has to be linked by hand here, and its death count is read through this link at
    // the end.
    health->creature = creature;
    health->health = 300;

    GameObject* anchor = GameObject::Create("Anchor");
    anchor->transform().SetPosition({0, 3, 0});
    anchor->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    // The shipped template is used because the plain stone from Rope has no falling-damage parts
    // and would hurt nobody.
    stone = Instantiate(TemplateRef{"Templates/Hanging Stone"}, Vec3{0, 1.5f, 0});
    Chain* c = GameObject::Create("Rope")->AddComponent<Chain>();
    c->A = anchor;
    c->B = stone;
    c->offsetB = {0, 0.45f};
    c->templatesList = {kRope};
    c->rebuildRope();
    c->updateChainSettingsRB2D();
    Run(1.0f);
    EXPECT_GT(health->health, 0);  // hanging, it hurts nothing
    EXPECT_GT(stone->transform().position().y, 1.2f);
    // The rope runs from y = 3 down to 1.5 + 0.45 = 1.95, so a drag at 2.2 crosses it above the
    // stone and does not touch the stone's attachment point.
    PressAt({-1, 2.2f});
    DragTo({1, 2.2f});
    ReleaseAt({1, 2.2f});
    Run(1.0f);
    EXPECT_LE(health->health, 0);
    EXPECT_EQ(creature->deaths, 1);
}

TEST_F(Ropes, TheManagerFindsTheGoldRopeExplosionAmongTheEffects) {
    Rope({0, 3}, {0, 0.5f});
    // Neither this test nor the fixture's set-up above adds a manager, and no frame is run. It
    // must be there and know the rope as soon as Rope returns.
    ChainManager* m = World::FindObjectOfType<ChainManager>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->explodeRope.path, "VFX/vfx_Explosion_GoldRope");
    EXPECT_EQ(m->chainsInLevel.size(), 1u);
}

}  // namespace
