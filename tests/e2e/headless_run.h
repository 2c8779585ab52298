#pragma once
// Headless scene runs of the application: the run itself, its log read in order, and its
// screenshot's pixels near a colour inside a box.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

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

// Runs `lornfield --headless --scene <scene> --input <input> --frames <frames>` with its data, log
// and screenshot in `dir`; true when it exited with 0.
inline bool RunScene(const std::string& scene, const std::string& input, int frames, const std::string& dir) {
    const std::string cmd = std::string(LORNFIELD_APP) + " --headless --scene " + scene + " --input " +
                            input + " --frames " + std::to_string(frames) + " --data-dir " + dir +
                            " --screenshot " + dir + "/shot.png --log " + dir + "/run.log >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) && WEXITSTATUS(rc) == 0;
}

// The first of `wanted` that the log file does not hold after the ones before it; "" when all are
// there in order.
inline std::string MissingInOrder(const std::string& logPath, const std::vector<std::string>& wanted) {
    std::ifstream in(logPath);
    std::string line;
    size_t next = 0;
    while (next < wanted.size() && std::getline(in, line))
        if (line.find(wanted[next]) != std::string::npos) ++next;
    return next < wanted.size() ? wanted[next] : std::string();
}

// The screenshot as ARGB8888 (free it with SDL_FreeSurface), or null.
inline SDL_Surface* LoadShot(const std::string& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return s;
}

}  // namespace e2e
