#pragma once
// The render set-up of a liquid level, made when the level is created: no sky, a flat grey ambient
// light, the directional light turned to (33, 0, 0) and the level's visuals pushed 0.1 back in depth,
// behind the liquids. It also carries the level's fluid quality presets and the record of preset
// indices the quality tuner stepped down to in this level (emptied for every level but the castle).
#include <vector>

#include "core/rig/Singleton.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"

namespace engine {
class FluidRenderer;
}
class QualitySettings;

class OptimizationController : public Singleton<OptimizationController> {
public:
    // --- fields, in declaration order ---
    std::vector<engine::AssetRef<QualitySettings>> QualSettings;
    QualitySettings* curSettings = nullptr;
    engine::Ref<engine::FluidRenderer> ofr;
    std::vector<int> qualitySettingsIndex;
    std::string Mat;
    bool disabled = false;
    int qualIndex = 5;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;

    // Chooses the preset at the cursor and moves the cursor by `index`; a cursor outside the list
    // goes back to 5 without choosing.
    void ChooseFluidSettings(int index);
    void FixLavaSortingOrder(float motion);
    void LightInvoke();
};
