// Visual effects: particle systems and trails.
#include <gtest/gtest.h>

#include "engine/fx/particle_system.h"
#include "engine/fx/trail_renderer.h"
#include "engine_test.h"

using namespace engine;

namespace {

class EffectsTest : public testing_support::EngineTest {
protected:
    // With steps of 1/64 s, a rate of 64 makes one particle per frame, so the tests can count them
    // exactly. Each lives 0.5 s, or 32 such frames.
    ParticleSystem* Effect(const char* name = "Sparks", Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        auto* p = go->AddComponent<ParticleSystem>();
        p->emissionRate = 64;
        p->startLifetime = 0.5f;
        return p;
    }
};

TEST_F(EffectsTest, PlayingEffectEmitsAtItsRateAndParticlesExpire) {
    ParticleSystem* p = Effect();
    EXPECT_TRUE(p->isPlaying());  // plays on awake
    Steps(16, 1.0f / 64);         // 0.25 s at 64 per second
    EXPECT_EQ(p->particleCount(), 16);
    // A plain Stop only ends the emission. Particles already out live on, so the effect counts as
    // alive until the last one expires; the 40 steps below are 0.625 s, longer than any lifetime.
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->IsAlive());
    Steps(40, 1.0f / 64);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->IsAlive());
}

TEST_F(EffectsTest, StopWithChildrenAndClearingAndRestart) {
    ParticleSystem* parent = Effect("Fire");
    ParticleSystem* child = Effect("Smoke", &parent->transform());
    Steps(8, 1.0f / 64);
    ASSERT_GT(child->particleCount(), 0);
    parent->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(child->isPlaying());
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_EQ(parent->particleCount(), 0);
    // False leaves the children out, so the smoke stays stopped until Restart, which reaches them
    // again.
    parent->Play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    parent->burstCount = 5;
    parent->Restart();
    EXPECT_TRUE(child->isPlaying());
    // No step has run since Restart, so the rate has added nothing and the burst stands alone.
    EXPECT_EQ(parent->particleCount(), 5);  // the burst, after clearing
}

TEST_F(EffectsTest, MultipliersAndShapeRadiusShapeNewParticles) {
    ParticleSystem* p = Effect();
    // Emptied first, so that every particle checked below was made with the settings that follow.
    p->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    p->startSize = 0.2f;
    p->startSizeMultiplier = 2;
    p->startLifetimeMultiplier = 3;
    p->shapeRadius = 1;
    // Without speed the particles stay where they were born, within the radius around the emitter
    // at x 5. The multipliers give a size of 0.2 * 2 = 0.4 and a lifetime of 0.5 * 3 = 1.5.
    p->startSpeed = 0;
    p->transform().SetPosition({5, 0, 0});
    p->Emit(50);
    for (const Particle& q : p->particles()) {
        EXPECT_FLOAT_EQ(q.size, 0.4f);
        EXPECT_FLOAT_EQ(q.lifetime, 1.5f);
        EXPECT_LE(Vec2::Distance(q.position, {5, 0}), 1.0f + 1e-5f);
    }
}

TEST_F(EffectsTest, NonLoopingEffectEndsAfterItsDurationAndDetachedOneIsDestroyed) {
    GameObject* holder = GameObject::Create("Trap");
    ParticleSystem* p = Effect("Blood", &holder->transform());
    p->looping = false;
    p->duration = 0.25f;
    Steps(64, 1.0f / 64);
    EXPECT_FALSE(p->isPlaying());
    p->Play();
    p->DetachAndDestroy(0.5f);
    EXPECT_EQ(p->transform().parent(), nullptr);
    // A Ref turns false once its object is destroyed, where the raw pointer p must no longer be
    // used. The 40 steps are 0.625 s, past the 0.5 s delay.
    Ref<GameObject> obj(p->gameObject());
    Steps(40, 1.0f / 64);
    EXPECT_FALSE(obj);
    EXPECT_TRUE(holder);
}

TEST_F(EffectsTest, TrailKeepsRecentPathOnly) {
    GameObject* blade = GameObject::Create("Blade");
    auto* t = blade->AddComponent<TrailRenderer>();
    t->time = 0.25f;
    for (int i = 0; i < 32; ++i) {
        blade->transform().SetPosition({i * 0.1f, 0, 0});
        Step(1.0f / 64);
    }
    // 0.25 s of points at one per frame.
    EXPECT_LE(t->positionCount(), 17);
    // 0.25 s at 64 frames per second is 16 points, with one either way for the points at the edge
    // of the window.
    EXPECT_GE(t->positionCount(), 15);
    // The newest point comes last: the loop ends at i = 31, so x is 3.1.
    EXPECT_NEAR(t->GetPosition(t->positionCount() - 1).x, 3.1f, 1e-4f);
    t->Clear();
    EXPECT_EQ(t->positionCount(), 0);
}

}  // namespace
