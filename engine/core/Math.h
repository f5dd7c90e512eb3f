// Vector, quaternion, matrix, rectangle and colour types shared by the scene graph, the
// renderer, physics and the UI. Plain values; right-handed maths with a left-handed world
// convention like the content expects: +x right, +y up, +z forward (into the screen).
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// Supplies the plain value types for positions, colours, rotations, transforms and rectangles, all
// copied freely and owning nothing. Angles come in as degrees and are turned into radians with
// DEG2RAD only where a sine or cosine is taken. Rotations are held as Quat and combined with
// translation and scale through Mat4::trs; points and directions then go through the matrix as
// column vectors on the right. Products therefore apply their right operand first, for Quat and
// Mat4 alike. Default Quat and Mat4 values are identities, which the matrix builders rely on.
constexpr float PI = 3.14159265358979323846f;
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 180.0f / PI;

// A NaN fails both comparisons and comes back as NaN, so the result is in 0..1 only for real
// numbers.
inline float clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
// The factor is not clamped, so values outside 0..1 extrapolate: lerp(2, 4, 1.5) gives 5. With t =
// 1 the result can differ from b by rounding when a and b differ greatly in size.
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float lerpClamped(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison per component, with no tolerance. It suits "did the value change" checks,
    // but two results computed in different ways may compare unequal.
    bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float sqrLength() const { return x * x + y * y; }
    static float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    static Vec2 scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 passes wherever a Vec3 is expected and lands on the z = 0 plane.
    constexpr Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    bool operator==(const Vec3&) const = default;
    Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrLength() const { return x * x + y * y + z * z; }
    // Gives the zero vector for a length of 1e-12 or less instead of dividing by it, so callers
    // can't assume that the result has length 1. For example (3, 0, 4) has length 5 and becomes
    // (0.6, 0, 0.8).
    Vec3 normalized() const {
        float l = length();
        return l > 1e-12f ? *this / l : Vec3{};
    }
    static float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the operands sets the sign: cross(right(), up()) is forward(), and swapping
    // them gives the opposite direction.
    static Vec3 cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    Vec3 xyz() const { return {x, y, z}; }
    bool operator==(const Vec4&) const = default;
};

struct Color {
    // Starts as opaque white, the neutral value for the component-wise product, unlike the
    // vectors, which start at zero.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled along with the colour; follow with withAlpha() to keep the original opacity.
    // Nothing is clamped, so components can leave 0..1.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    bool operator==(const Color&) const = default;
    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Color lerp(Color a, Color b, float t) {
        // The engine:: prefix is required: inside Color the plain name lerp finds this static
        // member and hides the free function for floats.
        return {engine::lerp(a.r, b.r, t), engine::lerp(a.g, b.g, t), engine::lerp(a.b, b.b, t),
                engine::lerp(a.a, b.a, t)};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // "#rrggbb" or "#rrggbbaa"; false leaves `out` unchanged.
    static bool parse(const char* text, Color& out);
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    // Uses the half angle, as quaternions need: 90 degrees about y gives h = 45 degrees and (0,
    // 0.707, 0, 0.707). The axis may have any length except zero; a zero axis leaves only w =
    // cos(h), which is not a unit quaternion in general.
    static Quat angleAxis(float degrees, Vec3 axis) {
        Vec3 a = axis.normalized();
        float h = degrees * DEG2RAD * 0.5f, s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    // Rotation about z, then x, then y (degrees), the usual order for content angles.
    static Quat euler(float xDeg, float yDeg, float zDeg) {
        // The rightmost factor acts first, so this line reads z, x, y from right to left.
        // Reordering the factors changes the resulting orientation.
        return angleAxis(yDeg, {0, 1, 0}) * angleAxis(xDeg, {1, 0, 0}) * angleAxis(zDeg, {0, 0, 1});
    }
    static Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }
    // Composes rotations so that (a * b) * v equals a * (b * v) for unit quaternions. The product
    // is not commutative.
    Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates without building a matrix, which is correct only for a unit quaternion. With 90
    // degrees about y and v = (0, 0, 1), t is (1.414, 0, 0), t * w adds (1, 0, 0) and the last
    // cross product adds (0, 0, -1), which gives (1, 0, 0): forward turns to the right.
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::cross(u, v) * 2.0f;
        return v + t * w + Vec3::cross(u, t);
    }
    Quat inverse() const {
        // This is the squared length. Dividing the conjugate by it makes the inverse right for
        // quaternions that are not unit length too.
        float n = x * x + y * y + z * z + w * w;
        if (n < 1e-20f)
            return identity();
        return {-x / n, -y / n, -z / n, w / n};
    }
    Quat normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        if (n < 1e-20f)
            return identity();
        return {x / n, y / n, z / n, w / n};
    }
    static Quat slerp(Quat a, Quat b, float t) {
        float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        // q and -q are the same rotation, so a negative dot product means the path to b is the
        // long way round. Negating b picks the short one.
        if (d < 0) {
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        // For nearly equal inputs sin(th) approaches zero and the division below would lose
        // precision. The branch also catches a dot product rounded slightly above 1, for which
        // acos would return NaN. A straight blend is close enough here, but it shortens the
        // quaternion, hence the normalizing.
        if (d > 0.9995f) {
            Quat r{lerp1(a.x, b.x, t), lerp1(a.y, b.y, t), lerp1(a.z, b.z, t), lerp1(a.w, b.w, t)};
            return r.normalized();
        }
        float th = std::acos(d), s = std::sin(th);
        // The weights keep the angular speed constant over t. With th = 60 degrees and t = 0.5
        // both are sin(30) / sin(60), about 0.577.
        float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
        return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    }
    // Degrees about x, y, z, inverse of euler().
    Vec3 eulerAngles() const;
    bool operator==(const Quat&) const = default;

  private:
    static float lerp1(float a, float b, float t) { return a + (b - a) * t; }
};

