/*
 * Adds patrol, contact kills, coin burning and a death reward to a fighting creature.
 * CalculatePatrolZone measures the walkable stretch on both sides with physics casts, and
 * PatrolLogic walks between its ends, pausing at each. The stretch is measured again after a
 * landing, a long stop or a pause, so the ends follow the enemy's present surroundings. Contacts
 * are handled apart from the patrol, by the layer of the object that was hit.
 */
#include "actors/Enemy.h"

#include "actors/CreatureSkeletonAnimator.h"
#include "actors/Hero.h"
#include "actors/LayerController.h"
#include "core/economy/ResourcesController.h"
#include "core/flow/WinLooseCondition.h"
#include "core/rig/Core.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"
#include "mechanics/Coin.h"
#include "ui/hud/UI_GameCanvas.h"

LF_REGISTER_COMPONENT(Enemy)

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kPatrolCast = 8.0f;
constexpr float kPatrolStep = 0.3f;
}  // namespace

void Enemy::Serialize(engine::Archive& ar) {
    FightingCreature::Serialize(ar);
    ar("onWin", onWin);
    ar("patrolLogic", patrolLogic);
    ar("burnCoinsToLose", burnCoinsToLose);
    ar("burnCoinsOnContact", burnCoinsOnContact);
    ar("enemyType", enemyType);
    ar("minReward", minReward);
    ar("maxReward", maxReward);
}

void Enemy::OnCreate() {
    FightingCreature::OnCreate();
    timeToStuck = 0.2f;
    // Measured at creation so that the first patrol frame already has two ends.
    CalculatePatrolZone();
}

void Enemy::GameStateChanged() {
    Core* core = Core::Get();
    if (core && core->CurrentState() == Core::State::Win) GameLoose();
}

void Enemy::CreateureBehaviour() {
    FightingCreature::CreateureBehaviour();
    GameplayController* gc = GameplayController::Get();
    // Patrol is for idle enemies; in combat the motion is left to the base behaviour. Without a
    // GameplayController there is no patrol.
    if (GetState() == ECreatureState::IDLE && gc && gc->gameplayState != GameplayController::EGameplayState::GameOver &&
        patrolLogic)
        PatrolLogic();
}

void Enemy::CreateureBehaviourFixed() {
    FightingCreature::CreateureBehaviourFixed();
    if (stuckInPlaceToLong) {
        CalculatePatrolZone();
        ExitFromStuck(-0.3f);
    }
}

void Enemy::OnGrounded() {
    FightingCreature::OnGrounded();
    CalculatePatrolZone();
    // A landing can change who is in reach, so both sides choose targets again; without a knight
    // neither search runs.
    if (Hero* knight = Hero::instance()) {
        knight->FindClosestTarget();
        FindClosestTarget();
    }
}

// ---------------------------------------------------------------- patrol
void Enemy::PatrolLogic() {
    const Vec3 own = transform().position();
    // The target is lifted by 1 and so is the enemy's own point below, so height cancels out of
    // the distance.
    patrolPoint = Vec3{leftPoint ? leftPatrolPoint.x : rightPatrolPoint.x, own.y + 1, 0};
    if (t_nextPointDelay <= 0) {
        distanceToPatrolPoint = Vec3::Distance(own + Vec3{0, 1, 0}, patrolPoint);
        // Within 0.15 counts as arrived: at x 2.0 with the end at 2.1 the enemy stops and waits 1
        // to 3 s.
        if (distanceToPatrolPoint > 0.15f) {
            SetMotionVector(Vec3{patrolPoint.x - own.x, 0, 0}.Normalized(), nullptr);
        } else {
            SetMotionVector(Vec3{}, nullptr);
            t_nextPointDelay = 1 + engine::Random::Global().Range(0.0f, 2.0f);
        }
    }
    if (t_nextPointDelay > 0) {
        t_nextPointDelay -= engine::Time::deltaTime;
        if (t_nextPointDelay <= 0) {
            // The side changes as the wait runs out, and the new end is measured before the enemy
            // sets off.
            leftPoint = !leftPoint;
            CalculatePatrolZone();
        }
    }
}

void Enemy::CalculatePatrolZone() {
    std::uint32_t mask = 0;
    if (GlobalConfigs* g = GlobalConfigs::Get()) mask = g->patrolLayerMask;
    if (mask == 0 && !emptyMaskLogged_) {
        emptyMaskLogged_ = true;
        engine::Log::Error("GlobalConfigs patrolLayerMask is empty: enemies find no walls or floor to patrol");
    }
    // The casts start 0.4 above the enemy's origin, so the 1.5 long ground ray reaches 1.1 below
    // it.
    const Vec2 o = transform().position().xy() + Vec2{0, 0.4f};
    PatrolEnd(o, -1, leftPatrolPoint, mask);
    PatrolEnd(o, +1, rightPatrolPoint, mask);
}

