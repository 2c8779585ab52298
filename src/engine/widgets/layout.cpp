/*
 * Measures what UI objects ask for and places children inside their parent's rectangle.
 * LayoutUtility consults an enabled LayoutElement first, then a layout group, then, for the
 * preferred size, the graphics. A row or column group answers by putting the same questions to its
 * children, so measuring recurses down the tree, while a grid answers from its cell size and child
 * count. SetLayout goes the other way: it takes the group's current size as given and writes child
 * rectangles. Width has to be settled before height, because wrapping text needs a width before it
 * can report a height.
 */
#include "engine/widgets/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/ui_math.h"
#include "engine/widgets/ui_system.h"

namespace engine {

using ui_detail::At;

// Only concrete components are listed; LayoutGroup and HorizontalOrVerticalLayoutGroup have pure
// virtual methods and cannot be instantiated.
LF_REGISTER_COMPONENT(LayoutElement)
LF_REGISTER_COMPONENT(HorizontalLayoutGroup)
LF_REGISTER_COMPONENT(VerticalLayoutGroup)
LF_REGISTER_COMPONENT(GridLayoutGroup)
LF_REGISTER_COMPONENT(ContentSizeFitter)

void RectOffset::Serialize(Archive& ar) {
    ar("left", left);
    ar("right", right);
    ar("top", top);
    ar("bottom", bottom);
}

void LayoutElement::Serialize(Archive& ar) {
    ar("ignoreLayout", ignoreLayout);
    ar("minWidth", minWidth);
    ar("minHeight", minHeight);
    ar("preferredWidth", preferredWidth);
    ar("preferredHeight", preferredHeight);
    ar("flexibleWidth", flexibleWidth);
    ar("flexibleHeight", flexibleHeight);
}

// ---------------------------------------------------------------- LayoutUtility

namespace {
// A disabled element counts as absent, so its overrides and its ignoreLayout flag stop applying.
// The pointer is dereferenced unchecked; the size queries test for null before calling.
LayoutElement* ElementOf(const RectTransform* rt) {
    auto* e = rt->GetComponent<LayoutElement>();
    return e && e->enabled() ? e : nullptr;
}
LayoutGroup* GroupOf(const RectTransform* rt) {
    auto* g = rt->GetComponent<LayoutGroup>();
    return g && g->enabled() ? g : nullptr;
}
float PadOf(const RectOffset& p, int axis) { return static_cast<float>(axis == 0 ? p.horizontal() : p.vertical()); }
}  // namespace

bool LayoutUtility::IgnoresLayout(const RectTransform* rt) {
    LayoutElement* e = ElementOf(rt);
    return e && e->ignoreLayout;
}

// The first source that answers wins: an element's value of 0 or more, then the group's minimum,
// then 0. Graphics are not asked, so a bare text can be squeezed to nothing. An element minimum
// replaces the group's even when it is smaller.
float LayoutUtility::GetMinSize(const RectTransform* rt, int axis, float) {
    if (!rt) return 0;
    if (LayoutElement* e = ElementOf(rt)) {
        float v = axis == 0 ? e->minWidth : e->minHeight;
        if (v >= 0) return v;
    }
    if (LayoutGroup* g = GroupOf(rt)) {
        float mn, pr, fl;
        g->CalculateLayoutInput(axis, mn, pr, fl);
        return mn;
    }
    return 0;
}

// The result is never below the minimum: an element with preferred 50 and minimum 80 yields 80. An
// unset (negative) preferred value falls through to the group, and only without an enabled group
// are graphics asked.
float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis, float crossSize) {
    if (!rt) return 0;
    float mn = GetMinSize(rt, axis, crossSize);
    if (LayoutElement* e = ElementOf(rt)) {
        float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        if (v >= 0) return std::max(v, mn);
    }
    if (LayoutGroup* g = GroupOf(rt)) {
        float m, pr, fl;
        g->CalculateLayoutInput(axis, m, pr, fl);
        return std::max(pr, mn);
    }
    // With several graphics on one object the largest wish wins. crossSize matters here, since a
    // wrapping text's height depends on its width.
    float best = 0;
    for (Graphic* gr : rt->GetComponents<Graphic>())
        if (gr->enabled()) best = std::max(best, gr->PreferredSize(axis, crossSize));
    return std::max(best, mn);
}

