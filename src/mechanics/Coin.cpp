/*
 * Carries a coin from its appearance to its pick-up, and gives all coins one shared rolling sound.
 * In a level, Take marks the coin and announces it; SetOff then stops its physics and starts the
 * leaving animation, and BlowUp shows the sparkle, raises CoinTaken and schedules the destruction.
 * In the castle, PickCoin pays the player directly instead. Hard collisions raise a static event
 * that Coins turns into volume. The coin lists and events are static, so they are cleared on a run
 * reset and each coin removes itself when destroyed.
 */
#include "mechanics/Coin.h"

#include <algorithm>

#include "core/audio/RandomPlaySound.h"
#include "core/device/SettingsController.h"
#include "core/economy/HintController.h"
#include "core/economy/ResourcesController.h"
#include "engine/audio/audio_source.h"
#include "engine/fx/particle_system.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "meta/castle/CastleController.h"

LF_REGISTER_COMPONENT(Coin)
LF_REGISTER_COMPONENT(CoinBurst)
LF_REGISTER_COMPONENT(Coins)
LF_REGISTER_COMPONENT(CoinsPS)
LF_REGISTER_METHOD(Coin, BlowUp)

namespace {
// These statics outlive any scene, so without this reset a new run would start with old coins and
// listeners.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    Coin::allCoins.clear();
    Coin::pickedCoins.clear();
    Coin::CoinPickedEvent.Clear();
    Coin::CoinTaken.Clear();
    Coin::CoinCollide.Clear();
});
void PlayIfActive(RandomPlaySound* s) {
    if (s && s->gameObject()->activeInHierarchy()) s->RandomPlay();
}
}  // namespace

// Scales the object by 0.9 each frame until it is practically invisible, about 93 frames from a
// scale of (1, 1, 1). It does not destroy the object.
engine::Sequence ShrinkAway(engine::Transform* t) {
    // Held as a checked reference because the object can be destroyed while the routine waits; the
    // raw transform pointer would then dangle.
    engine::Ref<engine::GameObject> owner = t->gameObject();
    for (;;) {
        co_await engine::WaitForEndOfFrame();
        if (!owner) co_return;
        engine::Transform& tr = owner->transform();
        if (tr.localScale().Length() <= 1e-4f) co_return;
        tr.SetLocalScale(tr.localScale() * 0.9f);
    }
}

void Coin::CoinType::Serialize(engine::Archive& ar) {
    ar("sprite", sprite);
    ar("radius", radius);
    ar("probabilityShare", probabilityShare);
    ar("particleSprite", particleSprite);
}

void Coin::Serialize(engine::Archive& ar) {
    ar("coins", coins);
    ar("mySprite", mySprite);
    ar("myCollider", myCollider);
    ar("m_rigidbody", m_rigidbody);
    ar("ParticleForLava", ParticleForLava);
    ar("myAnim", myAnim);
    ar("particleObject", particleObject);
    ar("particleSystem", particleSystem);
    ar("SpawnSounds", SpawnSounds);
    ar("PickUpSounds", PickUpSounds);
    ar("indexType", indexType);
    ar("pickRandomSprite", pickRandomSprite);
    ar("gems", gems);
    ar("castleMode", castleMode);
    ar("coinCount", coinCount);
    ar("isHint", isHint);
    ar("isGem", isGem);
}

// Weighted choice: r is reduced by each share until it reaches zero or less. With shares 1, 3 and
// 6, r = 3.5 becomes 2.5, then -0.5, which gives index 1. If rounding leaves a remainder after the
// last share, kind 0 is used.
int Coin::ChooseKind(const std::vector<CoinType>& kinds, float r) {
    for (size_t i = 0; i < kinds.size(); ++i) {
        r -= kinds[i].probabilityShare;
        if (r <= 0) return static_cast<int>(i);
    }
    return 0;
}

void Coin::Start() {
    if (!m_rigidbody) m_rigidbody = GetComponent<engine::Rigidbody2D>();
    // The leaving animation must not run yet; SetOff enables it.
    if (engine::Component* a = myAnim.get()) a->SetEnabled(false);
    for (auto& c : gameObject()->components())
        if (c->TypeName() == "Animator") animator = c.get();
    totalprobabilityShare = 0;
    for (const CoinType& k : coins) totalprobabilityShare += k.probabilityShare;
    // Castle coins, and coins with random choice off, keep the indexType stored with them.
    if (!coins.empty() && pickRandomSprite && !castleMode) {
        indexType = ChooseKind(coins, engine::Random::Global().Range(0.0f, totalprobabilityShare));
        const CoinType& kind = coins[static_cast<size_t>(indexType)];
        if (engine::SpriteRenderer* s = mySprite.get()) s->sprite = kind.sprite;
        if (engine::CircleCollider2D* c = myCollider.get()) c->SetRadius(kind.radius);
    }
    allCoins.emplace_back(this);
    PlayIfActive(SpawnSounds.get());
    // Comes after the random choice, because a gem replaces the sprite chosen there.
    if (isGem) InitGem();
}