void Enemy::PatrolEnd(Vec2 start, float side, Vec2& end, std::uint32_t mask) const {
    engine::QueryFilter2D filter(mask, gameObject());
    filter.Triggers(false);
    engine::RaycastHit2D wall = engine::Physics2D::CircleCast(start, 0.225f, Vec2{side, 0}, kPatrolCast, filter);
    // A cast that hits nothing reaches its full length (not the world origin).
    const float reach = wall ? Vec2::Distance(start, wall.point) : kPatrolCast;
    // Whole steps that fit before the wall; the loop stops one short of them to leave room. A wall
    // at 2.0 gives n = 6 and an end at most 1.5 away. With no wall, n = 26 and the limit is 7.5.
    // Below two steps there is no room to walk and the end is the start.
    const int n = static_cast<int>(reach / kPatrolStep);
    if (n < 2) {
        end = start;
        return;
    }
    for (int i = 1; i <= n - 1; ++i) {
        const Vec2 candidate = start + Vec2{side * kPatrolStep * static_cast<float>(i), 0};
        // The first step without ground ends the search, and the end stays at the step before: a
        // gap at step 4 leaves it 0.9 from the start.
        if (!engine::Physics2D::Raycast(candidate, Vec2{0, -1}, 1.5f, filter)) {
            // No ground at the first step: the end stays at the cast's origin.
            if (i == 1) end = start;
            return;
        }
        end = candidate;
    }
}

// ---------------------------------------------------------------- contacts
void Enemy::OnCollisionEnter2D(const engine::Collision2D& c) {
    engine::GameObject* other = c.gameObject();
    if (!other) return;
    const int layer = other->layer();
    const Vec3 d = transform().position() - other->transform().position();
    // The height difference separates landing on a victim from touching it sideways: an enemy at y
    // 3.0 over one at 2.2 kills it, while at 2.5 nothing happens.
    if (LayerController::IsKillable(layer) && d.y > 0.7f) {
        engine::Log::Info("<color=orange>Enemy kill " + other->name() + " from above</color>");
        if (Health* h = other->GetComponent<Health>()) h->GetDamage(999, Health::OMNI);
        StopCharacter(5);
        if (layer == engine::Layers::NameToLayer("Player")) {
            engine::Log::Info("Happy");
            StopCharacter(1000);
            if (CreatureSkeletonAnimator* a = GetAnimator())
                if (engine::AnimationReference* happy = a->happy.get()) a->PlayAnimation(happy, 1000.0f, true, true, 0.2f);
        }
    }
    if (layer == engine::Layers::NameToLayer("Gold") && burnCoinsOnContact) {
        Coin* coin = other->GetComponent<Coin>();
        if (coin) coin->DestroyCoin();
        ++coinsBurned;
        // The count is compared after the increment, so with burnCoinsToLose at 3 the third
        // contact reports the loss.
        if (coinsBurned >= burnCoinsToLose)
            if (WinLooseCondition* w = WinLooseCondition::Get()) w->CheckCondition(WinLooseCondition::Condition::GOLD_MELTED);
    }
}

// ---------------------------------------------------------------- death
void Enemy::Die() {
    const int reward = engine::Random::Global().Range(minReward, maxReward);
    // A roll of 0 pays nothing and opens no reward panel.
    if (reward > 0) {
        if (ResourcesController* r = ResourcesController::Get())
            r->AddResource(ResourcesController::ResourceType::COIN, reward, true, "Enemy_Dead", "");
        if (UI_GameCanvas* hud = UI_GameCanvas::Get()) hud->CreateUIHolderPanel(gameObject());
    }
    if (Health* h = health.get(); h && h->deathType == Health::EDeathType::Animation) {
        if (engine::CapsuleCollider2D* cap = m_capsuleCollider.get()) cap->SetEnabled(false);
        // With its capsule off the body has lost its hold on the floor; making it static keeps it
        // in place while the die animation plays.
        if (engine::Rigidbody2D* rb = m_rigidbody.get()) rb->SetBodyType(engine::RigidbodyType2D::Static);
    }
    // Called last, so the reward is paid and the body settled before the base handles the death.
    FightingCreature::Die();
}
