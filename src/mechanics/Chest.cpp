/*
 * Runs the chest from filling to its end, and picks the sound of its knocks. Awake registers the
 * chest as the current one and starts the coin filling, which runs over several frames. After that
 * the chest is either taken, which ends the level, or melted, which reports lost gold.
 * ChestAudioManager works apart from this: each contact is reduced to an angle and a speed, Choose
 * decides, and the speed becomes the volume.
 */
#include "mechanics/Chest.h"

#include <cmath>

#include "actors/SkeletonAnimator.h"
#include "core/audio/PlaySound.h"
#include "core/audio/RandomPlaySound.h"
#include "core/flow/EventsController.h"
#include "core/flow/GameplayController.h"
#include "engine/audio/audio_source.h"
#include "engine/fx/particle_system.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"
#include "liquids/PollRockOrVapor.h"
#include "mechanics/Coin.h"

LF_REGISTER_COMPONENT(Chest)
LF_REGISTER_COMPONENT(ChestAudioManager)

void Chest::Serialize(engine::Archive& ar) {
    ar("sa", sa);
    ar("open", open);
    ar("chestKillRocks", chestKillRocks);
    ar("VFXdest", VFXdest);
    ar("spawnCoinsCount", spawnCoinsCount);
    ar("coin", coin);
}

void Chest::Awake() {
    instance_ = this;
    // Detaches the chest from its parent but keeps its place in the world.
    transform().SetParent(nullptr, true);
    if (spawnCoinsCount > 0 && !coin)
        engine::Log::Error("[Chest] " + gameObject()->name() + ": no coin template; the chest stays empty");
    StartCoroutine(FillCoins());
}

void Chest::OnDestroy() {
    // Clears the shared reference only if it still points here, so a chest that has since taken
    // over stays registered.
    if (instance_.get() == this) instance_.reset();
}

// Copies the coin at random points within 0.9 units of the original. The first copy comes without
// a wait, so 10 coins need 9 pauses, about 0.36 s.
engine::Sequence Chest::FillCoins() {
    for (int i = 0; i < spawnCoinsCount; ++i) {
        engine::GameObject* original = coin.get();
        if (!original) co_return;
        if (i > 0) co_await engine::WaitForSeconds(0.04f);
        // Read again because the original may have been destroyed during the pause; filling then
        // ends early.
        original = coin.get();
        if (!original) co_return;
        const engine::Vec2 r = engine::Random::Global().InsideUnitCircle() * 0.9f;
        const engine::Vec3 at = original->transform().position() + engine::Vec3{r.x, r.y, 0};
        // The original may be kept inactive as a template, so the copy is switched on explicitly.
        if (engine::GameObject* copy = engine::Instantiate(original, at, engine::Quat::Identity())) copy->SetActive(true);
    }
}

void Chest::Take() {
    opened = true;
    if (SkeletonAnimator* a = sa.get(); a && open) a->PlayAnimation(open.get(), false, true, 0.1f);
    if (GameplayController* gc = GameplayController::Get()) {
        // Set before the state change, so code that runs inside that change already sees it.
        gc->needToGetRewardByForce = true;
        gc->SetGameState(GameplayController::EGameplayState::GameOver);
    }
}

void Chest::DestroyChestByLava() {
    if (engine::ParticleSystem* fx = VFXdest.get()) fx->Restart();
    // Shrinking takes many frames and does not destroy the chest, while the melted gold below is
    // reported at once.
    StartCoroutine(ShrinkAway(&transform()));
    engine::Log::Info("Chest melted");
    for (int i = 0; i < 20; ++i) EventsController::OnCondition.Invoke(WinLooseCondition::Condition::GOLD_MELTED);
}

void Chest::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!chestKillRocks) return;
    engine::GameObject* other = collision.gameObject();
    if (!other || other->layer() != engine::Layers::NameToLayer("Rock")) return;
    // A Rock breaks in its own way; anything else on the Rock layer is simply destroyed.
    if (Rock* rock = other->GetComponent<Rock>()) rock->DestrotRock();
    else Destroy(other);
}

// ---------------------------------------------------------------- knocks
namespace {
engine::AudioSource* SourceOf(RandomPlaySound* s) {
    PlaySound* p = s ? s->playSound.get() : nullptr;
    return p ? p->AS.get() : nullptr;
}
bool Playing(RandomPlaySound* s) {
    engine::AudioSource* a = SourceOf(s);
    return a && a->isPlaying();
}
}  // namespace

void ChestAudioManager::Serialize(engine::Archive& ar) {
    ar("ChestHitWallSounds", ChestHitWallSounds);
    ar("ChestHitFloorSounds", ChestHitFloorSounds);
}

void ChestAudioManager::Start() { rigidbody2 = GetComponent<engine::Rigidbody2D>(); }

// A sounding floor knock blocks every new one. A wall knock may interrupt another only if it is
// faster: with the old one at volume 1.5, speed 2 plays and speed 1 does not. Exactly 45 degrees
// counts as floor, and a contact from above, near 180, counts as wall.
ChestAudioManager::Knock ChestAudioManager::Choose(float angle, float speed, bool floorPlaying, bool wallPlaying,
                                                   float wallVolume) {
    if (speed <= 0.1f || floorPlaying) return Knock::None;
    if (angle > 45) return wallPlaying && wallVolume >= speed ? Knock::None : Knock::Wall;
    return Knock::Floor;
}

void ChestAudioManager::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.contactCount() == 0) return;
    const engine::Vec2 n = collision.GetContact(0).normal;
    const float angle = engine::Vec2::Angle(n, {0, 1});
    engine::Rigidbody2D* body = rigidbody2.get();
    // Without a body the speed is 0, and Choose then returns None.
    const float v = body ? body->speed() : 0;
    RandomPlaySound* wall = ChestHitWallSounds.get();
    RandomPlaySound* floor = ChestHitFloorSounds.get();
    PlaySound* wallPlayer = wall ? wall->playSound.get() : nullptr;
    const Knock k = Choose(angle, v, Playing(floor), Playing(wall), wallPlayer ? wallPlayer->MultiplyVolume : 0);
    if (k == Knock::Wall && wall) {
        // Stored before playing, and read back as wallVolume at the next contact, which is how
        // Choose compares a new hit with the one still sounding.
        if (wallPlayer) wallPlayer->MultiplyVolume = v;
        wall->RandomPlay();
    } else if (k == Knock::Floor && floor) {
        // A floor knock cuts off the wall sound, so the two do not overlap.
        if (wall) wall->Stop();
        if (PlaySound* p = floor->playSound.get()) p->MultiplyVolume = v;
        floor->RandomPlay();
    }
}
