#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/kernel/log.h"
#include "engine/kernel/object.h"
#include "engine/render/tessellate.h"
#include "engine/render/text_renderer.h"

namespace engine {

// ---- Camera ----

float Camera2D::Aspect() const {
    return pixelHeight > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight) : 1.0f;
}

float Camera2D::PixelsPerUnit() const {
    return orthographicSize > 0 ? static_cast<float>(pixelHeight) / (2.0f * orthographicSize) : 1.0f;
}

Vec2 Camera2D::WorldToScreen(Vec2 world) const {
    Vec2 half{pixelWidth * 0.5f, pixelHeight * 0.5f};
    return (world - position) * PixelsPerUnit() + half;
}

Vec2 Camera2D::ScreenToWorld(Vec2 screen) const {
    Vec2 half{pixelWidth * 0.5f, pixelHeight * 0.5f};
    return (screen - half) / PixelsPerUnit() + position;
}

Vec2 Camera2D::Project(Vec3 w) const { return viewPlane == ViewPlane::XZ ? Vec2{w.x, w.z} : Vec2{w.x, w.y}; }

float Camera2D::Depth(Vec3 w) const { return viewPlane == ViewPlane::XZ ? -w.y : w.z; }

Vec3 Camera2D::Unproject(Vec2 v, float height) const {
    return viewPlane == ViewPlane::XZ ? Vec3{v.x, height, v.y} : Vec3{v.x, v.y, 0};
}

Rect Camera2D::WorldView() const {
    float halfH = orthographicSize, halfW = orthographicSize * Aspect();
    return Rect{position.x - halfW, position.y - halfH, 2 * halfW, 2 * halfH};
}

// ---- Images ----

ImageData::~ImageData() {
    DropTextures();
    if (surface_) SDL_FreeSurface(surface_);
}

void ImageData::DropTextures() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (silhouette_) SDL_DestroyTexture(silhouette_);
    texture_ = silhouette_ = nullptr;
    for (Raster& r : rasters_) {
        if (r.texture) SDL_DestroyTexture(r.texture);
        if (r.silhouette) SDL_DestroyTexture(r.silhouette);
        if (r.pixels) SDL_FreeSurface(r.pixels);
    }
    rasters_.clear();
}

std::vector<int> ImageData::rasterWidths() const {
    std::vector<const Raster*> order;
    for (const Raster& r : rasters_) order.push_back(&r);
    std::sort(order.begin(), order.end(), [](const Raster* a, const Raster* b) { return a->lastDrawn < b->lastDrawn; });
    std::vector<int> out;
    for (const Raster* r : order) out.push_back(r->width);
    return out;
}

namespace {

constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_ARGB8888;

SDL_Color ToSdl(Color c) {
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return SDL_Color{ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

bool DrawsBefore(const DrawCommand& a, const DrawCommand& b) {
    if (a.space != b.space) return a.space == DrawSpace::World;
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.z > b.z;
}

// The logical frame scaled to fit an output of w x h, centred (letterbox or pillarbox).
SDL_FRect Letterbox(int logicalW, int logicalH, int w, int h) {
    float scale = std::min(static_cast<float>(w) / logicalW, static_cast<float>(h) / logicalH);
    float dw = logicalW * scale, dh = logicalH * scale;
    return SDL_FRect{(w - dw) * 0.5f, (h - dh) * 0.5f, dw, dh};
}

bool imageLibStarted = false;
void StartImageLib() {
    if (imageLibStarted) return;
    imageLibStarted = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        Log::Error(std::string("PNG support unavailable: ") + IMG_GetError());
}

// Scratch space for one shape, reused between commands.
tessellate::Mesh scratchMesh;
std::vector<SDL_Vertex> scratchVertices;

}  // namespace

// ---- Renderer ----

Renderer& Renderer::Get() {
    static Renderer r;
    return r;
}

Renderer::Renderer()
    : drawEveryFrame_(std::getenv("LORNFIELD_DRAW_EVERY_FRAME") != nullptr), text_(std::make_unique<TextRenderer>()) {}

Renderer::~Renderer() {
    Shutdown();
    text_.reset();
    images_.clear();
}

bool Renderer::Init(bool headless, int width, int height, const char* title) {
    if (open_) Shutdown();
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    camera_.pixelWidth = width_;
    camera_.pixelHeight = height_;
    frameCamera_ = camera_;
    drawPending_ = false;

    if (!headless) {
        if (OpenWindow(title ? title : "Lornfield")) {
            open_ = true;
            headless_ = false;
            return true;
        }
        Log::Error("Cannot open a window; running headless");
    }

    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, kFrameFormat);
    if (!surface_) {
        Log::Error(std::string("Cannot create the offscreen frame: ") + SDL_GetError());
        return false;
    }
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        Log::Error(std::string("Cannot create the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        return false;
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    open_ = true;
    headless_ = true;
    ClearFrame();
    SDL_RenderFlush(sdl_);
    return true;
}

bool Renderer::OpenWindow(const char* title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot start video: ") + SDL_GetError());
        return false;
    }
    videoInited_ = true;
    // With no display SDL falls through to its invisible drivers; a window nobody sees is no window.
    // Asked for by name (SDL_VIDEODRIVER), they are used, so the window path can run anywhere.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        Log::Error("No display to open a window on");
        CloseWindow();
        return false;
    }
    // Portrait at the logical size, smaller when the display is not tall enough. The invisible
    // drivers' display is a made-up size nobody looks at: there the window keeps the frame's size,
    // so presenting it is a plain copy instead of a scaled one.
    const bool invisible = name == "offscreen" || name == "dummy";
    int ww = width_, wh = height_;
    SDL_Rect usable;
    if (!invisible && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        float fit = std::min(usable.w * 0.95f / ww, usable.h * 0.9f / wh);
        if (fit < 1) {
            ww = std::max(1, static_cast<int>(ww * fit));
            wh = std::max(1, static_cast<int>(wh * fit));
        }
    }
    window_ =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        Log::Error(std::string("Cannot create the window: ") + SDL_GetError());
        CloseWindow();
        return false;
    }
    // The software renderer draws into the window's surface. SDL would otherwise keep that surface
    // as a texture of a GPU renderer (an emulated one where there is no GPU) and draw it each frame;
    // asked not to (unless the user's environment says otherwise), it hands the pixels to the
    // display as they are.
    auto plainWindowSurface = [] {
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    };
    const char* driverHint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driverHint && SDL_strcasecmp(driverHint, "software") == 0) plainWindowSurface();
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl_) {
        plainWindowSurface();
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!sdl_) {
        Log::Error(std::string("Cannot create the window renderer: ") + SDL_GetError());
        CloseWindow();
        return false;
    }
    // The frame is drawn at its logical size into a texture, which is then scaled onto the window;
    // the texture also keeps the last frame for screenshots after it was presented.
    target_ = SDL_CreateTexture(sdl_, kFrameFormat, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!target_) {
        Log::Error(std::string("Cannot create the frame texture: ") + SDL_GetError());
        CloseWindow();
        return false;
    }
    SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(sdl_, target_);
    ClearFrame();
    SDL_SetRenderTarget(sdl_, nullptr);
    return true;
}

