/*
 * Drives a fighter from choosing an opponent to the end of the fight. The search fills
 * closestTarget, whom the fighter goes after; pairing then sets currentTarget on both sides, and
 * only a paired fighter strikes. Each behaviour tick refreshes the distance first, then pairs,
 * strikes, approaches or waits. CombatLogic only starts the attack animation and times the next
 * one, while the damage comes from an action attached to that animation at creation.
 */
#include "actors/FightingCreature.h"

#include <algorithm>

#include "actors/CreatureSkeletonAnimator.h"
#include "actors/Enemy.h"
#include "core/audio/RandomPlaySound.h"
#include "engine/audio/audio_source.h"
#include "core/flow/EventsController.h"
#include "core/flow/WinLooseCondition.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/random.h"

LF_REGISTER_COMPONENT(FightingCreature)

using engine::Vec2;
using engine::Vec3;

namespace {
// The argument must not be null; a missing player or audio source counts as not playing.
bool Playing(const RandomPlaySound* s) {
    const PlaySound* p = s->playSound.get();
    const engine::AudioSource* as = p ? p->AS.get() : nullptr;
    return as && as->isPlaying();
}
}  // namespace

void FightingCreature::Serialize(engine::Archive& ar) {
    MovableCreature::Serialize(ar);
    ar("damage", damage);
    ar("strikeDamageTimecode", strikeDamageTimecode);
    ar("combatStartDistance", combatStartDistance);
    ar("agrSound", agrSound);
}

namespace {
// Once the level's result is known nobody starts or goes on with a fight.
bool LevelDecided() {
    const WinLooseCondition* rules = WinLooseCondition::Get();
    // Without a rules object the level counts as undecided and fights go on.
    return rules && rules->ResultDecided();
}
}  // namespace

// Set-up sits in the virtual OnCreate, so a derived fighter such as Enemy can override it.
void FightingCreature::Awake() { OnCreate(); }

void FightingCreature::OnCreate() {
    distanceToClosest = 99;
    creatures.emplace_back(this);
    // Paired with the Remove in OnDestroy; both must name the same handler.
    EventsController::OnGamePhaseChanged.Add(this, &FightingCreature::OnGameplayStateChanged);
    CreatureSkeletonAnimator* a = GetAnimator();
    // Without an animator or an attack animation no action is attached, and this fighter's strikes
    // deal no damage.
    if (engine::AnimationReference* attack = a ? a->attack.get() : nullptr) {
        // One hit per strike, on whoever the opponent is when the animation passes the time.
        a->CreateAnimationEventAtTime(strikeDamageTimecode, attack, [self = engine::Ref<FightingCreature>(this)] {
            // The action keeps a handle rather than a bare this, as it may outlive the fighter.
            FightingCreature* me = self.get();
            FightingCreature* target = me ? me->currentTarget.get() : nullptr;
            // A strike already under way hits nobody if the opponent was dropped or the level
            // decided in the meantime.
            if (!target || LevelDecided()) return;
            if (Health* h = target->GetComponent<Health>()) h->GetDamage(me->damage, Health::MECHANIC);
        });
    }
}

void FightingCreature::OnDestroy() {
    MovableCreature::OnDestroy();
    EventsController::OnGamePhaseChanged.Remove(this, &FightingCreature::OnGameplayStateChanged);
    // Also sweeps out handles whose fighters are already gone.
    std::erase_if(creatures, [this](const engine::Ref<FightingCreature>& c) { return !c || c.get() == this; });
}

void FightingCreature::OnGameplayStateChanged(GameplayController::EGameplayState state) {
    if (state == GameplayController::EGameplayState::PlayerInput) FindClosestTarget();
}

float FightingCreature::PlanarDistanceTo(const FightingCreature* other) const {
    return Vec2::Distance(transform().position().xy(), other->transform().position().xy());
}