// The result is a weight for sharing spare space, not a length. An element's explicit 0 is a real
// answer and hides the weight its group would report.
float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
    if (!rt) return 0;
    if (LayoutElement* e = ElementOf(rt)) {
        float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (v >= 0) return v;
    }
    if (LayoutGroup* g = GroupOf(rt)) {
        float m, pr, fl;
        g->CalculateLayoutInput(axis, m, pr, fl);
        return fl;
    }
    return 0;
}

// ---------------------------------------------------------------- LayoutGroup

void LayoutGroup::Serialize(Archive& ar) {
    ar("padding", padding);
    ar("childAlignment", childAlignment);
}

// Layout writes through a RectTransform, so one is added when the object has none.
void LayoutGroup::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* LayoutGroup::rectTransform() const { return GetComponent<RectTransform>(); }

// Returns the children in hierarchy order, which is the order they are laid out in. Measuring and
// placing both use this list, so a child left out here takes neither space nor a spacing gap.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* c : transform().children()) {
        GameObject* go = c->gameObject();
        // An object waiting for destruction can still be in the child list; skipping it closes its
        // gap at once.
        if (!go->activeSelf() || go->IsDestroyPending()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt || LayoutUtility::IgnoresLayout(rt)) continue;
        out.push_back(rt);
    }
    return out;
}

// Relies on TextAnchor being numbered row by row, three to a row starting at UpperLeft: value 5
// gives column 2 and row 1, so 1.0 horizontally and 0.5 vertically.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// On axis 1 pos grows downwards from the top edge, although rectangle coordinates grow upwards.
// The call also collapses the child's anchors on that axis onto the edge.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

// ---------------------------------------------------------------- Horizontal / Vertical

void HorizontalOrVerticalLayoutGroup::Serialize(Archive& ar) {
    LayoutGroup::Serialize(ar);
    ar("spacing", spacing);
    ar("childForceExpandWidth", childForceExpandWidth);
    ar("childForceExpandHeight", childForceExpandHeight);
    ar("childControlWidth", childControlWidth);
    ar("childControlHeight", childControlHeight);
    ar("reverseArrangement", reverseArrangement);
}

// Gives the minimum, preferred and flexible size of one child along an axis. Measuring and placing
// both go through here, so what a group asks for agrees with what it hands out.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, float crossSize, float& mn,
                                                    float& pref, float& flex) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    if (!control) {
        // A child the group does not size keeps its own size (its anchors are collapsed by the group).
        mn = pref = At(child->sizeDelta, axis);
        flex = 0;
    } else {
        mn = LayoutUtility::GetMinSize(child, axis, crossSize);
        pref = std::max(mn, LayoutUtility::GetPreferredSize(child, axis, crossSize));
        flex = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion gives a child a weight of at least 1, even one the group does not size; for
    // such a child the share becomes empty room around it.
    if (expand) flex = std::max(flex, 1.0f);
}

namespace {
// The width a child of a group will have, for texts that wrap when heights are asked.
float CrossFor(const HorizontalOrVerticalLayoutGroup& g, bool vertical, const RectTransform* own,
               const RectTransform* child, int axis) {
    // Widths are asked without a cross size; -1 stands for unknown.
    if (axis != 1) return -1;
    // A column that controls widths uses its inner width, because the child's current width may be
    // left from an earlier pass. Otherwise the child's current width is the best answer.
    if (vertical && g.childControlWidth && own)
        return std::max(0.0f, own->size().x - static_cast<float>(g.padding.horizontal()));
    return child->size().x;
}
}  // namespace

