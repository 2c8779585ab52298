#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/kernel/log.h"
#include "engine/render/renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/render/tessellate.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Rgba {
    int r, g, b, a;
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::StartCapture();
        dir_ = fs::temp_directory_path() / ("lornfield_render_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        ASSERT_TRUE(R().Init(true));
        R().MainCamera() = Camera2D{};
        R().BeginFrame();
    }
    void TearDown() override {
        R().Shutdown();
        if (frame_) SDL_FreeSurface(frame_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
        Log::StopCapture();
        Log::SetEcho(true);
    }
    static Renderer& R() { return Renderer::Get(); }
    std::string Temp(const std::string& name) const { return (dir_ / name).string(); }
    // An image drawn in screen space, centred on `center`.
    static DrawCommand ScreenImage(const ImageRef& image, Vec2 center, Vec2 size) {
        DrawCommand c;
        c.kind = DrawKind::Image;
        c.space = DrawSpace::Screen;
        c.image = image;
        c.center = center;
        c.size = size;
        return c;
    }
    // Writes a text file into the test's folder and returns its path.
    std::string WriteTemp(const std::string& name, const char* text) const {
        std::string path = Temp(name);
        std::FILE* f = std::fopen(path.c_str(), "w");
        EXPECT_NE(f, nullptr) << path;
        if (f) {
            std::fputs(text, f);
            std::fclose(f);
        }
        return path;
    }
    // A 40 x 20 SVG: red on the left half, green on the right.
    std::string WriteHalvesSvg(const std::string& name) const {
        return WriteTemp(name, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" viewBox=\"0 0 40 20\">"
                               "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"#ff0000\"/>"
                               "<rect x=\"20\" y=\"0\" width=\"20\" height=\"20\" fill=\"#00ff00\"/></svg>");
    }

    // A 2 x 1 image: red on the left, blue on the right. Returns its path.
    std::string TwoColourPng() const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        EXPECT_NE(s, nullptr);
        if (!s) return "";
        auto* px = static_cast<Uint32*>(s->pixels);
        px[0] = SDL_MapRGBA(s->format, 255, 0, 0, 255);
        px[1] = SDL_MapRGBA(s->format, 0, 0, 255, 255);
        std::string path = Temp("two.png");
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
        return path;
    }

    // Ends the frame and reads it back through a PNG, as a screenshot would be.
    void EndFrameAndRead() {
        R().EndFrame();
        ReadFrame();
    }
    // Reads the last ended frame back through a PNG.
    void ReadFrame() {
        std::string path = Temp("frame.png");
        ASSERT_TRUE(R().SavePng(path));
        if (frame_) SDL_FreeSurface(frame_);
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        frame_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(frame_, nullptr);
        ASSERT_EQ(frame_->w, R().Width());
        ASSERT_EQ(frame_->h, R().Height());
    }
    // A pixel of the read frame, in screen coordinates (origin bottom-left).
    Rgba At(int x, int y) const {
        int row = frame_->h - 1 - y;
        auto* p = static_cast<const Uint8*>(frame_->pixels) + row * frame_->pitch + x * 4;
        Uint32 v;
        std::memcpy(&v, p, 4);
        Uint8 r, g, b, a;
        SDL_GetRGBA(v, frame_->format, &r, &g, &b, &a);
        return {r, g, b, a};
    }
    static bool Near(Rgba p, Color c, int tol = 2) {
        auto ch = [](float v) { return static_cast<int>(std::lround(v * 255)); };
        return std::abs(p.r - ch(c.r)) <= tol && std::abs(p.g - ch(c.g)) <= tol &&
               std::abs(p.b - ch(c.b)) <= tol;
    }
    Color Background() { return R().MainCamera().background; }

    static DrawCommand Box(Vec2 center, Vec2 size, Color color, DrawSpace space = DrawSpace::World) {
        DrawCommand c;
        c.kind = DrawKind::Rect;
        c.space = space;
        c.center = center;
        c.size = size;
        c.color = color;
        return c;
    }

    fs::path dir_;
    SDL_Surface* frame_ = nullptr;
};