void Renderer::CloseWindow() {
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    if (sdl_) SDL_DestroyRenderer(sdl_);
    sdl_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoInited_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoInited_ = false;
}

void Renderer::Shutdown() {
    // Textures die with the SDL renderer; forget them first so nothing frees them twice.
    DestroyImageTextures();
    if (text_) text_->DropTextures();
    CloseWindow();
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    clipOn_ = false;
    open_ = false;
    headless_ = true;
    drawPending_ = false;
}

bool Renderer::IsHeadless() const { return headless_; }
bool Renderer::IsOpen() const { return open_; }
Camera2D& Renderer::MainCamera() { return camera_; }
SDL_Window* Renderer::NativeWindow() const { return window_; }
int Renderer::Width() const { return width_; }
int Renderer::Height() const { return height_; }

void Renderer::BeginFrame() {
    queue_.clear();
    deferredQueue_.clear();
}

void Renderer::Submit(DrawCommand cmd) { queue_.push_back(std::move(cmd)); }

void Renderer::SubmitDeferred(CommandSource make) {
    if (make) deferredQueue_.push_back({queue_.size(), std::move(make)});
}

void Renderer::EndFrame() {
    std::swap(lastFrame_, queue_);  // the queue keeps its capacity for the next frame
    queue_.clear();
    std::swap(deferredLast_, deferredQueue_);
    deferredQueue_.clear();
    lastSettled_ = false;
    frameCamera_ = camera_;  // the frame is drawn as the camera saw it now, whenever that happens
    drawPending_ = open_;
    if (!headless_ || drawEveryFrame_) DrawLastFrame();
    text_->EndFrame(++frame_);
}

void Renderer::SettleLastFrame() const {
    if (lastSettled_) return;
    lastSettled_ = true;
    if (!deferredLast_.empty()) {
        scratch_.clear();
        std::size_t next = 0;
        for (Deferred& d : deferredLast_) {
            for (; next < d.at && next < lastFrame_.size(); ++next) scratch_.push_back(std::move(lastFrame_[next]));
            d.make(scratch_);
        }
        for (; next < lastFrame_.size(); ++next) scratch_.push_back(std::move(lastFrame_[next]));
        deferredLast_.clear();
        std::swap(lastFrame_, scratch_);
    }
    // Sorted as small keys, the submission order breaking ties, then the commands moved once.
    keys_.clear();
    keys_.reserve(lastFrame_.size());
    bool inOrder = true;
    for (std::size_t i = 0; i < lastFrame_.size(); ++i) {
        const DrawCommand& c = lastFrame_[i];
        keys_.push_back({c.z, c.sortingLayer, c.sortingOrder, static_cast<std::uint32_t>(i), c.space == DrawSpace::Screen});
        if (i > 0 && inOrder && DrawsBefore(c, lastFrame_[i - 1])) inOrder = false;
    }
    if (inOrder) return;
    std::sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) {
        if (a.screen != b.screen) return !a.screen;
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.seq < b.seq;
    });
    scratch_.clear();
    scratch_.reserve(lastFrame_.size());
    for (const SortKey& k : keys_) scratch_.push_back(std::move(lastFrame_[k.seq]));
    std::swap(lastFrame_, scratch_);
}

