#pragma once
// The 2D renderer. Game code submits draw commands during a frame; EndFrame sorts them into draw
// order, rasterises them through SDL2's renderer and shows the frame in a window, or keeps it for an
// offscreen surface when running headless. Both back ends share one rasteriser path, so a
// screenshot (SavePng) looks the same in both, and tests read back what was drawn (LastFrame).
// Headless, a frame is rasterised only when something reads its pixels (DrawLastFrame, which
// SavePng calls): nothing of the game's state depends on drawing, and software rasterising is most
// of a headless run's time. LORNFIELD_DRAW_EVERY_FRAME set in the environment (or
// SetDrawEveryFrame) rasterises every frame, to show that the last frame comes out the same.
//
// Coordinates: world space is y up, in world units, seen through the orthographic main camera.
// Screen space is the logical frame (540 x 960 by default) in pixels, origin bottom-left, y up.
// In a window the logical frame is scaled to fit and letterboxed.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// Which world plane the camera looks at. XY: the side view of the levels (z is depth). XZ: from
// above, as on the world map: x and z on screen, the height y as depth (higher draws nearer).
enum class ViewPlane { XY = 0, XZ = 1 };

struct Camera2D {
    Vec2 position{0, 0};  // in view coordinates (x, y for XY; x, z for XZ)
    ViewPlane viewPlane = ViewPlane::XY;
    float orthographicSize = 5;  // half the view height in world units
    Color background{0.2f, 0.25f, 0.3f, 1};
    int pixelWidth = 540, pixelHeight = 960;  // logical screen size

    float Aspect() const;                  // width / height
    float PixelsPerUnit() const;           // logical pixels per world unit
    Vec2 WorldToScreen(Vec2 world) const;  // screen pixels, origin bottom-left, y up
    Vec2 ScreenToWorld(Vec2 screen) const;
    Rect WorldView() const;  // the world rectangle the camera sees

    // A world point in view coordinates (what the 2D drawing works in), its depth for draw order
    // (larger is farther), and back: a view point on the plane through `height` (XZ: y = height).
    Vec2 Project(Vec3 world) const;
    float Depth(Vec3 world) const;
    Vec3 Unproject(Vec2 view, float height = 0) const;
    Vec2 WorldPointToScreen(Vec3 world) const { return WorldToScreen(Project(world)); }
};

// A decoded image. The pixels stay in memory; the renderer makes a texture from them on first draw
// and again after a renderer restart.
//
// An SVG file (".svg") is kept as its text and rasterised by SDL2_image at the pixel size the
// screen needs when it is drawn: one texture per size (widths in steps of kRasterStep pixels, at
// most kMaxRasterSize), the least recently drawn dropped beyond kMaxRasters sizes. `width` and
// `height` are then the file's own size, which gives the aspect and a widget's native size.
struct ImageData {
    static constexpr int kRasterStep = 8;
    static constexpr int kMaxRasterSize = 2048;
    static constexpr int kMaxRasters = 4;

    int width = 0, height = 0;
    std::string path;

    bool isVector() const { return !svg_.empty(); }
    // The widths of the rasterised sizes held now (SVG), least recently drawn first.
    std::vector<int> rasterWidths() const;

    ImageData() = default;
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;
    ~ImageData();

private:
    friend class Renderer;
    struct Raster {
        int width = 0, height = 0;
        SDL_Surface* pixels = nullptr;      // kept for the silhouette
        SDL_Texture* texture = nullptr;
        SDL_Texture* silhouette = nullptr;  // white where the image is, made when first needed
        std::uint64_t lastDrawn = 0;
    };
    void DropTextures();
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* texture_ = nullptr;  // of the live renderer; dropped when it shuts down
    SDL_Texture* silhouette_ = nullptr;
    std::string svg_;                 // the SVG text; empty for bitmaps
    std::vector<Raster> rasters_;     // SVG textures by size, of the live renderer
};
using ImageRef = std::shared_ptr<ImageData>;

enum class DrawSpace { World, Screen };  // Screen: logical pixels, origin bottom-left
enum class DrawKind { Rect, Circle, Polygon, Line, Text, Image, Mesh };
enum class TextAlign { Left, Center, Right };

