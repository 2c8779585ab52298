#pragma once
// One graphics-quality preset of liquid rendering (a data asset under
// "QualitySettingsSO/AndroidQual"). Presets are ordered best first: index 0 is the best, larger
// indices are cheaper.
#include <string>

#include "engine/anim/animation_curve.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/asset.h"

class QualitySettings : public engine::Asset {
public:
    int foamS = 2;
    int thickness1S = 2;
    int thickness2S = 2;
    engine::AnimationCurve thicknessCutoff;  // by rendered screen height in pixels
    engine::AnimationCurve radiusScale;      // by rendered screen height in pixels
    bool ZhizhaParticles = true;
    float ScreenSizeMult = 1;
    std::string colorMaterial;
    bool SimpleSpheresRenderer = false;

    // The preset's name: its file name.
    std::string name() const {
        const std::string& p = path();
        const size_t slash = p.find_last_of('/');
        return slash == std::string::npos ? p : p.substr(slash + 1);
    }

    void Serialize(engine::Archive& ar) override {
        ar("foamS", foamS);
        ar("thickness1S", thickness1S);
        ar("thickness2S", thickness2S);
        ar("thicknessCutoff", thicknessCutoff);
        ar("radiusScale", radiusScale);
        ar("ZhizhaParticles", ZhizhaParticles);
        ar("ScreenSizeMult", ScreenSizeMult);
        ar("colorMaterial", colorMaterial);
        ar("SimpleSpheresRenderer", SimpleSpheresRenderer);
    }
};
