#pragma once
// Drawn widgets: the Graphic base (colour, ray-cast target) and Image (a sprite or, where there is
// no art, a coloured shape; with fill amount).
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/kernel/object.h"
#include "engine/render/renderer.h"

namespace engine {

class RectTransform;
class Canvas;

// What a Graphic needs to draw itself: where, how transparent, with which clip, at which order.
struct UIDrawContext {
    DrawSpace space = DrawSpace::Screen;
    float alpha = 1;          // canvas groups
    bool clipped = false;     // masks
    Rect clip{};              // screen pixels
    int sortingLayer = 0;
    int sortingOrder = 0;
    void Submit(DrawCommand cmd) const;
};

// An image under the content folder by its path there, for a widget's sprite: a path that leaves
// the folder is refused (logged), an empty one gives none.
ImageRef LoadContentImage(const std::string& path);

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    void Serialize(Archive& ar) override;
    void Awake() override;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // The colour drawn: color x the selectable's tint x the alpha set through CrossFadeAlpha-like
    // calls (SetCanvasAlpha) x the canvas groups.
    void SetTint(Color tint) { tint_ = tint; }
    Color tint() const { return tint_; }
    void SetCanvasAlpha(float a) { canvasAlpha_ = a; }
    float canvasAlpha() const { return canvasAlpha_; }
    Color DrawColor(float groupAlpha) const;

    // Whether a screen point hits this graphic (inside its rectangle); masks and groups are the
    // caller's business.
    virtual bool Raycast(Vec2 screen) const;
    virtual void Draw(const UIDrawContext& ctx) {}

    // The size the graphic would like in a layout (0 when it has no opinion).
    virtual float PreferredSize(int axis, float otherAxisSize) const { return 0; }

protected:
    // Fills the placement fields of a command for a local rectangle of this widget.
    void Place(DrawCommand& cmd, Rect local, const UIDrawContext& ctx) const;
    Vec2 ToSpace(Vec2 local, const UIDrawContext& ctx) const;  // local point -> command space

private:
    Color tint_{1, 1, 1, 1};
    float canvasAlpha_ = 1;
};

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // Fill origins: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; Radial90 BottomLeft 0,
    // TopLeft 1, TopRight 2, BottomRight 3; Radial180 Bottom 0, Left 1, Top 2, Right 3; Radial360
    // Bottom 0, Right 1, Top 2, Left 3.
    enum class Shape { Rect = 0, Circle = 1 };  // without a sprite

    std::string sprite;  // image path under content/; empty: a coloured shape
    Type type = Type::Simple;  // data files: "imageType"
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
    Shape shape = Shape::Rect;

    void Serialize(Archive& ar) override;
    void Draw(const UIDrawContext& ctx) override;
    float PreferredSize(int axis, float otherAxisSize) const override;
    void Preload() override { image(); }
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();
    ImageRef image() const;  // the loaded sprite, or null

    // The filled part of a rectangle as a polygon (radial fills) or a rectangle (linear fills):
    // shared with tests and other graphics. Returns false when nothing is to be drawn.
    static bool FillShape(Rect r, FillMethod method, int origin, float amount, bool clockwise, Rect& linear,
                          std::vector<Vec2>& polygon, bool& isPolygon);

private:
    mutable ImageRef image_;
    mutable std::string loadedPath_;
};

}  // namespace engine
