#pragma once
// A link of a chain of level scenes in which the princess flees from the knight: once he comes near
// she runs to the run door and leaves through it; when his own walk has ended at a dead end he
// follows her through the same door and the next scene of the chain loads. The last link (no next
// scene) is a plain princess level.
//
// The chain's first scene is remembered across the links, so that a restart inside the chain goes
// back to its beginning. A link entered from outside its chain (the player left a chain midway and
// came back by another road) begins a new chain, so a restart never goes to a stale scene.
#include <string>
#include <vector>

#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

class EnvironmentDoor1;

class PrincessRunController : public engine::Component {
public:
    // --- fields, in declaration order ---
    float pricessRunDistance = 5;
    engine::Ref<EnvironmentDoor1> runDoor;
    std::string nextSceneName;  // empty in the last link
    static inline std::string firstLevel;
    // The controller created last, or none.
    static PrincessRunController* Get() { return get_.get(); }
    // The princess runs only once this is empty (DoneTerm takes entries off).
    std::vector<engine::Ref<engine::GameObject>> runTermsList;
    bool lastPointReached = false;
    bool isDone = false;
    engine::SequenceHandle doorEnterRoutine;

    // True while a controller with a next scene exists: the level flow's princess test is off.
    static bool ControlWinByRunScript();
    // Loads the chain's first scene.
    void ReloadPrincessSaveLevels();
    void DoneTerm(engine::GameObject* termObject);
    void LastPointReachedByKnight();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Sequence IEEnterTheDoor();
    // Whether the links are sound: a run door and a next scene the build holds (logged once).
    bool CanRun();

    static inline engine::Ref<PrincessRunController> get_;
    // The scenes the current chain has named so far: its first scene and every next scene of the
    // links met since.
    static inline std::vector<std::string> chainScenes_;
    bool checked_ = false;
    bool canRun_ = false;
};
