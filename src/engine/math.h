/*
 * Provides plain value types for 2D and 3D game maths, with scalar helpers in the mathf namespace.
 * Functions that take or return angles work in degrees, and kDeg2Rad and kRad2Deg convert around
 * the trigonometric calls. The Lerp of Vec2, Vec3 and Color extrapolates when t lies outside 0 to
 * 1, whereas mathf::Lerp clamps t first. A Vec2 turns into a Vec3 implicitly with z = 0, and xy()
 * goes back by dropping z.
 */
#pragma once
// Small vector, colour, quaternion and rectangle types with the helpers game code needs.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
// Normalized treats a length at or below this as zero, so rounding noise is not blown up into an
// arbitrary direction.
constexpr float kEpsilon = 1e-5f;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares components exactly, with no tolerance, so results reached by different arithmetic
    // may differ in the last bit. A NaN component makes a vector unequal to itself.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // A vector too short to have a direction gives the zero vector, so callers can't assume the
    // result has length 1.
    Vec2 Normalized() const { float l = Length(); return l > kEpsilon ? *this / l : Vec2{}; }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // The z part of the 3D cross product: positive when b lies counterclockwise of a, as for (1,
    // 0) and (0, 1), which give 1.
    static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    static Vec2 MoveTowards(Vec2 cur, Vec2 target, float maxDelta) {
        Vec2 d = target - cur; float l = d.Length();
        // Returning target itself avoids overshooting and rounding drift, and the epsilon test
        // keeps d / l below from dividing by zero. A negative maxDelta moves cur away from target.
        if (l <= maxDelta || l < kEpsilon) return target;
        return cur + d / l * maxDelta;
    }
    // The normal must have unit length, or the result is scaled wrongly. With dir (1, -1) and
    // normal (0, 1) the dot product is -1, so twice the normal is added back and the result is (1,
    // 1).
    static Vec2 Reflect(Vec2 dir, Vec2 normal) { return dir - normal * (2.0f * Dot(dir, normal)); }
    static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    // Signed angle in degrees from a to b.
    static float SignedAngle(Vec2 a, Vec2 b) { return std::atan2(Cross(a, b), Dot(a, b)) * kRad2Deg; }
    // Ranges from 0 to 180. The inputs need not be normalized, because atan2 depends on the ratio
    // of cross to dot, and both grow with the lengths.
    static float Angle(Vec2 a, Vec2 b) { return std::fabs(SignedAngle(a, b)); }
    static Vec2 Rotate(Vec2 v, float degrees) {
        // Positive degrees turn counterclockwise with y up: (1, 0) rotated by 90 becomes (0, 1),
        // apart from rounding.
        float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
        return {v.x * c - v.y * s, v.x * s + v.y * c};
    }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Deliberately not explicit, so a Vec2 can be passed wherever a Vec3 is expected and lands on
    // the z = 0 plane.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const { float l = Length(); return l > kEpsilon ? *this / l : Vec3{}; }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: Right cross Up gives (0, 0, 1), which is Forward,
    // and swapping them gives its negative.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
        Vec3 d = target - cur; float l = d.Length();
        if (l <= maxDelta || l < kEpsilon) return target;
        return cur + d / l * maxDelta;
    }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

struct Color {
    // A default Color is opaque white, unlike the vectors, which start at zero.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Alpha is blended independently of the colour channels, which are not premultiplied by it,
    // and t is not clamped.
    static constexpr Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    // Slightly warmer than pure (1, 1, 0), so an exact comparison with that value fails.
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    // From 0xRRGGBB or 0xRRGGBBAA text such as "#3A7BD5" or "#3A7BD5FF"; false on bad text.
    static bool FromHex(const char* text, Color& out);
};

