#pragma once
// The platform's low-memory notice. The application raises it when the system reports that memory
// is short (SDL_APP_LOWMEMORY on the devices that send it); tests raise it by hand.
#include "engine/event.h"

struct LowMemoryNotice {
    static inline engine::Event<> lowMemory;
    static void Send() { lowMemory.Invoke(); }
};