void Renderer::DrawLastFrame() {
    SettleLastFrame();
    if (!drawPending_) return;
    drawPending_ = false;
    Rasterize();
    ++rasterized_;
}

void Renderer::SetDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
bool Renderer::DrawsEveryFrame() const { return drawEveryFrame_; }

const std::vector<DrawCommand>& Renderer::LastFrame() const {
    SettleLastFrame();
    return lastFrame_;
}

void Renderer::ClearFrame() {
    SDL_Color bg = ToSdl(frameCamera_.background);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderClear(sdl_);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

void Renderer::Rasterize() {
    if (target_) SDL_SetRenderTarget(sdl_, target_);
    SDL_RenderSetClipRect(sdl_, nullptr);
    clipOn_ = false;
    ClearFrame();
    for (const DrawCommand& cmd : lastFrame_) Draw(cmd);
    SDL_RenderSetClipRect(sdl_, nullptr);
    clipOn_ = false;
    if (!target_) {
        SDL_RenderFlush(sdl_);
        return;
    }
    SDL_SetRenderTarget(sdl_, nullptr);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(sdl_, &ow, &oh);
    SDL_FRect dst = Letterbox(width_, height_, std::max(1, ow), std::max(1, oh));
    // A frame that fills the window exactly needs no black bars, and an opaque one is the same
    // copied as blended over black: a plain copy, which a software window does without converting
    // pixel by pixel through blending.
    const bool fills = dst.x == 0 && dst.y == 0 && dst.w == static_cast<float>(ow) && dst.h == static_cast<float>(oh);
    const bool opaque = frameCamera_.background.a >= 1.0f;
    if (!fills) {
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
    }
    SDL_SetTextureBlendMode(target_, fills && opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(sdl_, target_, nullptr, &dst);
    SDL_RenderPresent(sdl_);
}

Vec2 Renderer::ToPixels(DrawSpace space, Vec2 p) const {
    Vec2 s = space == DrawSpace::World ? frameCamera_.WorldToScreen(p) : p;
    return {s.x, static_cast<float>(height_) - s.y};
}

float Renderer::PixelScale(DrawSpace space) const {
    return space == DrawSpace::World ? frameCamera_.PixelsPerUnit() : 1.0f;
}

bool Renderer::ApplyClip(const DrawCommand& cmd) {
    if (!cmd.clipped) {
        if (clipOn_) SDL_RenderSetClipRect(sdl_, nullptr);
        clipOn_ = false;
        return true;
    }
    // Screen-space rectangle (bottom-left origin) to whole render pixels (top-left origin).
    int x0 = static_cast<int>(std::floor(cmd.clip.x + 0.5f));
    int x1 = static_cast<int>(std::floor(cmd.clip.x + cmd.clip.width + 0.5f));
    int y0 = static_cast<int>(std::floor(height_ - (cmd.clip.y + cmd.clip.height) + 0.5f));
    int y1 = static_cast<int>(std::floor(height_ - cmd.clip.y + 0.5f));
    // SDL reads an empty clip rectangle as "no clipping"; an empty mask shows nothing.
    if (x1 <= x0 || y1 <= y0) return false;
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(sdl_, &r);
    clipOn_ = true;
    return true;
}

void Renderer::Draw(const DrawCommand& cmd) {
    if (!ApplyClip(cmd)) return;
    float scale = PixelScale(cmd.space);
    tessellate::Mesh& mesh = scratchMesh;
    mesh.Clear();
    switch (cmd.kind) {
        case DrawKind::Rect: {
            Vec2 h = cmd.size * 0.5f;
            // Top-left first, as for textured quads (see DrawTexturedQuad).
            for (Vec2 c : {Vec2{-h.x, h.y}, Vec2{h.x, h.y}, Vec2{h.x, -h.y}, Vec2{-h.x, -h.y}})
                mesh.vertices.push_back(ToPixels(cmd.space, cmd.center + Vec2::Rotate(c, cmd.rotationDeg)));
            mesh.indices = {0, 1, 2, 0, 2, 3};
            break;
        }
        case DrawKind::Circle: {
            float r = cmd.size.x * scale;
            if (!(r > 0)) return;
            tessellate::Circle(ToPixels(cmd.space, cmd.center), r, tessellate::CircleSegments(r), mesh);
            break;
        }
        case DrawKind::Polygon: {
            mesh.indices = tessellate::Polygon(cmd.points);
            for (Vec2 p : cmd.points) mesh.vertices.push_back(ToPixels(cmd.space, p));
            break;
        }
        case DrawKind::Line: {
            std::vector<Vec2> px;
            px.reserve(cmd.points.size());
            for (Vec2 p : cmd.points) px.push_back(ToPixels(cmd.space, p));
            tessellate::Polyline(px, std::max(1.0f, cmd.lineWidth * scale), mesh);
            break;
        }
        case DrawKind::Text:
            DrawText(cmd);
            return;
        case DrawKind::Mesh:
            DrawMesh(cmd);
            return;
        case DrawKind::Image: {
            if (!cmd.image) return;
            // The whole image's size on screen: the drawn box is the uv part of it.
            Vec2 px{std::fabs(cmd.size.x) * scale / std::max(cmd.uv.width, 1e-3f),
                    std::fabs(cmd.size.y) * scale / std::max(cmd.uv.height, 1e-3f)};
            SDL_Texture* tex = TextureFor(cmd.image, px);
            if (!tex) return;
            Vec2 c = ToPixels(cmd.space, cmd.center);
            Vec2 half = cmd.size * (0.5f * scale);
            const Color& l = cmd.lift;
            if (l.r <= 0 && l.g <= 0 && l.b <= 0) {
                DrawTexturedQuad(tex, c, half, cmd.rotationDeg, cmd.uv, cmd.flipX, cmd.color);
                return;
            }
            // color = lift + (1 - lift) x m for white pixels: draw the image tinted by m, then add
            // the lift where the image is (its silhouette, added in the lift's colour).
            auto unlift = [](float col, float lift) { return lift >= 1 ? 0.0f : std::clamp((col - lift) / (1 - lift), 0.0f, 1.0f); };
            Color m{unlift(cmd.color.r, l.r), unlift(cmd.color.g, l.g), unlift(cmd.color.b, l.b), cmd.color.a};
            DrawTexturedQuad(tex, c, half, cmd.rotationDeg, cmd.uv, cmd.flipX, m);
            if (SDL_Texture* sil = SilhouetteFor(cmd.image, px))
                DrawTexturedQuad(sil, c, half, cmd.rotationDeg, cmd.uv, cmd.flipX,
                                 Color{std::clamp(l.r, 0.0f, 1.0f), std::clamp(l.g, 0.0f, 1.0f), std::clamp(l.b, 0.0f, 1.0f), cmd.color.a});
            return;
        }
    }
    DrawTriangles(mesh.vertices, mesh.indices, cmd.color);
}

void Renderer::DrawText(const DrawCommand& cmd) {
    if (cmd.text.empty()) return;
    float scale = PixelScale(cmd.space);
    TextRenderer::Layout layout;
    if (!text_->LayoutText(cmd.text, cmd.fontSize * scale, cmd.wrapWidth * scale, layout)) return;
    // Laid out in y-up pixels around the anchor, then turned about it.
    Vec2 anchor = ToPixels(cmd.space, cmd.center);
    float top = layout.size.y * 0.5f;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const auto& line = layout.lines[i];
        int w = 0, h = 0;
        SDL_Texture* tex = text_->LineTexture(sdl_, layout.fontPixels, line.text, w, h);
        if (!tex) continue;
        Vec2 half{w * layout.scale * 0.5f, h * layout.scale * 0.5f};
        float x = cmd.align == TextAlign::Left ? half.x : cmd.align == TextAlign::Right ? -half.x : 0.0f;
        float y = top - layout.lineHeight * static_cast<float>(i) - half.y;
        Vec2 offset = Vec2::Rotate({x, y}, cmd.rotationDeg);
        Vec2 center{anchor.x + offset.x, anchor.y - offset.y};  // render pixels have y down
        DrawTexturedQuad(tex, center, half, cmd.rotationDeg, Rect{0, 0, 1, 1}, false, cmd.color);
    }
}

void Renderer::DrawTriangles(const std::vector<Vec2>& pts, const std::vector<int>& indices, Color color) {
    if (indices.empty()) return;
    SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    auto& v = scratchVertices;
    v.clear();
    for (Vec2 p : pts) v.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{0, 0}});
    SDL_RenderGeometry(sdl_, nullptr, v.data(), static_cast<int>(v.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void Renderer::DrawMesh(const DrawCommand& cmd) {
    const int n = static_cast<int>(cmd.points.size());
    bool fits = cmd.indices.size() % 3 == 0 && (!cmd.image || static_cast<int>(cmd.uvs.size()) == n);
    for (int i : cmd.indices) fits = fits && i >= 0 && i < n;
    if (!fits) {
        Log::Error("Mesh of " + cmd.owner + " not drawn: its indices or uvs do not fit its " + std::to_string(n) +
                   " points");
        return;
    }
    if (cmd.indices.empty()) return;
    SDL_Color c = ToSdl(cmd.color);
    if (c.a == 0) return;
    auto& v = scratchVertices;
    v.clear();
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (int k = 0; k < n; ++k) {
        Vec2 p = ToPixels(cmd.space, cmd.points[k]);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        // uv has its origin bottom-left; texture rows run top down.
        SDL_FPoint uv = cmd.image ? SDL_FPoint{cmd.uvs[k].x, 1.0f - cmd.uvs[k].y} : SDL_FPoint{0, 0};
        v.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, c, uv});
    }
    SDL_Texture* tex = nullptr;
    if (cmd.image) {
        // An SVG is rasterised at the size the mesh covers on screen.
        tex = TextureFor(cmd.image, Vec2{std::max(1.0f, hi.x - lo.x), std::max(1.0f, hi.y - lo.y)});
        if (!tex) return;
    }
    SDL_RenderGeometry(sdl_, tex, v.data(), n, cmd.indices.data(), static_cast<int>(cmd.indices.size()));
}

