// Health and damage: resistances, death, the bar, the hit tint, the ragdoll death and weapons.
#include <gtest/gtest.h>

#include <vector>

#include "actors/Health.h"
#include "actors/HealthBar.h"
#include "actors/Weapon.h"
#include "actors/combat/CombatRagdollController.h"
#include "engine/anim/skeleton_ragdoll2d.h"
#include "engine/fx/particle_system.h"
#include "engine/kernel/log.h"
#include "engine/render/renderer.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "liquids/CreatureHarm.h"
#include "yard_fixture.h"

namespace yard {
namespace {

using D = Health::DamageType;

// The tests build their own probe creatures where exact health and resistances matter, and use the
// fixture's warrior and knight where the bar, the tint material or the liquids are involved.
class HealthTest : public YardTest {
protected:
    // A probe creature with a Health of its own.
    Health* MakeHealthy(const std::string& name, engine::Vec2 feet, float points = 100, std::vector<D> resists = {}) {
        // The fields are written before the component's first frame. Callers that rely on
        // resistances or the maximum health must run a frame before dealing damage, because both
        // are worked out at start-up.
        ProbeCreature* c = MakeProbe(name, "Enemy", feet);
        auto* h = c->gameObject()->AddComponent<Health>();
        h->creature = c;
        h->health = points;
        h->resistTypes = std::move(resists);
        return h;
    }
    // Counts log entries, not occurrences: an entry that holds the fragment twice still adds one.
    static int Count(const std::string& fragment) {
        int n = 0;
        for (const engine::LogEntry& e : engine::Log::Captured())
            if (e.message.find(fragment) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(HealthTest, ResistanceTable) {
    // Resistance isn't symmetric. ACID also stops MECHANIC, but MECHANIC doesn't stop COLD, and
    // COLD doesn't stop MECHANIC. COLD and ACID cover each other, and HOT covers OMNI. With
    // several resistances one match is enough: HOT and COLD stop ACID through COLD.
    struct Row {
        std::vector<D> resists;
        D hit;
        bool resisted;
    } rows[] = {
        {{}, D::MECHANIC, false},         {{D::COLD}, D::ACID, true},      {{D::ACID}, D::COLD, true},
        {{D::ACID}, D::MECHANIC, true},   {{D::ACID}, D::HOT, false},      {{D::HOT}, D::OMNI, true},
        {{D::MECHANIC}, D::COLD, false},  {{D::COLD}, D::MECHANIC, false}, {{D::HOT, D::COLD}, D::ACID, true},
        {{D::MECHANIC}, D::MECHANIC, true},
    };
    std::vector<Health*> hs;
    for (size_t i = 0; i < std::size(rows); ++i) hs.push_back(MakeHealthy("H" + std::to_string(i), {-3 + 0.01f * i, 3}, 100, rows[i].resists));
    Frame();  // their start-up: maxHealth and the resist flags
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_TRUE(hs[i]->GetDamage(10, rows[i].hit)) << "row " << i << ": a resisted hit is reported as taken";
        EXPECT_FLOAT_EQ(hs[i]->GetCurrentHealth(), rows[i].resisted ? 100.0f : 90.0f) << "row " << i;
    }
    EXPECT_TRUE(Logged("H0 recive damage: 10, type:MECHANIC"));
    // Row 5 resists its hit and is logged all the same, so the message records the attempt and not
    // a loss of health.
    EXPECT_TRUE(Logged("H5 recive damage: 10, type:OMNI"));
}

TEST_F(HealthTest, OmniKillsOnceAndLaterHitsReturnFalse) {
    Health* h = MakeHealthy("Victim", {-1, 3}, 100);
    Frame();
    EXPECT_TRUE(h->GetDamage(999, D::OMNI));
    EXPECT_TRUE(h->IsDead());
    EXPECT_EQ(h->creature->GetState(), CreatureBase::ECreatureState::DEAD);
    EXPECT_EQ(Count("Creature die Victim"), 1);
    // A dead creature turns the hit away before anything is logged, which is why the count of
    // damage messages below stays at one.
    EXPECT_FALSE(h->GetDamage(5, D::MECHANIC));
    EXPECT_EQ(Count("Creature die Victim"), 1) << "no second death";
    EXPECT_EQ(Count("Victim recive damage"), 1);
    // Without a creature nothing is hurt.
    Health* orphan = MakeHealthy("Orphan", {1, 3});
    orphan->creature.reset();
    EXPECT_FALSE(orphan->GetDamage(5, D::MECHANIC));
    EXPECT_FLOAT_EQ(orphan->health, 100.0f);
}

TEST_F(HealthTest, TheBarShowsOnAHitAndFadesThreeQuartersOfASecondLater) {
    Health* h = Warrior()->GetComponent<Health>();
    ASSERT_NE(h, nullptr);
    HealthBar* bar = h->healthBar.get();
    ASSERT_NE(bar, nullptr);
    Frame();
    EXPECT_FLOAT_EQ(bar->canvasGroup->alpha, 0.0f) << "hidden until hit";
    ASSERT_TRUE(h->GetDamage(15, D::MECHANIC));
    // The target fraction changes inside GetDamage: 60 less 15 leaves 45, so 0.75. The drawn
    // fillAmount follows over the next frames and is checked after the loop.
    EXPECT_FLOAT_EQ(bar->currentFill, 45.0f / 60.0f);
    float peak = 0;
    for (int i = 0; i < 35; ++i) {  // 0.7 s
        Frame();
        peak = std::max(peak, bar->canvasGroup->alpha);
        ASSERT_TRUE(bar->isActive) << "frame " << i;
    }
    EXPECT_GT(peak, 0.8f);
    EXPECT_NEAR(bar->healthBar->fillAmount, 0.75f, 1e-4f) << "the fill eased to the new fraction";
    // Together with the 35 frames above this makes 0.78 s, just past the 0.75 s for which the bar
    // stays active. Fading starts from there, so alpha is compared over the ten frames that
    // follow.
    Frames(4);
    EXPECT_FALSE(bar->isActive);
    float before = bar->canvasGroup->alpha;
    Frames(10);
    EXPECT_LT(bar->canvasGroup->alpha, before);
    // A lethal hit sends the target below 0; the bar shows empty.
    h->GetDamage(100, D::MECHANIC);
    // The hit of 100 exceeds the 45 left, and the fraction isn't clamped at zero. The eased fill
    // goes negative as well, so the drawing code has to cope with values below 0.
    EXPECT_LT(bar->currentFill, 0.0f);
    Frames(30);
    EXPECT_LT(bar->healthBar->fillAmount, 0.0f);
    engine::Rect part;
    std::vector<engine::Vec2> polygon;
    bool isPolygon = false;
    EXPECT_FALSE(engine::Image::FillShape({0, 0, 80, 12}, engine::Image::FillMethod::Horizontal, 0, bar->healthBar->fillAmount,
                                          true, part, polygon, isPolygon))
        << "drawn empty";
}

TEST_F(HealthTest, AHitTintsTheSkeletonRedAndBack) {
    engine::Renderer::Get().Init(true);
    // Drawing is hooked into the world's frame so that LastFrame has commands to look at. The
    // hooks are static and are cleared again before the renderer shuts down; otherwise a later
    // frame would draw through a closed renderer.
    engine::World::drawBegin = [] { engine::Renderer::Get().BeginFrame(); };
    engine::World::drawEnd = [] { engine::Renderer::Get().EndFrame(); };
    Health* h = Warrior()->GetComponent<Health>();
    auto* skel = Warrior()->GetComponentInChildren<engine::SkeletonAnimation>();
    ASSERT_NE(h->onHitMaterial, nullptr);
    EXPECT_EQ(h->onHitMaterial->name, "SkeletonWarrior_onHitMaterialInstance");
    Frame();
    // Compared by address: the skeleton must draw with the very material that the hit tints, as
    // tinting a copy would change nothing on screen.
    EXPECT_EQ(&skel->meshRenderer().material(), h->onHitMaterial.get());
    h->GetDamage(5, D::MECHANIC);
    EXPECT_TRUE(Logged("Tint"));
    std::vector<float> red;
    bool liftDrawn = false;
    for (int i = 0; i < 40; ++i) {
        Frame();
        // Entry i holds the red after i + 1 frames. At 25 per second a frame adds 0.5, so entry 1
        // is full. The hold takes about ten frames, and fading by 0.15 a frame takes seven more,
        // well within the 40.
        red.push_back(h->onHitMaterial->GetColor("_Black").r);
        for (const engine::DrawCommand& c : engine::Renderer::Get().LastFrame())
            if (c.owner.rfind("Visual/", 0) == 0 && c.kind == engine::DrawKind::Image && c.lift.r > 0.9f) liftDrawn = true;
    }
    engine::World::drawBegin = nullptr;
    engine::World::drawEnd = nullptr;
    engine::Renderer::Get().Shutdown();
    // Up to full red in two frames (25 per second), held 0.2 s, back to black at 7.5 per second.
    EXPECT_FLOAT_EQ(red[1], 1.0f);
    EXPECT_FLOAT_EQ(h->onHitMaterial->GetColor("_Black").g, 0.0f);
    int held = 0;
    for (float r : red) held += r == 1.0f;
    EXPECT_GE(held, 10);
    EXPECT_FLOAT_EQ(red.back(), 0.0f);
    EXPECT_TRUE(liftDrawn) << "the red reaches the drawn parts";
}

TEST_F(HealthTest, AResistedHitShowsItsEffectAndNothingElse) {
    Health* h = MakeHealthy("Frosty", {-1, 3}, 100, {D::COLD});
    auto* fx = h->gameObject()->AddComponent<engine::ParticleSystem>();
    fx->playOnAwake = false;
    // The effect is kept silent beforehand, so isPlaying proves that the hit started it. It is
    // chosen by the type of the hit, ACID, although the creature's resistance is COLD.
    fx->Stop();
    h->PSAcidDamageVFX = fx;
    Frame();
    EXPECT_TRUE(h->GetDamage(20, D::ACID));
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_FLOAT_EQ(h->health, 100.0f);
    EXPECT_FALSE(Logged("Tint"));
}

TEST_F(HealthTest, TheRagdollTakesOverOnlyOnTheKillingHit) {
    Health* h = MakeHealthy("Ragged", {-1, kWalkwayTop}, 100);
    auto* creature = static_cast<ProbeCreature*>(h->creature.get());
    // The ragdoll parts go on the probe's first child, the visual, while the capsule and the body
    // sit on the creature itself. The death has to switch both objects.
    engine::GameObject* visual = creature->transform().GetChild(0)->gameObject();
    visual->AddComponent<engine::SkeletonRagdoll2D>();
    auto* ragdoll = visual->AddComponent<CombatRagdollController>();
    h->combatRagdoll = ragdoll;
    h->deathType = Health::EDeathType::Ragdoll;
    // Enabled again with its health known: a ragdoll death plays no die animation.
    creature->SetEnabled(false);
    creature->SetEnabled(true);
    EXPECT_TRUE(creature->GetAnimator()->die.path().empty());
    Frame();
    auto* cap = creature->GetComponent<engine::CapsuleCollider2D>();
    auto* body = creature->GetComponent<engine::Rigidbody2D>();
    // This leaves 70 of 100, so the creature lives and keeps its capsule and its dynamic body.
    h->GetDamage(30, D::MECHANIC);
    EXPECT_TRUE(cap->enabled());
    EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_FALSE(ragdoll->IsRagdollEnabled());
    // 80 is more than the 70 left. The capsule is turned off and the body made kinematic as the
    // ragdoll takes over, so the creature's own physics doesn't work against it.
    h->GetDamage(80, D::MECHANIC);
    EXPECT_FALSE(cap->enabled());
    EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Kinematic);
    EXPECT_TRUE(ragdoll->IsRagdollEnabled());
    EXPECT_TRUE(Logged("Try play null animation on [Visual]")) << "the emptied die animation";

    // The Animation death keeps the body even with a ragdoll at hand.
    Health* plain = MakeHealthy("Plain", {1, kWalkwayTop}, 10);
    engine::GameObject* v2 = plain->creature->transform().GetChild(0)->gameObject();
    v2->AddComponent<engine::SkeletonRagdoll2D>();
    plain->combatRagdoll = v2->AddComponent<CombatRagdollController>();
    Frame();
    plain->GetDamage(50, D::MECHANIC);
    EXPECT_TRUE(plain->creature->GetComponent<engine::CapsuleCollider2D>()->enabled());
    EXPECT_FALSE(plain->combatRagdoll->IsRagdollEnabled());
}

TEST_F(HealthTest, AWeaponNeverHitsItsCarrierAndHitsOthersOnEveryNewContact) {
    Health* carrier = MakeHealthy("Carrier", {-2.0f, kWalkwayTop});
    Health* victim = MakeHealthy("Victim", {-1.2f, kWalkwayTop});
    engine::GameObject* blade = engine::GameObject::Create("Blade");
    // The blade is 0.9 wide around x -1.6 and reaches from -2.05 to -1.15, so it overlaps the
    // carrier at -2.0 and the victim at -1.2 alike. The carrier is spared because of Init, not
    // because of distance.
    blade->transform().SetPosition({-1.6f, kWalkwayTop + 0.6f, 0});
    auto* rb = blade->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    auto* box = blade->AddComponent<engine::BoxCollider2D>();
    box->SetSize({0.9f, 0.1f});
    auto* w = blade->AddComponent<Weapon>();
    w->weaponData.SetPath("Weapons/EnemyBlade");
    w->Init(carrier->gameObject(), carrier->GetComponent<engine::CapsuleCollider2D>());
    // Three frames of contact cost the victim 15 once: staying in touch doesn't repeat the hit.
    Frames(3);
    EXPECT_FLOAT_EQ(carrier->health, 100.0f);
    EXPECT_FLOAT_EQ(victim->health, 85.0f) << "15 MECHANIC from the blade's data";
    // Out of touch and back: a new contact, a new hit.
    box->SetEnabled(false);
    // A frame has to pass with the collider off, so that physics sees the contact end and can
    // report a new one. The second hit takes 85 to 70.
    Frame();
    box->SetEnabled(true);
    Frames(2);
    EXPECT_FLOAT_EQ(carrier->health, 100.0f);
    EXPECT_FLOAT_EQ(victim->health, 70.0f);
}

// The liquids hurt creatures through the creature's own Health component.
TEST_F(HealthTest, LiquidHitsLandOnTheCreaturesHealth) {
    engine::GameObject* knight = Knight()->gameObject();
    ASSERT_TRUE(CreatureHarm::HasHealth(knight));
    // The damage enters through CreatureHarm and is read back from the knight's Health: 100 less
    // 30.
    EXPECT_TRUE(CreatureHarm::GetDamage(knight, 30, CreatureHarm::HOT));
    EXPECT_FLOAT_EQ(knight->GetComponent<Health>()->health, 70.0f);
    EXPECT_FALSE(CreatureHarm::HasHealth(engine::GameObject::Find("Floor")));
}

}  // namespace
}  // namespace yard
