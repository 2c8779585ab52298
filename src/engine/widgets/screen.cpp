/*
 * Answers size queries from the renderer and holds the safe-area override and the full-screen flag
 * as state shared by the whole program.
 */
#include "engine/widgets/screen.h"

#include "engine/render/renderer.h"

namespace engine {
namespace {
Rect safeAreaOverride{};
bool fullScreenFlag = true;
}

int Screen::width() { return Renderer::Get().Width(); }
int Screen::height() { return Renderer::Get().Height(); }
float Screen::aspect() { return height() > 0 ? static_cast<float>(width()) / static_cast<float>(height()) : 1.0f; }

Rect Screen::safeArea() {
    // Both sides must be positive for the override to count, so a rect with width 100 and height 0
    // still yields the whole frame.
    if (safeAreaOverride.width > 0 && safeAreaOverride.height > 0) return safeAreaOverride;
    return Rect{0, 0, static_cast<float>(width()), static_cast<float>(height())};
}
void Screen::SetSafeArea(Rect area) { safeAreaOverride = area; }
void Screen::Reset() { safeAreaOverride = Rect{}; }
void Screen::SetResolution(int width, int height, bool fullScreen) {
    fullScreenFlag = fullScreen;
    Renderer::Get().SetFrameSize(width, height);
}
bool Screen::fullScreen() { return fullScreenFlag; }

}  // namespace engine