void Renderer::DrawTexturedQuad(SDL_Texture* tex, Vec2 center, Vec2 half, float rotationDeg, Rect uv,
                                bool flipX, Color color) {
    SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    float u0 = uv.x, u1 = uv.x + uv.width;
    if (flipX) std::swap(u0, u1);
    // uv has its origin bottom-left; texture rows run top down.
    float vBottom = 1.0f - uv.y, vTop = 1.0f - (uv.y + uv.height);
    struct Corner {
        Vec2 local;  // y up
        float u, v;
    };
    // Top-left first, clockwise on screen: SDL's software renderer turns an unrotated quad into a
    // plain copy and reads its source rectangle assuming this order.
    const Corner corners[4] = {{{-half.x, half.y}, u0, vTop},
                               {{half.x, half.y}, u1, vTop},
                               {{half.x, -half.y}, u1, vBottom},
                               {{-half.x, -half.y}, u0, vBottom}};
    SDL_Vertex v[4];
    for (int k = 0; k < 4; ++k) {
        Vec2 p = Vec2::Rotate(corners[k].local, rotationDeg);
        v[k] =
            SDL_Vertex{SDL_FPoint{center.x + p.x, center.y - p.y}, c, SDL_FPoint{corners[k].u, corners[k].v}};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdl_, tex, v, 4, indices, 6);
}

