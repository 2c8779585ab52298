/*
 * Keeps the knight's position at the start of a step and the path points he passes until the next
 * one. The step event always opens a point list, but adds a position only when the knight is
 * known; the path point event then fills the newest list. The restoring methods read the newest
 * entries and remove none, so they can be repeated for the same step.
 */
#include "core/hints/HintHero.h"

#include <algorithm>

#include "actors/Hero.h"
#include "actors/KnightPathPoint.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "mechanics/InteractableObject.h"

LF_REGISTER_COMPONENT(HintHero)

void HintHero::Awake() {
    hero = Hero::instance() ? Hero::instance() : engine::World::FindObjectOfType<Hero>();
    InteractableObject::ImSavePosEmitters.Add(this, &HintHero::AddStepIndex);
    KnightPathPoint::OnPathPoint.Add(this, &HintHero::AddPathPointPassedToList);
}

void HintHero::OnDestroy() {
    InteractableObject::ImSavePosEmitters.Remove(this, &HintHero::AddStepIndex);
    KnightPathPoint::OnPathPoint.Remove(this, &HintHero::AddPathPointPassedToList);
}

void HintHero::AddStepIndex() {
    // The knight is made by the spawn door after this component: look again while none is known.
    if (!hero) hero = Hero::instance();
    if (Hero* h = hero.get()) SavePosHero(h, heroPos);
    AddOrderIndexToPathPointList();
}

void HintHero::SavePosHero(Hero* knight, std::vector<std::vector<engine::Vec3>>& positions) {
    positions.push_back({knight->transform().position()});
}

void HintHero::AddOrderIndexToPathPointList() { pathPointPrev.emplace_back(); }

void HintHero::AddPathPointPassedToList(KnightPathPoint* point) {
    // Points passed before the first step have no list to go into and are dropped.
    if (!pathPointPrev.empty()) pathPointPrev.back().emplace_back(point);
}

void HintHero::PrevPasedToNonPassed() {
    if (pathPointPrev.empty()) return;
    for (const engine::Ref<KnightPathPoint>& p : pathPointPrev.back())
        if (KnightPathPoint* point = p.get()) point->ClearPointPassed();
}

void HintHero::HeroStuffTurn(bool colliderEnabled, engine::RigidbodyType2D type, engine::Vec3 gravity) {
    Hero* h = hero.get();
    if (!h) return;
    if (engine::Rigidbody2D* rb = h->m_rigidbody.get()) rb->SetBodyType(type);
    h->isGrounded = false;
    // Gravity is set on the physics world, not on the knight's body, so the change reaches beyond
    // him. Without a knight the return above leaves it as it was.
    engine::Physics2D::SetGravity3D(gravity);
    h->gravityMotion = {};
    if (engine::CapsuleCollider2D* c = h->m_capsuleCollider.get()) c->SetEnabled(colliderEnabled);
}

engine::Sequence HintHero::LoadPosHero() {
    if (!hero || heroPos.empty() || heroPos.back().empty()) co_return;
    const engine::Vec3 target = heroPos.back().front();
    while (Hero* h = hero.get()) {
        const engine::Vec3 at = h->transform().position();
        // Each move covers only a share of what is left, so the gap shrinks ever more slowly; this
        // threshold is what ends the loop.
        if ((target - at).Length() <= 0.001f) {
            h->transform().SetPosition(target);
            co_return;
        }
        // A frame of 0.02 s closes 2% of the gap, so 10 units become 9.8. The upper clamp keeps a
        // frame longer than a second from overshooting the target.
        const float t = std::clamp(engine::Time::deltaTime, 0.0f, 1.0f);
        h->transform().SetPosition(at + (target - at) * t);
        co_await engine::NextFrame();
    }
}
