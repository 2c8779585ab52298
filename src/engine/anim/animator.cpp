/*
 * Runs a state machine over named, timed states. Awake fills empty fields from the controller
 * asset, and the first update enters the start state unless Play has already entered one. Each
 * update takes transitions first, then advances the time, fires the keyed events it passed, and
 * finally wraps a looping state or moves on to its next one. State changes go through Enter, which
 * raises the exit notice before the enter notice. Handlers run in the middle of these steps and
 * may switch state themselves, so the code compares current_ again after firing events.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/anim/anim_system.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"

namespace engine {

void AnimatorEventKey::Serialize(Archive& ar) {
    ar("time", time);
    ar("function", function);
    // The argument is free-form JSON, so it is copied directly rather than through a typed field.
    // A null argument is left out when writing.
    if (ar.reading()) {
        auto& d = ar.data();
        if (d.is_object() && d.contains("arg")) arg = d["arg"];
    } else if (!arg.is_null()) {
        ar.data()["arg"] = arg;
    }
}

void AnimatorStateData::Serialize(Archive& ar) {
    ar("name", name);
    ar("duration", duration);
    ar("loop", loop);
    ar("speed", speed);
    ar("next", next);
    ar("events", events);
}

void AnimatorTransition::Serialize(Archive& ar) {
    ar("from", from);
    ar("to", to);
    ar("trigger", trigger);
    ar("bool", boolName);
    ar("value", value);
}

void AnimatorController::Serialize(Archive& ar) {
    ar("states", states);
    ar("transitions", transitions);
    ar("defaultState", defaultState);
}

void Animator::Serialize(Archive& ar) {
    ar("controller", controller);
    ar("states", states);
    ar("transitions", transitions);
    ar("defaultState", defaultState);
    ar("speed", speed);
    ar("updateMode", updateMode);
}

void Animator::Awake() {
    AnimSystem::Get().Add(this);
    if (AnimatorController* c = controller.get()) {
        // Each field falls back to the asset on its own, so a component may define its own states
        // and still take the asset's transitions. The lists are copied, so later edits to the
        // component's lists leave the asset alone.
        if (states.empty()) states = c->states;
        if (transitions.empty()) transitions = c->transitions;
        if (defaultState.empty()) defaultState = c->defaultState;
    } else if (!controller.path().empty()) {
        Log::Error("Animator controller missing on [" + gameObject()->name() + "]: " + controller.path());
    }
}

void Animator::OnDestroy() { AnimSystem::Get().Remove(this); }

// Only the presence of the key counts. A trigger stays set across updates until a transition or a
// same-named state consumes it, or ResetTrigger erases it.
void Animator::SetTrigger(const std::string& name) { triggers_[name] = true; }
void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }
// A bool that was never set reads as false, so a transition that needs the value false can pass
// without any SetBool call.
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}
int Animator::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it != ints_.end() ? it->second : 0;
}
float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it != floats_.end() ? it->second : 0.0f;
}

// With duplicate names the first state wins. The result points into states, so changing that list
// can invalidate it.
const AnimatorStateData* Animator::FindState(const std::string& name) const {
    for (const AnimatorStateData& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// UpdateAnimator wraps the time of a looping state, so the fraction starts over with each pass
// there. In a finished state that does not loop it grows past 1.
float Animator::normalizedTime() const {
    const AnimatorStateData* s = FindState(current_);
    return s && s->duration > 0 ? time_ / s->duration : 0.0f;
}

bool Animator::Play(const std::string& state, float normalizedTime) {
    const AnimatorStateData* s = FindState(state);
    if (!s) {
        Log::Error("Animator on [" + gameObject()->name() + "] has no state " + state);
        return false;
    }
    // A fraction of 0.5 in a state of 0.3 seconds starts at 0.15. Without a duration the start is
    // 0.
    Enter(state, s->duration > 0 ? normalizedTime * s->duration : 0);
    return true;
}

void Animator::Enter(const std::string& name, float time) {
    std::string old = current_;
    // The exit notice goes out while current_ still names the old state.
    if (entered_ && !old.empty()) StateExited.Invoke(this, old);
    current_ = name;
    time_ = time;
    entered_ = true;
    StateEntered.Invoke(this, name);
    // Events at the very start of the state fire on entry.
    if (time == 0)
        if (const AnimatorStateData* s = FindState(name)) FireEvents(*s, -1, 0);
}

// Takes at most one transition and reports whether it did, so the caller can repeat it. List order
// is priority.
bool Animator::EvaluateTransitions() {
    for (const AnimatorTransition& t : transitions) {
        bool fromOk = t.from.empty() || t.from == "Any" || t.from == current_;
        if (!fromOk) continue;
        if (!t.trigger.empty()) {
            if (!triggers_.count(t.trigger)) continue;
            // A bool that does not match leaves the trigger set for a later transition or update.
            if (!t.boolName.empty() && GetBool(t.boolName) != t.value) continue;
            triggers_.erase(t.trigger);
            Play(t.to);
            return true;
        }
        // The check against the target stops a bool that stays true from re-entering the same
        // state on every evaluation. Trigger transitions need no such check, because they consume
        // their trigger.
        if (!t.boolName.empty() && GetBool(t.boolName) == t.value && current_ != t.to) {
            Play(t.to);
            return true;
        }
    }
    // A trigger that names a state plays it, unless a transition claims the trigger.
    for (auto it = triggers_.begin(); it != triggers_.end(); ++it) {
        const std::string& trig = it->first;
        bool claimed = false;
        for (const AnimatorTransition& t : transitions) claimed = claimed || t.trigger == trig;
        if (claimed || !FindState(trig)) continue;
        // The name is copied because trig refers to the map key that the erase destroys.
        std::string name = trig;
        triggers_.erase(it);
        Play(name);
        return true;
    }
    return false;
}

void Animator::FireEvents(const AnimatorStateData& s, float prev, float now) {
    std::string state = s.name;
    std::vector<AnimatorEventKey> keys = s.events;  // handlers may change the state
    for (const AnimatorEventKey& k : keys) {
        if (!(prev < k.time && k.time <= now)) continue;
        AnimationEvent.Invoke(this, k.function);
        // The targets are gathered before any call, since a called function may add or remove
        // components while the loop runs.
        std::vector<Ref<Component>> targets;
        for (const auto& c : gameObject()->components()) targets.emplace_back(c.get());
        const nlohmann::json* arg = k.arg.is_null() ? nullptr : &k.arg;
        for (const auto& r : targets)
            if (Component* c = r.get()) TypeRegistry::Call(c, k.function, arg);
        // The current key still reaches all its targets, but the later keys are dropped once the
        // state has changed or the object is going away.
        if (current_ != state || IsDestroyPending()) return;
    }
}

void Animator::UpdateAnimator(float dt) {
    if (!entered_) {
        std::string start = !defaultState.empty() ? defaultState : (states.empty() ? std::string() : states.front().name);
        if (!start.empty() && FindState(start)) Enter(start, 0);
        else entered_ = true;
    }
    // At most a few transitions a frame, so a cycle of instant transitions cannot hang the frame.
    for (int i = 0; i < 8 && EvaluateTransitions(); ++i) {}
    // Looked up after the transitions, so a state entered just now already advances by this dt.
    const AnimatorStateData* s = FindState(current_);
    if (!s) return;
    float prev = time_;
    float now = prev + dt * speed * s->speed;
    time_ = now;
    if (s->duration <= 0) {
        FireEvents(*s, prev, now);
        return;
    }
    if (s->loop) {
        // Events of each pass; at each wrap the events at the start fire again.
        const std::string name = s->name;
        const float d = s->duration;
        // With a duration of 1, going from 0.9 to 2.3 fires the keys in 0.9 to 1, then a whole
        // pass, then those from 0 to 0.3, and leaves time_ at 0.3. Landing exactly on the end
        // wraps to 0 and fires the start keys.
        while (true) {
            FireEvents(*s, prev, std::min(now, d));
            if (current_ != name) return;
            if (now < d) break;
            now -= d;
            prev = -1;
            time_ = now;
        }
        return;
    }
    FireEvents(*s, prev, now);
    // Testing both prev and now catches only the update that crosses the end, so a finished state
    // does not try to move on again.
    if (current_ == s->name && prev < s->duration && now >= s->duration && !s->next.empty()) {
        std::string next = s->next;
        // Going from 0.28 to 0.33 in a state of 0.3 seconds leaves 0.03. The next state is entered
        // at 0 so that its start events fire, and then takes over the remainder, unless a handler
        // has already moved elsewhere.
        float over = now - s->duration;
        if (FindState(next)) Enter(next, 0);
        else Log::Error("Animator on [" + gameObject()->name() + "]: state " + s->name + " names unknown next state " + next);
        if (over > 0 && current_ == next) time_ = over;
    }
}

LF_REGISTER_ASSET(AnimatorController)
LF_REGISTER_COMPONENT(Animator)

}  // namespace engine
