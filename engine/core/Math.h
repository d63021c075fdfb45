/*
 * Plain values passed by copy, with arithmetic that returns new ones. Quaternions are built from
 * angles in degrees and turn a Vector3 by multiplication, using its cross product. Nothing checks
 * for division by zero, and equality is exact, so results that differ by rounding compare unequal.
 */
#pragma once
// Small value types of the scene: vectors, quaternions, colours and rectangles, all in single precision.
#include <algorithm>
#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0.f, y = 0.f;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static constexpr Vector2 Zero() { return {0.f, 0.f}; }
    static constexpr Vector2 One() { return {1.f, 1.f}; }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // `t` is not clamped: 1.5 goes half the distance beyond b.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

struct Vector3 {
    float x = 0.f, y = 0.f, z = 0.f;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Implicit on purpose of use: a Vector2 fits wherever a Vector3 is wanted, with z = 0. The way
    // back is explicit, since it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.f) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr explicit operator Vector2() const { return {x, y}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Enough for comparing lengths, without the square root.
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        float m = Magnitude();
        // At or below this length the direction would be mostly rounding noise or a division by
        // zero, so the result is the zero vector. Callers can't count on length 1.
        return m > 1e-5f ? *this / m : Vector3{};
    }
    static constexpr Vector3 Zero() { return {0.f, 0.f, 0.f}; }
    static constexpr Vector3 One() { return {1.f, 1.f, 1.f}; }
    static constexpr Vector3 Up() { return {0.f, 1.f, 0.f}; }
    static constexpr Vector3 Forward() { return {0.f, 0.f, 1.f}; }
    static constexpr Vector3 Right() { return {1.f, 0.f, 0.f}; }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the operands sets the sign: Right × Up gives Forward, Up × Right gives its
    // opposite.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
};

struct Vector4 {
    float x = 0.f, y = 0.f, z = 0.f, w = 0.f;
    constexpr bool operator==(const Vector4&) const = default;
};

struct Quaternion {
    // The default is the identity rotation, hence w = 1; with w = 0 as well it would be no
    // rotation at all.
    float x = 0.f, y = 0.f, z = 0.f, w = 1.f;
    constexpr bool operator==(const Quaternion&) const = default;
    static constexpr Quaternion Identity() { return {0.f, 0.f, 0.f, 1.f}; }
    // Not commutative: (a * b) * v equals a * (b * v), so the right-hand rotation acts first.
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Turns v without building a matrix, and holds only for a unit quaternion. For 90° about Up, y
    // and w are about 0.707; with v = Forward, t is (1.414, 0, 0), t * w adds (1, 0, 0) and the
    // last cross product adds (0, 0, -1), which leaves (1, 0, 0), that is Right.
    Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // This is the conjugate, which equals the inverse only at length 1; there is no division by
    // the squared length.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    // Degrees, applied z, then x, then y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        constexpr float toRad = 3.14159265358979f / 180.f;
        auto axis = [](float deg, Vector3 a) {
            // A quaternion holds the sine and cosine of half the angle: 90° gives h ≈ 0.785.
            float h = deg * toRad * 0.5f, s = std::sin(h);
            return Quaternion{a.x * s, a.y * s, a.z * s, std::cos(h)};
        };
        // Read from right to left, as the rightmost factor acts first; another order gives another
        // rotation once two angles are non-zero.
        return axis(yDeg, Vector3::Up()) * axis(xDeg, Vector3::Right()) * axis(zDeg, Vector3::Forward());
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float deg, Vector3 a) {
        // The axis may have any length. One too short to normalise becomes zero, and the result
        // then leaves vectors unturned, though its length is |cos(h)| rather than 1.
        a = a.Normalized();
        float h = deg * 3.14159265358979f / 360.f, s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
};

struct Color {
    // Opaque black by default, unlike Clear(), whose alpha is 0.
    float r = 0.f, g = 0.f, b = 0.f, a = 1.f;
    constexpr bool operator==(const Color&) const = default;
    // Scales alpha along with the colour, and neither this nor the sum limits components to 0..1.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }
    static Color Lerp(Color a, Color b, float t) {
        // Clamped, unlike the vectors' Lerp, so the result never goes beyond a or b by more than
        // rounding.
        t = std::clamp(t, 0.f, 1.f);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    constexpr bool operator==(const Rect&) const = default;
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 size() const { return {width, height}; }
    // The low edges belong to the rectangle and the high ones don't, so of two that share an edge
    // only one contains a point on it. With x = 0 and width = 10, 0 is inside and 10 is not; a
    // zero or negative size contains nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

}  // namespace engine
