#pragma once
// Canvases: the roots widgets draw on.
//  - ScreenSpaceOverlay (and ScreenSpaceCamera, drawn the same way): the canvas covers the logical
//    screen; its CanvasScaler gives the scale from canvas units to screen pixels.
//  - WorldSpace: the canvas is a rectangle in the level (its own RectTransform size, placed and
//    scaled by its Transform), drawn among the world's sprites.
// A canvas inside another canvas draws as part of it, unless overrideSorting gives it its own
// sorting order.
#include <string>

#include "engine/math.h"
#include "engine/kernel/object.h"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingLayer = 0;
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only

    void Serialize(Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Canvas units to screen pixels (screen canvases); 1 for world canvases.
    float scaleFactor() const { return scaleFactor_; }
    bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
    RectTransform* rectTransform() const;
    // The canvas's size in canvas units.
    Vec2 size() const;

    // Makes a screen canvas object with a CanvasScaler (1080 x 1920 reference) and a GraphicRaycaster.
    static Canvas* Create(const std::string& name = "Canvas", int sortingOrder = 0);

    // Layout pass step for a root canvas: covers the screen (screen canvases) and sets the scale.
    void UpdateRootGeometry();
    // The size in canvas units and the scale that step gives a root canvas now.
    Vec2 RootSize(float* scale = nullptr) const;

    // World <-> canvas: a world point as a point of this root canvas (canvas units, origin
    // bottom-left) through a camera (main when null), and back.
    Vec2 WorldToCanvasPoint(Vec3 world, const struct Camera2D* cam = nullptr) const;
    Vec3 CanvasToWorldPoint(Vec2 canvasPoint, const struct Camera2D* cam = nullptr) const;

private:
    float scaleFactor_ = 1;
};

// Scales a screen canvas to the screen.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0: match width, 1: match height (log-interpolated between)
    float scaleFactor = 1;         // ConstantPixelSize

    void Serialize(Archive& ar) override;
    // Canvas units to screen pixels for a screen of w x h.
    float ComputeScale(float w, float h) const;
};

// Fades, and switches interaction and ray casts, for a whole sub-tree. Nested groups multiply
// their alpha and AND their switches, unless a group ignores its parents.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Serialize(Archive& ar) override;

    // The combined state of every group over an object (enabled groups only).
    static float AlphaFor(const GameObject* go);
    static bool InteractableFor(const GameObject* go);
    static bool BlocksRaycastsFor(const GameObject* go);
};

// Makes the widgets of its canvas hit by the pointer. Switching it off lets the pointer through
// the whole canvas (to canvases beneath and to the level's colliders).
class GraphicRaycaster : public Component {
public:
    bool ignoreReversedGraphics = true;  // kept for data files
    void Serialize(Archive& ar) override;
};

}  // namespace engine
