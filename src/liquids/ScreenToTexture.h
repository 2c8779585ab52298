#pragma once
// The backdrop capture of a liquid level: once, after the first frame, the direct children of
// "Visual" are moved to layer 20 and drawn by a "PreviewCamera" (culling layer 20 only) into a small
// image, a tenth of the screen each way, which becomes the "_EmissionMap" of a copy of the background
// plane stretched over the camera's view just behind the sprites; the children get their layers
// back. The children of objects tagged "Fire" move to layer 24, the fire sources the liquids and gas
// clouds react to.
#include <map>

#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/render/renderer.h"

class ScreenToTexture : public engine::Component {
public:
    static constexpr int kCaptureLayer = 20;
    static constexpr int kFireSourceLayer = 24;

    engine::ImageRef mapScreenRT;
    std::map<std::uint64_t, int> objectLayer;  // object id -> its layer before the capture

    engine::Sequence CreateTextures(engine::GameObject* plane);
    void ChngeLayerTo20();
    float FindSprites();
    void RightScale(engine::GameObject* plane);
    void ChangeTorchLayer();
    void ChangeLayerBack();
    void Scale(engine::GameObject* g);
    // The plane copy made by the last capture.
    engine::GameObject* planeCopy() const { return plane_.get(); }

private:
    engine::Ref<engine::GameObject> plane_;
};
