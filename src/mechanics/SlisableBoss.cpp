/*
 * Drives a boss through three linked paths: walking, being hurt and stealing the bag. The
 * per-frame behaviour looks for a free bag and for nearby doors, and starts the bag coroutine or a
 * teleport when one is close enough. Damage goes through OnSlice, which rocks also use, and which
 * settles armour, coins and death. The static list of live bosses lets a boss that takes the bag
 * finish off the others. One material instance is shared by the skeleton, the hit tint, the doors
 * and the final fade, so it must exist before the walk meets a door.
 */
#include "mechanics/SlisableBoss.h"

#include <cmath>

#include "actors/CreatureSkeletonAnimator.h"
#include "actors/Health.h"
#include "actors/HealthBar.h"
#include "engine/anim/animator.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/archive.h"
#include "mechanics/ClipFields.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "engine/physics/rigidbody2d.h"
#include "mechanics/Coin.h"
#include "mechanics/EnvironmentDoor1.h"
#include "mechanics/GoldBag.h"
#include "mechanics/SliceGameController.h"
#include "mechanics/SlisableRat.h"

LF_REGISTER_COMPONENT(SlisableBoss)

namespace {
// The list is static and would outlive a run, so it is emptied on each reset. The constant exists
// only to register that callback during static initialisation.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { SlisableBoss::all.clear(); });

// Depth is ignored, so objects on different z layers can still count as close.
float Distance2D(engine::Vec3 a, engine::Vec3 b) { return engine::Vec2{a.x - b.x, a.y - b.y}.Length(); }
}  // namespace

// Run-time state such as maxHealth, isDie and damageStored is not archived.
void SlisableBoss::Serialize(engine::Archive& ar) {
    MovableCreature::Serialize(ar);
    ar("health", health);
    clip_fields::Field(ar, "onHitSounds", onHitSounds);
    clip_fields::Field(ar, "onDieSounds", onDieSounds);
    ar("m_healthForTint", m_healthForTint);
    ar("mr", mr);
    ar("takeBag", takeBag);
    ar("walkWithBag", walkWithBag);
    ar("percentToDropMonet", percentToDropMonet);
    ar("spawnCoins", spawnCoins);
    ar("healthBar", healthBar);
    ar("score", score);
    ar("onHitByRock", onHitByRock);
    ar("isArmored", isArmored);
    clip_fields::Field(ar, "onArmorHitSounds", onArmorHitSounds);
    ar("armor", armor);
    ar("recheckVisiblePathWhenGrounded", recheckVisiblePathWhenGrounded);
}

// The loaded health becomes the full value that the bar, the coin threshold and rock damage are
// measured against.
void SlisableBoss::Awake() { maxHealth = health; }

void SlisableBoss::Start() {
    MovableCreature::Start();
    // The walk starts once the body is set up.
    StartMoveToPoint();
    if (!mr) mr = GetComponentInChildren<engine::SkeletonAnimation>(true);
    if (engine::SkeletonAnimation* s = mr.get()) {
        // The boss gets its own instance because the stencil and fade values written later must
        // not show on other users of the material.
        m_materialInstance = s->meshRenderer().current().Instantiate();
        s->meshRenderer().SetMaterial(m_materialInstance);
    } else {
        m_materialInstance = std::make_shared<engine::Material>("RatBoss (Instance)");
    }
    // A boss joins the list here and not in Awake, so code that walks the list cannot find it
    // before its Start.
    all.emplace_back(this);
}

// Both links are set again each frame, so a different material put on the renderer lasts only
// until the next LateUpdate.
void SlisableBoss::LateUpdate() {
    if (engine::SkeletonAnimation* s = mr.get()) s->meshRenderer().SetMaterial(m_materialInstance);
    if (Health* h = m_healthForTint.get()) h->onHitMaterial = m_materialInstance;
}

void SlisableBoss::OnDestroy() {
    MovableCreature::OnDestroy();
    // Expired references are dropped too. A boss that died has already left the list, and running
    // this again does no harm.
    std::erase_if(all, [this](const engine::Ref<SlisableBoss>& b) { return !b || b.get() == this; });
}

