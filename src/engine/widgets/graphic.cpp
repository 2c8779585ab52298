/*
 * Turns widgets into draw commands and answers which screen points hit them. Image::Draw works out
 * the colour, fits the rectangle to the sprite's aspect, cuts it down for a filled image and
 * submits at most one command: a polygon for a partial radial fill, otherwise a sprite, circle or
 * rectangle. The cutting happens in local coordinates; ToSpace and Place then carry the result
 * through the object's Transform. Sprites are loaded on first use and cached by path, so drawing,
 * preloading and size queries share one image.
 */
#include "engine/widgets/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"

namespace engine {

LF_REGISTER_COMPONENT(Image)

void UIDrawContext::Submit(DrawCommand cmd) const {
    // These fields are overwritten, so whatever a widget set in them is lost; its colour, kind and
    // placement pass through.
    cmd.space = space;
    cmd.sortingLayer = sortingLayer;
    cmd.sortingOrder = sortingOrder;
    cmd.clipped = clipped;
    cmd.clip = clip;
    Renderer::Get().Submit(std::move(cmd));
}

ImageRef LoadContentImage(const std::string& path) {
    if (path.empty()) return nullptr;
    // Sprite paths come from data files: stay inside the content folder.
    if (path.find("..") != std::string::npos || path.front() == '/') {
        Log::Error("Image sprite path refused: " + path);
        return nullptr;
    }
    return Renderer::Get().LoadImage(Resources::ContentRoot() + "/" + path);
}

// ---------------------------------------------------------------- Graphic

void Graphic::Serialize(Archive& ar) {
    ar("color", color);
    ar("raycastTarget", raycastTarget);
}

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

Color Graphic::DrawColor(float groupAlpha) const {
    // The factors are stored apart, so a fade or tint leaves the serialized color as it was. With
    // alpha 0.8, canvas alpha 0.5 and group alpha 0.5 the result is 0.2.
    return Color{color.r * tint_.r, color.g * tint_.g, color.b * tint_.b,
                 color.a * tint_.a * canvasAlpha_ * groupAlpha};
}

bool Graphic::Raycast(Vec2 screen) const {
    RectTransform* rt = rectTransform();
    if (!rt || !rt->computed()) return false;
    return RectTransformUtility::RectangleContainsScreenPoint(rt, screen);
}

Vec2 Graphic::ToSpace(Vec2 local, const UIDrawContext&) const {
    // Screen canvases: Transform world positions are screen pixels; world canvases: world units.
    return transform().TransformPoint(Vec3(local, 0)).xy();
}

void Graphic::Place(DrawCommand& cmd, Rect local, const UIDrawContext& ctx) const {
    // The size comes from the scale without its sign, so a mirrored widget still gets a positive
    // width and height. The rotation is sent separately and brought to at most 180 degrees: 350
    // becomes -10.
    Vec3 s = transform().lossyScale();
    cmd.center = ToSpace(local.Center(), ctx);
    cmd.size = {std::fabs(local.width * s.x), std::fabs(local.height * s.y)};
    cmd.rotationDeg = transform().eulerAngles().z;
    if (cmd.rotationDeg > 180) cmd.rotationDeg -= 360;
    cmd.owner = gameObject()->name();
}

// ---------------------------------------------------------------- Image

void Image::Serialize(Archive& ar) {
    Graphic::Serialize(ar);
    ar("sprite", sprite);
    ar("imageType", type);  // "type" names the component in data files
    ar("fillMethod", fillMethod);
    ar("fillOrigin", fillOrigin);
    ar("fillAmount", fillAmount);
    ar("fillClockwise", fillClockwise);
    ar("preserveAspect", preserveAspect);
    ar("shape", shape);
}

ImageRef Image::image() const {
    // The path is remembered even when loading gives null, so a failing sprite is not tried again
    // each frame, only once the path changes.
    if (loadedPath_ != sprite) {
        loadedPath_ = sprite;
        image_ = LoadContentImage(sprite);
    }
    return image_;
}

float Image::PreferredSize(int axis, float) const {
    ImageRef img = image();
    if (!img) return 0;
    return static_cast<float>(axis == 0 ? img->width : img->height);
}

void Image::SetNativeSize() {
    ImageRef img = image();
    RectTransform* rt = rectTransform();
    if (!img || !rt) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, static_cast<float>(img->width));
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, static_cast<float>(img->height));
}

