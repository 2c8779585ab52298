#pragma once
// A text widget: size, colour, bold, alignment inside its rectangle, wrapping, best fit and rich-text
// colour and size tags, with an optional drop shadow (a Shadow component on the same object). Text is laid out here (lines and coloured runs, cached until the text or
// its rectangle changes) and drawn as one renderer command per run of a line, so the renderer's
// per-line glyph textures are reused from frame to frame.
#include <string>
#include <vector>

#include "engine/widgets/graphic.h"
#include "engine/widgets/rich_text.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
enum class FontStyle { Normal = 0, Bold = 1 };

// A drop shadow under the Text on the same object: the text drawn once more, offset and in its own
// colour, beneath the text itself (titles and button labels over busy art stay readable).
class Shadow : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};  // canvas units
    bool useGraphicAlpha = true;  // the shadow fades with the text
    void Serialize(Archive& ar) override;
};

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 40;  // canvas units
    // Bold is drawn by setting the line a second time a little to the right, which thickens every
    // stroke by that amount (the renderer sets one face of the font).
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10;
    float resizeTextMaxSize = 40;
    bool supportRichText = true;
    float lineSpacing = 1;

    void Serialize(Archive& ar) override;
    void Draw(const UIDrawContext& ctx) override;
    float PreferredSize(int axis, float otherAxisSize) const override;
    // Lays the text out for the rectangle it is expected to get, which opens the font sizes and
    // measures the words a first draw needs.
    void Preload() override;

    void SetText(std::string t) { text = std::move(t); }
    float preferredWidth() const { return PreferredSize(0, 0); }
    float preferredHeight() const;
    // The size actually used (best fit may shrink it), as of the last layout.
    float appliedFontSize() const;

    struct Piece {
        std::string text;
        Color color;
        bool hasColor = false;
        float size = 0;
        Vec2 leftMiddle;  // in rectangle units, from the rectangle's top-left corner (y down)
        float width = 0;
        int line = 0;
    };
    struct Layout {
        std::vector<Piece> pieces;
        std::vector<float> lineWidths;
        Vec2 size;  // the block
        int lines = 0;
        float fontSize = 0;
    };
    // Lays out the text for a width (wrapWidth 0: no wrapping) at a font size.
    Layout LayoutFor(float fontSize, float wrapWidth) const;
    const Layout& CurrentLayout() const;  // for the current rectangle (cached)

private:
    const Layout& LayoutInRect(Vec2 rectSize) const;  // cached for one rectangle size
    mutable Layout cache_;
    mutable std::string cacheText_;
    mutable Vec2 cacheRect_{-1, -1};
    mutable float cacheKey_[5] = {};
    mutable bool cacheValid_ = false;
};

}  // namespace engine
