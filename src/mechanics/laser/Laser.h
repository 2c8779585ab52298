#pragma once
// A laser: a mechanism that shoots a beam along its local up axis and traces it every frame through
// the level's physics, reflecting off mirrors, jumping through portals and lighting prisms, then
// acting on what the beam finally ends on (a prism, a fighter, a rope link, the chest, a fire pit).
// A press turns it by 45 degrees (at most once per 0.5 s of started time); some lasers turn on their
// own and some never turn. A prism is a laser that shoots only while another beam ends on it.
//
// Until the level's first touch the beam is traced at the end of every frame from the set-up angle
// (a pre-start sequence); from the first touch on the frame step runs. When the level is won or lost
// the laser freezes; the next touch anywhere starts it again (the pre-start sequence does not).
#include <cstdint>
#include <vector>

#include "core/flow/WinLooseCondition.h"
#include "core/rig/Core.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/event.h"
#include "engine/kernel/sequence.h"
#include "engine/physics/physics2d.h"
#include "mechanics/InteractableObject.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine
class AfterPortalLaser;
class Chest;
class ChainGlow;
class FightingCreature;
class FirePit;
class LaserMirror;
class RandomPlaySound;

class Laser : public InteractableObject {
public:
    enum class LaserType { Laser = 0, Prism = 1, LaserAlwaysRotated = 2 };

    // --- fields, in declaration order ---
    LaserType Type = LaserType::Laser;
    bool Powered = true;
    bool prevPowered = true;
    bool StaticLaser = false;
    engine::Ref<engine::SpriteRenderer> LaserLine;
    engine::Ref<engine::GameObject> laserObject;
    engine::Ref<engine::SpriteRenderer> laserSprite;
    engine::Ref<engine::ParticleSystem> Flame;
    engine::TemplateRef MirrorGlow;
    bool LeftRotateOnclick = true;
    engine::Ref<engine::SpriteRenderer> RotateIcon;
    float AlwaysRotatedLaserSpeed = 10;
    engine::Ref<RandomPlaySound> rotateSound;
    engine::Ref<RandomPlaySound> buzzSound;
    engine::Ref<RandomPlaySound> activationSound;
    engine::Ref<RandomPlaySound> reflectoinSound;
    int CurrentAgle = 0;
    std::vector<engine::Ref<FightingCreature>> Chars;
    std::vector<engine::Ref<Laser>> Connected;
    std::vector<engine::Ref<LaserMirror>> Mirrors;
    engine::RaycastHit2D hit;
    engine::TemplateRef LaserRay;
    std::vector<engine::Ref<AfterPortalLaser>> _LaserMirrored;
    float delay = 0;
    std::vector<engine::Ref<FirePit>> Bombs;
    engine::Vec3 StartRot;
    engine::Ref<Chest> chest;
    std::uint32_t lay = 0;
    float timer = 0;
    bool Started = false;
    std::vector<engine::Ref<engine::ParticleSystem>> MirrorsGlowPS;
    engine::Ref<engine::SpriteRenderer> Disabled;
    engine::Ref<engine::SpriteRenderer> Enabled;
    engine::Ref<ChainGlow> glow;
    engine::Vec2 lastMirror{100, 100};
    bool mirrorSoundPlayed = false;

    // Raised on every press on any laser.
    static inline engine::Event<> OnLaserTouch;

    // --- the mechanism contract ---
    void Highlight() override;
    // Lasers are used by presses only; this answers false.
    bool TryToUse() override;

    void OnGameOver(WinLooseCondition::Condition con, Core::EGameEvent gameEvent);
    static int GetCurrentAngleByRotation(engine::Quat rot);
    // A press on the laser's collider (also called by tests).
    void OnPress();
    // One shot: trace the beam and act on where it ends.
    void LaserShot();
    // Whether the laser was set up (false when a required reference is missing: it stays dark).
    bool IsReady() const { return ready_; }
    bool IsFrozen() const { return gameOver_; }

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnMouseDown() override { OnPress(); }

private:
    bool MissingReference() const;
    void Ini();
    void CheckPowered();
    void BeforeUpdate();
    engine::Sequence StartRendering();
    void LaserPosition();
    void DisableAllPrisms();
    void EnableMirrors();
    void EnablePrism(engine::GameObject* target);
    void KillChars(engine::GameObject* target);
    void CutRopes(engine::GameObject* target);
    void DestroyChest(engine::GameObject* target);
    void ExplodeBomb(engine::GameObject* target);
    void LaserRendering(const engine::RaycastHit2D& first);
    void DisableMirrors();
    // The beam's ray, leaving out the laser's own colliders.
    engine::RaycastHit2D Ray(engine::Vec2 origin, engine::Vec2 direction) const;
    LaserMirror* MirrorOf(const engine::RaycastHit2D& h) const;
    // Hint glow on the laser's object: shown above 0, hidden at 0.
    void SetGlow(float endAlpha);
    // Fire pits and the hint glow of the level, taken at set-up and on the first frame.
    void TakeBombs();
    void TakeGlow();

    bool ready_ = false;
    bool gameOver_ = false;
    bool subscribed_ = false;
    engine::SequenceHandle preStart_;
};

// The lasers of the loaded level; each laser adds itself at set-up and removes itself when destroyed.
class LaserManager : public engine::Component {
public:
    static inline std::vector<engine::Ref<Laser>> Lasers;
};
