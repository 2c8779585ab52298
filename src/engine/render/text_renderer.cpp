/*
 * Turns strings into measured lines and then into cached line textures. Layout picks a whole font
 * size and a scale, and the same size later keys the texture lookup, so a line is rasterised at
 * the size it was measured at. Fonts, font file bytes and textures stay in maps owned by the
 * renderer object. Lookups stamp textures with the current frame number, which the end-of-frame
 * call moves on before it removes stale entries. Textures must be dropped while their SDL renderer
 * still exists.
 */
#include "engine/render/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>

#include "engine/kernel/log.h"

namespace engine {
namespace {

constexpr int kMaxFontPixels = 512;
constexpr float kReferencePixels = 64;  // measuring size for texts sized in world units
constexpr uint64_t kKeepFrames = 300;   // a line texture unused this long is dropped

bool FileExists(const std::string& path) {
    SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb");
    if (!f) return false;
    SDL_RWclose(f);
    return true;
}

// Start of the UTF-8 character after byte i.
size_t NextChar(const std::string& s, size_t i) {
    // Continuation bytes have the form 10xxxxxx and are stepped over: in "é" (C3 A9) index 0 leads
    // to 2. The index grows by at least one even on malformed text, so loops built on this end.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// Chinese, Japanese and Korean text is set in a fallback font, because DejaVu has none of their glyphs.
bool NeedsWideFont(const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // This skips ASCII, continuation bytes and two-byte leads. Leads E0 and E1 reach only
        // U+1FFF, below the range tested further down.
        if (c < 0xE2) continue;
        // Three- and four-byte sequences: decode the code point.
        unsigned cp = 0;
        // A sequence cut off by the end of the string matches neither branch and leaves cp at 0,
        // which counts as not wide.
        if (c >= 0xF0 && i + 3 < s.size()) cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
        else if (c >= 0xE0 && i + 2 < s.size()) cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
        // E4 B8 AD decodes to U+4E2D and returns true. FE00 to FE0F are variation selectors, which
        // modify the character before them and so must not switch the font by themselves.
        if (cp >= 0x2E80 && !(cp >= 0xFE00 && cp <= 0xFE0F)) return true;
    }
    return false;
}

}  // namespace

const std::string& TextRenderer::WideFontPath() {
    // The static initialiser runs once per process, so the disk is searched and the warning logged
    // a single time. A font installed later is not noticed until a restart.
    static const std::string path = [] {
        const char* candidates[] = {
            "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
            "/usr/share/fonts/truetype/droid/DroidSansFallback.ttf",
        };
        for (const char* c : candidates)
            if (FileExists(c)) return std::string(c);
        Log::Warning("No font for Chinese, Japanese and Korean text (fonts-droid-fallback); such text draws as boxes");
        return std::string();
    }();
    return path;
}

const std::string& TextRenderer::FontPath() {
    static const std::string path = [] {
        const char* candidates[] = {
            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/TTF/DejaVuSans.ttf",
            "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
            "/usr/local/share/fonts/DejaVuSans.ttf",
            LORNFIELD_CONTENT_DIR "/fonts/DejaVuSans.ttf",
        };
        // The first existing file wins, so the order of the list is the order of preference, with
        // the program's own content directory last.
        for (const char* c : candidates)
            if (FileExists(c)) return std::string(c);
        Log::Error("No font found (DejaVuSans.ttf, from fonts-dejavu-core): text is not drawn");
        return std::string();
    }();
    return path;
}

// Fonts must be closed before TTF_Quit. The font file bytes are members and outlive this body, so
// they are still there while the fonts that read from them close.
TextRenderer::~TextRenderer() {
    DropTextures();
    for (auto& [px, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

// Returns a cached font or opens one on first use. After a lasting failure ttfFailed_ stops
// further attempts, but sizes opened earlier are still found, because the cache is looked up
// first.
TTF_Font* TextRenderer::Font(int pixels, bool wide) {
    pixels = std::clamp(pixels, 1, kMaxFontPixels);
    if (wide && WideFontPath().empty()) wide = false;
    // Both fonts share one map: 32 is the regular font at 32 pixels and -32 the wide one. Clamping
    // to at least 1 keeps the two ranges apart.
    const int key = wide ? -pixels : pixels;
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (ttfFailed_ || FontPath().empty()) return nullptr;
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("Cannot start the font library: ") + TTF_GetError());
            ttfFailed_ = true;
            return nullptr;
        }
        ttfStarted_ = true;
    }
    const std::string& path = wide ? WideFontPath() : FontPath();
    TTF_Font* font = OpenFont(path, pixels);
    if (!font) {
        Log::Error("Cannot open font " + path + ": " + TTF_GetError());
        // Failure of the wide font alone is not final: the regular font at the same size takes its
        // place. The recursion ends there because wide is now false.
        if (wide) return Font(pixels, false);
        ttfFailed_ = true;
        return nullptr;
    }
    fonts_[key] = font;
    return font;
}

// An opened font goes on reading glyphs from the bytes in fontFiles_, so an entry must not be
// erased or changed while such a font is open. An empty entry is kept as well and means that the
// path is opened from disk.
TTF_Font* TextRenderer::OpenFont(const std::string& path, int pixels) {
    constexpr Sint64 kMaxKeptFontBytes = 8 << 20;
    auto it = fontFiles_.find(path);
    if (it == fontFiles_.end()) {
        std::vector<char> bytes;
        if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
            const Sint64 size = SDL_RWsize(file);
            if (size > 0 && size <= kMaxKeptFontBytes) {
                bytes.resize(static_cast<size_t>(size));
                // A short read discards the bytes, so a partial file never reaches the font
                // library.
                if (SDL_RWread(file, bytes.data(), 1, bytes.size()) != bytes.size()) bytes.clear();
            }
            SDL_RWclose(file);
        }
        it = fontFiles_.emplace(path, std::move(bytes)).first;
    }
    const std::vector<char>& bytes = it->second;
    if (bytes.empty()) return TTF_OpenFont(path.c_str(), pixels);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes the library close the stream together with the font; the bytes behind it stay
    // with fontFiles_.
    return rw ? TTF_OpenFontRW(rw, 1, pixels) : TTF_OpenFont(path.c_str(), pixels);
}