TEST_F(RenderTest, HeadlessRunsWithoutDisplayOrVideo) {
    R().Shutdown();
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ASSERT_TRUE(R().Init(true, 540, 960));
    EXPECT_TRUE(R().IsOpen());
    EXPECT_TRUE(R().IsHeadless());
    EXPECT_EQ(R().Width(), 540);
    EXPECT_EQ(R().Height(), 960);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    // A frame before anything was drawn is the background.
    EndFrameAndRead();
    EXPECT_TRUE(Near(At(10, 10), Background()));
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST_F(RenderTest, WindowThatCannotOpenFallsBackToHeadless) {
    R().Shutdown();
    bool ok;
    {
        ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
        ok = R().Init(false, 270, 480);
    }
    ASSERT_TRUE(ok);
    EXPECT_TRUE(R().IsHeadless());
    EXPECT_TRUE(Log::Contains("running headless"));
    EXPECT_EQ(R().Width(), 270);
    EXPECT_EQ(R().MainCamera().pixelHeight, 480);
}

TEST_F(RenderTest, WindowDrawsTheSameFrameAndUndoesLetterboxing) {
    R().Shutdown();
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");  // a window without a display
    ASSERT_TRUE(R().Init(false));
    if (R().IsHeadless()) GTEST_SKIP() << "SDL has no offscreen video driver here";
    SDL_Window* window = R().NativeWindow();
    ASSERT_NE(window, nullptr);
    R().Submit(Box({0, 0}, {1, 1}, Color::Red()));
    EndFrameAndRead();
    EXPECT_TRUE(Near(At(270, 480), Color::Red()));
    EXPECT_TRUE(Near(At(0, 0), Background()));

    struct Case {
        int w, h;
        Vec2 window, screen;
    };
    const Case cases[] = {
        {1080, 960, {540, 0}, {270, 960}},  // bars left and right, frame at x 270..810
        {1080, 960, {270, 960}, {0, 0}},
        {270, 960, {135, 240}, {270, 960}},  // half scale, bars above and below
        {270, 960, {0, 720}, {0, 0}},
        {540, 960, {100, 100}, {100, 860}},
    };
    for (const Case& c : cases) {
        SDL_SetWindowSize(window, c.w, c.h);
        Vec2 s = R().WindowToScreen(c.window);
        EXPECT_NEAR(s.x, c.screen.x, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(s.y, c.screen.y, 0.01f) << c.w << "x" << c.h;
    }
    // A resized window still renders the logical frame.
    R().Submit(Box({0, 0}, {1, 1}, Color::Blue()));
    EndFrameAndRead();
    EXPECT_TRUE(Near(At(270, 480), Color::Blue()));
}

TEST_F(RenderTest, CameraMapsKnownPointsBothWays) {
    struct Case {
        Vec2 camPos;
        float size;
        Vec2 world, screen;
    };
    const Case cases[] = {
        {{0, 0}, 5, {0, 0}, {270, 480}},  // centre of view, centre of screen
        {{0, 0}, 5, {0, 5}, {270, 960}},  // top of view at orthographicSize
        {{0, 0}, 5, {0, -5}, {270, 0}},
        {{0, 0}, 5, {2.8125f, 0}, {540, 480}},  // right edge: size * aspect
        {{3, -2}, 10, {3, -2}, {270, 480}},
        {{3, -2}, 10, {4, -2}, {318, 480}},  // 48 pixels per unit
    };
    for (const Case& c : cases) {
        Camera2D cam;
        cam.position = c.camPos;
        cam.orthographicSize = c.size;
        Vec2 s = cam.WorldToScreen(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        Vec2 back = cam.ScreenToWorld(s);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    }
    Camera2D cam;
    EXPECT_FLOAT_EQ(cam.Aspect(), 0.5625f);
    Rect view = cam.WorldView();
    EXPECT_FLOAT_EQ(view.x, -2.8125f);
    EXPECT_FLOAT_EQ(view.y, -5);
    EXPECT_FLOAT_EQ(view.width, 5.625f);
    EXPECT_FLOAT_EQ(view.height, 10);
}

TEST_F(RenderTest, FrameIsSortedIntoDrawOrder) {
    struct Item {
        const char* owner;
        DrawSpace space;
        int layer, order;
        float z;
    };
    // Submitted in this order; expected draw order below.
    const Item items[] = {
        {"screen", DrawSpace::Screen, -5, -5, 100}, {"layer1", DrawSpace::World, 1, 0, 0},
        {"order2", DrawSpace::World, 0, 2, 0},      {"near", DrawSpace::World, 0, 1, -1},
        {"far", DrawSpace::World, 0, 1, 3},         {"tieA", DrawSpace::World, 0, 1, 0},
        {"tieB", DrawSpace::World, 0, 1, 0},        {"lowLayer", DrawSpace::World, -1, 9, 0},
        {"screenTop", DrawSpace::Screen, 0, 0, 0},
    };
    for (const Item& it : items) {
        DrawCommand c = Box({0, 0}, {1, 1}, Color::White(), it.space);
        c.owner = it.owner;
        c.sortingLayer = it.layer;
        c.sortingOrder = it.order;
        c.z = it.z;
        R().Submit(c);
    }
    R().EndFrame();
    std::vector<std::string> got;
    for (const DrawCommand& c : R().LastFrame()) got.push_back(c.owner);
    const std::vector<std::string> want = {"lowLayer", "far",    "tieA",   "tieB",     "near",
                                           "order2",   "layer1", "screen", "screenTop"};
    EXPECT_EQ(got, want);

    // The next frame starts empty.
    R().BeginFrame();
    R().EndFrame();
    EXPECT_TRUE(R().LastFrame().empty());
}

TEST_F(RenderTest, RedRectInTheMiddleSurvivesPngRoundTrip) {
    R().Submit(Box({0, 0}, {1, 1}, Color::Red()));  // 96 x 96 pixels at the centre
    EndFrameAndRead();
    EXPECT_TRUE(Near(At(270, 480), Color::Red()));
    EXPECT_TRUE(Near(At(270 + 40, 480 - 40), Color::Red()));
    EXPECT_TRUE(Near(At(270 + 60, 480), Background()));
    EXPECT_TRUE(Near(At(0, 0), Background()));
    EXPECT_TRUE(Near(At(539, 959), Background()));
}

// Headless, a frame is rasterised when it is read, yet it comes out as it would have when drawn at
// once: with the camera as it was at the end of the frame, whatever moved since.
TEST_F(RenderTest, FrameReadLaterLooksAsIfDrawnAtOnce) {
    auto shot = [&](bool everyFrame) {
        R().SetDrawEveryFrame(everyFrame);
        R().MainCamera() = Camera2D{};
        for (int frame = 0; frame < 3; ++frame) {
            R().BeginFrame();
            R().Submit(Box({frame * 0.5f, 0}, {1, 1}, Color::Red()));
            DrawCommand t;
            t.kind = DrawKind::Text;
            t.space = DrawSpace::Screen;
            t.center = {270, 800};
            t.text = "Frame " + std::to_string(frame);
            t.color = Color::White();
            R().Submit(t);
            R().MainCamera().position = {0.25f * frame, 0};
            R().MainCamera().background = Color{0.1f * frame, 0.2f, 0.3f, 1};
            R().EndFrame();
        }
        R().MainCamera().position = {40, 40};  // after the last frame ended
        R().MainCamera().background = Color::Green();
        ReadFrame();
        std::vector<Uint32> pixels(static_cast<const Uint32*>(frame_->pixels),
                                   static_cast<const Uint32*>(frame_->pixels) + frame_->w * frame_->h);
        return pixels;
    };
    const std::uint64_t before = R().RasterizedFrames();
    const std::vector<Uint32> atOnce = shot(true);
    EXPECT_EQ(R().RasterizedFrames(), before + 3);
    const std::vector<Uint32> whenRead = shot(false);
    EXPECT_EQ(R().RasterizedFrames(), before + 4);  // only the frame that was read
    R().SetDrawEveryFrame(false);
    EXPECT_TRUE(atOnce == whenRead);
    EXPECT_TRUE(Near(At(270 + 24, 480), Color::Red()));  // the box at 1 unit, the camera at 0.5
    EXPECT_TRUE(Near(At(0, 0), Color{0.2f, 0.2f, 0.3f, 1}));
}

TEST_F(RenderTest, LaterInOrderIsDrawnOnTop) {
    DrawCommand top = Box({0, 0}, {2, 2}, Color::Blue());
    top.sortingOrder = 1;
    R().Submit(top);
    R().Submit(Box({0, 0}, {2, 2}, Color::Red()));
    DrawCommand ui = Box({270, 480}, {10, 10}, Color::Green(), DrawSpace::Screen);
    ui.sortingLayer = -100;  // screen space still comes after the world
    R().Submit(ui);
    EndFrameAndRead();
    EXPECT_TRUE(Near(At(270, 480), Color::Green()));
    EXPECT_TRUE(Near(At(270 + 30, 480), Color::Blue()));
}

TEST_F(RenderTest, ShapesFillWhatTheyCover) {
    // Circle at screen (135, 720), radius 50 pixels.
    DrawCommand circle;
    circle.kind = DrawKind::Circle;
    circle.space = DrawSpace::Screen;
    circle.center = {135, 720};
    circle.size = {50, 0};
    circle.color = Color::Green();
    R().Submit(circle);
    // An L-shaped (concave) polygon, clockwise: the notch at its top right stays empty.
    DrawCommand poly;
    poly.kind = DrawKind::Polygon;
    poly.space = DrawSpace::Screen;
    poly.points = {{300, 600}, {300, 800}, {360, 800}, {360, 660}, {500, 660}, {500, 600}};
    poly.color = Color::Blue();
    R().Submit(poly);
    // A 45-degree rotated square: its corners are empty, points along the diagonals are filled.
    DrawCommand diamond = Box({135, 300}, {100, 100}, Color::Red(), DrawSpace::Screen);
    diamond.rotationDeg = 45;
    R().Submit(diamond);
    // A thick polyline.
    DrawCommand line;
    line.kind = DrawKind::Line;
    line.space = DrawSpace::Screen;
    line.points = {{300, 200}, {500, 200}, {500, 400}};
    line.lineWidth = 10;
    line.color = Color::White();
    R().Submit(line);
    EndFrameAndRead();

    EXPECT_TRUE(Near(At(135, 720), Color::Green()));
    EXPECT_TRUE(Near(At(135 + 45, 720), Color::Green()));
    EXPECT_TRUE(Near(At(135 + 40, 720 + 40), Background()));  // inside the box, outside the circle

    EXPECT_TRUE(Near(At(330, 780), Color::Blue()));
    EXPECT_TRUE(Near(At(480, 630), Color::Blue()));
    EXPECT_TRUE(Near(At(450, 750), Background()));  // the notch

    EXPECT_TRUE(Near(At(135, 300 + 65), Color::Red()));
    EXPECT_TRUE(Near(At(135 + 45, 300 + 45), Background()));

    EXPECT_TRUE(Near(At(400, 200), Color::White()));
    EXPECT_TRUE(Near(At(500, 300), Color::White()));
    EXPECT_TRUE(Near(At(400, 300), Background()));
}

TEST_F(RenderTest, ClipRectangleMasksDrawing) {
    DrawCommand c = Box({270, 480}, {200, 200}, Color::Red(), DrawSpace::Screen);
    c.clipped = true;
    c.clip = Rect{170, 380, 100, 200};  // the left half of the box
    R().Submit(c);
    DrawCommand empty = Box({270, 100}, {50, 50}, Color::Green(), DrawSpace::Screen);
    empty.clipped = true;
    empty.clip = Rect{0, 0, 0, 0};  // an empty mask shows nothing
    R().Submit(empty);
    R().Submit(Box({270, 800}, {20, 20}, Color::Blue(), DrawSpace::Screen));  // unclipped again
    EndFrameAndRead();
    EXPECT_TRUE(Near(At(200, 480), Color::Red()));
    EXPECT_TRUE(Near(At(320, 480), Background()));
    EXPECT_TRUE(Near(At(270, 100), Background()));
    EXPECT_TRUE(Near(At(270, 800), Color::Blue()));
}

TEST_F(RenderTest, TextDrawsPixels) {
    if (R().MeasureText("Hello", 48).x <= 0) GTEST_SKIP() << "no font installed";
    DrawCommand t;
    t.kind = DrawKind::Text;
    t.space = DrawSpace::Screen;
    t.center = {270, 480};
    t.text = "Hello";
    t.fontSize = 48;
    t.color = Color::White();
    R().Submit(t);
    EndFrameAndRead();
    Vec2 size = R().MeasureText("Hello", 48);
    int lit = 0, outside = 0;
    for (int y = 380; y < 580; ++y)
        for (int x = 100; x < 440; ++x) {
            bool bg = Near(At(x, y), Background(), 8);
            bool inBox = std::abs(x - 270) <= size.x / 2 + 1 && std::abs(y - 480) <= size.y / 2 + 1;
            if (!bg) (inBox ? lit : outside)++;
        }
    EXPECT_GT(lit, 200);
    EXPECT_EQ(outside, 0);  // centred on the anchor, within its measured box
}

TEST_F(RenderTest, MeasureTextGrowsAndWraps) {
    if (R().MeasureText("A", 32).x <= 0) GTEST_SKIP() << "no font installed";
    Vec2 one = R().MeasureText("Hello", 32);
    Vec2 two = R().MeasureText("Hello Hello", 32);
    EXPECT_GT(one.y, 20);
    EXPECT_GT(two.x, one.x * 1.8f);
    EXPECT_FLOAT_EQ(two.y, one.y);
    Vec2 wrapped = R().MeasureText("Hello Hello", 32, one.x * 1.5f);
    EXPECT_LE(wrapped.x, one.x * 1.5f);
    EXPECT_GT(wrapped.y, one.y * 1.8f);
    EXPECT_GT(R().MeasureText("a\nb", 32).y, one.y * 1.8f);
    // Sizes in world units measure like the same text in pixels, scaled.
    Vec2 world = R().MeasureText("Hello", 0.5f);
    Vec2 big = R().MeasureText("Hello", 64);
    EXPECT_NEAR(world.x, big.x / 128, big.x / 128 * 0.05f);
}

TEST_F(RenderTest, ChineseJapaneseAndKoreanTextUseTheWideFont) {
    if (TextRenderer::WideFontPath().empty()) GTEST_SKIP() << "no wide font installed";
    // Their glyphs are square: four of them span about four font sizes (DejaVu's missing-glyph
    // boxes are much narrower).
    for (const char* text : {"\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C",   // Chinese
                             "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88",   // Japanese kana
                             "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4\xEC\x9A\x94"})  // Korean
        EXPECT_GT(R().MeasureText(text, 32).x, 3.5f * 32) << text;
}

// An image far larger than any screen is refused with a message instead of stalling the load.
TEST_F(RenderTest, ImagesAboveTheSizeLimitAreRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"sized.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="20000"><rect width="10" height="10"/></svg>)"},
        {"box.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20000 20000"><rect width="10" height="10"/></svg>)"},
    };
    for (const auto& [name, svg] : cases) {
        SCOPED_TRACE(name);
        const std::string path = WriteTemp(name, svg);
        EXPECT_EQ(R().LoadImage(path), nullptr);
        EXPECT_TRUE(Log::Contains("Cannot load image " + path + ": it is larger than 4096 px a side (20000 x 20000)"));
    }
    const std::string fits =
        WriteTemp("fits.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4096" height="64"><rect width="10" height="10"/></svg>)");
    EXPECT_NE(R().LoadImage(fits), nullptr);
}

TEST_F(RenderTest, ImagesDrawWithUvAndFlip) {
    std::string path = TwoColourPng();
    ImageRef image = R().LoadImage(path);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 1);
    EXPECT_EQ(R().LoadImage(path), image);  // cached

    DrawCommand plain = ScreenImage(image, {270, 700}, {200, 100});
    R().Submit(plain);
    DrawCommand flipped = plain;
    flipped.center = {270, 400};
    flipped.flipX = true;
    R().Submit(flipped);
    DrawCommand rightHalf = plain;
    rightHalf.center = {270, 150};
    rightHalf.uv = Rect{0.5f, 0, 0.5f, 1};
    R().Submit(rightHalf);
    EndFrameAndRead();
    EXPECT_TRUE(Near(At(200, 700), Color::Red(), 4));
    EXPECT_TRUE(Near(At(340, 700), Color::Blue(), 4));
    EXPECT_TRUE(Near(At(200, 400), Color::Blue(), 4));
    EXPECT_TRUE(Near(At(340, 400), Color::Red(), 4));
    EXPECT_TRUE(Near(At(200, 150), Color::Blue(), 4));
    EXPECT_TRUE(Near(At(340, 150), Color::Blue(), 4));

    // The image outlives a renderer restart and draws again.
    ASSERT_TRUE(R().Init(true));
    R().Submit(plain);
    EndFrameAndRead();
    EXPECT_TRUE(Near(At(200, 700), Color::Red(), 4));
}