void SlisableBoss::CreateureBehaviour() {
    if (isDie) return;
    MovableCreature::CreateureBehaviour();
    const engine::Vec3 me = transform().position();
    GoldBag* bag = GoldBag::bagInstance.get();
    // Only a bag without a parent can be taken, and the running check keeps later frames from
    // starting a second coroutine.
    if (bag && !bag->transform().parent() && Distance2D(bag->transform().position(), me) < 0.55f &&
        !takeGoldBag.IsRunning())
        takeGoldBag = StartCoroutine(IETakeGoldBag());
    isNearDoor = false;
    // The loop walks a copy, so a change to the door list during a teleport call cannot invalidate
    // the iteration.
    for (const engine::Ref<EnvironmentDoor1>& ref : std::vector<engine::Ref<EnvironmentDoor1>>(EnvironmentDoor1::all)) {
        EnvironmentDoor1* door = ref.get();
        if (!door) continue;
        const engine::GameObject* c = door->doorCenter.get();
        const float d = Distance2D(c ? c->transform().position() : door->transform().position(), me);
        if (d < 1) isNearDoor = true;
        // The boss must have finished its current step to the next point. The flag stays set until
        // the door calls back, so neither another door in this loop nor a later frame can start a
        // second teleport.
        if (d < 0.3f && !moveToNextPoint.IsRunning() && !teleporting_ && !takeGoldBag.IsRunning()) {
            teleporting_ = true;
            // The callback may come after the boss is gone, so it holds a Ref and checks it
            // instead of capturing a bare pointer.
            door->TeleportCharacter(this, m_materialInstance, 1, [self = engine::Ref<SlisableBoss>(this)] {
                if (SlisableBoss* b = self.get()) {
                    b->teleporting_ = false;
                    b->StartMoveToPoint();
                }
            });
        }
    }
    // The flag was cleared before the loop, so the value returns to 0 on the first pass with no
    // door within 1 unit.
    if (m_materialInstance) m_materialInstance->SetInt("_StencilComp", isNearDoor ? 3 : 0);
}

void SlisableBoss::OnGrounded() {
    if (!recheckVisiblePathWhenGrounded || !nextPathPoint) return;
    engine::Log::Info(name() + " grounded and lose current path point, recheck all path points");
}

// Keeps the flag, the armour object and the bar's immortal state in step, so change armour through
// here and not by writing isArmored.
void SlisableBoss::SetArmored(bool armored) {
    engine::Log::Info(name() + " is armored: " + (armored ? "True" : "False"));
    isArmored = armored;
    if (engine::Rigidbody2D* a = armor.get()) a->gameObject()->SetActive(armored);
    if (HealthBar* bar = healthBar.get()) bar->SetImmortal(armored);
}

void SlisableBoss::ShowHealth() {
    if (HealthBar* bar = healthBar.get()) bar->SetFill(maxHealth > 0 ? health / maxHealth : 0);
}

// Example with a threshold of 3 and hits of 10: the first pays 3 coins and stores 1, the second
// makes 11, pays 3 and stores 2, the third makes 12, pays 4 and stores 0. A threshold of zero or
// less pays nothing and leaves the store alone.
int SlisableBoss::CoinsForDamage(float& stored, float damage, float threshold) {
    if (threshold <= 0) return 0;
    stored += damage;
    // A small allowance keeps sums of exact hits (3 x 10 against a threshold of 3) whole.
    const int coins = static_cast<int>(std::floor(stored / threshold + 1e-4f));
    // The allowance can round a store just under a threshold up to a coin, which would leave a
    // tiny negative rest, so the rest is held at 0.
    if (coins > 0) stored = std::max(0.0f, stored - static_cast<float>(coins) * threshold);
    return coins;
}

void SlisableBoss::OnSlice(float damage) {
    if (isDie) return;
    // Armour swallows the whole slice: health, tint and coins are left untouched.
    if (isArmored) {
        if (engine::Rigidbody2D* a = armor.get())
            if (auto* anim = a->GetComponent<engine::Animator>()) anim->SetTrigger("Hit");
        ShowHealth();
        SliceGameController::PlayRandomClip(m_audioSource.get(), onArmorHitSounds);
        return;
    }
    if (health > 0) health -= damage;
    ShowHealth();
    if (health > 0) {
        if (Health* h = m_healthForTint.get()) h->Tint();
        SliceGameController::PlayRandomClip(m_audioSource.get(), onHitSounds);
        // With a maximum of 200 and 3 percent the threshold is 6 damage per coin. The killing hit
        // never gets here, so it pays no coins.
        const int coins = CoinsForDamage(damageStored, damage, maxHealth / 100.0f * percentToDropMonet);
        for (int i = 0; i < coins; ++i) SpawnCoin();
        return;
    }
    // Set before the rest of the death steps, so further slices, rocks and behaviour updates
    // return at once.
    isDie = true;
    std::erase_if(all, [this](const engine::Ref<SlisableBoss>& b) { return !b || b.get() == this; });
    SliceGameController::PlayRandomClip(m_audioSource.get(), onDieSounds);
    StopCharacter(100);
    StopMoveToPoint();
    // A boss killed while taking the bag must not go on to the theft and the fade.
    if (takeGoldBag.IsRunning()) takeGoldBag.Stop();
    engine::SkeletonAnimation* s = mr.get();
    if (s) s->timeScale = 1;
    float duration = 0;
    if (CreatureSkeletonAnimator* a = GetAnimator(); a && a->die)
        if (a->PlayAnimation(a->die.get(), true, false, 0.1f)) duration = a->die->Duration();
    engine::Ref<SlisableBoss> self(this);
    // The skeleton is hidden and the round told only when the death animation has run. Without an
    // animation the delay is 0.
    Invoke(
        [self] {
            SlisableBoss* b = self.get();
            if (!b) return;
            if (engine::SkeletonAnimation* sk = b->mr.get()) sk->meshRenderer().enabled = false;
            if (SliceGameController* round = SliceGameController::Get()) round->OnBossDieDelay(1.5f);
        },
        std::max(duration, 0.0f));
}