// One thing to draw. Lengths (size, lineWidth, fontSize, wrapWidth) are in the units of the
// command's space: world units for World, logical pixels for Screen.
struct DrawCommand {
    DrawKind kind = DrawKind::Rect;
    DrawSpace space = DrawSpace::World;
    Color color;
    Vec2 center;
    Vec2 size;                 // Rect/Image: the box centred on center; Circle: size.x is the radius
    float rotationDeg = 0;     // counter-clockwise, about center (Rect, Image, Text)
    std::vector<Vec2> points;  // Polygon: a simple polygon, filled; Line: an open polyline (absolute)
    float lineWidth = 0.05f;
    // Text: center is the anchor. Left/Right alignment puts the anchor at the left/right edge of
    // each line; the block of lines is centred vertically on the anchor. wrapWidth 0: no wrapping.
    std::string text;
    float fontSize = 32;
    TextAlign align = TextAlign::Center;
    float wrapWidth = 0;
    // Image: uv is the part of the image drawn, in 0..1 with origin bottom-left; color tints it:
    // it is the colour the image's white pixels get. `lift` raises every pixel towards its colour
    // (a material's "_Black": white lift draws the image as a white silhouette); black: none.
    ImageRef image;
    Color lift{0, 0, 0, 0};
    Rect uv{0, 0, 1, 1};
    bool flipX = false;
    // Mesh: triangles over `points` (absolute, in the command's space), three entries of `indices`
    // per triangle. With an image, `uvs` gives each point's place in it (0..1, origin bottom-left,
    // one per point) and color tints it; without one the triangles are filled with color. A mesh
    // whose indices or uvs do not fit its points is logged and not drawn.
    std::vector<Vec2> uvs;
    std::vector<int> indices;
    // Ordering: see Renderer::EndFrame.
    int sortingLayer = 0;
    int sortingOrder = 0;
    float z = 0;
    Rect clip{};  // screen-space clip rectangle (UI masks), used when clipped is set
    bool clipped = false;
    std::string owner;  // name of what drew it, for tests
    std::uint64_t ownerObject = 0;  // the object that drew it (its layer decides layer-masked renders)
};

class TextRenderer;

class Renderer {
public:
    static Renderer& Get();

    // Headless: an offscreen software surface, no display needed. Otherwise a resizable window;
    // when it cannot be made, the error is logged and the renderer runs headless. Calling Init again
    // restarts the renderer.
    bool Init(bool headless, int width = 540, int height = 960, const char* title = "Lornfield");
    void Shutdown();
    bool IsHeadless() const;
    bool IsOpen() const;  // initialised (window or offscreen surface)
    Camera2D& MainCamera();
    int Width() const;  // logical size
    int Height() const;

    void BeginFrame();  // clears the queue
    void Submit(DrawCommand cmd);
    // Commands made only when the frame is read (drawn, or looked at through LastFrame): `make`
    // appends them, in the place of the queue where it was submitted. It must not depend on state
    // that changes after the submission (copy what it needs).
    using CommandSource = std::function<void(std::vector<DrawCommand>& out)>;
    void SubmitDeferred(CommandSource make);
    // Sorts the queue into draw order, rasterises it and presents it (window). Order: World before
    // Screen; within a space by sortingLayer, then sortingOrder, then z descending (larger z is
    // farther from the camera, so it is drawn first), then submission order.
    // Without Init, the frame is still sorted and recorded, just not rasterised. A window rasterises
    // at once; headless waits for DrawLastFrame. Deferred commands are made and the frame is sorted
    // when it is first read, so a frame nothing reads costs no sorting.
    void EndFrame();
    const std::vector<DrawCommand>& LastFrame() const;  // the last frame, in draw order
    // Rasterises the last frame unless that was done: the first step of every reader of its pixels
    // (screenshots, a frame recorder, a render into a texture). It draws with the camera as it was
    // at EndFrame.
    void DrawLastFrame();
    void SetDrawEveryFrame(bool on);
    bool DrawsEveryFrame() const;
    std::uint64_t RasterizedFrames() const { return rasterized_; }  // since start-up