SDL_Texture* Renderer::TextureFor(const ImageRef& image, Vec2 pixelSize) {
    if (image->isVector()) {
        if (ImageData::Raster* r = RasterFor(image, pixelSize)) return r->texture;
        if (image->isVector()) return nullptr;  // else it fell back to its natural-size pixels
    }
    if (image->texture_) return image->texture_;
    if (!image->surface_) return nullptr;
    image->texture_ = SDL_CreateTextureFromSurface(sdl_, image->surface_);
    if (!image->texture_) {
        Log::Error("Cannot make a texture for image " + image->path + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(image->texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(image->texture_, SDL_ScaleModeLinear);
    textured_.push_back(image);
    return image->texture_;
}

ImageData::Raster* Renderer::RasterFor(const ImageRef& image, Vec2 pixelSize) {
    if (image->width <= 0 || image->height <= 0) return nullptr;
    // Uniform scale that covers the box on both axes; the width rounded up to a step, so a size
    // that changes a little every frame (a scale sequence) reuses a few rasters.
    float s = std::max(pixelSize.x / image->width, pixelSize.y / image->height);
    if (!(s > 0)) return nullptr;  // nothing to cover
    const int step = ImageData::kRasterStep, cap = ImageData::kMaxRasterSize;
    float maxScale = static_cast<float>(cap) / static_cast<float>(std::max(image->width, image->height));
    s = std::min(s, maxScale);
    int w = static_cast<int>(std::ceil(image->width * s / step - 1e-4f)) * step;
    w = std::clamp(w, step, cap);
    for (ImageData::Raster& r : image->rasters_)
        if (r.width == w) {
            r.lastDrawn = frame_ + 1;
            return &r;
        }
    SDL_RWops* rw = SDL_RWFromConstMem(image->svg_.data(), static_cast<int>(image->svg_.size()));
    SDL_Surface* raster = rw ? IMG_LoadSizedSVG_RW(rw, w, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!raster) {
        Log::Error("Cannot rasterise image " + image->path + ": " + IMG_GetError());
        SvgPixels(*image);
        image->svg_.clear();  // drawn from its natural-size pixels from now on
        return nullptr;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl_, raster);
    if (!tex) {
        Log::Error("Cannot make a texture for image " + image->path + ": " + SDL_GetError());
        SDL_FreeSurface(raster);
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    if (static_cast<int>(image->rasters_.size()) >= ImageData::kMaxRasters) {
        auto oldest = std::min_element(image->rasters_.begin(), image->rasters_.end(),
                                       [](const auto& a, const auto& b) { return a.lastDrawn < b.lastDrawn; });
        SDL_DestroyTexture(oldest->texture);
        if (oldest->silhouette) SDL_DestroyTexture(oldest->silhouette);
        SDL_FreeSurface(oldest->pixels);
        image->rasters_.erase(oldest);
    }
    if (image->rasters_.empty() && !image->texture_) textured_.push_back(image);
    image->rasters_.push_back(ImageData::Raster{w, raster->h, raster, tex, nullptr, frame_ + 1});
    return &image->rasters_.back();
}

namespace {
// A texture of the surface's shape: white wherever it has alpha, added onto what is below.
SDL_Texture* MakeSilhouette(SDL_Renderer* sdl, SDL_Surface* src) {
    if (!src) return nullptr;
    SDL_Surface* white = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!white) return nullptr;
    SDL_LockSurface(white);
    for (int y = 0; y < white->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(white->pixels) + y * white->pitch);
        for (int x = 0; x < white->w; ++x) row[x] |= 0x00FFFFFFu;
    }
    SDL_UnlockSurface(white);
    SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, white);
    SDL_FreeSurface(white);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_ADD);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}
}  // namespace

