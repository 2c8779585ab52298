/*
 * Follows the player's uses against the level's solutions and holds the hint count with its saved
 * form. BestPath is the way into the solver: it runs Init when the scene has changed or ResetHints
 * has cleared the known name, while HaveNextStep, NextStepObject and UseHint only read the state
 * Init left behind. Each use arrives through the ObjectUsed event and narrows the solutions
 * further. Saving stands apart: LoadData picks the source of the count, and SaveData returns the
 * text as read or a fresh record.
 */
#include "core/economy/HintController.h"

#include "core/flow/GameplayController.h"
#include "core/flow/LevelsManager.h"
#include "core/flow/SceneLoader.h"
#include "core/rig/SaveLoad.h"
#include "engine/json_record.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/world.h"
#include "engine/prefs.h"
#include "mechanics/InteractableObject.h"

LF_REGISTER_COMPONENT(HintController)

namespace {
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    HintController::UpdateBestPath.Clear();
    HintController::HintsCountChange.Clear();
    HintController::TryToGetHint.Clear();
});
}  // namespace

void HintController::Serialize(engine::Archive& ar) { ar("startQuant", startQuant); }

void HintController::OnEnable() {
    // The flag keeps the handlers from being added twice and pairs each Add with one Remove.
    if (subscribed_) return;
    subscribed_ = true;
    SceneLoader::SceneStartSwitch.Add(this, &HintController::ResetHints);
    InteractableObject::ObjectUsed.Add(this, &HintController::ObjectUsed);
}

void HintController::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    SceneLoader::SceneStartSwitch.Remove(this, &HintController::ResetHints);
    InteractableObject::ObjectUsed.Remove(this, &HintController::ObjectUsed);
}

// ---------------------------------------------------------------- queries
const std::optional<std::vector<int32_t>>& HintController::BestPath() {
    const std::string scene = SceneLoader::CurrentSceneName();
    if (lastSceneName != scene) {
        Init();
        lastSceneName = scene;
    }
    return bestPath;
}

bool HintController::HaveNextStep() const {
    return bestPath && currentSolution && currentSolution->size() < bestPath->size();
}

// bestPathStepsQuant is fixed by Init before any step is taken, so the later narrowing of bestPath
// does not move the mark. With a shortest solution of 4 steps, the 4th use still counts as best
// and the 5th does not.
bool HintController::IsBestResult() const {
    return bestPathStepsQuant != -1 && UsedCount() <= static_cast<size_t>(bestPathStepsQuant);
}

// ---------------------------------------------------------------- solver
void HintController::Init() {
    currentSolution.emplace();
    currentSolution->reserve(10);
    // None outside a level: the solutions of a level played before never reach another scene.
    solutions = LevelsManager::GetSolutionsList();
    UpdateSolutions();
    bestPathStepsQuant = bestPath && !bestPath->empty() ? static_cast<int32_t>(bestPath->size()) : -1;
    AllObjects.clear();
    for (InteractableObject* o : engine::World::FindObjectsOfType<InteractableObject>()) AllObjects.emplace_back(o);
}

void HintController::UpdateSolutions() {
    const bool hadBest = bestPath.has_value();
    bestPath.reset();
    if (solutions) {
        const size_t n = UsedCount();
        std::vector<std::vector<int32_t>>& list = *solutions;
        // Runs from the end, so erasing an entry does not shift those still to be visited.
        for (size_t i = list.size(); i-- > 0;) {
            // Comparing the last use is enough, because earlier calls have dropped the solutions
            // that differ in an earlier step. The size test comes first: it removes solutions with
            // no step left and keeps s[n - 1] in range. From {3, 5, 2} and {3, 7}, use 3 keeps
            // both and use 5 then leaves only {3, 5, 2}.
            const std::vector<int32_t>& s = list[i];
            if (s.size() <= n || (n > 0 && s[n - 1] != currentSolution->back()))
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // The strict comparison keeps the first of several equally short solutions.
        for (const std::vector<int32_t>& s : list)
            if (!bestPath || s.size() < bestPath->size()) bestPath = s;
    }
    if (hadBest || bestPath) UpdateBestPath.Invoke();
}

void HintController::ObjectUsed(InteractableObject* interactableObject) {
    if (!currentSolution) return;  // not initialised yet
    hintSpend = false;
    currentSolution->push_back(interactableObject ? interactableObject->iD : -1);
    // Once the list is empty, bestPath is already none and no later use can bring a solution back.
    if (solutions && !solutions->empty()) UpdateSolutions();
}

InteractableObject* HintController::NextStepObject() const {
    const size_t n = UsedCount();
    if (!bestPath || n >= bestPath->size()) return nullptr;
    const int32_t wanted = (*bestPath)[n];
    for (const engine::Ref<InteractableObject>& ref : AllObjects)
        if (InteractableObject* o = ref.get(); o && o->iD == wanted) return o;  // a mechanism gone since is passed over
    return nullptr;
}

void HintController::UseHint() {
    TryToGetHint.Invoke();
    InteractableObject* o = NextStepObject();
    // Leaving here keeps the count untouched: a hint is paid for only when there is an object to
    // highlight.
    if (!o) return;
    o->Highlight();
    if (!hintSpend) MinusHintCount();
    hintSpend = true;
}

// ---------------------------------------------------------------- count
void HintController::AddHintCount(int32_t count, bool free, const std::string& detailed, bool debug) {
    (void)free;
    (void)detailed;
    (void)debug;
    hintsCount += count;
    HintsCountChange.Invoke();
}

void HintController::MinusHintCount() {
    hintsCount -= 1;
    if (GameplayController* gameplay = GameplayController::Get()) gameplay->hintUsed += 1;
    HintsCountChange.Invoke();
}

// Clearing the name makes the next BestPath call run Init even when the same scene starts again;
// until then the old solver state stays in place.
void HintController::ResetHints() { lastSceneName.clear(); }

// ---------------------------------------------------------------- saved part
void HintController::LoadData(const std::string& data) {
    haveLoaded_ = false;
    loadedText_.clear();
    // A count under the old key wins over the saved part. haveLoaded_ stays false, so SaveData
    // writes a new record instead of returning `data`.
    if (engine::Prefs::HasKey(plPrHintsCount)) {
        hintsCount = engine::Prefs::GetInt(plPrHintsCount);
        StartCoroutine(SaveAfterOldDataLoad());
        return;
    }
    if (data.empty()) {
        hintsCount = startQuant;
        return;
    }
    engine::json::Json value;
    PackingStruct ps;
    const bool readable = engine::json::Parse(data, value) && value.is_object() && value.contains("hC") &&
                          engine::json::detail::ReadInteger(value["hC"], ps.hC);
    if (!readable) {
        engine::Log::Error("[" + name() + "] the saved hints \"hC\" are not readable; a new player's " +
                           std::to_string(startQuant) + " hints are given");
        ps.hC = startQuant;
    }
    hintsCount = ps.hC;
    loadedText_ = data;
    loadedCount_ = hintsCount;
    haveLoaded_ = true;
}

std::string HintController::SaveData() const {
    // Read as 5 and spent down to 4, the count is written as a new record; back at 5, the text as
    // read is returned again.
    if (haveLoaded_ && hintsCount == loadedCount_) return loadedText_;
    PackingStruct ps;
    ps.hC = hintsCount;
    return engine::json::Write(ps);
}

engine::Sequence HintController::SaveAfterOldDataLoad() {
    co_await engine::WaitForEndOfFrame();
    // With the key gone, the next LoadData reads the saved part.
    engine::Prefs::DeleteKey(plPrHintsCount);
    SaveLoad::Save();
}
