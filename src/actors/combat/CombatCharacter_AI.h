#pragma once
// An enemy fighter of the duel. It waits until the player's fighter comes nearer than
// `distanceToStartCombat`, asks the knight switch for the fight and then fights: each frame it first
// considers a reaction to the player's strike (dodging back, dodging back and striking, sitting
// down, holding its block or retreating, each by chance), and when no reaction runs it either keeps
// its distance and paces, or closes in and strikes with the strike that suits the distance. Its
// death ends the fight for the knight switch. Every chance is drawn from the shared seeded
// generator. Without a player's fighter it waits; without strikes it never attacks. It answers only
// a strike that can reach it (`strikeDistance` + the strike's `strikeGuesssDistance` + kReachMargin).
#include "actors/combat/CombatCharacter.h"

namespace KnightCombat {

class CombatCharacter_AI : public CombatCharacter {
public:
    enum class EAIState { Null = 0, IdleWait = 1, Combat = 2 };
    enum class EReactType { DodgeBackThenSit = 0, DodgeBackThenStrike = 1, SitDown = 2, Block = 3, WalkBack = 4, SingleStrike = 5 };
    static const char* StateName(EAIState s);
    static const char* ReactName(EReactType r);
    // How far beyond a strike's reach the enemy still answers it.
    static constexpr float kReachMargin = 0.3f;

    // --- fields, in declaration order ---
    engine::Ref<CombatCharacter> enemyCharacter;
    bool ai_keepDistanceFromEnemy = true;
    bool ai_disabled = false;
    bool ai_alwaisBlocked = false;
    bool ai_noBlockBreaking = false;
    float distanceToStartCombat = 5;
    float strikeDistance = 1.35f;
    float ai_chaseMaximumTime = 0.5f;
    float ai_dodgeBackThenStrikeChance = 0.25f;
    float ai_basicBlockChance = 0.8f;
    float ai_chanceToDoubleBackDodge = 0.35f;
    float ai_chanceToDownDodge = 0.6f;
    EAIState aiState = EAIState::IdleWait;
    float chasingTimer = 5;
    float updateMotionVectorTime = 0;
    engine::Vec3 motionVector;
    float distToEnemy = 0;
    engine::Vec2 dirToEnemy;
    bool alreadyReactToStrike = false;
    engine::SequenceHandle reactRoutine;

    void ChangeState(EAIState s);
    void IdleLogic();
    void CombatLogic();
    void FightLogic();
    void EnemyActionsReaction();
    void ReactAs(EReactType r);
    void DeffenceReactionWalkBack(bool isFalseReaction);
    void OnAiReactionFalse();
    Strike* ChooseStrikeBySituation();
    bool IsReacting() const { return reactRoutine.IsRunning(); }

    void Die() override;
    void GetDamage(Health::DamageType type) override;
    void CreateureBehaviour() override;
    void M_StopAllRoutines() override;
    bool IsEnemyFighter() const override { return true; }

    void Serialize(engine::Archive& ar) override;
    void Awake() override;

private:
    CombatCharacter* Player();
    engine::Sequence Opening();
    engine::Sequence Reaction(EReactType r);
    static float Rand();
    bool warnedNoStrikes_ = false;
};

}  // namespace KnightCombat