// Along the main axis the wishes add up, across it the largest one counts. Two children preferring
// 50 and 70 with spacing 10 and no padding make a row 130 wide; a column of them prefers 70.
void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis, float& mn, float& pref, float& flex) const {
    auto kids = LayoutChildren();
    bool vertical = IsVertical();
    bool main = axis == (vertical ? 1 : 0);
    float pad = PadOf(padding, axis);
    // Set before the early return so that an empty group still asks for its padding.
    mn = pref = pad;
    flex = 0;
    if (kids.empty()) return;
    float sMin = 0, sPref = 0, sFlex = 0;
    for (RectTransform* c : kids) {
        float a, b, f;
        GetChildSizes(c, axis, CrossFor(*this, vertical, rectTransform(), c, axis), a, b, f);
        if (main) {
            sMin += a;
            sPref += b;
            sFlex += f;
        } else {
            sMin = std::max(sMin, a);
            sPref = std::max(sPref, b);
            sFlex = std::max(sFlex, f);
        }
    }
    if (main) {
        // The unsigned subtraction needs at least one child, which the early return above
        // guarantees.
        float gaps = spacing * static_cast<float>(kids.size() - 1);
        sMin += gaps;
        sPref += gaps;
    }
    mn = pad + sMin;
    pref = pad + sPref;
    flex = sFlex;
}

// Sizes and places the children from the group's current size. Spare space goes to flexible
// children or, when there are none, to alignment; a shortage shrinks children from preferred
// towards minimum size.
void HorizontalOrVerticalLayoutGroup::SetLayout() {
    RectTransform* own = rectTransform();
    if (!own) return;
    auto kids = LayoutChildren();
    if (kids.empty()) return;
    // Only placement is reversed; the sums and maxima used for measuring do not depend on order.
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    bool vertical = IsVertical();
    Vec2 size = own->size();
    // Axis 0 must come first: placing a child horizontally updates its size, and the height query
    // for axis 1 reads that width.
    for (int axis = 0; axis < 2; ++axis) {
        bool main = axis == (vertical ? 1 : 0);
        bool control = axis == 0 ? childControlWidth : childControlHeight;
        float padStart = static_cast<float>(axis == 0 ? padding.left : padding.top);
        float avail = At(size, axis) - PadOf(padding, axis);
        float align = AlignmentOnAxis(axis);
        if (!main) {
            for (RectTransform* c : kids) {
                float a, b, f;
                GetChildSizes(c, axis, CrossFor(*this, vertical, own, c, axis), a, b, f);
                // A flexible child fills the available space, others stop at their preferred size,
                // and neither drops below its minimum. With avail 100, minimum 20 and preferred
                // 60, a rigid child gets 60 and a flexible one 100; with avail 10 both get 20 and
                // overflow.
                float required = std::clamp(avail, a, f > 0 ? std::max(avail, a) : std::max(b, a));
                float start = padStart + (avail - required) * align;
                if (control) {
                    SetChildAlongAxis(c, axis, start, required);
                } else {
                    float cur = At(c->sizeDelta, axis);
                    // The child keeps its own size and is aligned inside the slot computed for it.
                    SetChildAlongAxis(c, axis, start + (required - cur) * align, cur);
                }
            }
            continue;
        }
        std::vector<float> mins, prefs, flexes;
        float sMin = 0, sPref = 0, sFlex = 0;
        for (RectTransform* c : kids) {
            float a, b, f;
            GetChildSizes(c, axis, CrossFor(*this, vertical, own, c, axis), a, b, f);
            mins.push_back(a);
            prefs.push_back(b);
            flexes.push_back(f);
            sMin += a;
            sPref += b;
            sFlex += f;
        }
        float gaps = spacing * static_cast<float>(kids.size() - 1);
        // What remains once every child has its preferred size; negative means a shortage.
        float surplus = avail - gaps - sPref;
        float flexMul = 0, lerp = 1;
        float pos = padStart;
        // Either flexible children absorb the whole surplus or the block shifts by alignment,
        // never both. Testing sFlex also avoids a division by zero.
        if (surplus > 0) {
            if (sFlex > 0) flexMul = surplus / sFlex;
            else pos += surplus * align;
        } else if (sPref > sMin) {
            // Share of the way from minimum to preferred that still fits. With minimum sum 100,
            // preferred sum 200 and 150 available, lerp is 0.5. The clamp keeps children at their
            // minimum when even that does not fit, so they overflow.
            lerp = std::clamp((avail - gaps - sMin) / (sPref - sMin), 0.0f, 1.0f);
        }
        for (size_t i = 0; i < kids.size(); ++i) {
            RectTransform* c = kids[i];
            // At most one of the two adjustments is active: lerp stays 1 when there is a surplus,
            // and flexMul stays 0 when there is not.
            float childSize = mins[i] + (prefs[i] - mins[i]) * lerp + flexes[i] * flexMul;
            if (control) {
                SetChildAlongAxis(c, axis, pos, childSize);
            } else {
                float cur = At(c->sizeDelta, axis);
                SetChildAlongAxis(c, axis, pos + (childSize - cur) * align, cur);
            }
            // Advances by the slot, not by the child's real size, so uncontrolled children keep
            // the room given to them.
            pos += childSize + spacing;
        }
    }
}

