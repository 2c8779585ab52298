/*
 * Plays the princess's flight and the knight's pursuit through one door, then loads the next
 * scene. Awake records the scene in the static chain state and listens for the knight's last
 * point. Update tests each frame whether the run may begin and starts the coroutine IEEnterTheDoor
 * once. That coroutine moves both characters in turn and waits in between for lastPointReached,
 * which the event handler sets. The static state outlives the scene change, and the last link's
 * OnDestroy empties it.
 */
#include "core/flow/PrincessRunController.h"

#include <algorithm>
#include <cmath>

#include "actors/Hero.h"
#include "core/flow/SceneLoader.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/scene.h"
#include "mechanics/EnvironmentDoor1.h"
#include "meta/Princess.h"

LF_REGISTER_COMPONENT(PrincessRunController)

namespace {
// Clearing firstLevel is enough: the next Awake with a next scene finds it empty and overwrites
// chainScenes_ as well.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { PrincessRunController::firstLevel.clear(); });

// Depth is left out, so (0, 0, 9) and (3, 4, 0) count as 5 apart.
float Distance2D(engine::Vec3 a, engine::Vec3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}
}  // namespace

void PrincessRunController::Serialize(engine::Archive& ar) {
    ar("pricessRunDistance", pricessRunDistance);
    ar("runDoor", runDoor);
    ar("nextSceneName", nextSceneName);
    ar("runTermsList", runTermsList);
}

bool PrincessRunController::ControlWinByRunScript() {
    const PrincessRunController* c = get_.get();
    return c && !c->nextSceneName.empty();
}

// For a chain A, B, C, the controller in A sets firstLevel to A and the list to {A, B}. B finds
// itself listed, keeps A as the first and adds C. C has no next scene and changes neither.
void PrincessRunController::Awake() {
    get_ = this;
    const std::string scene = engine::SceneManager::GetActiveScene().name;
    if (!nextSceneName.empty()) {
        if (firstLevel.empty()) {
            engine::Log::Info("[" + name() + "]Первого уровня нет, это уровень становится первым: " + scene);
            firstLevel = scene;
            chainScenes_ = {scene};
        } else if (!Contains(chainScenes_, scene)) {
            // Entered from outside the chain it remembers: this link begins a new one.
            engine::Log::Info("[" + name() + "] The chain of " + firstLevel + " was left; this level becomes the first: " + scene);
            firstLevel = scene;
            chainScenes_ = {scene};
        }
        // The next scene is listed before it is entered, since its own Awake looks itself up here
        // to tell whether it continues the chain. The test keeps a replayed link from adding a
        // duplicate.
        if (!Contains(chainScenes_, nextSceneName)) chainScenes_.push_back(nextSceneName);
    }
    Hero::LastPointReached.Add(this, &PrincessRunController::LastPointReachedByKnight);
}

void PrincessRunController::OnDestroy() {
    if (nextSceneName.empty()) {
        engine::Log::Info("Princess save game done");
        firstLevel.clear();
        chainScenes_.clear();
    }
    Hero::LastPointReached.Remove(this, &PrincessRunController::LastPointReachedByKnight);
    // Another controller may have put itself in get_ since; that one must stay.
    if (get_.get() == this) get_.reset();
}

void PrincessRunController::ReloadPrincessSaveLevels() {
    SceneLoader* loader = CoreSingleton<SceneLoader>::Get();
    if (!loader) return;
    if (firstLevel.empty()) {
        // No chain is remembered (a last link entered on its own): the level itself starts again.
        engine::Log::Error("[" + name() + "] no first scene of the chain is known; the level is reloaded");
        loader->LoadSceneByName(engine::SceneManager::GetActiveScene().name);
        return;
    }
    loader->LoadSceneByName(firstLevel);
}

// Takes off the first matching entry only, so an object listed twice needs two calls. An object
// that isn't listed changes nothing.
void PrincessRunController::DoneTerm(engine::GameObject* termObject) {
    auto it = std::find_if(runTermsList.begin(), runTermsList.end(),
                           [termObject](const engine::Ref<engine::GameObject>& r) { return r.get() == termObject; });
    if (it != runTermsList.end()) runTermsList.erase(it);
}

void PrincessRunController::LastPointReachedByKnight() { lastPointReached = true; }

