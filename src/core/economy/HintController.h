#pragma once
// Hints on the core rig: the player's hint count, saved as the part "hC" of the saved game, and the
// hint solver of the level being played.
//
// Each level's data lists solutions, each the ids of the mechanisms in the order the player must
// use them. The solver records the id of every mechanism whose use completes, drops the solutions
// that no longer agree with what the player did and keeps the shortest one left as the best path.
// A hint highlights the mechanism of the best path's next step and is paid for once per step: more
// presses on the same step are free until the player uses a mechanism.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/rig/CoreSingleton.h"
#include "engine/kernel/event.h"
#include "engine/kernel/sequence.h"

class InteractableObject;

class HintController : public CoreSingleton<HintController> {
public:
    // The saved record.
    struct PackingStruct {
        int32_t hC = 0;
        template <class V>
        void Fields(V& v) {
            v("hC", hC);
        }
    };

    // --- static members, in declaration order ---
    // After a recomputation, when a best path existed before it or exists after it.
    static inline engine::Event<> UpdateBestPath;
    static inline engine::Event<> HintsCountChange;
    // At the start of every hint request.
    static inline engine::Event<> TryToGetHint;
    // The preferences key under which older versions kept the count.
    static constexpr const char* plPrHintsCount = "hintCount";

    // --- fields, in declaration order ---
    int32_t startQuant = 7;  // hints of a new player (set on the rig)
    // The level's solutions still agreeing with the player's uses; none outside a level.
    std::optional<std::vector<std::vector<int32_t>>> solutions;
    // Ids of the mechanisms used in this scene, in order; none before the first initialisation.
    std::optional<std::vector<int32_t>> currentSolution;
    std::optional<std::vector<int32_t>> bestPath;
    int32_t bestPathStepsQuant = -1;
    int32_t hintsCount = 0;
    bool hintSpend = false;  // the current step's hint is paid for
    // Every mechanism present when the scene was initialised, in the engine's order.
    std::vector<engine::Ref<InteractableObject>> AllObjects;
    std::string lastSceneName;

    // --- queries ---
    // The best path, initialising the solver first when the active scene is not the one it knows.
    const std::optional<std::vector<int32_t>>& BestPath();
    int32_t HintsCount() const { return hintsCount; }
    bool HintsIsAvail() const { return bestPath.has_value(); }
    bool HintsIsEnought() const { return hintSpend || hintsCount > 0; }
    bool HaveNextStep() const;
    bool IsBestResult() const;
    // The mechanism the next step of the best path names: the first of AllObjects with its id that
    // is still there; null without a next step or when none matches.
    InteractableObject* NextStepObject() const;

    // --- operations ---
    // Highlights the mechanism of the next step and pays for it once. The count is not tested here:
    // callers ask HintsIsEnought first.
    void UseHint();
    // Adds `count` (negative: takes away) and raises HintsCountChange; `free`, `detailed` and
    // `debug` describe the grant for the caller. Nothing is saved here.
    void AddHintCount(int32_t count, bool free, const std::string& detailed, bool debug = false);

    // --- the saved part ---
    // Empty `data`: no saved part.
    void LoadData(const std::string& data);
    std::string SaveData() const;

    // --- internal, public for the level's tests ---
    void Init();
    void UpdateSolutions();
    void ObjectUsed(InteractableObject* interactableObject);
    void MinusHintCount();
    void ResetHints();
    engine::Sequence SaveAfterOldDataLoad();

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    size_t UsedCount() const { return currentSolution ? currentSolution->size() : 0; }

    // The part as read, written back unchanged while the count is the one it was read as (so an
    // unreadable part is kept until the count changes).
    std::string loadedText_;
    int32_t loadedCount_ = 0;
    bool haveLoaded_ = false;
    bool subscribed_ = false;
};