// ---------------------------------------------------------------- Grid

void GridLayoutGroup::Serialize(Archive& ar) {
    LayoutGroup::Serialize(ar);
    ar("cellSize", cellSize);
    ar("spacing", spacing);
    ar("startCorner", startCorner);
    ar("startAxis", startAxis);
    ar("constraint", constraint);
    ar("constraintCount", constraintCount);
}

// Both results are at least 1, even for no children, so callers can divide by them. The rounding
// up is integer arithmetic: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
void GridLayoutGroup::CellCounts(int n, float width, float height, int& cols, int& rows) const {
    int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        cols = count;
        rows = std::max(1, (n + cols - 1) / cols);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        cols = std::max(1, (n + rows - 1) / rows);
    } else {
        // One spacing is added because n cells have only n - 1 gaps. For width 320, cell 100 and
        // spacing 10 this gives 330.001 / 110, so 3 columns; the small extra keeps rounding from
        // losing an exact fit.
        float w = width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f;
        float h = height - static_cast<float>(padding.vertical()) + spacing.y + 0.001f;
        // The lower bound on the divisor guards against a zero or negative cell pitch.
        int fitX = std::max(1, static_cast<int>(std::floor(w / std::max(cellSize.x + spacing.x, 1e-3f))));
        int fitY = std::max(1, static_cast<int>(std::floor(h / std::max(cellSize.y + spacing.y, 1e-3f))));
        if (startAxis == Axis::Horizontal) {
            // Limited to the child count, so a wide grid with few children reports no empty
            // columns.
            cols = std::clamp(fitX, 1, std::max(1, n));
            rows = std::max(1, (n + cols - 1) / cols);
        } else {
            rows = std::clamp(fitY, 1, std::max(1, n));
            cols = std::max(1, (n + rows - 1) / rows);
        }
    }
}