// The rock's own damage value is ignored in favour of shares of the maximum. At 100 health an
// unarmoured boss loses 70, so two rocks kill it, while an armoured one loses its armour and 10.
void SlisableBoss::OnRockDamage(float) {
    if (isDie) return;
    if (!isArmored) {
        OnSlice(maxHealth * 0.7f);
        return;
    }
    // Must come before OnSlice, which would otherwise take the armour branch and deal no damage.
    SetArmored(false);
    OnSlice(maxHealth * 0.1f);
    if (engine::Rigidbody2D* a = armor.get()) {
        // SetArmored has just hidden the piece, so it is shown again to be seen flying off.
        a->gameObject()->SetActive(true);
        SlisableRat::KnockOff(a);
    }
    SliceGameController::PlayRandomClip(m_audioSource.get(), onArmorHitSounds);
}

void SlisableBoss::SpawnCoin() {
    Coin* c = SliceGameController::ThrowCoin(transform().position());
    if (!c) return;
    // The coroutine runs on the coin, not on the boss, so it does not depend on the boss staying
    // alive.
    c->StartCoroutine(Coin::TakeCoinAfter(engine::Ref<Coin>(c), 1.5f));
}

engine::Sequence SlisableBoss::IETakeGoldBag() {
    // Read before the walk is stopped, so it is the reverse of the heading the boss arrived with.
    const engine::Vec3 back = motionDirrectionRaw * -1.0f;
    StopMoveToPoint();
    if (engine::SkeletonAnimation* s = mr.get()) s->timeScale = 1;
    engine::Log::Info("Take bag");
    CreatureSkeletonAnimator* anim = GetAnimator();
    float takeLength = 0;
    if (engine::AnimationReference* t = takeBag.get()) takeLength = t->Duration();
    StopCharacter(takeLength);
    if (anim && takeBag) anim->PlayAnimation(takeBag.get(), false, true, 0.05f);
    if (anim && walkWithBag) anim->run = walkWithBag;
    GoldBag* bag = GoldBag::bagInstance.get();
    if (bag) bag->Gets(this);
    co_await engine::WaitForSeconds(0.34f);
    // The bag is looked up again because it may have gone during the wait.
    if ((bag = GoldBag::bagInstance.get())) bag->OnTakenByRat(this);
    co_await engine::WaitForSeconds(0.2f);
    if (engine::SkeletonAnimation* s = mr.get()) s->timeScale = 0.7f;
    // OnSlice removes dying bosses from this same list, perhaps several entries at once, so the
    // loop runs backwards and checks the index again on each pass.
    for (size_t i = all.size(); i-- > 0;) {
        if (i >= all.size()) continue;
        SlisableBoss* other = all[i].get();
        if (other && other != this) other->OnSlice(999999);
    }
    if (SliceGameController* round = SliceGameController::Get()) round->OnBossStoleBag();
    float fade = 0;
    while (fade < 1) {
        co_await engine::WaitForFixedUpdate();
        // The fade takes one second of fixed time, with alpha falling from 1 to 0 while the boss
        // is pushed back the way it came.
        fade += engine::Time::fixedDeltaTime;
        if (m_materialInstance) m_materialInstance->SetColor("_Color", {1, 1, 1, 1 - engine::mathf::Clamp01(fade)});
        t_motionDelay = 0;
        SetMotionVector(back, controllOwner.get());
    }
    engine::Object::Destroy(gameObject());
}
