#pragma once
// A fixture scene run headless from the command line with a replayed input file, and what the test
// reads of it afterwards: the exit status, the log file and the last frame's screenshot.
#include <SDL2/SDL.h>

#include <string>
#include <vector>

namespace yard_run {

struct Rgb {
    int r, g, b;
};

struct Run {
    std::string dir, png, log;
    int status = -1;               // the exit status; -1 when the run did not exit normally
    SDL_Surface* shot = nullptr;   // ARGB8888, null when there is none
    ~Run();
};

// `lornfield --headless --scene <scene> --input tests/actors/<input> --frames <frames>` in a fresh
// data folder, with its screenshot loaded. An absolute `input` is used as it is; `extra` holds further
// command-line options.
void RunScene(Run& run, const std::string& scene, const std::string& input, int frames, const std::string& extra = "");

// The first of `wanted` that the log does not hold after the ones before it; "" when all are there
// in order.
std::string MissingInOrder(const std::string& log, const std::vector<std::string>& wanted);

// Pixels within `tol` of a colour inside a box of the screenshot (top-left origin, pixels).
int CountNear(SDL_Surface* s, Rgb c, int x0, int y0, int x1, int y1, int tol = 8);

}  // namespace yard_run