namespace {

// Where a ray from c at angle a (radians) leaves the rectangle.
Vec2 RayToRect(Vec2 c, float a, const Rect& r) {
    Vec2 d{std::cos(a), std::sin(a)};
    float t = 1e30f;
    // Takes the nearest side the ray meets. The 1e-6 bounds treat an almost parallel side as never
    // met: for a ray going up the left edge the cosine can be a tiny negative number, and the zero
    // distance to that edge would end the ray where it starts.
    if (d.x > 1e-6f) t = std::min(t, (r.x + r.width - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.x - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.y + r.height - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.y - c.y) / d.y);
    if (t > 1e29f || t < 0) t = 0;
    return c + d * t;
}

}  // namespace

bool Image::FillShape(Rect r, FillMethod method, int origin, float amount, bool clockwise, Rect& linear,
                      std::vector<Vec2>& polygon, bool& isPolygon) {
    // On false the caller must draw nothing. On true, isPolygon tells which output holds the
    // shape; linear is not written for a polygon, and polygon is left empty for a rectangle.
    amount = std::clamp(amount, 0.0f, 1.0f);
    polygon.clear();
    isPolygon = false;
    if (amount <= 0 || r.width <= 0 || r.height <= 0) return false;
    if (method == FillMethod::Horizontal) {
        linear = r;
        linear.width = r.width * amount;
        // Origin 1 keeps the far edge fixed: x 10, width 200 and amount 0.25 give width 50 at x
        // 160.
        if (origin == 1) linear.x = r.x + r.width - linear.width;
        return true;
    }
    if (method == FillMethod::Vertical) {
        linear = r;
        linear.height = r.height * amount;
        if (origin == 1) linear.y = r.y + r.height - linear.height;
        return true;
    }
    // A full radial fill is returned as a plain rectangle, so Draw can still show the sprite's
    // texture; only partial ones become flat polygons.
    if (amount >= 1) {
        linear = r;
        return true;
    }
    // Radial fills: the part of the rectangle swept by a ray turning about a centre. The sweep is
    // worked out on the unit square and stretched onto the rectangle, so a Radial360 fill covers
    // `amount` of the area whatever the rectangle's aspect.
    const Rect unit{0, 0, 1, 1};
    Vec2 c;
    float start;  // radians, counter-clockwise from +x
    float sweep;
    if (method == FillMethod::Radial90) {
        // Corner origins: the ray starts along one edge and turns over the rectangle.
        switch (origin & 3) {
            case 0: c = {0, 0}; start = clockwise ? kPi / 2 : 0; break;        // bottom-left
            case 1: c = {0, 1}; start = clockwise ? 0 : -kPi / 2; break;       // top-left
            case 2: c = {1, 1}; start = clockwise ? -kPi / 2 : kPi; break;     // top-right
            default: c = {1, 0}; start = clockwise ? kPi : kPi / 2; break;     // bottom-right
        }
        sweep = kPi / 2;
    } else if (method == FillMethod::Radial180) {
        switch (origin & 3) {
            case 0: c = {0.5f, 0}; start = clockwise ? kPi : 0; break;               // bottom
            case 1: c = {0, 0.5f}; start = clockwise ? kPi / 2 : -kPi / 2; break;    // left
            case 2: c = {0.5f, 1}; start = clockwise ? 0 : kPi; break;               // top
            default: c = {1, 0.5f}; start = clockwise ? -kPi / 2 : kPi / 2; break;   // right
        }
        sweep = kPi;
    } else {
        c = {0.5f, 0.5f};
        switch (origin & 3) {
            case 0: start = -kPi / 2; break;  // bottom
            case 1: start = 0; break;         // right
            case 2: start = kPi / 2; break;   // top
            default: start = kPi; break;      // left
        }
        sweep = 2 * kPi;
    }
    float dir = clockwise ? -1.0f : 1.0f;
    float end = sweep * amount;
    // Boundary points at the start, at every corner passed, and at the end.
    std::vector<float> angles{0.0f, end};
    for (Vec2 corner : {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}}) {
        Vec2 d = corner - c;
        // With Radial90 the centre is itself a corner, which has no direction to measure.
        if (d.SqrLength() < 1e-8f) continue;
        float a = std::atan2(d.y, d.x);
        // fmod keeps the sign, so a negative turn gets a full circle added. Starting at pi
        // counter-clockwise, the bottom-left corner at -3pi/4 gives -7pi/4, which becomes pi/4.
        float rel = std::fmod((a - start) * dir, 2 * kPi);  // turned from the start in the fill direction
        if (rel < 0) rel += 2 * kPi;
        // Corners at the very start or end are left out, since those angles are in the list
        // already and would give double points.
        if (rel > 1e-5f && rel < end - 1e-5f) angles.push_back(rel);
    }
    std::sort(angles.begin(), angles.end());
    auto toRect = [&](Vec2 p) { return Vec2{r.x + p.x * r.width, r.y + p.y * r.height}; };
    polygon.push_back(toRect(c));
    // Radial360 from the top, clockwise, amount 0.25: the angles are 0, pi/4 and pi/2, giving the
    // centre, (0.5, 1), (1, 1) and (1, 0.5) on the unit square. The reversal below leaves the
    // centre first.
    for (float rel : angles) polygon.push_back(toRect(RayToRect(c, start + dir * rel, unit)));
    // Counter-clockwise winding for the renderer.
    if (clockwise) std::reverse(polygon.begin() + 1, polygon.end());
    isPolygon = true;
    return true;
}

