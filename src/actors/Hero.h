#pragma once
// The knight of the puzzle levels. The player never steers him: whenever the level flow lets him he
// walks the path graph on his own, one reachable point after another; he breaks the rocks that block
// him, fights enemies as a fighter, takes the level's gold or chest to win, is reported stuck when a
// stuck zone holds him for 2 s of real time, and dies from damage. There is one knight per level
// scene; the rest of the game finds him through Hero::instance().
#include <vector>

#include "actors/FightingCreature.h"
#include "actors/SkeletonAnimator.h"
#include "core/flow/WinLooseCondition.h"
#include "engine/kernel/event.h"

class TakebleObject;
namespace engine {
class ParticleSystem;
}

class Hero : public FightingCreature {
public:
    enum class EMotionState { WaitForInput = 0, Motion = 1 };
    using AnimRef = engine::AssetRef<engine::AnimationReference>;

    // The knight created last (a weak handle: none once he is gone).
    static Hero* instance() { return instance_.get(); }
    // Raised `suckDelay` seconds after the knight touches loose gold.
    static inline engine::Event<> PlayerTakeCoin;
    // Raised when a walk ends on a point from which no unpassed link leads on.
    static inline engine::Event<> LastPointReached;
    static engine::Vec3 position();
    static engine::Vec3 centerPosition();
    static engine::Vec3 knifePosition();

    // --- fields, in declaration order ---
    bool ignoreGold = false;
    float suckDelay = 0;
    engine::Ref<TakebleObject> curTakebleObject;
    AnimationReferenceChain dieChainSoul;
    AnimRef runForDoor;
    AnimRef killStoneByPickaxe;
    AnimationReferenceChain meetPrincess;
    std::vector<AnimRef> randomOnFinishAnimations;
    std::vector<AnimRef> idleAdditionalAnimations;
    engine::Ref<engine::GameObject> ghostTransform;
    bool manualMovement = false;
    EMotionState motionState = EMotionState::WaitForInput;
    engine::Ref<Health> m_health;
    engine::Ref<engine::GameObject> suckPoint;
    engine::Ref<engine::GameObject> knifeObject;
    float t_newPointTime = 2;
    engine::SequenceHandle stuckSequence;
    float t_newIdleAnimationTime = 15;
    float t_nextStoneKillTime = 0;
    std::vector<engine::Ref<engine::GameObject>> onCollisionStayGO;
    bool isPlayGroundParticles = false;
    bool helpPlayParticles = false;
    engine::Ref<engine::ParticleSystem> KnightFall;
    bool IsGameStartHelper = false;
    float fallTimer = 0;

    // --- overrides, in slot order ---
    void OnStateChanged(ECreatureState newState) override;
    void Die() override;
    void GetDamage(Health::DamageType type) override;
    void GameWin() override {}
    void GameLoose() override {}
    void GameStateChanged() override;
    void CreateureBehaviour() override;
    void CreateureBehaviourFixed() override;
    void StuckDetectionLogic() override;
    void OnLooseGround() override;
    void OnGrounded() override;
    void M_OnCollisionStay(const engine::Collision2D& collision) override;
    engine::Sequence IEMoveToNextPathPoint() override;
    void OnCreate() override;
    void OnDoneCombat() override;
    float MakeStrike() override { return FightingCreature::MakeStrike(); }

    // --- operations ---
    void SetVisible(bool visible);
    void MoveToTransform(engine::Transform* target, engine::GameObject* owner);
    // True while the point half a unit above the feet is farther than okDist from the target.
    bool IsDoneMoveTo(engine::Transform* target, float okDist) const;
    bool IsDoneMoveTo(engine::Transform* target, float okDist, float& distance) const;
    void PlayerWin(WinLooseCondition::Condition condition);
    void TakeObject(TakebleObject* object);
    void OpenGoldChest();
    bool NextPointAwailable() const;
    void FlipKnightAtAwake();
    void ResetIdleAnimationTimer(float addDelay);
    void OnGameplayStateChanged(GameplayController::EGameplayState state);
    void OnGameOver(WinLooseCondition::Condition condition, Core::EGameEvent gameEvent);
    void IsGameStart() { IsGameStartHelper = true; }
    // Holds the knight still (as MovableCreature::StopCharacter) and says whether he is held.
    bool IsHeldStill() const { return t_motionDelay > 0; }
    bool IsGrounded() const { return isGrounded; }

    void Serialize(engine::Archive& ar) override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

private:
    void BreakRockAhead();
    engine::Sequence RemoveRock(engine::Ref<engine::GameObject> rock);
    engine::Sequence StuckCountdown();
    void IdleAnimations();
    void LandingDust();
    bool HealthLeft() const;

    bool stuckStarted_ = false;  // stuckSequence holds a countdown (running or run out)
    bool finished_ = false;      // the knight has taken his level's goal
    static inline engine::Ref<Hero> instance_;
};