// Meshes: textured triangles take their texels from their uvs, plain ones are filled, and a mesh
// whose indices run past its points is refused. The same in the headless and the window back end.
TEST_F(RenderTest, MeshesDrawTexturedAndPlainTrianglesInBothBackEnds) {
    auto quad = [](const ImageRef& image, Rect box, bool mirrored) {
        DrawCommand c;
        c.kind = DrawKind::Mesh;
        c.space = DrawSpace::Screen;
        c.image = image;
        c.points = {{box.x, box.y}, {box.x + box.width, box.y}, {box.x, box.y + box.height},
                    {box.x + box.width, box.y + box.height}};
        c.uvs = mirrored ? std::vector<Vec2>{{1, 0}, {0, 0}, {1, 1}, {0, 1}} : std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        c.indices = {0, 2, 1, 1, 2, 3};
        c.owner = "quad";
        return c;
    };
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "headless");
        R().Shutdown();
        ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");  // the window back end without a display
        ASSERT_TRUE(R().Init(!window));
        if (window && R().IsHeadless()) GTEST_SKIP() << "SDL has no offscreen video driver here";
        ImageRef image = R().LoadImage(TwoColourPng());
        ASSERT_NE(image, nullptr);
        R().BeginFrame();
        R().Submit(quad(image, {100, 600, 200, 200}, false));
        R().Submit(quad(image, {100, 300, 200, 200}, true));
        DrawCommand plain = quad(nullptr, {100, 50, 200, 200}, false);
        plain.uvs.clear();
        plain.color = Color::Green();
        R().Submit(plain);
        DrawCommand broken = quad(image, {350, 600, 150, 150}, false);
        broken.color = Color::Green();
        broken.indices.back() = 4;
        R().Submit(broken);
        EndFrameAndRead();
        EXPECT_TRUE(Near(At(130, 700), Color::Red(), 4));
        EXPECT_TRUE(Near(At(270, 700), Color::Blue(), 4));
        EXPECT_TRUE(Near(At(130, 400), Color::Blue(), 4));
        EXPECT_TRUE(Near(At(270, 400), Color::Red(), 4));
        EXPECT_TRUE(Near(At(200, 150), Color::Green()));
        EXPECT_TRUE(Near(At(420, 670), Background()));
        EXPECT_TRUE(Log::Contains("Mesh of quad not drawn"));
    }
}

