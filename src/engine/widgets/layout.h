#pragma once
// Automatic layout: layout groups place and size their children, size fitters size their own
// rectangle to its content, and layout elements override what a child asks for.
//
// The widget system runs a layout pass over every canvas before it routes the pointer and again
// before it draws. A pass goes down the tree; at each object it first applies a ContentSizeFitter
// (sizes come from the content, asked for bottom-up), then lets a layout group place the children.
// LayoutRebuilder::ForceRebuildLayoutImmediate runs the passes of one canvas at once, so code that
// reads sizes right after changing texts or children sees the new layout.
#include "engine/math.h"
#include "engine/kernel/object.h"
#include "engine/widgets/text.h"

namespace engine {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    void Serialize(Archive& ar);
};

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;              // -1: not set
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    void Serialize(Archive& ar) override;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void Serialize(Archive& ar) override;
    void Awake() override;
    // Places and sizes the children in this object's rectangle.
    virtual void SetLayout() = 0;
    // What the group needs along an axis: min, preferred, flexible.
    virtual void CalculateLayoutInput(int axis, float& min, float& preferred, float& flexible) const = 0;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    RectTransform* rectTransform() const;
    // Fraction of leftover space put before the children along an axis (0 start, 0.5 centre, 1 end).
    float AlignmentOnAxis(int axis) const;
    // Puts a child's rectangle at (pos along the axis from the parent's left / top edge, size).
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool reverseArrangement = false;

    void Serialize(Archive& ar) override;
    void SetLayout() override;
    void CalculateLayoutInput(int axis, float& min, float& preferred, float& flexible) const override;

protected:
    virtual bool IsVertical() const = 0;
    void GetChildSizes(RectTransform* child, int axis, float crossSize, float& min, float& pref, float& flex) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    bool IsVertical() const override { return false; }
};
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    bool IsVertical() const override { return true; }
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Serialize(Archive& ar) override;
    void SetLayout() override;
    void CalculateLayoutInput(int axis, float& min, float& preferred, float& flexible) const override;

private:
    void CellCounts(int n, float width, float height, int& cols, int& rows) const;
};

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void Serialize(Archive& ar) override;
    void Awake() override;
    // Sizes the rectangle along one axis.
    void SetLayout(int axis);
};

// What an object asks of a layout: from its LayoutElement, its layout group, or its graphic
// (text size, sprite size). `crossSize` is the size along the other axis, for texts that wrap.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rt, int axis, float crossSize = -1);
    static float GetPreferredSize(const RectTransform* rt, int axis, float crossSize = -1);
    static float GetFlexibleSize(const RectTransform* rt, int axis);
    static bool IgnoresLayout(const RectTransform* rt);
};

class LayoutRebuilder {
public:
    // Runs the layout of the canvas holding `rt` now (rectangles, fitters, groups).
    static void ForceRebuildLayoutImmediate(RectTransform* rt);
    static void MarkLayoutForRebuild(RectTransform* rt);  // the next pass handles it; kept for callers
};

}  // namespace engine