// The result is in the font's own pixels, before the layout scale. Empty text and a failed
// measurement both give 0.
float TextRenderer::Width(TTF_Font* font, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

bool TextRenderer::LayoutText(const std::string& text, float pixels, float wrapWidth, Layout& out) {
    out = Layout{};
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(pixels > 0)) return false;
    // Fonts open at whole sizes and the scale makes up the rest: 20.4 gives size 20 and scale
    // 1.02, while 0.3 gives size 1 and scale 0.3.
    int fontPixels = std::clamp(static_cast<int>(std::lround(pixels)), 1, kMaxFontPixels);
    TTF_Font* font = Font(fontPixels, NeedsWideFont(text));
    if (!font) return false;
    out.fontPixels = fontPixels;
    out.scale = pixels / static_cast<float>(fontPixels);
    out.lineHeight = static_cast<float>(TTF_FontLineSkip(font)) * out.scale;
    out.fontHeight = static_cast<float>(TTF_FontHeight(font)) * out.scale;
    // Widths are compared at the font's own size.
    float wrap = wrapWidth > 0 ? wrapWidth / out.scale : 0;

    auto push = [&](const std::string& s) { out.lines.push_back({s, Width(font, s) * out.scale}); };
    size_t start = 0;
    // The <= lets a final empty paragraph through: "" gives one empty line and "a\n" gives two
    // lines. At least one line therefore exists when the height is computed below.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string para = text.substr(start, end - start);
        if (wrap <= 0) {
            push(para);
        } else {
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                // Splitting at single spaces makes an empty word out of a double space, so "a  b"
                // keeps both spaces when it fits. Spaces at the start of a paragraph, and one at
                // its end, are lost when wrapping.
                size_t wordEnd = para.find(' ', i);
                if (wordEnd == std::string::npos) wordEnd = para.size();
                std::string word = para.substr(i, wordEnd - i);
                std::string candidate = line.empty() ? word : line + " " + word;
                if (Width(font, candidate) <= wrap) {
                    line = std::move(candidate);
                } else {
                    // The finished line goes out first, then the word is rebuilt character by
                    // character. A word that fits by itself simply becomes the new line.
                    if (!line.empty()) push(line);
                    line.clear();
                    // A word longer than a line is broken between characters.
                    size_t c = 0;
                    while (c < word.size()) {
                        size_t n = NextChar(word, c);
                        std::string next = line + word.substr(c, n - c);
                        // A line takes at least one character before it may break. Without the
                        // empty check, a wrap width narrower than a glyph would loop forever,
                        // since the retry leaves c where it was.
                        if (!line.empty() && Width(font, next) > wrap) {
                            push(line);
                            line.clear();
                            continue;
                        }
                        line = std::move(next);
                        c = n;
                    }
                }
                i = wordEnd + 1;
            }
            push(line);
        }
        start = end + 1;
    }
    for (const Line& l : out.lines) out.size.x = std::max(out.size.x, l.width);
    // The last line adds only its glyph height, not a full line step: three lines with height 20
    // and step 24 make 20 + 2 * 24 = 68.
    out.size.y = out.fontHeight + out.lineHeight * static_cast<float>(out.lines.size() - 1);
    return true;
}

