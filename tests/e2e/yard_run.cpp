/*
 * Launches the built app as a child process on one scene, waits for it to end, and gathers what it
 * left in a temporary folder. RunScene fills a Run, which owns that folder and the loaded surface
 * until its destructor, so the log and pixel readers must be used while the Run still lives.
 */
#include "yard_run.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace yard_run {

Run::~Run() {
    if (shot) SDL_FreeSurface(shot);
    if (!dir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}

void RunScene(Run& run, const std::string& scene, const std::string& input, int frames, const std::string& extra) {
    char tmpl[] = "/tmp/lornfield-yard-XXXXXX";
    // mkdtemp fills in the X's of tmpl in place. If it fails, dir stays empty, status stays -1 and
    // nothing is launched.
    run.dir = mkdtemp(tmpl) ? tmpl : "";
    if (run.dir.empty()) return;
    const std::string script =
        !input.empty() && input[0] == '/' ? input : std::string(LORNFIELD_CONTENT_DIR) + "/../tests/actors/" + input;
    run.png = run.dir + "/shot.png";
    run.log = run.dir + "/run.log";
    const std::string cmd = std::string(LORNFIELD_APP) + " --headless --scene " + scene + " --input " + script +
                            " --frames " + std::to_string(frames) + " --data-dir " + run.dir + " --screenshot " + run.png +
                            " --log " + run.log + (extra.empty() ? "" : " " + extra) + " >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    if (SDL_Surface* loaded = IMG_Load(run.png.c_str())) {
        // One fixed 32-bit format lets CountNear read each pixel as a Uint32.
        run.shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
}

std::string MissingInOrder(const std::string& log, const std::vector<std::string>& wanted) {
    std::ifstream in(log);
    std::string line;
    size_t next = 0;
    // A line can match one entry at most: wanted {A, B} against the single line "A B" returns B.
    while (next < wanted.size() && std::getline(in, line))
        if (line.find(wanted[next]) != std::string::npos) ++next;
    return next < wanted.size() ? wanted[next] : std::string();
}

int CountNear(SDL_Surface* s, Rgb c, int x0, int y0, int x1, int y1, int tol) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(s->h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(s->w, x1); ++x) {
            // pitch is in bytes, so a quarter of it is the row step in pixels.
            Uint32 px = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
            Uint8 r, g, b, a;
            SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
            if (std::abs(r - c.r) <= tol && std::abs(g - c.g) <= tol && std::abs(b - c.b) <= tol) ++n;
        }
    return n;
}

}  // namespace yard_run
