#pragma once
// Reading a headless screenshot: pixels near a colour inside a box.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

namespace e2e {

struct Rgb {
    int r, g, b;
};

// Pixels within `tol` of a colour inside a box of an ARGB8888 surface (top-left origin, pixels).
inline int CountNear(SDL_Surface* s, Rgb c, int x0, int y0, int x1, int y1, int tol = 8) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(s->h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(s->w, x1); ++x) {
            Uint32 px = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
            Uint8 r, g, b, a;
            SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
            if (std::abs(r - c.r) <= tol && std::abs(g - c.g) <= tol && std::abs(b - c.b) <= tol) ++n;
        }
    return n;
}

}  // namespace e2e
