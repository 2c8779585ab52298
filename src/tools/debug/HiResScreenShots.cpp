/*
 * Writes PNG pictures on a key press, either by rendering cameras at a chosen size or by enlarging
 * the screen. Start notes the screen size once and TakeHiResShot multiplies that by Koef, while
 * TakeScreenShot reads the size at the moment of the shot. Both refuse an unsuitable size before
 * any rendering and otherwise return the result of the renderer's save.
 */
#include "tools/debug/HiResScreenShots.h"

#include <cmath>

#include "engine/clock.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/screen.h"
#include "tools/debug/DebugGate.h"

LF_REGISTER_COMPONENT(HiResScreenShots)

void HiResScreenShots::Cameras::Serialize(engine::Archive& ar) { ar("Cam", Cam); }

void HiResScreenShots::Serialize(engine::Archive& ar) {
    ar("Koef", Koef);
    ar("Cams", Cams);
}

void HiResScreenShots::Awake() { debug_tools::Allowed(*this); }

void HiResScreenShots::Start() {
    resWidth = engine::Screen::width();
    resHeight = engine::Screen::height();
}

void HiResScreenShots::LateUpdate() {
    if (engine::Input::GetKeyDown(engine::KeyCode::K)) TakeHiResShot();
    if (engine::Input::GetKeyDown(engine::KeyCode::L)) TakeScreenShot();
}

std::string HiResScreenShots::ScreenShotName() {
    const engine::DateTime now = engine::Clock::LocalNow();
    return std::to_string(now.Minute()) + "_" + std::to_string(now.Second()) + "_.png";
}

bool HiResScreenShots::TakeHiResShot() {
    const double w = std::trunc(static_cast<double>(Koef) * resWidth);
    const double h = std::trunc(static_cast<double>(Koef) * resHeight);
    // With a noted screen of 1080x1920, Koef 2 gives 2160x3840 and passes, while Koef 5 gives a
    // height of 9600 and is refused.
    if (!(Koef > 0) || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
        engine::Log::Error("HiResScreenShots: Koef " + std::to_string(Koef) + " gives a shot of " +
                           std::to_string(static_cast<long long>(w)) + "x" + std::to_string(static_cast<long long>(h)) +
                           " pixels (1 to 8192 a side); nothing written");
        return false;
    }
    engine::ImageRef last;
    for (const Cameras& entry : Cams) {
        engine::Camera* cam = entry.Cam.get();
        if (!cam) continue;
        cam->targetWidth = static_cast<int>(w);
        cam->targetHeight = static_cast<int>(h);
        cam->Render();
        // Keeps a reference to the image before the camera drops its own below; each rendered
        // camera replaces the one before.
        last = cam->targetTexture;
        cam->targetWidth = cam->targetHeight = 0;
        cam->targetTexture.reset();
    }
    // Reached without an image when the list is empty or its cameras are unset.
    if (!last) return false;
    return engine::Renderer::Get().SaveImagePng(last, ScreenShotName());
}

bool HiResScreenShots::TakeScreenShot() {
    // The fraction is cut off: Koef 2.7 enlarges by 2, and 0.5 becomes 0 and is refused. The
    // product below is formed as long long so that a large factor cannot overflow int.
    const int factor = static_cast<int>(std::trunc(Koef));
    if (factor < 1 || static_cast<long long>(factor) * std::max(engine::Screen::width(), engine::Screen::height()) > kMaxSide) {
        engine::Log::Error("HiResScreenShots: Koef " + std::to_string(Koef) +
                           " gives no whole enlargement within 8192 pixels a side; nothing written");
        return false;
    }
    return engine::Renderer::Get().SavePng(ScreenShotName(), factor);
}
