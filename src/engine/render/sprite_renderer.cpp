/*
 * Turns enabled sprites, world texts and the camera into renderer state and draw commands, once
 * per frame. Components enter themselves in the lists of one shared system on enabling and leave
 * on disabling. Its Render first copies the main camera into the renderer's camera, then lets
 * sprites and texts submit their commands, and last sends out visibility changes. Drawing and
 * visibility tests read the renderer's camera, not the Camera component, so the camera has to be
 * applied first. A camera with a target size stays out of this pass and draws only when its own
 * Render is called.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/world.h"

namespace engine {
namespace {
// Draws every enabled sprite and world text, in creation order; the renderer sorts them.
class SpriteSystem : public System {
public:
    // The lists hold plain pointers and own nothing: OnDisable must take a component out before it
    // goes away.
    std::vector<SpriteRenderer*> sprites;
    std::vector<TextMesh*> texts;
    std::vector<Camera*> cameras;
    void Render() override {
        // Without a main camera the renderer's camera keeps the values it last had.
        if (Camera* c = Camera::main()) c->Apply();
        for (SpriteRenderer* s : sprites) s->Draw();
        for (TextMesh* t : texts) t->Draw();
        NoticeVisibility();
    }
    // Sprites that came into the camera's view or left it since the last frame tell their
    // object's components, after the drawing (so the notices may change what is drawn next).
    void NoticeVisibility() {
        const Rect view = Renderer::Get().MainCamera().WorldView();
        // Changes are gathered before any notice goes out, because a callback may enable or
        // disable sprites and so alter the list being walked. Holding Refs lets a sprite destroyed
        // by an earlier notice be skipped.
        std::vector<std::pair<Ref<SpriteRenderer>, bool>> changed;
        for (SpriteRenderer* s : sprites) {
            const bool now = s->SeenBy(view);
            if (now != s->isVisible()) changed.emplace_back(s, now);
        }
        for (auto& [ref, now] : changed)
            if (SpriteRenderer* s = ref.get()) s->SetSeen(now);
    }
    void Reset() override {
        sprites.clear();
        texts.clear();
        cameras.clear();
    }
};
// Built on first use, so a component can enable itself without any earlier setup. The system is
// handed to the World on each call, not just the first.
SpriteSystem& Sys() {
    static SpriteSystem s;
    World::AddSystem(&s);
    return s;
}
template <class T>
void Remove(std::vector<T*>& v, T* x) {
    // Keeps the order of the rest, which is the submission order that breaks ties in the draw
    // sort. A pointer that is not in the list changes nothing.
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
}  // namespace

// ---------------------------------------------------------------- SpriteRenderer
void SpriteRenderer::Serialize(Archive& ar) {
    ar("shape", shape);
    ar("sprite", sprite);
    ar("size", size);
    ar("color", color);
    ar("sortingLayer", sortingLayer);
    ar("sortingOrder", sortingOrder);
    ar("flipX", flipX);
    ar("flipY", flipY);
    ar("drawMode", drawMode);
    ar("tileSize", tileSize);
}
void SpriteRenderer::OnEnable() { Sys().sprites.push_back(this); }
void SpriteRenderer::OnDisable() {
    Remove(Sys().sprites, this);
    // Once off the list, the sprite is no longer reached by NoticeVisibility, so a sprite that was
    // in view has to report leaving here.
    if (seen_ && !IsDestroyPending()) SetSeen(false);
}

bool SpriteRenderer::SeenBy(const Rect& view) const {
    // The same test as in Draw: a sprite that is switched off or fully transparent counts as out
    // of view wherever it stands.
    if (!visible || color.a <= 0) return false;
    const Bounds b = bounds();
    const Vec2 c = Renderer::Get().MainCamera().Project(b.center);
    // The extents are used as view lengths without projection, as Draw does with the size, so the
    // box matches the drawn sprite in the XZ plane too.
    const Rect r{c.x - b.extents.x, c.y - b.extents.y, 2 * b.extents.x, 2 * b.extents.y};
    return view.Overlaps(r);
}

void SpriteRenderer::SetSeen(bool seen) {
    // Set before the callbacks run, so that isVisible already gives the new state inside them.
    seen_ = seen;
    // A copy of the component list, since a callback may add or destroy components on this object.
    std::vector<Ref<Component>> targets;
    for (auto& c : gameObject()->components()) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.get();
        if (!c || c->IsDestroyPending()) continue;
        if (seen) c->OnBecameVisible();
        else c->OnBecameInvisible();
    }
}

// The upright box around the rotated sprite: each half extent sums what both half sides reach
// along that axis. A 2 x 1 sprite has half sides 1 and 0.5; turned by 90 degrees it gets extents
// 0.5 and 1.
Bounds SpriteRenderer::bounds() const {
    Vec3 s = transform().lossyScale();
    Vec3 c = transform().position();
    float ang = transform().eulerAngles().z * kDeg2Rad;
    float hx = std::fabs(size.x * s.x) * 0.5f, hy = std::fabs(size.y * s.y) * 0.5f;
    float ex = std::fabs(std::cos(ang)) * hx + std::fabs(std::sin(ang)) * hy;
    float ey = std::fabs(std::sin(ang)) * hx + std::fabs(std::cos(ang)) * hy;
    return Bounds{c, {ex, ey, 0}};
}

void SpriteRenderer::LoadSprite() {
    if (loadedPath_ == sprite) return;
    // Noted before loading, so a path that failed is not asked for again on each draw; image_
    // stays null until the path changes.
    loadedPath_ = sprite;
    image_ = sprite.empty() ? nullptr : Renderer::Get().LoadImage(Resources::ContentRoot() + "/" + sprite);
}

void SpriteRenderer::Preload() {
    if (shape == SpriteShape::Image) LoadSprite();
}

void SpriteRenderer::Draw() {
    if (!visible || color.a <= 0) return;
    Transform& t = transform();
    Vec3 p = t.position();
    Vec3 s = t.lossyScale();
    const Camera2D& cam = Renderer::Get().MainCamera();
    DrawCommand cmd;
    cmd.space = DrawSpace::World;
    cmd.color = color;
    cmd.center = cam.Project(p);
    // Sizes lose their sign here; mirroring by a negative scale is carried by fx and fy below.
    cmd.size = {std::fabs(size.x * s.x), std::fabs(size.y * s.y)};
    cmd.rotationDeg = t.eulerAngles().z;
    cmd.sortingLayer = sortingLayer;
    cmd.sortingOrder = sortingOrder;
    cmd.z = cam.Depth(p);
    cmd.owner = gameObject()->name();
    cmd.ownerObject = gameObject()->GetInstanceID();
    // A flip flag and a negative scale on the same axis cancel out: flipX with scale x of -1 draws
    // unmirrored.
    bool fx = flipX != (s.x < 0);
    bool fy = flipY != (s.y < 0);
    switch (shape) {
        case SpriteShape::Circle:
            cmd.kind = DrawKind::Circle;
            // A circle command takes its radius in size.x. Only the width counts: a 2 x 1 sprite
            // gives radius 1.
            cmd.size = {cmd.size.x * 0.5f, cmd.size.x * 0.5f};
            break;
        case SpriteShape::Triangle: {
            cmd.kind = DrawKind::Polygon;
            // Polygon points are absolute and ignore the command's rotation, so the corners are
            // turned about the centre here. A horizontal flip needs nothing, as the triangle is
            // symmetric.
            Vec2 h = cmd.size * 0.5f;
            float up = fy ? -1.0f : 1.0f;  // a vertical flip turns the apex down
            for (Vec2 v : {Vec2{-h.x, -h.y * up}, Vec2{h.x, -h.y * up}, Vec2{0, h.y * up}})
                cmd.points.push_back(cmd.center + Vec2::Rotate(v, cmd.rotationDeg));
            break;
        }
        case SpriteShape::Image:
            LoadSprite();
            if (image_) {
                cmd.kind = DrawKind::Image;
                cmd.image = image_;
                // A vertical flip is a horizontal flip turned half a turn.
                cmd.flipX = fx != fy;
                // The half turn mirrors both axes. With fy alone, flipX undoes the horizontal
                // part; with both flips, the turn is enough by itself.
                if (fy) cmd.rotationDeg += 180.0f;
                if (drawMode == SpriteDrawMode::Tiled && tileSize.x > 0 && tileSize.y > 0) {
                    DrawTiled(cmd, {std::fabs(s.x), std::fabs(s.y)});
                    return;
                }
                break;
            }
            cmd.kind = DrawKind::Rect;  // missing art draws as its shape
            break;
        default: cmd.kind = DrawKind::Rect; break;
    }
    Renderer::Get().Submit(std::move(cmd));
}

// Repeats the image over the box at tileSize, the last row and column cut to fit (through uv).
void SpriteRenderer::DrawTiled(const DrawCommand& base, Vec2 scale) {
    constexpr int kMaxTiles = 1024;
    Vec2 box{std::fabs(size.x), std::fabs(size.y)};
    // The small allowance stops a rounding error from adding a sliver of a tile: 3.00001 tiles
    // count as 3, while 2.5 count as 3 with the last one cut. A box of zero size still gives one
    // tile.
    int nx = std::max(1, static_cast<int>(std::ceil(box.x / tileSize.x - 1e-4f)));
    int ny = std::max(1, static_cast<int>(std::ceil(box.y / tileSize.y - 1e-4f)));
    // 32 x 32 tiles just pass; 33 x 32 make 1056 and go out as one stretched image.
    if (nx * ny > kMaxTiles) {
        Log::Warning("Sprite " + gameObject()->name() + ": too many tiles, drawn stretched");
        Renderer::Get().Submit(base);
        return;
    }
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            // Tiles are laid from the lower left corner in unscaled local units. For a box 2.5
            // wide and tiles 1 wide the widths are 1, 1 and 0.5, and the last centre lies at -1.25
            // + 2 + 0.25 = 1.
            float w = std::min(tileSize.x, box.x - i * tileSize.x), h = std::min(tileSize.y, box.y - j * tileSize.y);
            Vec2 local{-box.x * 0.5f + i * tileSize.x + w * 0.5f, -box.y * 0.5f + j * tileSize.y + h * 0.5f};
            DrawCommand c = base;
            // Scaled first, then turned about the sprite's centre; the tile keeps the base
            // rotation, so the grid turns as one piece.
            c.center = base.center + Vec2::Rotate({local.x * scale.x, local.y * scale.y}, base.rotationDeg);
            c.size = {w * scale.x, h * scale.y};
            // Cut in the same ratio as the tile, so the image is cropped rather than squeezed: a
            // tile of half width shows half the image.
            c.uv = {0, 0, w / tileSize.x, h / tileSize.y};
            Renderer::Get().Submit(std::move(c));
        }
}

// ---------------------------------------------------------------- TextMesh
void TextMesh::Serialize(Archive& ar) {
    ar("text", text);
    ar("fontSize", fontSize);
    ar("color", color);
    ar("align", align);
    ar("sortingLayer", sortingLayer);
    ar("sortingOrder", sortingOrder);
}
void TextMesh::OnEnable() { Sys().texts.push_back(this); }
void TextMesh::OnDisable() { Remove(Sys().texts, this); }
void TextMesh::Draw() {
    if (text.empty()) return;
    DrawCommand cmd;
    cmd.kind = DrawKind::Text;
    cmd.space = DrawSpace::World;
    cmd.text = text;
    // The vertical scale alone sets the text size: 0.4 at a scale of (3, 2, 1) gives 0.8 units.
    cmd.fontSize = fontSize * transform().lossyScale().y;
    cmd.color = color;
    cmd.align = align;
    const Camera2D& cam = Renderer::Get().MainCamera();
    cmd.center = cam.Project(transform().position());
    cmd.z = cam.Depth(transform().position());
    cmd.sortingLayer = sortingLayer;
    cmd.sortingOrder = sortingOrder;
    cmd.owner = gameObject()->name();
    cmd.ownerObject = gameObject()->GetInstanceID();
    Renderer::Get().Submit(std::move(cmd));
}

// ---------------------------------------------------------------- Camera
void Camera::Serialize(Archive& ar) {
    ar("orthographicSize", orthographicSize);
    ar("backgroundColor", backgroundColor);
    ar("orthographic", orthographic);
    ar("fieldOfView", fieldOfView);
    ar("viewPlane", viewPlane);
}
Vec2 Camera::screenSize() const {
    const Camera2D& cam = Renderer::Get().MainCamera();
    return {static_cast<float>(cam.pixelWidth), static_cast<float>(cam.pixelHeight)};
}
float Camera::aspect() const { return Renderer::Get().MainCamera().Aspect(); }
void Camera::OnEnable() { Sys().cameras.push_back(this); }
void Camera::OnDisable() { Remove(Sys().cameras, this); }
// Prefers a tagged camera, then takes any without a target width. Within each pass the one enabled
// first wins; null when there is none.
Camera* Camera::main() {
    auto& cams = Sys().cameras;
    for (Camera* c : cams)
        if (c->targetWidth <= 0 && c->CompareTag("MainCamera")) return c;
    for (Camera* c : cams)
        if (c->targetWidth <= 0) return c;
    return nullptr;
}
void Camera::Render() {
    if (targetWidth <= 0 || targetHeight <= 0) return;
    // Works on a copy, so the renderer's main camera stays as it is.
    Camera2D cam = View();
    // Clear background, so that the image holds just the drawn objects.
    cam.background = Color{0, 0, 0, 0};
    targetTexture = Renderer::Get().RenderToImage(cam, cullingMask, targetWidth, targetHeight);
}
// Starts from the renderer's camera to keep its pixel size and background, which this component
// does not supply here.
Camera2D Camera::View() const {
    Camera2D cam = Renderer::Get().MainCamera();
    // Must precede Project, which picks its axes by the view plane.
    cam.viewPlane = viewPlane;
    cam.position = cam.Project(transform().position());
    cam.orthographicSize = orthographicSize;
    return cam;
}
// Overwrites the whole shared camera, so the camera applied last decides; the drawing pass applies
// main() again before anything is submitted.
void Camera::Apply() {
    Camera2D& cam = Renderer::Get().MainCamera();
    cam = View();
    cam.background = backgroundColor;
}
// XY: the point on the plane z = 0; XZ: the point on the ground (height 0) under the screen point.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    // Built from the transform as it is now, so the result holds even before Apply has run. The z
    // of the screen point is not used.
    const Camera2D cam = View();
    return cam.Unproject(cam.ScreenToWorld(screen.xy()), 0);
}
// The screen point and, as z, the distance from the camera along its view.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Camera2D cam = View();
    // Depths are compared with the camera's own: in the XY plane, a camera at z -10 and a point at
    // z 5 give 15.
    return Vec3(cam.WorldPointToScreen(world), cam.Depth(world) - cam.Depth(transform().position()));
}

LF_REGISTER_COMPONENT(SpriteRenderer)
LF_REGISTER_COMPONENT(TextMesh)
LF_REGISTER_COMPONENT(Camera)

}  // namespace engine
