#pragma once
// The rectangle of a widget. It sits on the same object as the kernel Transform and drives it: each
// layout pass writes the pivot's place (anchor reference point + anchoredPosition, in the parent's
// rectangle) into the Transform's local position, so Transform world positions of widgets are
// screen pixels on a screen canvas and world units on a world canvas, and scale and rotation of the
// Transform apply to the widget. Code that moves a widget's Transform moves its anchoredPosition
// the same amount at the next pass.
//
// Sibling order is the Transform's children order; the last sibling is drawn on top.
#include <array>

#include "engine/math.h"
#include "engine/kernel/object.h"

namespace engine {

class Canvas;
struct Camera2D;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    void Serialize(Archive& ar) override;

    // The rectangle in this object's own units, relative to the pivot (as of the last layout pass).
    Rect rect() const;
    Vec2 size() const { return size_; }
    // The rectangle in the root canvas's units (axis-aligned bounds; origin: the canvas's
    // bottom-left corner).
    Rect canvasRect() const;
    // The rectangle's bounds in logical screen pixels (through the main camera for world canvases).
    Rect screenRect() const;
    // Corners in world space (screen pixels for screen canvases): bottom-left, top-left, top-right,
    // bottom-right.
    std::array<Vec3, 4> GetWorldCorners() const;

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Stretch over the whole parent.
    void StretchToParent();

    // The canvas this widget draws on (the nearest Canvas above or on it); null outside a canvas.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

    int GetSiblingIndex() const { return transform().GetSiblingIndex(); }
    void SetSiblingIndex(int i) { transform().SetSiblingIndex(i); }
    void SetAsLastSibling() { transform().SetAsLastSibling(); }
    void SetAsFirstSibling() { transform().SetAsFirstSibling(); }

    // Layout pass step: computes this rectangle from the parent's and writes the Transform.
    // `parentSize`/`parentPivot` describe the parent's rectangle in its own units.
    void Recalculate(Vec2 parentSize, Vec2 parentPivot);
    // Recalculate against the parent's current rectangle (code that moves a widget between passes).
    void RecalculateFromParent();
    // For canvases: sets the rectangle directly (size in own units) without a parent.
    void SetRootRect(Vec2 size);
    // Whether a layout pass has computed this rectangle yet.
    bool computed() const { return computed_; }
    // The size a layout pass would give this rectangle from its anchors and its parents', for a
    // widget no pass has reached (an inactive panel); the computed size where there is one.
    // Layout groups and size fitters are not taken into account.
    Vec2 ExpectedSize() const;

private:
    Vec2 size_{100, 100};
    Vec2 lastLocal_;
    bool wrote_ = false;
    bool computed_ = false;
};

// Conversions between screen, world and widget rectangles.
class RectTransformUtility {
public:
    // The screen point (logical pixels) of a world point through a camera (the main camera when null).
    static Vec2 WorldToScreenPoint(const Camera2D* cam, Vec3 world);
    static Vec3 ScreenToWorldPoint(const Camera2D* cam, Vec2 screen);
    // A screen point in the rectangle's local units (relative to its pivot). False when the
    // rectangle is not on a canvas yet.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rt, Vec2 screen, Vec2& local);
    static bool RectangleContainsScreenPoint(const RectTransform* rt, Vec2 screen);
    // A world point as an anchored position inside `parent` (for an anchor at the parent's centre):
    // world -> screen (camera) -> the parent's local units.
    static bool WorldToAnchoredPosition(const RectTransform* parent, Vec3 world, Vec2& anchored,
                                        const Camera2D* cam = nullptr);
    // The world point (through a camera) under a widget's pivot.
    static Vec3 WidgetToWorldPoint(const RectTransform* rt, const Camera2D* cam = nullptr);
};

}  // namespace engine