// The answer is worked out on the first call and kept, so a later change of runDoor or
// nextSceneName has no effect on it.
bool PrincessRunController::CanRun() {
    if (checked_) return canRun_;
    checked_ = true;
    if (!runDoor) {
        engine::Log::Error("[" + name() + "] princess run without a run door: the princess never runs");
        return canRun_ = false;
    }
    if (!engine::SceneManager::GetSceneByName(nextSceneName).IsValid()) {
        engine::Log::Error("[" + name() + "] the next scene \"" + nextSceneName + "\" is not in the build: the princess never runs");
        return canRun_ = false;
    }
    return canRun_ = true;
}

void PrincessRunController::Update() {
    if (nextSceneName.empty() || Princess::all.empty() || !Hero::instance()) return;
    // A term whose object is gone is passed over.
    std::erase_if(runTermsList, [](const engine::Ref<engine::GameObject>& r) { return !r; });
    if (!runTermsList.empty()) return;
    Princess* princess = Princess::all.front().get();
    if (!princess) return;
    // Exactly pricessRunDistance still counts as near: with 5, the run may start at 5.0 but not at
    // 5.1.
    if (Distance2D(Hero::instance()->transform().position(), princess->transform().position()) > pricessRunDistance) return;
    engine::Log::Info("Princess will run from Knight");
    // isDone is set before the coroutine starts and isn't set back here, so a run that ends early
    // isn't begun again.
    if (!doorEnterRoutine.IsRunning() && !isDone && CanRun()) {
        isDone = true;
        doorEnterRoutine = StartCoroutine(IEEnterTheDoor());
    }
}

// The characters and the door are held as Refs and tested again after the waits, because they can
// be destroyed while the coroutine is suspended.
engine::Sequence PrincessRunController::IEEnterTheDoor() {
    engine::Ref<Princess> princess(Princess::all.empty() ? nullptr : Princess::all.front().get());
    engine::Ref<EnvironmentDoor1> door = runDoor;
    EnvironmentDoor1* d = door.get();
    if (!princess || !d || !d->doorCenter) co_return;
    engine::Ref<engine::GameObject> center = d->doorCenter;
    auto centerPos = [center] { return center ? center->transform().position() : engine::Vec3{}; };

    princess->MoveToTransform(&center->transform());
    // A vanished princess also ends the wait, which could otherwise go on for ever; the test after
    // it then leaves the coroutine.
    auto princessThere = [princess, centerPos] { return !princess || Distance2D(princess->transform().position(), centerPos()) <= 0.3f; };
    co_await engine::WaitUntil(princessThere);
    if (!princess || !door) co_return;
    door->SetDoorState(EnvironmentDoor1::EDoorState::Open);
    co_await engine::WaitForSeconds(0.5f);
    if (!princess || !door) co_return;
    co_await door->FadeOutTargetTo(true, princess.get());
    if (princess) princess->gameObject()->SetActive(false);
    co_await engine::WaitForSeconds(0.4f);

    // The flag keeps the event: if the knight reached his last point while the princess was still
    // leaving, this loop ends at once.
    auto walkEnded = [this] { return lastPointReached; };
    while (!walkEnded()) co_await engine::WaitForEndOfFrame();
    engine::Ref<Hero> knight(Hero::instance());
    if (!knight || !door) co_return;
    knight->controllOwner = gameObject();
    knight->StopCharacter(0);
    // The knight is sent to the door only after his raw motion has come to zero, tested once per
    // frame.
    while (knight && knight->motionDirrectionRaw.Length() != 0) {
        engine::Log::Info("Wait raw motion zero");
        co_await engine::NextFrame();
    }
    if (!knight || !center) co_return;
    knight->MoveToTransform(&center->transform(), gameObject());
    auto knightThere = [knight, centerPos] { return !knight || Distance2D(knight->transform().position(), centerPos()) <= 0.3f; };
    co_await engine::WaitUntil(knightThere);
    co_await engine::WaitForSeconds(0.15f);
    if (!knight || !door) co_return;
    knight->StopCharacter(0);
    knight->controllOwner = gameObject();
    co_await door->FadeOutTargetTo(true, knight.get());
    if (knight) knight->gameObject()->SetActive(false);
    co_await engine::WaitForSeconds(0.3f);

    engine::SequenceHandle load;
    // Loading comes last, once both characters have faded out and been deactivated.
    if (SceneLoader* loader = CoreSingleton<SceneLoader>::Get()) load = loader->LoadSceneByName(nextSceneName);
    co_await load;
    engine::Log::Info("Done move to next scene");
    doorEnterRoutine = engine::SequenceHandle();
}
