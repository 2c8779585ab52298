/*
 * Holds the one active set of pipeline settings and loads presets from data; a preset's name is
 * not among the loaded fields.
 */
#include "engine/render/render_pipeline.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"

namespace engine {

LF_REGISTER_ASSET(RenderPipelineAsset)

void RenderPipelineAsset::Serialize(Archive& ar) {
    ar("supportsHDR", settings.supportsHDR);
    ar("shadowDistance", settings.shadowDistance);
    ar("supportsDynamicBatching", settings.supportsDynamicBatching);
    ar("useSRPBatcher", settings.useSRPBatcher);
    ar("renderScale", settings.renderScale);
}

// Callers get the live object, so edits through the reference last until the settings are replaced
// or reset.
RenderPipelineSettings& GraphicsSettings::renderPipeline() {
    static RenderPipelineSettings active;
    return active;
}

namespace {
[[maybe_unused]] const int kReset = RunState::OnReset([] { GraphicsSettings::Reset(); });
}  // namespace

}  // namespace engine