// Grid cells have a fixed size, so the children are counted but not measured and the flexible size
// is 0. The height depends on the current width, which therefore has to be set first.
void GridLayoutGroup::CalculateLayoutInput(int axis, float& mn, float& pref, float& flex) const {
    int n = static_cast<int>(LayoutChildren().size());
    flex = 0;
    if (axis == 0) {
        int minCols = 1, prefCols = 1;
        if (constraint == Constraint::FixedColumnCount) {
            minCols = prefCols = std::max(1, constraintCount);
        } else if (constraint == Constraint::FixedRowCount) {
            minCols = prefCols = std::max(1, (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount));
        } else {
            // Aims at a roughly square grid: 10 children prefer 4 columns. The minimum stays at
            // one column.
            prefCols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
        }
        mn = static_cast<float>(padding.horizontal()) + cellSize.x * minCols + spacing.x * (minCols - 1);
        pref = static_cast<float>(padding.horizontal()) + cellSize.x * prefCols + spacing.x * (prefCols - 1);
    } else {
        RectTransform* rt = rectTransform();
        Vec2 s = rt ? rt->size() : Vec2{};
        int cols, rows;
        CellCounts(n, s.x, s.y, cols, rows);
        if (constraint == Constraint::Flexible && startAxis == Axis::Vertical) {
            // Rows follow the height itself here; ask for what the columns by width would need.
            int fitX = std::max(1, static_cast<int>(std::floor((s.x - padding.horizontal() + spacing.x + 0.001f) /
                                                               std::max(cellSize.x + spacing.x, 1e-3f))));
            rows = std::max(1, (n + fitX - 1) / fitX);
        }
        mn = pref = static_cast<float>(padding.vertical()) + cellSize.y * rows + spacing.y * (rows - 1);
    }
}

// Finds the column and row counts, aligns the block of cells as a whole, then gives each child its
// cell.
void GridLayoutGroup::SetLayout() {
    RectTransform* own = rectTransform();
    if (!own) return;
    auto kids = LayoutChildren();
    int n = static_cast<int>(kids.size());
    if (n == 0) return;
    Vec2 size = own->size();
    int cols, rows;
    CellCounts(n, size.x, size.y, cols, rows);
    // Along the fill direction, cells beyond the child count are left out of the block. Two
    // children in a fixed four-column grid are aligned as two columns.
    int usedCols = startAxis == Axis::Horizontal ? std::min(cols, n) : cols;
    int usedRows = startAxis == Axis::Horizontal ? rows : std::min(rows, n);
    Vec2 required{cellSize.x * usedCols + spacing.x * (usedCols - 1), cellSize.y * usedRows + spacing.y * (usedRows - 1)};
    float startX = padding.left + (size.x - padding.horizontal() - required.x) * AlignmentOnAxis(0);
    float startY = padding.top + (size.y - padding.vertical() - required.y) * AlignmentOnAxis(1);
    int corner = static_cast<int>(startCorner);
    for (int i = 0; i < n; ++i) {
        int x, y;
        // Horizontal fill completes a row before starting the next, vertical fill a column. With 3
        // columns, child 4 lands at x 1, y 1.
        if (startAxis == Axis::Horizontal) {
            x = i % cols;
            y = i / cols;
        } else {
            x = i / rows;
            y = i % rows;
        }
        // The corner's low bit means right and its high bit means lower, so LowerRight (3) mirrors
        // both indices within the used block.
        if (corner % 2 == 1) x = usedCols - 1 - x;
        if (corner / 2 == 1) y = usedRows - 1 - y;
        SetChildAlongAxis(kids[static_cast<size_t>(i)], 0, startX + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(kids[static_cast<size_t>(i)], 1, startY + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

// ---------------------------------------------------------------- ContentSizeFitter

void ContentSizeFitter::Serialize(Archive& ar) {
    ar("horizontalFit", horizontalFit);
    ar("verticalFit", verticalFit);
}

void ContentSizeFitter::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

// Sizes this rectangle from its own content. For the height it reads the current width, so axis 0
// has to be fitted before axis 1.
void ContentSizeFitter::SetLayout(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    float cross = axis == 1 ? rt->size().x : -1;
    float s = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis, cross)
                                       : LayoutUtility::GetPreferredSize(rt, axis, cross);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, s);
}

// ---------------------------------------------------------------- LayoutRebuilder

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rt) {
    if (!rt) return;
    // Layout is run for the outermost canvas, so the whole tree is updated and not just rt.
    // Outside a canvas the call does nothing.
    Canvas* root = rt->rootCanvas();
    if (!root) return;
    UISystem::Get().UpdateLayout(root);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform*) {}

}  // namespace engine
