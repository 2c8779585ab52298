#pragma once
// Screen widgets that follow world objects. WorldToCanvasCreator (one per scene) makes a follower
// from a template under its parent rectangle; each WorldToCanvasUpdater moves its holder, after
// all frame updates, to where its tracked object is on screen, as a share of the screen carried
// over to the canvas's size, plus an offset in canvas units.
#include "core/rig/Singleton.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"
#include "engine/widgets/rect_transform.h"

class WorldToCanvasUpdater : public engine::Component {
public:
    engine::Ref<engine::GameObject> trToTrack;
    engine::Vec2 targetPersentPos{0, 0};  // percent of the screen's width and height
    engine::Ref<engine::RectTransform> targetCanvas;
    engine::Ref<engine::RectTransform> holder;
    engine::Vec2 offset{0, 0};

    void Init(engine::GameObject* worldObject, engine::RectTransform* canvas);
    void ChangeOffset(float x, float y) { offset = {x, y}; }

    void Serialize(engine::Archive& ar) override;
    void LateUpdate() override;
};

class WorldToCanvasCreator : public Singleton<WorldToCanvasCreator> {
public:
    engine::Ref<engine::RectTransform> parentTr;
    engine::Ref<engine::RectTransform> targetCanvas;

    // A copy of the template under parentTr following the object; none (logged) when the template
    // is missing or has no WorldToCanvasUpdater.
    WorldToCanvasUpdater* Create(engine::GameObject* worldObject, const engine::TemplateRef& follower);
    WorldToCanvasUpdater* Create(engine::GameObject* worldObject, engine::GameObject* follower);

    void Serialize(engine::Archive& ar) override;

private:
    WorldToCanvasUpdater* Follow(engine::GameObject* copy, engine::GameObject* worldObject);
};