// ---------------------------------------------------------------- target search
bool FightingCreature::FindClosestTarget() {
    // With no opponent found the distance stays 0, so callers must go by the result and not by the
    // distance.
    distanceToClosest = 0;
    closestTarget.reset();
    if (LevelDecided()) return false;
    float best = 0;
    // Walks a copy, so a change to the shared list during the search cannot upset the loop.
    for (const engine::Ref<FightingCreature>& ref : std::vector(creatures)) {
        FightingCreature* c = ref.get();
        if (!c || c == this) continue;
        if (creatureType == ECreatureType::GroupedEnemy && c->groupedEnemyGroupID == groupedEnemyGroupID) continue;
        // Only a LonerEnemy may choose its own type. Two GroupedEnemy fighters therefore leave
        // each other alone even when their groups differ.
        if (creatureType != ECreatureType::LonerEnemy && c->creatureType == creatureType) continue;
        if (!IsTargetVisible(c)) continue;
        if (c->GetState() == ECreatureState::DEAD) continue;
        float d = PlanarDistanceTo(c);
        // The strict comparison keeps the earlier fighter on a tie: distances 4, 3, 3 select the
        // second. An empty closestTarget marks that best is not set yet.
        if (!closestTarget || d < best) {
            closestTarget = c;
            best = d;
        }
    }
    distanceToClosest = best;
    return closestTarget.get() != nullptr;
}

bool FightingCreature::IsTargetVisible(FightingCreature* cr) {
    if (!cr) return false;
    // Both ends are raised by one unit, so the ray runs parallel to the line between the two
    // positions.
    origin = transform().position().xy() + Vec2{0, 1};
    dirrection = (cr->transform().position().xy() + Vec2{0, 1} - origin).Normalized();
    // The fighter's own colliders and every trigger are left out: only bodies in between hide.
    engine::QueryFilter2D filter(engine::Physics2D::kDefaultRaycastLayers, gameObject());
    filter.Triggers(false);
    // The ray is 10 units long, so a fighter whose colliders lie beyond that counts as not
    // visible.
    hit = engine::Physics2D::Raycast(origin, dirrection, 10, filter);
    // The hit counts only on the target's own object tree: a wall hanging under the target's carrier
    // (a lift, the darkness hand) shares the target's root but hides it all the same.
    return hit && hit.gameObject() && hit.gameObject()->transform().IsChildOf(&cr->transform());
}

void FightingCreature::TrackClosestTarget() {
    FightingCreature* t = closestTarget.get();
    if (!t) {
        closestTarget.reset();
        return;
    }
    distanceToClosest = PlanarDistanceTo(t);
    // Only drops the dead target; it does not look for another.
    if (t->GetState() == ECreatureState::DEAD) closestTarget.reset();
}

// ---------------------------------------------------------------- combat
void FightingCreature::CreateureBehaviour() {
    MovableCreature::CreateureBehaviour();
    CombatLobbyLogic();
}

void FightingCreature::CombatLobbyLogic() {
    if (LevelDecided()) {
        closestTarget.reset();
        currentTarget.reset();
        return;
    }
    if (closestTarget.get()) {
        TrackClosestTarget();
        FightingCreature* target = closestTarget.get();
        // SetState runs even when tracking has just dropped the target. The fighter is then in
        // COMBAT without a target, and the next tick takes the exit at the bottom.
        if (!SetState(ECreatureState::COMBAT) || !target) return;
        // Pairing takes up this whole tick; striking begins on a later one. Only the target has to
        // be free.
        if (!target->IsInCombat() && distanceToClosest < combatStartDistance) {
            MakeCombatPair(this, target);
            return;
        }
        if (IsInCombatWithMe(target)) {
            CombatLogic();
            return;
        }
        const Vec3 own = transform().position();
        const Vec3 to = target->transform().position();
        // With the default distance of 5 the fighter halts at 3.5. A free target would have been
        // paired before that, so the halt means waiting beside one that is busy with somebody
        // else.
        if (distanceToClosest <= 0.7f * combatStartDistance) SetMotionVector(Vec3{}, nullptr);
        else SetMotionVector(Vec3{to.x - own.x, to.y - own.y, 0}, nullptr);
        return;
    }
    closestTarget.reset();
    // OnDoneCombat runs only when the change to IDLE is accepted, so an idle fighter does not
    // repeat it each tick.
    if (GetState() == ECreatureState::COMBAT && SetState(ECreatureState::IDLE)) OnDoneCombat();
}

