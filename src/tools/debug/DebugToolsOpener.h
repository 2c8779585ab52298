#pragma once
// The developer tools' starting point, made in developer runs only (--dev) and kept across scene
// loads. The first BackQuote creates the console from "Debug/DebugConsole" and puts the overlays of
// "Debug/DevOverlay" into the current scene and every scene loaded after it; later presses show or
// hide the console.
#include <cstdint>

#include "engine/kernel/object.h"

class DebugToolsOpener : public engine::Component {
public:
    static constexpr const char* kConsoleTemplate = "Debug/DebugConsole";
    static constexpr const char* kOverlayTemplate = "Debug/DevOverlay";

    // The opener of this run, made when there is none; null outside a developer run.
    static DebugToolsOpener* Ensure();
    static DebugToolsOpener* Get();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // BackQuote's action.
    void Open();
    bool opened() const { return opened_; }

private:
    void AddOverlay();
    bool opened_ = false;
    std::uint64_t sceneLoadedToken_ = 0;
};
