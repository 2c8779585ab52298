#pragma once
// The level enemy (a skeleton or a rat): a fighter that patrols between the two ends of the floor it
// stands on while idle, kills a creature it lands on from above, burns the gold coins it touches
// until the level's gold counts as melted, and pays a coin reward when it dies.
#include "actors/FightingCreature.h"
#include "actors/SkeletonAnimator.h"

class Enemy : public FightingCreature {
public:
    enum class EnemyType { STANDART_SKELETON = 0, RAT = 1 };

    // --- fields, in declaration order ---
    engine::AssetRef<engine::AnimationReference> onWin;
    engine::Vec2 leftPatrolPoint;
    engine::Vec2 rightPatrolPoint;
    bool patrolLogic = true;
    std::int32_t burnCoinsToLose = 6;
    bool burnCoinsOnContact = true;
    EnemyType enemyType = EnemyType::STANDART_SKELETON;
    engine::Vec3 patrolPoint;
    bool leftPoint = true;
    float t_nextPointDelay = 0;
    float distanceToPatrolPoint = 0;
    std::int32_t minReward = 0;
    std::int32_t maxReward = 6;
    engine::Vec3 lastPosition_enemy;
    std::int32_t coinsBurned = 0;

    void Die() override;
    void GetDamage(Health::DamageType) override {}
    void GameStateChanged() override;
    void CreateureBehaviour() override;
    void CreateureBehaviourFixed() override;
    void OnGrounded() override;
    void OnCreate() override;

    void PatrolLogic();
    void CalculatePatrolZone();

    void Serialize(engine::Archive& ar) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    // One end of the zone, walking from `start` along `side` (-1 left, +1 right).
    void PatrolEnd(engine::Vec2 start, float side, engine::Vec2& end, std::uint32_t mask) const;
    static inline bool emptyMaskLogged_ = false;
};