void Coin::Update() { lifeTime += engine::Time::deltaTime; }

void Coin::OnDestroy() {
    // Also matches empty references, so each destroyed coin clears out dead entries as well.
    auto gone = [this](const engine::Ref<Coin>& c) { return !c || c.get() == this; };
    std::erase_if(allCoins, gone);
    std::erase_if(pickedCoins, gone);
}

void Coin::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // Slow contacts, such as coins settling against each other, make no noise.
    if (collision.relativeVelocity.Length() > 1) CoinCollide.Invoke();
}

void Coin::Take() {
    if (isTaken) return;
    isTaken = true;
    PlayIfActive(PickUpSounds.get());
    pickedCoins.emplace_back(this);
    CoinPickedEvent.Invoke(&transform(), this);
}

// Reserves the coin during the delay: isTaken is set at once so that other calls to Take are
// ignored, then cleared just before this routine's own Take, which would otherwise return early.
// The coin may be destroyed meanwhile, so the reference is checked again.
engine::Sequence Coin::TakeCoinAfter(engine::Ref<Coin> c, float delay) {
    if (Coin* coin = c.get()) coin->isTaken = true;
    co_await engine::WaitForSeconds(delay);
    if (Coin* coin = c.get()) {
        coin->isTaken = false;
        coin->Take();
    }
}

// Takes the coin out of the physics and lets it leave. When the enabled component is a CoinBurst,
// that calls BlowUp at its end; without an animation BlowUp follows directly.
void Coin::SetOff() {
    if (engine::Rigidbody2D* rb = m_rigidbody.get()) rb->SetSimulated(false);
    if (engine::Component* a = myAnim.get()) a->SetEnabled(true);
    else BlowUp();
}

void Coin::ShowSparkle(const std::string& sprite) {
    // An empty name keeps the particle system's current sprite. The sprite is set before the
    // object is switched on, so the first particles already use it.
    if (engine::ParticleSystem* ps = particleSystem.get(); ps && !sprite.empty()) ps->sprite = sprite;
    if (engine::GameObject* p = particleObject.get()) p->SetActive(true);
}

void Coin::BlowUp() {
    // Guards against a second call, which would raise CoinTaken twice for one coin.
    if (blown_) return;
    blown_ = true;
    if (!coins.empty()) ShowSparkle(coins[static_cast<size_t>(indexType)].particleSprite);
    CoinTaken.Invoke();
    // The delay leaves the sparkle time to play, since it goes with the coin.
    Destroy(gameObject(), 5.0f);
}

engine::Sequence Coin::BlowUpRatMiniGame(float blowUpDelay) {
    co_await engine::WaitForSeconds(blowUpDelay);
    if (!coins.empty()) ShowSparkle(coins[static_cast<size_t>(indexType)].particleSprite);
    CoinTaken.Invoke();
    // The coin is destroyed at once here, so the particles are detached first, keeping their place
    // in the world, to outlive it.
    if (engine::ParticleSystem* ps = particleSystem.get()) ps->transform().SetParent(nullptr, true);
    Destroy(gameObject());
}

void Coin::DestroyCoin() {
    StartCoroutine(ShrinkAway(&transform()));
    if (engine::ParticleSystem* fx = ParticleForLava.get()) fx->Restart();
}

void Coin::InitGem() {
    if (!gems.empty()) {
        const int i = engine::Random::Global().Range(0, static_cast<int>(gems.size()) - 1);
        if (engine::SpriteRenderer* s = mySprite.get()) s->sprite = gems[static_cast<size_t>(i)];
    }
    // Applies even without gem sprites, and replaces the stored coin count.
    coinCount = 5;
}

