#pragma once
// The render-pipeline quality knobs a 3D engine would offer, kept as data: our 2D drawing does not
// change by them, but developer tools switch them as they would on a device.
#include <string>

#include "engine/kernel/asset.h"

namespace engine {

struct RenderPipelineSettings {
    std::string name = "Default";
    bool supportsHDR = true;
    float shadowDistance = 5;
    bool supportsDynamicBatching = false;
    bool useSRPBatcher = true;
    float renderScale = 1;
};

// A pipeline preset as a data file under content/resources.
class RenderPipelineAsset : public Asset {
public:
    RenderPipelineSettings settings;
    void Serialize(Archive& ar) override;
};

class GraphicsSettings {
public:
    // The active pipeline (the default settings until one is set).
    static RenderPipelineSettings& renderPipeline();
    // Makes a copy of `settings` the active pipeline.
    static void SetRenderPipeline(const RenderPipelineSettings& settings) { renderPipeline() = settings; }
    static void Reset() { renderPipeline() = RenderPipelineSettings(); }
};

class SystemInfo {
public:
    // How many render targets the device can draw into at once: the software renderer draws one.
    static int supportedRenderTargetCount() { return 1; }
};

}  // namespace engine