// A rotation. Game code is 2D and mostly rotates about z, but a few behaviours need full 3D rotations.
struct Quat {
    // The default w of 1 makes a new Quat the identity rotation rather than an invalid all-zero
    // one.
    float x = 0, y = 0, z = 0, w = 1;
    // Compares components, not rotations: q and its negation turn vectors the same way yet are
    // unequal here.
    constexpr bool operator==(const Quat&) const = default;
    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    static Quat Euler(float xDeg, float yDeg, float zDeg);  // z, then x, then y, as engines do
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    static Quat EulerZ(float zDeg) { return AngleAxis(zDeg, {0, 0, 1}); }
    Vec3 EulerAngles() const;  // each in [0, 360)
    // Because the angles are reported in [0, 360), a turn of -30 degrees reads back as about 330.
    // Use mathf::DeltaAngle to compare such angles.
    float EulerZ() const { return EulerAngles().z; }
    Quat operator*(const Quat& o) const;
    Vec3 operator*(Vec3 v) const;
    // This is the conjugate, which equals the inverse for a unit quaternion only; normalize first
    // if the length may have drifted.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const;
    static float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(const Quat& a, const Quat& b);  // degrees
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    static Quat Lerp(const Quat& a, const Quat& b, float t);
    static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
    static Quat FromToRotation(Vec3 from, Vec3 to);
    static Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the minimum corner
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vec2 Size() const { return {width, height}; }
    // All four borders count as inside, so a point on an edge shared by two rectangles is
    // contained in both.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool Overlaps(const Rect& o) const {
        // Strict comparisons mean that touching is not overlapping: unit squares at x = 0 and x =
        // 1 fail because 1 < 1 is false.
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    // The corners are not sorted; if mn exceeds mx on an axis the size is negative and Contains is
    // false for every point.
    static constexpr Rect MinMax(Vec2 mn, Vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
    constexpr bool operator==(const Rect&) const = default;
};

// Axis-aligned bounds in world space, as renderers and colliders report them.
struct Bounds {
    // The extents are half sizes, so a box 4 wide has extents.x = 2.
    Vec3 center, extents;
    constexpr Vec3 Min() const { return center - extents; }
    constexpr Vec3 Max() const { return center + extents; }
    constexpr Vec3 Size() const { return extents * 2; }
    // The depth is left out on purpose of a flat world: z is not compared, so a point at a
    // different z can still be inside.
    constexpr bool Contains(Vec3 p) const {
        return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
               p.y <= center.y + extents.y;
    }
    void Encapsulate(Vec3 p);
    void Encapsulate(const Bounds& b) { Encapsulate(b.Min()); Encapsulate(b.Max()); }
};

namespace mathf {
// As with std::clamp, lo must not exceed hi; otherwise the behaviour is undefined.
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for descending ranges too: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75. Equal ends
// give 0 instead of dividing by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }  // 0 counts as positive, as engines do
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, about 0.001 near 1000, and has a floor of
    // roughly 9.5e-7 so that values near zero can still match.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8);
}
// Using floor rather than a remainder keeps negative input in range: for -30 and 360, floor gives
// -1 and the result is 330. The length must not be zero; the clamp absorbs rounding at the ends.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Folds a period of twice the length: with length 3, t = 4 gives 3 - |4 - 3| = 2, already on the
// way back.
inline float PingPong(float t, float length) { t = Repeat(t, length * 2); return length - std::fabs(t - length); }
inline float DeltaAngle(float current, float target) {
    // Wrapping first and then folding the upper half gives the shortest turn, above -180 and up to
    // 180: from 350 to 10 is 20, and from 10 to 350 is 340 - 360 = -20.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
inline float SmoothStep(float from, float to, float t) {
    // The cubic has zero slope at both ends, so motion eases in and out: t = 0.25 becomes 0.15625.
    t = Clamp01(t); t = -2.0f * t * t * t + 3.0f * t * t; return to * t + from * (1.0f - t);
}
float PerlinNoise(float x, float y);
}  // namespace mathf

}  // namespace engine
