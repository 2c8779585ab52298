/*
 * Runs a level door that can bring in the knight, stay open for rats or send a creature on to a
 * paired door. The uses share one state, changed through SetDoorState, which starts the animation
 * and sound and reports whether anything changed so that callers know whether to wait. Timed work
 * runs as sequences started on the door: SetUp hides the knight, the game start event then runs
 * IEAwakeHero, and trigger contacts lead to Teleport. Because a creature can disappear while a
 * sequence is suspended, Teleport holds a Ref and resolves it again after its waits.
 */
#include "mechanics/EnvironmentDoor1.h"

#include <cmath>
#include <cstdio>

#include "actors/CameraController.h"
#include "actors/CreatureSkeletonAnimator.h"
#include "actors/Hero.h"
#include "actors/MovableCreature.h"
#include "core/device/SettingsController.h"
#include "core/flow/EventsController.h"
#include "core/flow/GameplayController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/audio/audio_source.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "engine/physics/collider2d.h"

LF_REGISTER_COMPONENT(EnvironmentDoor1)

using engine::Log;
using engine::Vec3;
using Phase = GameplayController::EGameplayState;

namespace {
// The door list and the event are static and outlive a single run, so they are emptied on reset;
// otherwise a new run would start with the previous run's doors and listeners.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    EnvironmentDoor1::all.clear();
    EnvironmentDoor1::OnKnightSpawned.Clear();
});
std::string Fixed2(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}
// The knight, or none with an error naming what was skipped.
Hero* KnightFor(const engine::GameObject* door, const char* step) {
    Hero* hero = Hero::instance();
    if (!hero) Log::Error("[EnvironmentDoor1] " + door->name() + ": no knight to " + step + "; skipped");
    return hero;
}
}  // namespace

void EnvironmentDoor1::Serialize(engine::Archive& ar) {
    ar("animator", animator);
    ar("openDoor", openDoor);
    ar("closeDoor", closeDoor);
    // Clips are stored as paths, with an empty string for no clip. The strings are filled before
    // the archive calls, so the same code serves writing and reading, and only reading turns them
    // back into clips.
    std::string open = doorOpen ? doorOpen->path : std::string(), close = doorClose ? doorClose->path : std::string();
    ar("doorOpen", open);
    ar("doorClose", close);
    if (ar.reading()) {
        doorOpen = open.empty() ? nullptr : engine::AudioClip::Load(open);
        doorClose = close.empty() ? nullptr : engine::AudioClip::Load(close);
    }
    ar("doorState", doorState);
    ar("openAtStart", openAtStart);
    ar("doorCenter", doorCenter);
    ar("teleportTarget", teleportTarget);
    ar("knightSpawnPoint", knightSpawnPoint);
}

void EnvironmentDoor1::Awake() {
    EventsController::OnGameStart.Add(this, &EnvironmentDoor1::OnGameStart);
    // The entrance is not prepared in the "Editor" scene, though the door is still listed and
    // still hears the game start.
    if (engine::SceneManager::GetActiveScene().name != "Editor") StartCoroutine(SetUp());
    all.emplace_back(this);
}

void EnvironmentDoor1::OnDestroy() {
    EventsController::OnGameStart.Remove(this, &EnvironmentDoor1::OnGameStart);
    // Drops this door's own entry together with entries whose door no longer exists.
    std::erase_if(all, [this](const engine::Ref<EnvironmentDoor1>& d) { return !d || d.get() == this; });
}

Vec3 EnvironmentDoor1::Center() const {
    engine::GameObject* c = doorCenter.get();
    return c ? c->transform().position() : transform().position();
}

float EnvironmentDoor1::OpenDuration() const {
    engine::AnimationReference* a = openDoor.get();
    return a ? a->Duration() : 0;
}

// ---------------------------------------------------------------- state
bool EnvironmentDoor1::SetDoorState(EDoorState newState) {
    if (doorState == newState) return false;
    doorState = newState;
    SkeletonAnimator* a = animator.get();
    if (newState == EDoorState::Closed) {
        if (a && closeDoor) a->PlayAnimation(closeDoor.get(), false, true, 0.1f);
        StartCoroutine(PlayCloseSoundLater());
    } else if (newState == EDoorState::Open) {
        if (a && openDoor) a->PlayAnimation(openDoor.get(), false, true, 0.1f);
        if (SettingsController::Get() && doorOpen && SettingsController::SoundsOn())
            engine::AudioSource::PlayClipAtPoint(doorOpen, transform().position());
    }
    return true;
}

engine::Sequence EnvironmentDoor1::PlayCloseSoundLater() {
    co_await engine::WaitForSeconds(0.1f);
    if (doorClose) engine::AudioSource::PlayClipAtPoint(doorClose, transform().position());
}

