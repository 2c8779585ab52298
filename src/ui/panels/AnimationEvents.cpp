/*
 * Reads a list of named hooks from the data file and runs them on request. Serialize fills the
 * list, and InvokeEvent searches it in order. The remaining methods act directly on the object or
 * its animator.
 */
#include "ui/panels/AnimationEvents.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(AnimationEvents)
LF_REGISTER_METHOD(AnimationEvents, InvokeEvent)
LF_REGISTER_METHOD(AnimationEvents, SelfDestroy)
LF_REGISTER_METHOD(AnimationEvents, SelfDisable)
LF_REGISTER_METHOD(AnimationEvents, AnimatorDisable)

void AnimationEvents::Serialize(engine::Archive& ar) {
    ar("anim", anim);
    // "events": [{"name": "...", "hook": [<calls>]}]
    if (!ar.reading()) return;
    const auto& data = ar.data();
    // Data without an "events" key leaves the current list untouched.
    if (!data.is_object() || !data.contains("events")) return;
    const auto& list = data["events"];
    if (!list.is_array()) {
        engine::Log::Error("AnimationEvents on " + gameObject()->name() + ": \"events\" is not a list");
        return;
    }
    // Cleared only once a valid list is found, so reading again replaces the entries instead of
    // adding to them.
    events.clear();
    for (const auto& e : list) {
        NamedEvent named;
        // A malformed entry is still added, with an empty name or no hook.
        if (e.is_object() && e.contains("name") && e["name"].is_string()) named.name = e["name"].get<std::string>();
        if (e.is_object() && e.contains("hook")) {
            named.hook = std::make_shared<engine::PersistentEvent<>>();
            named.hook->ReadFrom(e["hook"], ar.context());
        }
        events.push_back(std::move(named));
    }
}

void AnimationEvents::InvokeEvent(std::string name) {
    for (const NamedEvent& e : events) {
        if (e.name != name) continue;
        // The local copy keeps the hook alive while it runs, even if one of its calls destroys
        // this component or changes the list. The loop is left right after, so the list is not
        // read again.
        if (std::shared_ptr<engine::PersistentEvent<>> hook = e.hook) hook->Invoke();
        return;
    }
    engine::Log::Error("Event \"" + name + "\" not found");
}

void AnimationEvents::SelfDestroy() { engine::Object::Destroy(gameObject()); }
void AnimationEvents::SelfDisable() { gameObject()->SetActive(false); }

void AnimationEvents::AnimatorDisable() {
    if (engine::Animator* a = anim.get()) a->SetEnabled(false);
}