void Image::Draw(const UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0) return;
    Rect r = rt->rect();
    ImageRef img = image();
    if (img && preserveAspect && img->width > 0 && img->height > 0) {
        float aspect = static_cast<float>(img->width) / static_cast<float>(img->height);
        Vec2 ctr = r.Center();
        // Shrinks the side that is too long and keeps the centre: a 200 x 100 sprite in a 300 x
        // 300 rectangle is drawn 300 x 150. The lower bound on the height avoids a division by
        // zero.
        if (r.width / std::max(r.height, 1e-6f) > aspect) r.width = r.height * aspect;
        else r.height = r.width / aspect;
        r.x = ctr.x - r.width * 0.5f;
        r.y = ctr.y - r.height * 0.5f;
    }
    // The uncut rectangle is kept because the texture coordinates below are measured against it.
    Rect full = r;
    Rect part = r;
    std::vector<Vec2> poly;
    bool isPoly = false;
    if (type == Type::Filled) {
        if (!FillShape(r, fillMethod, fillOrigin, fillAmount, fillClockwise, part, poly, isPoly)) return;
    }
    DrawCommand cmd;
    cmd.color = c;
    if (isPoly) {
        // Radial fills draw as a flat polygon in the image's tint (the renderer fills polygons
        // without texture).
        cmd.kind = DrawKind::Polygon;
        // Each point goes through the Transform, so scale and rotation are already in it and Place
        // is not called; the owner is therefore set by hand.
        for (Vec2 p : poly) cmd.points.push_back(ToSpace(p, ctx));
        cmd.owner = gameObject()->name();
        ctx.Submit(std::move(cmd));
        return;
    }
    Place(cmd, part, ctx);
    if (img) {
        cmd.kind = DrawKind::Image;
        cmd.image = img;
        // A linear fill crops the sprite instead of squeezing it: the right half of a 200 wide
        // rectangle gives u 0.5 and width 0.5.
        cmd.uv = Rect{(part.x - full.x) / full.width, (part.y - full.y) / full.height, part.width / full.width,
                      part.height / full.height};
    } else if (shape == Shape::Circle) {
        cmd.kind = DrawKind::Circle;
        // A circle carries its radius in size.x, half the shorter side so it fits: 80 x 60 gives
        // 30.
        cmd.size = {std::min(cmd.size.x, cmd.size.y) * 0.5f, 0};
    } else {
        cmd.kind = DrawKind::Rect;
    }
    ctx.Submit(std::move(cmd));
}

}  // namespace engine
