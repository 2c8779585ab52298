#pragma once
// World-space drawing components: sprites (an image, or a coloured shape where there is no art),
// world text, and the camera that the renderer looks through.
#include <string>

#include "engine/kernel/object.h"
#include "engine/render/renderer.h"

namespace engine {

enum class SpriteShape { Rect = 0, Circle = 1, Image = 2, Triangle = 3 };
// How an image fills `size`: Simple and Sliced stretch it over the box (no border data exists, so a
// sliced sprite stretches whole); Tiled repeats it at `tileSize` local units, cutting the last tiles.
enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

class SpriteRenderer : public Component {
public:
    SpriteShape shape = SpriteShape::Rect;
    std::string sprite;        // image path under content/, used when shape is Image
    Vec2 size{1, 1};           // in local units, scaled by the transform
    Color color;
    int sortingLayer = 0;
    int sortingOrder = 0;
    bool flipX = false, flipY = false;  // a negative scale on an axis flips too
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 tileSize{1, 1};       // Tiled: one repeat of the image, in local units
    bool visible = true;       // the renderer's own switch, apart from the component's enabled flag

    void Serialize(Archive& ar) override;
    void Preload() override;
    void OnEnable() override;
    void OnDisable() override;

    // World-space bounds of what is drawn.
    Bounds bounds() const;
    void Draw();
    // In the main camera's view as of the last drawn frame (the visibility notices follow it).
    bool isVisible() const { return seen_; }
    // For the drawing pass: whether the sprite shows inside `view`, and the change of that state
    // (sent to the object's components as OnBecameVisible / OnBecameInvisible).
    bool SeenBy(const Rect& view) const;
    void SetSeen(bool seen);

private:
    void LoadSprite();  // the image of `sprite`, when it changed
    bool seen_ = false;
    void DrawTiled(const DrawCommand& base, Vec2 scale);
    ImageRef image_;
    std::string loadedPath_;
};

class TextMesh : public Component {
public:
    std::string text;
    float fontSize = 0.4f;     // world units
    Color color;
    TextAlign align = TextAlign::Center;
    int sortingLayer = 0;
    int sortingOrder = 0;

    void Serialize(Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void Draw();
};

// The main camera: the renderer's camera follows this component's transform and size.
class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor{0.2f, 0.25f, 0.3f, 1};
    // Projection: our levels are orthographic. The field of view (vertical, degrees) only serves
    // code that measures a perspective view; nothing is drawn in perspective.
    bool orthographic = true;
    float fieldOfView = 60;
    ViewPlane viewPlane = ViewPlane::XY;
    // Rendering into an image instead of the screen: a camera with a target size is never the main
    // camera; Render draws the last frame's objects on the culling mask's layers into
    // `targetTexture`, once per call.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    int targetWidth = 0, targetHeight = 0;
    ImageRef targetTexture;
    void Render();

    static Camera* main();
    // The screen in logical pixels (540 x 960 headless) and its width / height.
    Vec2 screenSize() const;
    float aspect() const;
    void Serialize(Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override { Apply(); }
    void Apply();
    // The renderer's camera as this camera sets it (position projected into its view plane).
    Camera2D View() const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
};

}  // namespace engine