SDL_Texture* Renderer::SilhouetteFor(const ImageRef& image, Vec2 pixelSize) {
    if (image->isVector()) {
        ImageData::Raster* r = RasterFor(image, pixelSize);
        if (!r) return nullptr;
        if (!r->silhouette) r->silhouette = MakeSilhouette(sdl_, r->pixels);
        return r->silhouette;
    }
    if (!image->silhouette_) image->silhouette_ = MakeSilhouette(sdl_, image->surface_);
    return image->silhouette_;
}

void Renderer::DestroyImageTextures() {
    for (auto& weak : textured_)
        if (ImageRef image = weak.lock()) image->DropTextures();
    textured_.clear();
}

namespace {
// Images larger than this on a side are refused when loaded: rasterising one would stall the game
// for seconds and hold gigabytes.
constexpr int kMaxImageSide = 4096;
}  // namespace

namespace {
// PNG bytes into memory: the file is then written with every error seen (the image library's own
// file writer reports a full disk as success).
bool EncodePng(SDL_Surface* surface, std::vector<char>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<char>*>(ctx->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* ctx, Sint64, int whence) -> Sint64 {
        // Only asked where it stands: writes always append.
        if (whence != RW_SEEK_CUR && whence != RW_SEEK_END) return -1;
        return static_cast<Sint64>(static_cast<std::vector<char>*>(ctx->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t num) -> size_t {
        auto* buf = static_cast<std::vector<char>*>(ctx->hidden.unknown.data1);
        const char* p = static_cast<const char*>(data);
        buf->insert(buf->end(), p, p + size * num);
        return num;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return IMG_SavePNG_RW(surface, rw, 1) == 0 && !out.empty();
}

bool WriteWholeFile(const std::string& path, const std::vector<char>& bytes, std::string& why) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = n < 0 ? std::strerror(errno) : "nothing was written";
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}
}  // namespace

bool Renderer::SavePng(const std::string& path, int scale) {
    if (!open_) {
        Log::Error("Cannot save " + path + ": the renderer is not running");
        return false;
    }
    if (scale < 1 || static_cast<long long>(scale) * std::max(width_, height_) > kMaxImageSide * 2) {
        Log::Error("Cannot save " + path + ": the enlargement " + std::to_string(scale) + " is out of range");
        return false;
    }
    DrawLastFrame();
    StartImageLib();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, kFrameFormat);
    if (!shot) {
        Log::Error("Cannot save " + path + ": " + SDL_GetError());
        return false;
    }
    if (target_) SDL_SetRenderTarget(sdl_, target_);
    int rc = SDL_RenderReadPixels(sdl_, nullptr, kFrameFormat, shot->pixels, shot->pitch);
    if (target_) SDL_SetRenderTarget(sdl_, nullptr);
    bool ok = false;
    std::vector<char> png;
    if (rc != 0)
        Log::Error("Cannot read the frame for " + path + ": " + SDL_GetError());
    else {
        SDL_Surface* out = shot;
        if (scale > 1) {
            out = SDL_CreateRGBSurfaceWithFormat(0, width_ * scale, height_ * scale, 32, kFrameFormat);
            if (out && SDL_BlitScaled(shot, nullptr, out, nullptr) != 0) {
                SDL_FreeSurface(out);
                out = nullptr;
            }
        }
        if (!out)
            Log::Error("Cannot enlarge the frame for " + path + ": " + SDL_GetError());
        else if (!EncodePng(out, png))
            Log::Error("Cannot save " + path + ": " + IMG_GetError());
        else if (std::string why; !WriteWholeFile(path, png, why))
            Log::Error("Cannot save " + path + ": " + why);
        else
            ok = true;
        if (out && out != shot) SDL_FreeSurface(out);
    }
    SDL_FreeSurface(shot);
    return ok;
}

bool Renderer::SaveImagePng(const ImageRef& image, const std::string& path) {
    if (!image || !SvgPixels(*image)) {
        Log::Error("Cannot save " + path + ": the image has no pixels");
        return false;
    }
    StartImageLib();
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(image->surface_, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) {
        Log::Error("Cannot save " + path + ": " + SDL_GetError());
        return false;
    }
    bool ok = false;
    std::vector<char> png;
    if (!EncodePng(rgb, png))
        Log::Error("Cannot save " + path + ": " + IMG_GetError());
    else if (std::string why; !WriteWholeFile(path, png, why))
        Log::Error("Cannot save " + path + ": " + why);
    else
        ok = true;
    SDL_FreeSurface(rgb);
    return ok;
}

ImageRef Renderer::RenderToImage(const Camera2D& camera, std::uint32_t layerMask, int width, int height) {
    auto image = std::make_shared<ImageData>();
    image->width = std::max(1, width);
    image->height = std::max(1, height);
    image->path = "render texture";
    if (!open_) return image;
    SDL_Texture* target = SDL_CreateTexture(sdl_, kFrameFormat, SDL_TEXTUREACCESS_TARGET, image->width, image->height);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, image->width, image->height, 32, kFrameFormat);
    if (!target || !pixels) {
        Log::Error(std::string("Cannot render into a texture: ") + SDL_GetError());
        if (target) SDL_DestroyTexture(target);
        if (pixels) SDL_FreeSurface(pixels);
        return image;
    }
    const int savedW = width_, savedH = height_;
    const Camera2D savedCamera = frameCamera_;
    width_ = image->width;
    height_ = image->height;
    frameCamera_ = camera;
    frameCamera_.pixelWidth = image->width;
    frameCamera_.pixelHeight = image->height;
    SDL_SetRenderTarget(sdl_, target);
    SDL_RenderSetClipRect(sdl_, nullptr);
    clipOn_ = false;
    ClearFrame();
    SettleLastFrame();
    for (const DrawCommand& cmd : lastFrame_) {
        if (cmd.space != DrawSpace::World || cmd.ownerObject == 0) continue;
        auto* owner = dynamic_cast<GameObject*>(ObjectLookup(cmd.ownerObject));
        if (!owner || owner->layer() < 0 || owner->layer() > 31 || ((layerMask >> owner->layer()) & 1u) == 0) continue;
        Draw(cmd);
    }
    SDL_RenderReadPixels(sdl_, nullptr, kFrameFormat, pixels->pixels, pixels->pitch);
    SDL_SetRenderTarget(sdl_, target_);
    SDL_DestroyTexture(target);
    width_ = savedW;
    height_ = savedH;
    frameCamera_ = savedCamera;
    image->surface_ = pixels;
    return image;
}

