/*
 * Implements hex colour parsing, quaternion rotations, growing a bounding box and two-dimensional
 * gradient noise. Rotation angles are degrees at the interface and radians inside. The rotation
 * methods build on each other: Euler on AngleAxis, RotateTowards on Angle and Slerp, Slerp on Lerp
 * for close inputs. Nothing here keeps state between calls.
 */
#include "engine/math.h"

#include <cstdlib>
#include <cstring>

namespace engine {

// `out` is written only on success, so a caller's default survives bad text.
bool Color::FromHex(const char* text, Color& out) {
    if (!text) return false;
    if (*text == '#') ++text;
    size_t n = std::strlen(text);
    if (n != 6 && n != 8) return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(text, &end, 16);
    if (end != text + n) return false;
    // Six digits get full alpha, so both forms unpack alike: "#FF8000" becomes FF8000FF, giving
    // red 1, green 128/255, blue 0, alpha 1.
    if (n == 6) v = (v << 8) | 0xFF;
    out = {((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f};
    return true;
}

// A quaternion holds half the angle: 90 degrees about y gives y and w of about 0.707.
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    // Applied as z first, then x, then y.
    return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

// Maps into 0 up to but not including 360: -90 becomes 270. Values a hair below 360 snap to 0, so
// a tiny negative rounding error does not read as a full turn.
static float Wrap360(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler() above (YXZ order).
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the value just past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey, ez;
    if (std::fabs(sinX) < 0.9999f) {
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    } else {
        // Within about 0.8 degrees of x = 90 or -90 the y and z turns share one axis and cannot be
        // told apart, so z is set to 0 and y takes the whole turn.
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0.0f;
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

// The right operand is applied first: (a * b) * v equals a * (b * v).
Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Short form of q * v * conjugate(q); it holds only for unit quaternions.
Vec3 Quat::operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = Vec3::Cross(q, v) * 2.0f;
    return v + t * w + Vec3::Cross(q, t);
}

Quat Quat::Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < kEpsilon) return Identity();
    return {x / l, y / l, z / l, w / l};
}

// q and -q are the same rotation, hence the absolute value; results lie between 0 and 180.
// Differences under about 0.16 degrees come out as exactly 0.
float Quat::Angle(const Quat& a, const Quat& b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat Quat::Lerp(const Quat& a, const Quat& b, float t) {
    t = mathf::Clamp01(t);
    // Flips b when it lies in the opposite hemisphere, so the blend takes the shorter way round.
    float s = Dot(a, b) < 0 ? -1.0f : 1.0f;
    return Quat{a.x + (b.x * s - a.x) * t, a.y + (b.y * s - a.y) * t, a.z + (b.z * s - a.z) * t,
                a.w + (b.w * s - a.w) * t}.Normalized();
}

Quat Quat::Slerp(const Quat& a, const Quat& b0, float t) {
    t = mathf::Clamp01(t);
    Quat b = b0;
    float d = Dot(a, b);
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // For nearly equal rotations sin(th) approaches 0 and the divisions below would lose
    // precision; Lerp is practically the same there.
    if (d > 0.9995f) return Lerp(a, b, t);
    float th = std::acos(d), s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Avoids dividing by zero below. Otherwise the step is a fraction of the way: 30 of 90 degrees
    // gives t = 1/3, and the cap at 1 prevents overshoot.
    if (angle < 1e-4f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    Vec3 f = from.Normalized(), t = to.Normalized();
    float d = Vec3::Dot(f, t);
    if (d > 1.0f - 1e-6f) return Identity();
    // For opposite vectors the cross product vanishes, so any perpendicular axis serves for the
    // half turn; y replaces x when f itself lies along x.
    if (d < -1.0f + 1e-6f) {
        Vec3 axis = Vec3::Cross({1, 0, 0}, f);
        if (axis.SqrLength() < 1e-6f) axis = Vec3::Cross({0, 1, 0}, f);
        return AngleAxis(180.0f, axis);
    }
    // The cross product has length sin(angle) and w is 1 + cos(angle), which is proportional to
    // the half-angle form, so normalising is enough.
    Vec3 c = Vec3::Cross(f, t);
    return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SqrLength() < 1e-8f) return Identity();
    Vec3 r = Vec3::Cross(up, f).Normalized();
    // With up parallel to forward there is no right vector; the shortest turn from +z is used and
    // up has no say in the roll.
    if (r.SqrLength() < 1e-8f) return FromToRotation({0, 0, 1}, f);
    Vec3 u = Vec3::Cross(f, r);
    // Rotation matrix with columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times a component chosen to be well away from 0. A half turn
    // about y has trace -1 and m11 = 1, so the third branch runs with s = 4 and y = 1.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

// Works on the corners, then rebuilds centre and extents: x from 0 to 2 with a point at 6 gives
// centre 3, extent 3.
void Bounds::Encapsulate(Vec3 p) {
    Vec3 mn = Min(), mx = Max();
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
    center = (mn + mx) * 0.5f;
    extents = (mx - mn) * 0.5f;
}

namespace mathf {
namespace {
const int kPerm[256] = {151,160,137,91,90,15,131,13,201,95,96,53,194,233,7,225,140,36,103,30,69,142,8,99,37,240,21,10,23,
190,6,148,247,120,234,75,0,26,197,62,94,252,219,203,117,35,11,32,57,177,33,88,237,149,56,87,174,20,125,136,171,168,68,175,
74,165,71,134,139,48,27,166,77,146,158,231,83,111,229,122,60,211,133,230,220,105,92,41,55,46,245,40,244,102,143,54,65,25,63,
161,1,216,80,73,209,76,132,187,208,89,18,169,200,196,135,130,116,188,159,86,164,100,109,198,173,186,3,64,52,217,226,250,124,
123,5,202,38,147,118,126,255,82,85,212,207,206,59,227,47,16,58,17,182,189,28,42,223,183,170,213,119,248,152,2,44,154,163,70,
221,153,101,155,167,43,172,9,129,22,39,253,19,98,108,110,79,113,224,232,178,185,112,104,218,246,97,228,251,34,242,193,238,
210,144,12,191,179,162,241,81,51,145,235,249,14,239,107,49,192,214,31,181,199,106,157,184,84,204,176,115,121,50,45,127,4,150,
254,138,236,205,93,222,114,67,29,24,72,243,141,128,195,78,66,215,61,156,180};
// The mask keeps any index inside the table, negative ones too: -1 reads entry 255.
int P(int i) { return kPerm[i & 255]; }
// Runs from 0 to 1 with zero slope at both ends, so neighbouring cells join without a crease.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Grad(int h, float x, float y) {
    switch (h & 3) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        default: return -x - y;
    }
}
}  // namespace
// Blends gradients hashed from the four surrounding lattice corners. Cells sharing a corner hash
// it alike, so the noise is continuous; it repeats every 256 units on each axis. At whole
// coordinates the result is 0.5.
float PerlinNoise(float x, float y) {
    // floor, not a plain cast, so negative input works: -0.25 lies in cell -1 with fraction 0.75.
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float xf = x - std::floor(x), yf = y - std::floor(y);
    float u = Fade(xf), v = Fade(yf);
    int aa = P(P(xi) + yi), ab = P(P(xi) + yi + 1), ba = P(P(xi + 1) + yi), bb = P(P(xi + 1) + yi + 1);
    float x1 = LerpUnclamped(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u);
    float x2 = LerpUnclamped(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u);
    return Clamp01((LerpUnclamped(x1, x2, v) + 1.0f) * 0.5f);
}
}  // namespace mathf

}  // namespace engine