// ---------------------------------------------------------------- the knight's entrance
engine::Sequence EnvironmentDoor1::SetUp() {
    co_await engine::WaitForEndOfFrame();
    GlobalConfigs* configs = GlobalConfigs::Get();
    // A knight is created only when none exists, this door is a spawn point and a template is set.
    // The camera is retargeted only for a knight created here.
    if (!Hero::instance() && knightSpawnPoint && configs && !configs->knightTemplate.empty()) {
        if (engine::GameObject* knight = engine::Instantiate(configs->knightTemplate, transform().position()))
            if (CameraController* cam = CameraController::Get()) cam->SetTarget(&knight->transform());
        co_await engine::WaitForEndOfFrame();
    }
    if (!knightSpawnPoint) co_return;
    if (Hero* hero = KnightFor(gameObject(), "hide behind the door")) {
        hero->SetVisible(false);
        hero->transform().SetPosition(Center());
    }
    // Leaving the door open here is what lets IEAwakeHero's later change to Closed count as a real
    // change and play the closing.
    SetDoorState(EDoorState::Open);
}

void EnvironmentDoor1::OnGameStart() {
    if (knightSpawnPoint) StartCoroutine(IEAwakeHero());
    else SetDoorState(openAtStart ? EDoorState::Open : EDoorState::NotInited);
}

// Holds the game in the waiting phase until the entrance is over, then switches to player input
// and only after that notifies listeners. The knight is placed and his run started one frame
// before he is made visible.
engine::Sequence EnvironmentDoor1::IEAwakeHero() {
    if (GameplayController* gc = GameplayController::Get()) gc->SetGamePhase(Phase::WaitCharacterMotionDone);
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForSeconds(0.4f);
    if (Hero* hero = KnightFor(gameObject(), "run out of the door")) {
        hero->transform().SetPosition(Center());
        if (CreatureSkeletonAnimator* a = hero->GetAnimator(); a && hero->runForDoor)
            a->PlayAnimation(hero->runForDoor.get(), hero->runForDoor->Duration(), false, false, 0);
    }
    co_await engine::WaitForEndOfFrame();
    if (Hero* hero = KnightFor(gameObject(), "show")) {
        hero->SetVisible(true);
        if (CreatureSkeletonAnimator* a = hero->GetAnimator()) {
            const float d = hero->runForDoor ? hero->runForDoor->Duration() : 0;
            // He grows from 0.85 of his size to full size over the length of the run, or over zero
            // seconds when no run animation is set.
            a->StartCoroutine(a->ScaleRoutineTo(0.85f, 1, d));
        }
    }
    SetDoorState(EDoorState::Closed);
    co_await engine::WaitForSeconds(0.4f);
    if (GameplayController* gc = GameplayController::Get()) gc->SetGamePhase(Phase::PlayerInput);
    OnKnightSpawned.Invoke();
}

// ---------------------------------------------------------------- trigger contacts
void EnvironmentDoor1::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other) return;
    engine::GameObject* g = other->gameObject();
    if (g->layer() == engine::Layers::NameToLayer("MinigameRat")) {
        // One entry is kept per collider inside. With two rats in the trigger, the first exit
        // leaves one entry and the door stays open; the second empties the list and closes it.
        stayingRats.emplace_back(other);
        SetDoorState(EDoorState::Open);
    }
    if (g->layer() == engine::Layers::NameToLayer("Player"))
        if (MovableCreature* mc = g->GetComponent<MovableCreature>()) TeleportCharacter(mc, nullptr, 0, nullptr);
}

void EnvironmentDoor1::OnTriggerExit2D(engine::Collider2D* other) {
    if (!other || other->gameObject()->layer() != engine::Layers::NameToLayer("MinigameRat")) return;
    auto it = std::find(stayingRats.begin(), stayingRats.end(), engine::Ref<engine::Collider2D>(other));
    if (it != stayingRats.end()) stayingRats.erase(it);
    if (stayingRats.empty()) SetDoorState(EDoorState::Closed);
}

// ---------------------------------------------------------------- teleport
void EnvironmentDoor1::TeleportCharacter(MovableCreature* mc, std::shared_ptr<engine::Material> fadeOut, float delay,
                                         std::function<void()> onTeleport) {
    if (!teleportTarget || !mc) return;
    const std::uint64_t key = mc->GetInstanceID();
    // One teleport per creature at a time: entering the trigger again while its sequence is
    // running is ignored. A finished handle left in the map does not block a new start.
    if (auto it = teleportRoutine.find(key); it != teleportRoutine.end() && it->second.IsRunning()) return;
    teleportRoutine[key] = StartCoroutine(Teleport(mc, std::move(fadeOut), delay, std::move(onTeleport)));
}