Vec2 TextRenderer::Measure(const std::string& text, float size, float wrapWidth) {
    if (!(size > 0)) return {};
    // Sizes below 6 count as world units. Size 0.5 is laid out at 64 pixels with factor 0.0078125,
    // so a wrap width of 4 becomes 512 pixels, and the result is scaled back by the same factor.
    float pixels = size >= 6 ? size : kReferencePixels;
    float factor = size / pixels;
    Layout layout;
    if (!LayoutText(text, pixels, wrapWidth / factor, layout)) return {};
    return layout.size * factor;
}

// The cache keeps ownership of the texture, so callers must not destroy it or hold it across
// EndFrame or DropTextures. The key does not include the renderer, so textures of an old one must
// be dropped before another is used. On null, w and h are left as they were.
SDL_Texture* TextRenderer::LineTexture(SDL_Renderer* renderer, int fontPixels, const std::string& line,
                                       int& w, int& h) {
    if (line.empty()) return nullptr;
    auto key = std::make_pair(fontPixels, line);
    if (auto it = lines_.find(key); it != lines_.end()) {
        it->second.lastUsed = frame_;
        w = it->second.w;
        h = it->second.h;
        return it->second.texture;
    }
    TTF_Font* font = Font(fontPixels, NeedsWideFont(line));
    if (!font) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) {
        Log::Error(std::string("Cannot render text: ") + TTF_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    // The dimensions are copied here because the surface is freed next, whether or not the texture
    // was made.
    Entry e{texture, surface->w, surface->h, frame_};
    SDL_FreeSurface(surface);
    if (!texture) {
        Log::Error(std::string("Cannot make a text texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    lines_[key] = e;
    w = e.w;
    h = e.h;
    return texture;
}

void TextRenderer::EndFrame(uint64_t frame) {
    frame_ = frame;
    if (frame % 60 != 0) return;
    for (auto it = lines_.begin(); it != lines_.end();) {
        // The sweep runs on multiples of 60, so removal can come late: a line last stamped 100 is
        // kept at frame 360 and goes at 420. The subtraction is unsigned, so a frame number below
        // the stamp would wrap and drop the entry.
        if (frame - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextRenderer::DropTextures() {
    for (auto& [key, e] : lines_) SDL_DestroyTexture(e.texture);
    lines_.clear();
}

}  // namespace engine
