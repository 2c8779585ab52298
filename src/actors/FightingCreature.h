#pragma once
// The walking creature that fights: the knight and every level enemy. Every fighter of the loaded
// scenes stands in one list, in creation order; each picks the closest visible fighter of an
// opposing side, walks up to it, pairs with it when the opponent is free and near enough, and then
// strikes until one of the two is dead. The damage of a strike lands at a fixed time into the attack
// animation (an animator action), on whoever the fighter's opponent is at that moment.
#include <vector>

#include "actors/MovableCreature.h"
#include "core/flow/GameplayController.h"
#include "engine/physics/physics2d.h"

class RandomPlaySound;

class FightingCreature : public MovableCreature {
public:
    // --- fields, in declaration order ---
    engine::Ref<FightingCreature> currentTarget;
    float damage = 15;
    float strikeDamageTimecode = 0.25f;
    engine::Ref<FightingCreature> closestTarget;
    float combatStartDistance = 5;
    float distanceToClosest = 99;
    // Every fighter alive, in creation order (weak handles: a destroyed fighter reads as none).
    static inline std::vector<engine::Ref<FightingCreature>> creatures;
    engine::Ref<RandomPlaySound> agrSound;
    bool weaponOn = false;
    float t_strikeDelay = 0;
    engine::RaycastHit2D hit;
    engine::Vec2 origin;
    engine::Vec2 dirrection;

    // --- CreatureBase / MovableCreature ---
    void Die() override { MovableCreature::Die(); }
    void CreateureBehaviour() override;
    void CreateureBehaviourFixed() override { MovableCreature::CreateureBehaviourFixed(); }

    // --- virtual operations, in slot order after MovableCreature's ---
    virtual void OnCreate();
    virtual void OnDoneCombat();
    virtual float MakeStrike();

    bool FindClosestTarget();
    bool IsTargetVisible(FightingCreature* cr);
    void TrackClosestTarget();
    void CombatLobbyLogic();
    void CombatLogic();
    bool IsInCombat() const { return currentTarget.get() != nullptr; }
    bool IsInCombatWithMe(const FightingCreature* target) const { return target && target->currentTarget.get() == this; }
    static void MakeCombatPair(FightingCreature* me, FightingCreature* enemy);
    void OnGameplayStateChanged(GameplayController::EGameplayState state);

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;

private:
    float PlanarDistanceTo(const FightingCreature* other) const;
};