// An SVG is rasterised at the size it takes on screen: one texture per size, kept while drawn.
TEST_F(RenderTest, SvgImagesDrawCrispAtTheirScreenSize) {
    std::string path = WriteHalvesSvg("half.svg");
    ImageRef image = R().LoadImage(path);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isVector());
    EXPECT_EQ(image->width, 40);  // its own size: the aspect and a widget's native size
    EXPECT_EQ(image->height, 20);

    DrawCommand big = ScreenImage(image, {270, 700}, {400, 200});
    R().Submit(big);
    EndFrameAndRead();
    EXPECT_EQ(image->rasterWidths(), std::vector<int>{400}) << "rasterised at the drawn size, not stretched";
    // Sharp edge in the middle: one pixel either side of x = 270 is pure red or pure green.
    EXPECT_TRUE(Near(At(268, 700), Color::Red(), 4));
    EXPECT_TRUE(Near(At(272, 700), Color::Green(), 4));

    // The same size again reuses it; a world-space draw asks for its own pixels (1 unit = 96 px).
    DrawCommand world = big;
    world.space = DrawSpace::World;
    world.center = {0, -3};
    world.size = {1, 0.5f};
    R().Submit(big);
    R().Submit(world);
    EndFrameAndRead();
    EXPECT_EQ(image->rasterWidths(), (std::vector<int>{400, 96}));
    // A size that differs by less than a step shares a raster.
    world.size = {0.97f, 0.485f};
    R().Submit(world);
    EndFrameAndRead();
    EXPECT_EQ(image->rasterWidths(), (std::vector<int>{400, 96}));
    // Beyond a few sizes the least recently drawn goes.
    for (float w : {2.0f, 3.0f, 4.0f}) {
        world.size = {w, w * 0.5f};
        R().Submit(world);
        EndFrameAndRead();
    }
    EXPECT_EQ(image->rasterWidths(), (std::vector<int>{96, 192, 288, 384}));

    // The rasters die with the renderer and come back after a restart.
    ASSERT_TRUE(R().Init(true));
    EXPECT_TRUE(image->rasterWidths().empty());
    R().Submit(big);
    EndFrameAndRead();
    EXPECT_TRUE(Near(At(268, 700), Color::Red(), 4));
}