void Coin::PickCoin() {
    // A coin pays once: it stays on screen for its sparkle after the pick.
    if (!castleMode || isTaken) return;
    isTaken = true;
    std::string sparkle;
    if (isHint) {
        if (HintController* hints = HintController::Get()) hints->AddHintCount(coinCount, false, "Tap_frog_castle");
        // A hint sparkles with the first kind's own sprite, whereas a coin uses the particle
        // sprite of its kind.
        if (!coins.empty()) sparkle = coins.front().sprite;
    } else {
        if (ResourcesController* wallet = ResourcesController::Get())
            wallet->AddResource(ResourcesController::ResourceType::COIN, coinCount, true, "Tap_princess_coin", "Tap_Princess");
        if (!coins.empty()) sparkle = coins[static_cast<size_t>(indexType)].particleSprite;
    }
    PlayIfActive(PickUpSounds.get());
    ShowSparkle(sparkle);
    if (engine::Component* a = animator.get()) a->SetEnabled(true);
    // The picked object stays for five more seconds, so its collider is switched off.
    if (engine::CircleCollider2D* c = myCollider.get()) c->SetEnabled(false);
    if (CastleController* castle = CastleController::Get()) castle->ForgetCoin(this);
    Destroy(gameObject(), 5.0f);
}

// ---------------------------------------------------------------- CoinBurst
void CoinBurst::Serialize(engine::Archive& ar) { ar("duration", duration); }

// Each enabling starts the burst afresh from the scale the coin has at that moment.
void CoinBurst::OnEnable() {
    t_ = 0;
    startScale_ = transform().localScale();
}

// Shrinks the coin to a fifth of its size while it rises at 1.5 units per second. Halfway through,
// k = 0.5 gives a scale of 0.6. BlowUp is called in the update that reaches the end, and later
// updates return at the first line.
void CoinBurst::Update() {
    if (t_ >= duration) return;
    t_ += engine::Time::deltaTime;
    const float k = std::min(1.0f, t_ / duration);
    transform().SetLocalScale(startScale_ * (1.0f - 0.8f * k));
    transform().SetPosition(transform().position() + engine::Vec3{0, 1.5f * engine::Time::deltaTime, 0});
    if (k >= 1)
        if (Coin* c = GetComponent<Coin>()) c->BlowUp();
}

// ---------------------------------------------------------------- Coins
void Coins::Serialize(engine::Archive& ar) {
    ar("audioSource", audioSource);
    ar("maxVol", maxVol);
    ar("speedVol", speedVol);
}

void Coins::Start() { CheckSoundOn(); }

void Coins::OnEnable() {
    Coin::CoinCollide.Add(this, &Coins::CoinCollide);
    // Both events lead to the same handler, which reads the current setting rather than relying on
    // which event came.
    SettingsController::SoundsOnEvent.Add(this, &Coins::CheckSoundOn);
    SettingsController::SoundsOffEvent.Add(this, &Coins::CheckSoundOn);
}

void Coins::OnDisable() {
    Coin::CoinCollide.Remove(this, &Coins::CoinCollide);
    SettingsController::SoundsOnEvent.Remove(this, &Coins::CheckSoundOn);
    SettingsController::SoundsOffEvent.Remove(this, &Coins::CheckSoundOn);
}

void Coins::CheckSoundOn() {
    if (!SettingsController::Get()) return;
    if (engine::AudioSource* s = audioSource.get()) s->SetMute(!SettingsController::SoundsOn());
}

// Each hard hit adds 0.1 up to maxVol, so many coins landing together sound louder than one.
void Coins::CoinCollide() { volume = std::min(volume + 0.1f, maxVol); }

// The volume fades by speedVol per second and the source plays while it is above 0.01. From 0.5 at
// a speedVol of 0.25, silence comes after about two seconds.
void Coins::Update() {
    engine::AudioSource* s = audioSource.get();
    if (volume > 0.01f) {
        volume -= engine::Time::deltaTime * speedVol;
        if (s) {
            // The last subtraction can go below zero, hence the clamp.
            s->SetVolume(std::max(volume, 0.0f));
            if (!s->isPlaying()) s->Play();
        }
    } else if (s && s->isPlaying()) {
        s->Stop();
    }
}

// ---------------------------------------------------------------- CoinsPS
void CoinsPS::Serialize(engine::Archive& ar) { ar("particle", particle); }

// Treats each direct child as a coin and hangs a copy of the particle object on it, created at the
// coin's position so that it moves along with the coin. The list is filled even when there is no
// particle object.
void CoinsPS::Awake() {
    for (engine::Transform* child : transform().children()) coins.emplace_back(child->gameObject());
    engine::GameObject* original = particle.get();
    if (!original) return;
    for (auto& c : coins)
        if (engine::GameObject* coin = c.get())
            if (engine::GameObject* copy = engine::Instantiate(original, coin->transform().position(), engine::Quat::Identity()))
                copy->transform().SetParent(&coin->transform(), true);
}