    // The last frame, enlarged `scale` times (a whole factor, 1 or more); false (logged) on failure.
    bool SavePng(const std::string& path, int scale = 1);
    // An image rendered into a texture (RenderToImage), as 24-bit RGB; false (logged) on failure.
    bool SaveImagePng(const ImageRef& image, const std::string& path);
    // The last frame's world-space commands of objects whose layer (as it is now) is in
    // `layerMask`, drawn through `camera` into a new image of width x height pixels. Without a
    // running renderer the image has its size and no pixels.
    ImageRef RenderToImage(const Camera2D& camera, std::uint32_t layerMask, int width, int height);
    // Changes the logical frame size: the frame is drawn at this size and scaled onto the window.
    void SetFrameSize(int width, int height);
    // Window pixels (top-left origin) to logical screen pixels (bottom-left origin), undoing the
    // letterboxing. Headless: the window is the logical frame.
    Vec2 WindowToScreen(Vec2 windowPixels) const;

    SDL_Window* NativeWindow() const;  // the window, null when headless

    // PNG and the like, or SVG (drawn at the size it takes on screen); cached by path. Null when
    // unreadable, logged once per path: callers draw their shape instead.
    ImageRef LoadImage(const std::string& path);
    // Size of a text block in the units of fontSize (as the text would be laid out when drawn).
    Vec2 MeasureText(const std::string& text, float fontSize, float wrapWidth = 0);

    ~Renderer();

private:
    Renderer();
    bool OpenWindow(const char* title);
    void CloseWindow();
    void ClearFrame();
    void Rasterize();
    bool ApplyClip(const DrawCommand& cmd);  // false: the clip is empty, draw nothing
    void Draw(const DrawCommand& cmd);
    void DrawText(const DrawCommand& cmd);
    void DrawTriangles(const std::vector<Vec2>& pts, const std::vector<int>& indices, Color color);
    void DrawMesh(const DrawCommand& cmd);
    void DrawTexturedQuad(SDL_Texture* tex, Vec2 center, Vec2 halfSize, float rotationDeg, Rect uv,
                          bool flipX, Color color);
    // The texture of an image for drawing it whole at `pixelSize` (render pixels).
    SDL_Texture* TextureFor(const ImageRef& image, Vec2 pixelSize);
    // The SVG's raster for that size, made when missing; null when it cannot be made.
    ImageData::Raster* RasterFor(const ImageRef& image, Vec2 pixelSize);
    SDL_Surface* SvgPixels(ImageData& image);
    // The white silhouette of the texture TextureFor gave last for this image and size.
    SDL_Texture* SilhouetteFor(const ImageRef& image, Vec2 pixelSize);
    Vec2 ToPixels(DrawSpace space, Vec2 p) const;  // to SDL render coordinates (top-left origin)
    float PixelScale(DrawSpace space) const;
    void DestroyImageTextures();
    // Makes the deferred commands of the last frame and sorts it into draw order, once.
    void SettleLastFrame() const;

    bool open_ = false;
    bool headless_ = true;
    int width_ = 540, height_ = 960;
    Camera2D camera_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless frame
    SDL_Texture* target_ = nullptr;   // window: the logical frame, scaled onto the window
    bool videoInited_ = false;
    bool clipOn_ = false;
    bool drawEveryFrame_ = false;
    bool drawPending_ = false;  // the last frame is not rasterised yet
    Camera2D frameCamera_;      // the camera at the last EndFrame, which the rasteriser draws with
    std::uint64_t rasterized_ = 0;
    std::vector<DrawCommand> queue_;
    struct Deferred {
        std::size_t at;  // place in the queue when submitted
        CommandSource make;
    };
    std::vector<Deferred> deferredQueue_;
    struct SortKey {
        float z;
        int layer, order;
        std::uint32_t seq;  // submission order
        bool screen;
    };
    // The last frame; unsettled (unsorted, deferred commands not made) until SettleLastFrame.
    mutable std::vector<DrawCommand> lastFrame_;
    mutable std::vector<Deferred> deferredLast_;
    mutable bool lastSettled_ = true;
    mutable std::vector<DrawCommand> scratch_;
    mutable std::vector<SortKey> keys_;
    std::map<std::string, ImageRef> images_;
    std::vector<std::weak_ptr<ImageData>> textured_;  // images holding a texture of this renderer
    std::unique_ptr<TextRenderer> text_;
    uint64_t frame_ = 0;
};

}  // namespace engine