// A sized SVG is not rasterised at load; its small natural-size pixels are made when first asked
// for, here by a save before the image was ever drawn, and drawing it afterwards still works.
TEST_F(RenderTest, ASizedSvgSavedBeforeItIsDrawnHasItsSmallPixels) {
    std::string path = WriteHalvesSvg("halves.svg");
    ImageRef image = R().LoadImage(path);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->rasterWidths().empty());
    ASSERT_TRUE(R().SaveImagePng(image, Temp("halves.png")));
    ImageRef saved = R().LoadImage(Temp("halves.png"));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->width, ImageData::kRasterStep);
    EXPECT_EQ(saved->height, ImageData::kRasterStep / 2);

    R().Submit(ScreenImage(image, {270, 700}, {400, 200}));
    EndFrameAndRead();
    EXPECT_TRUE(Near(At(268, 700), Color::Red(), 4));
    EXPECT_TRUE(Near(At(272, 700), Color::Green(), 4));
}

// A lift (a material's "_Black") raises the image's pixels towards its colour where the image is,
// and leaves its transparent parts alone.
TEST_F(RenderTest, LiftedImagesTurnTowardsTheLiftColour) {
    std::string path = WriteTemp("dot.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
                                            "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#0000ff\"/></svg>");
    ImageRef image = R().LoadImage(path);
    ASSERT_NE(image, nullptr);
    DrawCommand cmd = ScreenImage(image, {270, 700}, {200, 100});
    cmd.lift = Color::Red();
    cmd.color = Color::White();  // what white pixels become: a red lift of white stays white
    R().Submit(cmd);
    DrawCommand half = cmd;
    half.center = {270, 400};
    half.lift = Color{0.5f, 0, 0, 1};
    half.color = Color{1, 0.5f, 0.5f, 1};
    R().Submit(half);
    EndFrameAndRead();
    EXPECT_TRUE(Near(At(220, 700), Color{1, 0, 1, 1}, 4)) << "blue lifted to red on its red channel";
    EXPECT_TRUE(Near(At(320, 700), Background(), 4)) << "the transparent half stays untouched";
    EXPECT_TRUE(Near(At(220, 400), Color{0.5f, 0, 0.5f, 1}, 5));  // lift + (1 - lift) x pixel x m
}

