#pragma once
// Named calls that animation clips trigger: each entry binds a name to calls set in the data file.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/kernel/object.h"
#include "engine/kernel/persistent_event.h"

class AnimationEvents : public engine::Component {
public:
    struct NamedEvent {
        std::string name;
        std::shared_ptr<engine::PersistentEvent<>> hook;  // none: the entry does nothing
    };

    engine::Ref<engine::Animator> anim;
    std::vector<NamedEvent> events;

    // Runs the hook of the first entry with exactly this name; an unknown name is logged as an error.
    void InvokeEvent(std::string name);
    void SelfDestroy();
    void SelfDisable();
    void AnimatorDisable();

    void Serialize(engine::Archive& ar) override;
};
