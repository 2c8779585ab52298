#pragma once
// A small animator state machine for panels, props and buttons: named states with durations,
// timed events, transitions on triggers and bools, and a state-enter notice.
//
// Data (component fields, or an "AnimatorController" asset named by "controller"):
//   "states": [{"name": "Hidden"},
//              {"name": "Show", "duration": 0.3, "next": "Shown",
//               "events": [{"time": 0.3, "function": "EndShowAnimation"}]},
//              {"name": "Shown", "loop": true, "duration": 1.0}],
//   "transitions": [{"from": "Any", "to": "Hide", "trigger": "Hide"},
//                   {"from": "Hidden", "to": "Show", "bool": "On", "value": true}],
//   "defaultState": "Hidden"
// A trigger that no transition names plays the state of the same name, from any state. A state
// with a duration and a "next" goes there when its time is up (looping states restart instead).
// Event functions are called on every component of the object that offers that named operation
// (LF_REGISTER_METHOD), with the event's "arg" if any, and AnimationEvent is raised.
//
// When it runs: triggers, bools and exit times are evaluated in the animation system's frame step
// (after Update, before LateUpdate), so a trigger set in Update changes the state in the same
// frame. Play(state) switches at once. A disabled animator does not advance: its state and time
// freeze, and triggers wait until it runs again.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/kernel/asset.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"

namespace engine {

struct AnimatorEventKey {
    float time = 0;
    std::string function;
    nlohmann::json arg;  // null: no argument
    void Serialize(Archive& ar);
};

struct AnimatorStateData {
    std::string name;
    float duration = 0;  // seconds; 0: the state holds until something changes it
    bool loop = false;
    float speed = 1;
    std::string next;    // state entered when a non-looping state's duration is over; "" stays
    std::vector<AnimatorEventKey> events;
    void Serialize(Archive& ar);
};

struct AnimatorTransition {
    std::string from;     // "" or "Any": from every state
    std::string to;
    std::string trigger;  // condition: this trigger is set (consumed by the transition)
    std::string boolName; // "bool": condition on a bool parameter
    bool value = true;    // "value": the bool value that the condition needs
    void Serialize(Archive& ar);
};

class AnimatorController : public Asset {
public:
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;
    void Serialize(Archive& ar) override;
};

class Animator : public Component {
public:
    AssetRef<AnimatorController> controller;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;
    float speed = 1;
    // Scaled game time (Normal) or real time (UnscaledTime: also plays while play is paused).
    enum class UpdateMode { Normal = 0, UnscaledTime = 2 };
    UpdateMode updateMode = UpdateMode::Normal;

    void Serialize(Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
    void SetBool(const std::string& name, bool v) { bools_[name] = v; }
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int v) { ints_[name] = v; }
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    float GetFloat(const std::string& name) const;

    // Enters the state now (from its start, or at a fraction of its duration); an unknown name is
    // logged and nothing changes.
    bool Play(const std::string& state, float normalizedTime = 0);
    const std::string& currentState() const { return current_; }
    bool IsInState(const std::string& name) const { return current_ == name; }
    float stateTime() const { return time_; }
    // Time in the state over its duration (grows past 1 for a finished or looping state; 0 without duration).
    float normalizedTime() const;
    bool HasState(const std::string& name) const { return FindState(name) != nullptr; }

    // Advances by dt (scaled); the animation system calls it once per frame.
    void UpdateAnimator(float dt);

    engine::Event<Animator*, const std::string&> StateEntered;
    engine::Event<Animator*, const std::string&> StateExited;
    engine::Event<Animator*, const std::string&> AnimationEvent;  // an event key's function name

private:
    const AnimatorStateData* FindState(const std::string& name) const;
    void Enter(const std::string& name, float time);
    bool EvaluateTransitions();
    void FireEvents(const AnimatorStateData& s, float prev, float now);

    std::string current_;
    float time_ = 0;
    bool entered_ = false;
    std::map<std::string, bool> triggers_;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
};

}  // namespace engine