// An SVG's own size comes from its root element where that states it in pixels, else from the
// rasteriser's reading of the file (a view box, units): never from a shape inside.
TEST_F(RenderTest, SvgNaturalSizeFromTheRootElementOrTheRasteriser) {
    struct Case {
        const char* root;
        int width, height;
    };
    const Case cases[] = {
        {"width=\"40\" height=\"20\"", 40, 20},
        {"width='40.5px' height='20px'", 41, 20},
        {"viewBox=\"0 0 30 10\"", 30, 10},
        {"width=\"100%\" height=\"100%\" viewBox=\"0 0 30 10\"", 30, 10},
        {"stroke-width=\"3\" width=\"24\" height=\"12\"", 24, 12},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        const std::string text = std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" ") + c.root +
                                 "><rect x=\"0\" y=\"0\" width=\"5\" height=\"5\" fill=\"#ff0000\"/></svg>";
        std::string path = WriteTemp("size" + std::to_string(n++) + ".svg", text.c_str());
        ImageRef image = R().LoadImage(path);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
    }
}

TEST_F(RenderTest, AnSvgThatDoesNotParseIsLoggedOnceAndNull) {
    std::string path = WriteTemp("broken.svg", "this is not < an image");
    EXPECT_EQ(R().LoadImage(path), nullptr);
    EXPECT_EQ(R().LoadImage(path), nullptr);
    int lines = 0;
    for (const LogEntry& e : Log::Captured())
        if (e.message.find("Cannot load image " + path) != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

TEST_F(RenderTest, MissingImageIsLoggedAndNull) {
    EXPECT_EQ(R().LoadImage(Temp("missing.png")), nullptr);
    EXPECT_TRUE(Log::Contains("Cannot load image"));
}

TEST_F(RenderTest, SavePngFailsCleanly) {
    EXPECT_FALSE(R().SavePng(Temp("no/such/folder/shot.png")));
    EXPECT_TRUE(Log::Contains("Cannot save"));
    R().Shutdown();
    EXPECT_FALSE(R().SavePng(Temp("shot.png")));
}

TEST_F(RenderTest, HeadlessWindowPixelsAreTheLogicalFrame) {
    Vec2 s = R().WindowToScreen({10, 0});
    EXPECT_FLOAT_EQ(s.x, 10);
    EXPECT_FLOAT_EQ(s.y, 960);
    s = R().WindowToScreen({100, 960});
    EXPECT_FLOAT_EQ(s.y, 0);
}

TEST(TessellateTest, PolygonTrianglesCoverItsArea) {
    auto area = [](const std::vector<Vec2>& p) {
        float a = 0;
        for (size_t i = 0; i < p.size(); ++i) a += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
        return std::fabs(a) / 2;
    };
    struct Case {
        const char* name;
        std::vector<Vec2> pts;
        size_t triangles;
    };
    std::vector<Vec2> l = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    std::vector<Vec2> lReversed(l.rbegin(), l.rend());
    const Case cases[] = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, 1},
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2},
        {"L counter-clockwise", l, 4},
        {"L clockwise", lReversed, 4},
        {"collinear and repeated points", {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, 3},
        {"star",
         {{0, 3},
          {1, 1},
          {3, 1},
          {1.5f, -0.5f},
          {2, -3},
          {0, -1.5f},
          {-2, -3},
          {-1.5f, -0.5f},
          {-3, 1},
          {-1, 1}},
         8},
    };
    for (const Case& c : cases) {
        std::vector<int> idx = tessellate::Polygon(c.pts);
        ASSERT_EQ(idx.size(), c.triangles * 3) << c.name;
        float sum = 0;
        for (size_t k = 0; k < idx.size(); k += 3) {
            Vec2 a = c.pts[idx[k]], b = c.pts[idx[k + 1]], d = c.pts[idx[k + 2]];
            sum += std::fabs(Vec2::Cross(b - a, d - a)) / 2;
        }
        EXPECT_NEAR(sum, area(c.pts), 1e-4f) << c.name;
    }
    EXPECT_TRUE(tessellate::Polygon({{0, 0}, {1, 1}, {2, 2}}).empty());  // no area
    EXPECT_TRUE(tessellate::Polygon({{0, 0}, {1, 1}}).empty());
}

}  // namespace
}  // namespace engine
