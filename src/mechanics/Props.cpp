/*
 * Holds small, independent prop helpers that share no state: a death sound tied to a creature's
 * event, an animator held back until it is called for, a depth reset for child objects, and
 * position comparisons for sorting.
 */
#include "mechanics/Props.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(DieCreatureSoundInvoker)
LF_REGISTER_COMPONENT(MoveObstaclesOnTouch)
LF_REGISTER_METHOD(MoveObstaclesOnTouch, MoveAnomationOn)
LF_REGISTER_COMPONENT(PropsResolver)
LF_REGISTER_METHOD(PropsResolver, ResolvePoses)
LF_REGISTER_COMPONENT(SpawnerHelper)

void DieCreatureSoundInvoker::Serialize(engine::Archive& ar) {
    ar("creature", creature);
    ar("randomPlaySound", randomPlaySound);
}

void DieCreatureSoundInvoker::OnEnable() {
    if (CreatureBase* c = creature.get()) {
        token_ = c->DieEvent.Add([this] { OnDie(); });
        // The creature actually subscribed to is remembered, so OnDisable removes the token from
        // that one even if the creature field has changed since.
        listened_ = c;
    }
}

void DieCreatureSoundInvoker::OnDisable() {
    if (CreatureBase* c = listened_.get()) c->DieEvent.Remove(token_);
    token_ = 0;
    listened_.reset();
}

void DieCreatureSoundInvoker::OnDie() {
    if (RandomPlaySound* s = randomPlaySound.get()) s->RandomPlay();
}

void MoveObstaclesOnTouch::Serialize(engine::Archive& ar) {
    ar("m_Animator", m_Animator);
    ar("isMove", isMove);
}

void MoveObstaclesOnTouch::Awake() {
    // Keeps the obstacle still until MoveAnomationOn enables the animator; later calls do nothing.
    if (engine::Animator* a = m_Animator.get()) a->SetEnabled(false);
}

void MoveObstaclesOnTouch::MoveAnomationOn() {
    if (isMove) return;
    isMove = true;
    if (engine::Animator* a = m_Animator.get()) a->SetEnabled(true);
}

void PropsResolver::ResolvePoses() {
    // Only direct children are moved, to world z 0; their x and y stay.
    for (int i = 0; i < transform().childCount(); ++i) {
        engine::Transform* t = transform().GetChild(i);
        engine::Vec3 p = t->position();
        p.z = 0;
        t->SetPosition(p);
    }
}

namespace {
// Comparing instead of subtracting keeps small differences: 1.4 against 1.0 gives 1, where a
// difference cut to int would give 0.
int Order(float a, float b) { return a > b ? 1 : a < b ? -1 : 0; }
}  // namespace

int XSortList::Compare(const InteractableObject* a, const InteractableObject* b) const {
    // Smaller x sorts first. Both pointers must be non-null, here and in the y version.
    return Order(a->transform().position().x, b->transform().position().x);
}

int YSortList::Compare(const InteractableObject* a, const InteractableObject* b) const {
    return Order(a->transform().position().y, b->transform().position().y);
}

void SpawnerHelper::Serialize(engine::Archive& ar) { ar("LayerOfWater", LayerOfWater); }