void Renderer::SetFrameSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    camera_.pixelWidth = width_;
    camera_.pixelHeight = height_;
    if (!open_) return;
    if (window_) {
        if (target_) SDL_DestroyTexture(target_);
        target_ = SDL_CreateTexture(sdl_, kFrameFormat, SDL_TEXTUREACCESS_TARGET, width_, height_);
        if (target_) SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
        return;
    }
    // Headless: a new offscreen frame; textures belong to the old software renderer.
    DestroyImageTextures();
    if (text_) text_->DropTextures();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, kFrameFormat);
    sdl_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!sdl_) {
        Log::Error(std::string("Cannot resize the offscreen frame: ") + SDL_GetError());
        open_ = false;
        return;
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    ClearFrame();
}

Vec2 Renderer::WindowToScreen(Vec2 windowPixels) const {
    if (!window_) return {windowPixels.x, static_cast<float>(height_) - windowPixels.y};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_FRect box = Letterbox(width_, height_, std::max(1, ww), std::max(1, wh));
    float scale = box.w / static_cast<float>(width_);
    Vec2 logical{(windowPixels.x - box.x) / scale, (windowPixels.y - box.y) / scale};
    return {logical.x, static_cast<float>(height_) - logical.y};
}

namespace {
bool EndsWithSvg(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".svg";
}

// The whole file, or nothing when it cannot be read.
bool ReadFile(const std::string& path, std::string& out) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    Sint64 size = SDL_RWsize(rw);
    bool ok = size >= 0;
    if (ok) {
        out.resize(static_cast<size_t>(size));
        ok = size == 0 || SDL_RWread(rw, out.data(), 1, out.size()) == out.size();
    }
    SDL_RWclose(rw);
    return ok;
}

// The natural size of an SVG from its root element's width and height when both are plain pixel
// numbers, as the rasteriser reads them (a fraction rounded up); false for anything else (units,
// percentages, missing sizes), which the rasteriser's own reading decides.
bool SvgNaturalSize(const std::string& svg, int& w, int& h) {
    const size_t open = svg.find("<svg");
    const size_t close = open == std::string::npos ? std::string::npos : svg.find('>', open);
    if (close == std::string::npos) return false;
    const std::string tag = svg.substr(open, close - open);
    auto attr = [&tag](const std::string& name, int& out) {
        for (size_t p = tag.find(name + "="); p != std::string::npos; p = tag.find(name + "=", p + 1)) {
            if (p == 0 || !std::isspace(static_cast<unsigned char>(tag[p - 1]))) continue;
            size_t v = p + name.size() + 1;
            if (v >= tag.size() || (tag[v] != '"' && tag[v] != '\'')) return false;
            const size_t end = tag.find(tag[v], v + 1);
            if (end == std::string::npos) return false;
            std::string value = tag.substr(v + 1, end - v - 1);
            if (value.size() > 2 && value.compare(value.size() - 2, 2, "px") == 0) value.resize(value.size() - 2);
            char* stop = nullptr;
            const double d = std::strtod(value.c_str(), &stop);
            if (value.empty() || *stop != '\0' || !(d > 0) || d > 1e6) return false;
            out = static_cast<int>(std::ceil(d));
            return true;
        }
        return false;
    };
    return attr("width", w) && attr("height", h);
}

