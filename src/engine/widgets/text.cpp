/*
 * Turns a widget's string into positioned pieces of text and submits them as draw commands.
 * LayoutFor does the core work: it splits the runs into words and spaces, wraps them into lines,
 * then puts each line's pieces on one baseline. LayoutInRect wraps it with a one-entry cache and
 * the best-fit search; drawing, preloading and the applied size go through that cache, while
 * PreferredSize calls LayoutFor directly and leaves the cache alone. Measured sizes are kept in
 * static maps shared by all Text objects. Alignment, colour, bold and shadow are applied in Draw,
 * so changing them needs no new layout.
 */
#include "engine/widgets/text.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/widgets/rect_transform.h"

namespace engine {

LF_REGISTER_COMPONENT(Text)
LF_REGISTER_COMPONENT(Shadow)

void Shadow::Serialize(Archive& ar) {
    ar("effectColor", effectColor);
    ar("effectDistance", effectDistance);
    ar("useGraphicAlpha", useGraphicAlpha);
}

namespace {

// Vertical metrics of the font at a size (canvas units), measured once per size.
struct Metrics {
    float height = 0;  // one line of glyphs
    float skip = 0;    // from one line's top to the next
};
// The skip can't be measured from one line, so it is the height of two lines minus the height of
// one: 47 for one and 95 for two give a skip of 48. The result is returned by value, so clearing
// the map never leaves a caller with a dangling reference.
Metrics MetricsFor(float size) {
    static std::map<float, Metrics> cache;
    if (auto it = cache.find(size); it != cache.end()) return it->second;
    Renderer& r = Renderer::Get();
    Metrics m;
    m.height = r.MeasureText("Ag", size).y;
    m.skip = r.MeasureText("Ag\nAg", size).y - m.height;
    // Written as !(x > 0) rather than x <= 0 so that a NaN also takes the fallback.
    if (!(m.height > 0)) m.height = size * 1.17f;  // no font: keep layouts sensible
    if (!(m.skip > 0)) m.skip = m.height;
    if (cache.size() > 512) cache.clear();
    cache[size] = m;
    return m;
}

// Wrapping and best fit measure the same words again and again, so widths are remembered per size
// and string. The map is emptied as a whole once it has passed 8192 entries, which costs new
// measurements but changes no result.
float Width(const std::string& s, float size) {
    if (s.empty()) return 0;
    static std::map<std::pair<float, std::string>, float> cache;
    auto key = std::make_pair(size, s);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    float w = Renderer::Get().MeasureText(s, size).x;
    // The estimate counts bytes, not characters: four ASCII letters at size 20 give 20 * 0.55 * 4
    // = 44, and a three-byte character counts as three.
    if (!(w > 0) && !s.empty()) w = size * 0.55f * static_cast<float>(s.size());  // no font
    if (cache.size() > 8192) cache.clear();
    cache[key] = w;
    return w;
}

// The part of the glyph box above the baseline (DejaVu Sans: ascender / (ascender + descender)).
constexpr float kAscentShare = 0.797f;

// Steps over one UTF-8 character: continuation bytes have the form 10xxxxxx, so the index moves on
// until a byte that starts a character, or to the end. For a two-byte character at 0 it returns 2.
// Cutting at the indices it gives keeps characters whole.
size_t NextChar(const std::string& s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// Chinese, Japanese and Korean characters, which the renderer sets in its wide fallback font (as it
// decides per drawn string): a line that mixes them with Latin letters or digits is split into runs of
// one kind, so each run is measured and drawn in the font that has its glyphs.
bool IsWideAt(const std::string& s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // U+2E80 is encoded as E2 BA 80, so a smaller lead byte can't reach the range tested below and
    // the decoding is skipped.
    if (c < 0xE2) return false;
    // Stays 0 when the sequence is cut off by the end of the string, which makes the character
    // count as not wide instead of reading past the end.
    unsigned cp = 0;
    if (c >= 0xF0 && i + 3 < s.size())
        cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
    else if (c >= 0xE0 && i + 2 < s.size())
        cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
    // The variation selectors U+FE00 to U+FE0F lie inside the range but only modify the character
    // before them, so they don't count as wide.
    return cp >= 0x2E80 && !(cp >= 0xFE00 && cp <= 0xFE0F);
}

}  // namespace

// The cache members are left out because they can be rebuilt from these fields. A new field that
// affects the layout must also enter the key in LayoutInRect, or a change to it would keep showing
// the old lines.
void Text::Serialize(Archive& ar) {
    Graphic::Serialize(ar);
    ar("text", text);
    ar("fontSize", fontSize);
    ar("fontStyle", fontStyle);
    ar("alignment", alignment);
    ar("horizontalOverflow", horizontalOverflow);
    ar("verticalOverflow", verticalOverflow);
    ar("resizeTextForBestFit", resizeTextForBestFit);
    ar("resizeTextMinSize", resizeTextMinSize);
    ar("resizeTextMaxSize", resizeTextMaxSize);
    ar("supportRichText", supportRichText);
    ar("lineSpacing", lineSpacing);
}

Text::Layout Text::LayoutFor(float size, float wrapWidth) const {
    Layout out;
    out.fontSize = size;
    // A zero, negative or NaN size gives a layout without lines or pieces.
    if (!(size > 0)) return out;
    std::vector<TextRun> runs;
    if (supportRichText) runs = RichText::Parse(text);
    else {
        TextRun plain;
        plain.text = text;
        runs.push_back(std::move(plain));
    }

    struct Tok {
        std::string text;
        int run;
        float size;
        float width;
        bool space;
        bool wide = false;
    };
    struct Line {
        std::vector<Tok> toks;
        float width = 0;
    };
    // Starts with one line, so an empty text still has the height of a line.
    std::vector<Line> lines(1);
    // A run with a size of its own keeps it whatever size is passed in, so best fit scales only
    // the runs without one.
    auto sizeOf = [&](int run) { return runs[static_cast<size_t>(run)].size > 0 ? runs[static_cast<size_t>(run)].size : size; };
    auto newLine = [&] {
        // Spaces at the end of a wrapped line take no room.
        Line& l = lines.back();
        while (!l.toks.empty() && l.toks.back().space) {
            l.width -= l.toks.back().width;
            l.toks.pop_back();
        }
        lines.emplace_back();
    };
    auto addSegment = [&](const std::string& word, int run, bool wide) {
        float s = sizeOf(run);
        float w = Width(word, s);
        Line* l = &lines.back();
        // Spaces alone don't count as content; otherwise an indented long word would leave an
        // empty line behind.
        bool hasContent = std::any_of(l->toks.begin(), l->toks.end(), [](const Tok& t) { return !t.space; });
        if (wrapWidth > 0 && hasContent && l->width + w > wrapWidth) {
            newLine();
            // Fetched again because adding a line may move the vector's elements.
            l = &lines.back();
        }
        if (wrapWidth > 0 && w > wrapWidth) {
            // A word longer than a line is broken between characters.
            std::string part;
            size_t c = 0;
            while (c < word.size()) {
                size_t n = NextChar(word, c);
                std::string next = part + word.substr(c, n - c);
                // The width is measured on the whole part plus the next character, not summed by
                // character. When it no longer fits, the part is stored and the same character is
                // tried again on the new line, as c has not moved. An empty part accepts any
                // character, so even a rectangle narrower than one glyph can't loop forever.
                if (!part.empty() && lines.back().width + Width(next, s) > wrapWidth) {
                    lines.back().toks.push_back({part, run, s, Width(part, s), false, wide});
                    lines.back().width += Width(part, s);
                    newLine();
                    part.clear();
                    continue;
                }
                part = std::move(next);
                c = n;
            }
            if (!part.empty()) {
                float pw = Width(part, s);
                lines.back().toks.push_back({part, run, s, pw, false, wide});
                lines.back().width += pw;
            }
            return;
        }
        l->toks.push_back({word, run, s, w, false, wide});
        l->width += w;
    };
    // Cuts a word wherever it changes between wide and other characters. Two Latin letters
    // followed by two wide characters become two segments, and since addSegment wraps each by
    // itself, a line may break between them.
    auto addWord = [&](const std::string& word, int run) {
        size_t start = 0;
        bool wide = IsWideAt(word, 0);
        for (size_t i = 0; i < word.size(); i = NextChar(word, i)) {
            const bool w = IsWideAt(word, i);
            if (w == wide) continue;
            addSegment(word.substr(start, i - start), run, wide);
            start = i;
            wide = w;
        }
        addSegment(word.substr(start), run, wide);
    };
    auto addSpace = [&](int run) {
        Line& l = lines.back();
        // With wrapping on, spaces at the start of a line are kept on the first line only; with
        // wrapping off they are kept on each.
        if (wrapWidth > 0 && l.toks.empty() && lines.size() > 1) return;  // no leading space after a wrap
        float s = sizeOf(run);
        float w = Width(" ", s);
        l.toks.push_back({" ", run, s, w, true});
        l.width += w;
    };
    for (size_t ri = 0; ri < runs.size(); ++ri) {
        const std::string& t = runs[ri].text;
        std::string word;
        int run = static_cast<int>(ri);
        // Going byte by byte is fine for UTF-8, since a space or line break byte never occurs
        // inside a longer character. The word is flushed at the end of each run, so a line may
        // also break where a run ends inside a word.
        for (char ch : t) {
            if (ch == '\n') {
                if (!word.empty()) addWord(word, run);
                word.clear();
                lines.emplace_back();  // an explicit break keeps trailing spaces as typed
            } else if (ch == ' ') {
                if (!word.empty()) addWord(word, run);
                word.clear();
                addSpace(run);
            } else {
                word.push_back(ch);
            }
        }
        if (!word.empty()) addWord(word, run);
    }

    float top = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float maxH = 0, maxSkip = 0, maxAscent = 0;
        // An empty line has no tokens to measure and takes its height from the base size, so blank
        // lines keep their room.
        if (l.toks.empty()) {
            Metrics m = MetricsFor(size);
            maxH = m.height;
            maxSkip = m.skip;
        }
        for (const Tok& t : l.toks) {
            Metrics m = MetricsFor(t.size);
            maxH = std::max(maxH, m.height);
            maxSkip = std::max(maxSkip, m.skip);
            maxAscent = std::max(maxAscent, m.height * kAscentShare);
        }
        // Sizes mixed on a line share this baseline. With glyph heights 48 and 24 the ascents are
        // about 38.3 and 19.1, so the smaller piece starts about 19.1 below the top of the line.
        float baseline = top + maxAscent;
        // Tokens of one run next to each other make one piece.
        float x = 0;
        for (size_t k = 0; k < l.toks.size();) {
            size_t e = k;
            std::string s;
            float w = 0;
            // Merging keeps the number of draw commands low: "foo bar" in one run becomes one
            // piece. Spaces are never marked wide, so a space between two wide words forms a piece
            // of its own. The width is the sum of the token widths, the same numbers that wrapping
            // used.
            while (e < l.toks.size() && l.toks[e].run == l.toks[k].run && l.toks[e].wide == l.toks[k].wide) {
                s += l.toks[e].text;
                w += l.toks[e].width;
                ++e;
            }
            const TextRun& run = runs[static_cast<size_t>(l.toks[k].run)];
            float ps = l.toks[k].size;
            Metrics m = MetricsFor(ps);
            Piece p;
            p.text = std::move(s);
            p.hasColor = run.hasColor;
            p.color = run.color;
            p.size = ps;
            p.width = w;
            p.line = static_cast<int>(li);
            float pieceTop = baseline - m.height * kAscentShare;
            p.leftMiddle = {x, pieceTop + m.height * 0.5f};
            x += w;
            out.pieces.push_back(std::move(p));
            k = e;
        }
        // Each piece keeps the x of its line's start; alignment is applied when drawing.
        out.size.x = std::max(out.size.x, l.width);
        out.lineWidths.push_back(l.width);
        float advance = maxSkip * lineSpacing;
        // The last line adds its glyph height instead of its advance, so no line gap hangs below
        // the block. Three lines with skip 48, height 47 and spacing 1 give 48 + 48 + 47 = 143.
        if (li + 1 < lines.size()) top += advance;
        else top += maxH;
        out.lines++;
    }
    out.size.y = top;
    return out;
}

const Text::Layout& Text::CurrentLayout() const {
    RectTransform* rt = rectTransform();
    return LayoutInRect(rt ? rt->size() : Vec2{});
}

// If the rectangle later gets the expected size, the first draw finds this layout in the cache.
void Text::Preload() {
    RectTransform* rt = rectTransform();
    if (rt && !text.empty()) LayoutInRect(rt->ExpectedSize());
}

// The returned reference points at the single cache entry, so it holds only until the next call
// with other inputs.
const Text::Layout& Text::LayoutInRect(Vec2 rs) const {
    // With best fit off its limits are replaced by -1, so editing them does not discard the
    // layout. Adding 10 for rich text gives each pair of wrap mode and rich-text flag a number of
    // its own: 0, 1, 10 or 11.
    float key[5] = {fontSize, resizeTextForBestFit ? resizeTextMinSize : -1, resizeTextForBestFit ? resizeTextMaxSize : -1,
                    static_cast<float>(horizontalOverflow) + (supportRichText ? 10.0f : 0.0f), lineSpacing};
    if (cacheValid_ && cacheText_ == text && cacheRect_ == rs && std::equal(key, key + 5, cacheKey_)) return cache_;
    // At least 1, because LayoutFor takes 0 as "no wrapping" and a collapsed rectangle would
    // otherwise switch wrapping off.
    float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(rs.x, 1.0f) : 0;
    if (resizeTextForBestFit && resizeTextMaxSize >= resizeTextMinSize && resizeTextMinSize > 0) {
        // The largest whole size whose block fits the rectangle.
        int lo = static_cast<int>(std::ceil(resizeTextMinSize)), hi = static_cast<int>(std::floor(resizeTextMaxSize));
        // If no size fits, the smallest one is used and the text overflows.
        int best = lo;
        while (lo <= hi) {
            // Halves the range, taking it that a size above one that fails fails too. From 10 to
            // 40 it tries 25; if that fits, 33 is next, and if 33 fails, 29.
            int mid = (lo + hi) / 2;
            Layout l = LayoutFor(static_cast<float>(mid), wrap);
            // The small allowance keeps rounding errors from rejecting a block that fits exactly.
            if (l.size.y <= rs.y + 0.01f && l.size.x <= rs.x + 0.01f) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        cache_ = LayoutFor(static_cast<float>(best), wrap);
    } else {
        cache_ = LayoutFor(fontSize, wrap);
    }
    cacheText_ = text;
    cacheRect_ = rs;
    std::copy(key, key + 5, cacheKey_);
    cacheValid_ = true;
    return cache_;
}

float Text::appliedFontSize() const { return CurrentLayout().fontSize; }

// The width is that of the unwrapped text; the height depends on the width given, and a width that
// isn't positive means the current rectangle's. Both use fontSize, not the best-fit size.
float Text::PreferredSize(int axis, float otherAxisSize) const {
    if (axis == 0) return LayoutFor(fontSize, 0).size.x;
    float w = otherAxisSize;
    if (!(w > 0)) {
        RectTransform* rt = rectTransform();
        w = rt ? rt->size().x : 0;
    }
    float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(w, 1.0f) : 0;
    return LayoutFor(fontSize, wrap).size.y;
}

float Text::preferredHeight() const { return PreferredSize(1, -1); }

void Text::Draw(const UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    Color base = DrawColor(ctx.alpha);
    if (base.a <= 0) return;
    const Layout& layout = CurrentLayout();
    Rect r = rt->rect();
    int a = static_cast<int>(alignment);
    // The anchors are numbered row by row, three to a row: MiddleRight is 5, so col is 2 and row
    // is 1.
    int col = a % 3, row = a / 3;
    float blockTop;  // y down from the rectangle's top
    if (row == 0) blockTop = 0;
    else if (row == 1) blockTop = (r.height - layout.size.y) * 0.5f;
    else blockTop = r.height - layout.size.y;
    Vec3 s = transform().lossyScale();
    float rot = transform().eulerAngles().z;
    // Turns the angle into a signed one: 350 becomes -10.
    if (rot > 180) rot -= 360;
    const Shadow* shadow = GetComponent<Shadow>();
    if (shadow && !shadow->enabled()) shadow = nullptr;
    // The second pass of a bold line: about 1/24 of the size (one pixel at 24 px), at least half a pixel.
    const float boldShift = fontStyle == FontStyle::Bold ? std::max(0.5f / std::max(std::fabs(s.x), 1e-6f), fontSize / 24.0f) : 0.0f;
    for (size_t i = 0; i < layout.pieces.size(); ++i) {
        const Piece& p = layout.pieces[i];
        if (p.text.find_first_not_of(' ') == std::string::npos) continue;
        float lw = layout.lineWidths[static_cast<size_t>(p.line)];
        float xOff = col == 0 ? 0 : col == 1 ? (r.width - lw) * 0.5f : r.width - lw;
        float yDown = blockTop + p.leftMiddle.y;
        if (verticalOverflow == VerticalWrapMode::Truncate) {
            Metrics m = MetricsFor(p.size);
            // A piece that sticks out by more than half a unit is dropped whole, not cut. In a
            // rectangle 100 high, a piece 24 high centred at 90 reaches 102 and is not drawn.
            if (yDown + m.height * 0.5f > r.height + 0.5f || yDown - m.height * 0.5f < -0.5f) continue;
        }
        // Layout counts y downwards from the top, the rectangle upwards from its bottom: with r.y
        // -50, height 100 and yDown 20 the result is 30.
        Vec2 local{r.x + xOff + p.leftMiddle.x, r.y + r.height - yDown};
        // A colour from a tag is multiplied by the tint, and its alpha by the already faded base
        // alpha, so tagged words fade together with the rest.
        Color c = p.hasColor ? Color{p.color.r * tint().r, p.color.g * tint().g, p.color.b * tint().b,
                                     p.color.a * base.a}
                             : base;
        auto submit = [&](Vec2 at, Color color) {
            DrawCommand cmd;
            cmd.kind = DrawKind::Text;
            cmd.text = p.text;
            // The absolute value keeps the font size positive on a mirrored object.
            cmd.fontSize = p.size * std::fabs(s.y);
            cmd.align = TextAlign::Left;
            cmd.center = ToSpace(at, ctx);
            cmd.rotationDeg = rot;
            cmd.color = color;
            cmd.owner = gameObject()->name();
            ctx.Submit(std::move(cmd));
        };
        auto line = [&](Vec2 at, Color color) {
            submit(at, color);
            if (boldShift > 0) submit(at + Vec2{boldShift, 0}, color);
        };
        if (shadow) {
            Color sc = shadow->effectColor;
            if (shadow->useGraphicAlpha) sc.a *= c.a;
            // Submitted before the piece itself so that it lies beneath. It goes through the same
            // helper, so bold text casts a bold shadow.
            line(local + shadow->effectDistance, sc);
        }
        line(local, c);
    }
}

}  // namespace engine
