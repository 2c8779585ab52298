/*
 * Loads the relay's designer-wired events and raises them by index. The running position is loaded
 * along with both lists, so a level can begin its ordered sequence at a later entry.
 */
#include "mechanics/CustomEvent.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(CustomEvent)
LF_REGISTER_METHOD(CustomEvent, ExecuteEventIncrement)
LF_REGISTER_METHOD(CustomEvent, Reset)

void CustomEvent::M_Event::Serialize(engine::Archive& ar) {
    ar("eventDescription", eventDescription);
    ar("uEvent", *uEvent);
}

void CustomEvent::Relay::Serialize(engine::Archive& ar) { ar("event", *event); }

void CustomEvent::Serialize(engine::Archive& ar) {
    ar("customEventList", customEventList);
    ar("nonOrderedEvents", nonOrderedEvents);
    ar("onStart", onStart);
    ar("lastEventIndex", lastEventIndex);
}

void CustomEvent::ExecuteEvent(int number) {
    if (number >= 0 && number < static_cast<int>(customEventList.size()))
        customEventList[static_cast<size_t>(number)].uEvent->Invoke();
}

void CustomEvent::ExecuteNonOrderedEvent(int index) {
    if (index >= 0 && index < static_cast<int>(nonOrderedEvents.size())) nonOrderedEvents[static_cast<size_t>(index)].event->Invoke();
}

// With three entries and index 0, three calls raise entries 0, 1 and 2; a fourth finds index 3 and
// returns.
void CustomEvent::ExecuteEventIncrement() {
    if (lastEventIndex < 0 || lastEventIndex >= static_cast<int>(customEventList.size())) return;
    customEventList[static_cast<size_t>(lastEventIndex)].uEvent->Invoke();
    // Moved only after the handlers return, so during the call the index still names the entry
    // being raised.
    ++lastEventIndex;
}