// Column-major 4x4 matrix (m[column * 4 + row]), the layout GL expects.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    // The arguments are row then column although storage runs by column: at(0, 3), the x
    // translation, is m[12].
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    // Each result entry is a row of this matrix times a column of o, so the product applies o
    // first and this matrix second.
    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k)
                    s += at(row, k) * o.at(k, c);
                r.at(row, c) = s;
            }
        return r;
    }
    Vec4 operator*(Vec4 v) const {
        return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
                at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
                at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
                at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
    }
    Vec3 transformPoint(Vec3 p) const {
        Vec4 r = *this * Vec4(p, 1.0f);
        // Affine matrices leave w at 1 and skip the division; a projection needs it. When w is
        // almost zero the point has no finite image, and the undivided xyz is returned instead of
        // infinities.
        return std::fabs(r.w) > 1e-12f && r.w != 1.0f ? r.xyz() / r.w : r.xyz();
    }
    // With w = 0 the translation column drops out, so directions and offsets are only rotated and
    // scaled. The length is not restored afterwards.
    Vec3 transformVector(Vec3 v) const { return (*this * Vec4(v, 0.0f)).xyz(); }

    static Mat4 translation(Vec3 t) {
        Mat4 r;
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }
    static Mat4 scale(Vec3 s) {
        Mat4 r;
        r.at(0, 0) = s.x;
        r.at(1, 1) = s.y;
        r.at(2, 2) = s.z;
        return r;
    }
    static Mat4 rotation(Quat q);
    // Scales first, then rotates, then translates. With no rotation, scale 2 and translation 5, x
    // = 1 maps to 7; translating first would give 12.
    static Mat4 trs(Vec3 t, Quat r, Vec3 s) { return translation(t) * rotation(r) * scale(s); }
    // Perspective looking down +z, depth mapped to GL's -1..1.
    static Mat4 perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Mat4 orthographic(float left, float right, float bottom, float top, float zNear,
                             float zFar);
    // General inverse; identity when the matrix is singular.
    Mat4 inverse() const;
    Mat4 transposed() const;
};

// Stored as the minimum corner plus a size. Nothing normalizes a negative size: xMax() then lies
// below x and contains() is false for every point.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    bool contains(Vec2 p) const {
        // The minimum edges are inside and the maximum edges outside, so rects that share an edge
        // don't both claim a point on it: with x = 0 and width 10, p.x = 10 belongs to the
        // neighbour.
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

} // namespace engine
