#pragma once
// Text for the renderer: the font (DejaVu Sans) read once and opened once per pixel size, line layout with
// wrapping, and a texture per rendered line of text, kept while it is drawn and dropped some frames
// after it was last used.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class TextRenderer {
public:
    struct Line {
        std::string text;
        float width = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        int fontPixels = 0;    // the size the font is opened at
        float scale = 1;       // from fontPixels to the requested size
        float lineHeight = 0;  // distance between line tops
        float fontHeight = 0;  // height of one line of glyphs
        Vec2 size;             // the block
    };

    TextRenderer() = default;
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;
    ~TextRenderer();

    // Lays text out at a size in pixels, breaking lines at '\n' and, when wrapWidth > 0, between
    // words (or inside a word longer than a line). False when no font is available.
    bool LayoutText(const std::string& text, float pixels, float wrapWidth, Layout& out);
    // The size of a text block in the units of size; small sizes (world units) are measured at a
    // reference pixel size and scaled.
    Vec2 Measure(const std::string& text, float size, float wrapWidth);

    // White text of one line (tinted when drawn), or null for an empty line or on failure (logged).
    SDL_Texture* LineTexture(SDL_Renderer* renderer, int fontPixels, const std::string& line, int& w, int& h);
    void EndFrame(uint64_t frame);  // drops line textures unused for a while
    void DropTextures();            // the renderer is going away

    static const std::string& FontPath();  // empty when no font was found (logged once)
    static const std::string& WideFontPath();  // the fallback for Chinese, Japanese and Korean; may be empty

private:
    TTF_Font* Font(int pixels, bool wide = false);
    TTF_Font* OpenFont(const std::string& path, int pixels);
    float Width(TTF_Font* font, const std::string& s);

    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    std::map<int, TTF_Font*> fonts_;
    // Font files read once, by path: every size opens from these bytes instead of reading the file
    // again in many small reads. A file too large to keep (a big CJK collection) is opened from disk.
    std::map<std::string, std::vector<char>> fontFiles_;
    std::map<std::pair<int, std::string>, Entry> lines_;
    uint64_t frame_ = 0;
    bool ttfStarted_ = false;
    bool ttfFailed_ = false;
};

}  // namespace engine
