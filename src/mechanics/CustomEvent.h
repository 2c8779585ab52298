#pragma once
// An event relay wired in the level assets: raises onStart on its first frame, and on request one
// entry of its ordered list, one of its unordered list, or the next ordered entry in turn.
#include <memory>
#include <string>
#include <vector>

#include "engine/kernel/object.h"
#include "engine/kernel/persistent_event.h"

class CustomEvent : public engine::Component {
public:
    // Events live behind shared handles so that the lists can grow; the data holds each event under
    // its key ("uEvent" in the ordered list, "event" in the unordered one).
    struct M_Event {
        std::string eventDescription;  // a note for designers
        std::shared_ptr<engine::PersistentEvent<>> uEvent = std::make_shared<engine::PersistentEvent<>>();
        void Serialize(engine::Archive& ar);
    };
    struct Relay {
        std::shared_ptr<engine::PersistentEvent<>> event = std::make_shared<engine::PersistentEvent<>>();
        void Serialize(engine::Archive& ar);
    };

    // --- fields, in declaration order ---
    std::vector<M_Event> customEventList;
    std::vector<Relay> nonOrderedEvents;
    engine::PersistentEvent<> onStart;
    int lastEventIndex = 0;

    void Serialize(engine::Archive& ar) override;
    void Start() override { onStart.Invoke(); }

    // An index outside its list raises nothing.
    void ExecuteEvent(int number);
    void ExecuteNonOrderedEvent(int index);
    // Raises the entry at lastEventIndex and moves on; past the last entry nothing (and no advance).
    void ExecuteEventIncrement();
    void Reset() { lastEventIndex = 0; }
};