engine::Sequence EnvironmentDoor1::Teleport(engine::Ref<MovableCreature> ref, std::shared_ptr<engine::Material> fadeOut,
                                            float delay, std::function<void()> onTeleport) {
    MovableCreature* mc = ref.get();
    // The key is taken up front so the map entry can be erased at the end without needing the
    // creature.
    const std::uint64_t key = ref.id();
    Log::Info(gameObject()->name() + " teleoprt " + mc->gameObject()->name() + " to next door");
    // Control is taken in the door's name and must be given back with RemoveOwner at the end,
    // using the same object.
    mc->SetControllOwner(gameObject());
    mc->SetMotionVector(Vec3{}, gameObject());
    // The huge starting value guarantees a first pass, which measures the real distance.
    float distance = 1e9f;
    while (distance > 0.15f) {
        mc = ref.get();
        if (!mc) co_return;
        const Vec3 here = mc->transform().position(), centre = Center();
        // Only the horizontal gap counts. With the creature at x 3 and the centre at 5, the
        // distance is 2 and the direction (1, 0, 0); walking ends once the gap is 0.15 or less.
        distance = std::fabs(here.x - centre.x);
        const Vec3 dir = Vec3{centre.x - here.x, 0, 0}.Normalized();
        Log::Info("Distance is: " + Fixed2(distance) + " for md:" + mc->gameObject()->name() + " dir: (" + Fixed2(dir.x) +
                  ", " + Fixed2(dir.y) + ", " + Fixed2(dir.z) + ")");
        mc->SetMotionVector(dir, gameObject());
        co_await engine::NextFrame();
    }
    // The last pass of the loop still set a direction, so the motion is cleared here to stop the
    // creature at the centre.
    if (MovableCreature* c = ref.get()) c->SetMotionVector(Vec3{}, gameObject());
    if (SetDoorState(EDoorState::Open)) co_await engine::WaitForSeconds(OpenDuration());
    if (fadeOut) co_await IEFadeOutIn(fadeOut, true);
    mc = ref.get();
    if (!mc) co_return;
    // The creature is inactive while it is moved and while the doors change over, and is activated
    // again only after the delay.
    mc->gameObject()->SetActive(false);
    EnvironmentDoor1* target = teleportTarget.get();
    if (target) mc->transform().SetPosition(target->Center());
    SetDoorState(EDoorState::Closed);
    if (target && target->SetDoorState(EDoorState::Open)) co_await engine::WaitForSeconds(OpenDuration());
    co_await engine::WaitForSeconds(delay);
    mc = ref.get();
    if (!mc) co_return;
    mc->gameObject()->SetActive(true);
    if (fadeOut) co_await IEFadeOutIn(fadeOut, false);
    if (MovableCreature* c = ref.get()) {
        c->SetMotionVector(Vec3{}, gameObject());
        c->RemoveOwner(gameObject());
    }
    teleportRoutine.erase(key);
    if (onTeleport) onTeleport();
}

engine::SequenceHandle EnvironmentDoor1::FadeOutTargetTo(bool black, MovableCreature* creature) {
    CreatureSkeletonAnimator* a = creature ? creature->GetAnimator() : nullptr;
    engine::SkeletonAnimation* skeleton = a ? a->skeletonAnimation.get() : nullptr;
    if (!skeleton) return {};
    engine::SkeletonMeshRenderer& renderer = skeleton->meshRenderer();
    // The fade works on a copy, so other skeletons sharing the material keep their colour.
    auto instance = renderer.sharedMaterial().Instantiate();
    renderer.SetMaterial(instance);
    Log::Info("Override material: " + renderer.sharedMaterial().name);
    return StartCoroutine(IEFadeOutIn(instance, black));
}

engine::Sequence EnvironmentDoor1::IEFadeOutIn(std::shared_ptr<engine::Material> material, bool black) {
    Log::Info("Fade out material");
    float f = 0;
    for (;;) {
        // Progress grows by twice the frame time, so a full fade takes about half a second. With
        // frames of 0.25 s, f goes 0.5 then 1, and the loop ends without a further wait. Clamping
        // makes the last step land exactly on the end colour.
        f = engine::mathf::Clamp01(f + 2 * engine::Time::deltaTime);
        const float k = black ? f : 1 - f;
        if (!black) Log::Info("Fade in");
        material->SetColor("_Color", engine::Color::Lerp(engine::Color::White(), engine::Color::Black(), k));
        if (f >= 1) break;
        co_await engine::NextFrame();
    }
}