void FightingCreature::MakeCombatPair(FightingCreature* me, FightingCreature* enemy) {
    me->currentTarget = enemy;
    enemy->currentTarget = me;
    // Gives the opponent a target even if its own search never saw this fighter, so that it fights
    // back.
    enemy->closestTarget = me;
}

void FightingCreature::CombatLogic() {
    FightingCreature* target = closestTarget.get();
    if (!target) return;
    if (RandomPlaySound* s = agrSound.get(); s && !Playing(s)) s->RandomPlay();
    const Vec3 own = transform().position();
    const Vec3 to = target->transform().position();
    FlipByDirrection(to.x - own.x);
    // While closing in beyond 1.5 units the strike delay does not run down.
    if (distanceToClosest > 1.5f) {
        SetMotionVector(Vec3{to.x - own.x, to.y - own.y, 0}, nullptr);
    } else {
        CreatureSkeletonAnimator* a = GetAnimator();
        if (t_strikeDelay > 0) {
            t_strikeDelay -= engine::Time::deltaTime;
        } else if (engine::AnimationReference* on = a ? a->weaponOn.get() : nullptr; !weaponOn && on) {
            // The weapon is drawn once per fight, and the first strike waits for the length of
            // that animation.
            a->PlayAnimation(on, false, true, 0.1f);
            weaponOn = true;
            t_strikeDelay = on->Duration();
            return;
        } else {
            float d = MakeStrike();
            // An attack lasting 1 second gives a delay of 1.5 to 2.5 seconds, so the animation
            // ends before the next strike.
            t_strikeDelay = engine::Random::Global().Range(d + 0.5f, d + 1.5f);
        }
        SetMotionVector(Vec3{}, nullptr);
    }
    // Stands outside the distance branches, so a win is also noticed while walking up.
    if (FightingCreature* ct = currentTarget.get(); ct && ct->GetState() == ECreatureState::DEAD) {
        engine::Log::Info("<color=magenta>" + gameObject()->name() + " win combat with [" + ct->gameObject()->name() +
                          "], exit combat </color>");
        currentTarget.reset();
        SetState(ECreatureState::IDLE);
        OnDoneCombat();
    }
}

float FightingCreature::MakeStrike() {
    CreatureSkeletonAnimator* a = GetAnimator();
    engine::AnimationReference* attack = a ? a->attack.get() : nullptr;
    // The caller treats this as a duration, so strikes keep their pace without an animation.
    if (!attack) return 1;
    a->PlayAnimation(attack, false, true, 0.1f);
    return attack->Duration();
}

void FightingCreature::OnDoneCombat() {
    // Clearing both makes the next fight begin with drawing the weapon at once.
    t_strikeDelay = 0;
    weaponOn = false;
    CreatureSkeletonAnimator* a = GetAnimator();
    if (engine::AnimationReference* off = a ? a->weaponOff.get() : nullptr) {
        const float d = off->Duration();
        StopCharacter(d);
        a->PlayAnimation(off, d, false, true, 0.2f);
    }
    if (Enemy* enemy = dynamic_cast<Enemy*>(this)) {
        if (engine::AnimationReference* onWin = enemy->onWin.get(); onWin && a) {
            a->PlayAnimation(onWin, 0.0f, false, true, 0.2f);
            // Replaces the sheathing stop with one as long as the win animation.
            StopCharacter(onWin->Duration());
            return;
        }
    }
    // Sheathing has already set its own stop; the short pause below is for fighters without that
    // animation.
    if (a && a->weaponOff.get()) return;
    StopCharacter(0.3f);
}
