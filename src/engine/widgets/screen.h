#pragma once
// The device screen as the widgets see it: the logical frame size (the renderer's), and the safe
// area, the part of the screen not covered by notches or rounded corners. On the desktop the safe
// area is the whole frame unless a test or a device profile sets one.
#include "engine/math.h"

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static float aspect();
    // In logical screen pixels, origin bottom-left.
    static Rect safeArea();
    static void SetSafeArea(Rect area);  // an empty rect returns to the whole frame
    static void Reset();
    // The size of the frame drawn (scaled onto the window) and whether the game asks for full
    // screen (kept; the desktop window stays as the player sized it).
    static void SetResolution(int width, int height, bool fullScreen);
    static bool fullScreen();
};

}  // namespace engine