// The size an SVG's viewBox gives ("min-x min-y width height"), which the rasteriser takes when
// the root states no plain pixel size; false when there is none.
bool SvgViewBoxSize(const std::string& svg, double& w, double& h) {
    const size_t open = svg.find("<svg");
    const size_t close = open == std::string::npos ? std::string::npos : svg.find('>', open);
    if (close == std::string::npos) return false;
    const size_t p = svg.find("viewBox=", open);
    if (p == std::string::npos || p > close || p + 9 >= svg.size()) return false;
    double x = 0, y = 0;
    return std::sscanf(svg.c_str() + p + 9, "%lf%*[ ,]%lf%*[ ,]%lf%*[ ,]%lf", &x, &y, &w, &h) == 4;
}

// The SVG text rasterised at a width (0: its own size); null with SDL's error set when it makes no
// image.
SDL_Surface* RasteriseSvg(const std::string& svg, int width) {
    SDL_Surface* raster = nullptr;
    if (SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()))) {
        raster = IMG_LoadSizedSVG_RW(rw, width, 0);
        SDL_RWclose(rw);
    }
    if (raster && (raster->w <= 0 || raster->h <= 0)) {
        SDL_FreeSurface(raster);
        raster = nullptr;
        SDL_SetError("the SVG has no size");
    }
    return raster;
}
}  // namespace

// A sized SVG's natural-size pixels, a raster a few pixels wide, made the first time a fallback or a
// save asks for them.
SDL_Surface* Renderer::SvgPixels(ImageData& image) {
    if (image.surface_ || image.svg_.empty()) return image.surface_;
    StartImageLib();
    SDL_Surface* raster = RasteriseSvg(image.svg_, ImageData::kRasterStep);
    if (!raster) return nullptr;
    image.surface_ = SDL_ConvertSurfaceFormat(raster, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raster);
    return image.surface_;
}

ImageRef Renderer::LoadImage(const std::string& path) {
    // A failure is remembered too, so a broken file is logged once and its users draw shapes.
    if (auto it = images_.find(path); it != images_.end()) return it->second;
    StartImageLib();
    std::string svg;
    const bool vector = EndsWithSvg(path);
    bool sized = false;
    int naturalW = 0, naturalH = 0;
    SDL_Surface* loaded = nullptr;
    if (vector) {
        if (!ReadFile(path, svg)) {
            Log::Error("Cannot load image " + path + ": " + SDL_GetError());
            images_[path] = nullptr;
            return nullptr;
        }
        // Where the root element states a plain size, that is all a load needs: the text is parsed
        // when a size of it is first drawn, and the small natural-size pixels the fallbacks use are
        // made only if one asks (SvgPixels). Else a raster at its own size checks that the file is an
        // image at all and gives the size.
        sized = SvgNaturalSize(svg, naturalW, naturalH);
        double boxW = 0, boxH = 0;
        const int limit = kMaxImageSide;
        if ((sized && (naturalW > limit || naturalH > limit)) ||
            (!sized && SvgViewBoxSize(svg, boxW, boxH) && (boxW > limit || boxH > limit))) {
            Log::Error("Cannot load image " + path + ": it is larger than " + std::to_string(limit) +
                       " px a side (" + (sized ? std::to_string(naturalW) + " x " + std::to_string(naturalH)
                                               : std::to_string(static_cast<long long>(boxW)) + " x " +
                                                     std::to_string(static_cast<long long>(boxH))) +
                       ")");
            images_[path] = nullptr;
            return nullptr;
        }
        if (sized) {
            auto image = std::make_shared<ImageData>();
            image->width = naturalW;
            image->height = naturalH;
            image->path = path;
            image->svg_ = std::move(svg);
            images_[path] = image;
            return image;
        }
        loaded = RasteriseSvg(svg, 0);
    } else {
        loaded = IMG_Load(path.c_str());
    }
    if (!loaded) {
        Log::Error("Cannot load image " + path + ": " + IMG_GetError());
        images_[path] = nullptr;
        return nullptr;
    }
    if (loaded->w > kMaxImageSide || loaded->h > kMaxImageSide) {
        Log::Error("Cannot load image " + path + ": it is larger than " + std::to_string(kMaxImageSide) +
                   " px a side (" + std::to_string(loaded->w) + " x " + std::to_string(loaded->h) + ")");
        SDL_FreeSurface(loaded);
        images_[path] = nullptr;
        return nullptr;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!converted) {
        Log::Error("Cannot convert image " + path + ": " + SDL_GetError());
        images_[path] = nullptr;
        return nullptr;
    }
    auto image = std::make_shared<ImageData>();
    image->width = sized ? naturalW : converted->w;
    image->height = sized ? naturalH : converted->h;
    image->path = path;
    image->surface_ = converted;
    image->svg_ = std::move(svg);
    images_[path] = image;
    return image;
}

Vec2 Renderer::MeasureText(const std::string& text, float fontSize, float wrapWidth) {
    return text_->Measure(text, fontSize, wrapWidth);
}

}  // namespace engine
