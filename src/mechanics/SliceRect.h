#pragma once
// The slicing surface of the rats levels, as the level camera sees it: the drag notice raised on
// every drag over it (the pointer's screen position and its movement since the last event).
//
// Only the notice for now; the slicing itself comes with the rats levels.
#include "engine/kernel/event.h"
#include "engine/widgets/event_system.h"

class SliceRect {
public:
    static inline engine::Event<const engine::PointerEventData&> onDrag;
};
