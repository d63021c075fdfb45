/*
 * Builds and combines the transforms that take points from object space through view space to clip
 * space. Points are column vectors, so in a product the right-hand matrix acts first, as in
 * projection * view * model. A default matrix is the identity, and the builders rely on that for
 * the cells they don't write.
 */
#pragma once
// A 4 × 4 matrix in single precision, column-major as GL takes it. The scene is left-handed (x right, y up,
// z forward); the projection maps view depth `near`..`far` to GL's clip range -1..1.
#include <cmath>

#include "engine/core/Math.h"

namespace engine::render {

struct Matrix4 {
    // With this layout a translation sits in m[12], m[13] and m[14].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[column * 4 + row]

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Matrix4 Identity() { return {}; }

    // Applies `o` first, then this matrix; each cell is a row of this one times a column of `o`.
    Matrix4 operator*(const Matrix4& o) const {
        Matrix4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0.f;
                for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
                r.at(row, c) = s;
            }
        return r;
    }
    // Takes p with w = 1, so translation counts, and divides by the resulting w. Where w is 0
    // (under a perspective matrix, a point in the eye's own plane) there is nothing to divide by
    // and the undivided values come back.
    Vector3 MultiplyPoint(Vector3 p) const {
        float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
        float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
        float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
        float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        return w != 0.f ? Vector3{x / w, y / w, z / w} : Vector3{x, y, z};
    }
    // Takes v with w = 0: translation has no effect, and the length changes with any scale.
    Vector3 MultiplyVector(Vector3 v) const {
        return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
                at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
    }

    // Translation × rotation × scale.
    static Matrix4 TRS(Vector3 t, Quaternion q, Vector3 s) {
        Matrix4 r;
        // The formulas need a unit quaternion. A quarter turn about y has y = w = 0.7071, which
        // gives r02 = 1, r20 = -1 and r00 = r22 = 0, so forward (0, 0, 1) becomes right (1, 0, 0).
        const float x = q.x, y = q.y, z = q.z, w = q.w;
        const float r00 = 1 - 2 * (y * y + z * z), r01 = 2 * (x * y - z * w), r02 = 2 * (x * z + y * w);
        const float r10 = 2 * (x * y + z * w), r11 = 1 - 2 * (x * x + z * z), r12 = 2 * (y * z - x * w);
        const float r20 = 2 * (x * z - y * w), r21 = 2 * (y * z + x * w), r22 = 1 - 2 * (x * x + y * y);
        // Each scale factor multiplies a whole column, so scaling happens along the object's own
        // axes, before the rotation.
        r.at(0, 0) = r00 * s.x; r.at(0, 1) = r01 * s.y; r.at(0, 2) = r02 * s.z; r.at(0, 3) = t.x;
        r.at(1, 0) = r10 * s.x; r.at(1, 1) = r11 * s.y; r.at(1, 2) = r12 * s.z; r.at(1, 3) = t.y;
        r.at(2, 0) = r20 * s.x; r.at(2, 1) = r21 * s.y; r.at(2, 2) = r22 * s.z; r.at(2, 3) = t.z;
        return r;
    }

    // The view of an eye at `position` turned by `rotation` (inverse of its rigid pose).
    static Matrix4 View(Vector3 position, Quaternion rotation) {
        Quaternion inv = rotation.Inverse();
        Matrix4 r = TRS({}, inv, Vector3::One());
        // The offset has to be turned as well, since the inverse moves first and rotates second.
        // An unrotated eye at (0, 0, -10) gives t = (0, 0, 10), which puts the world origin at
        // view depth 10.
        Vector3 t = inv * (-position);
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }

    // `aspect` is width over height. It must not be 0, and nearZ and farZ must differ, or the
    // divisions below break down.
    static Matrix4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
        Matrix4 r;
        // Degrees times pi / 360 is half the angle in radians; at 90 degrees f is 1.
        const float f = 1.f / std::tan(fovYDeg * 3.14159265358979f / 360.f);
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        // With near 1 and far 3 these two cells are 2 and -3. Depth 1 gives -1 over w = 1, so -1;
        // depth 3 gives 3 over w = 3, so 1.
        r.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
        r.at(2, 3) = -2.f * farZ * nearZ / (farZ - nearZ);
        // Copies view depth into w, positive because the view looks along +z. The identity's 1 in
        // the last cell has to be cleared for that.
        r.at(3, 2) = 1.f;
        r.at(3, 3) = 0.f;
        return r;
    }

    // Pixels of a target, top-left origin, to clip space.
    static Matrix4 OrthoPixels(float width, float height) {
        Matrix4 r;
        // On an 800 × 600 target, pixel (0, 0) maps to (-1, 1) and (800, 600) to (1, -1). The
        // negative y scale turns y-down pixels into y-up clip space; z passes through unchanged.
        r.at(0, 0) = 2.f / width;
        r.at(1, 1) = -2.f / height;
        r.at(0, 3) = -1.f;
        r.at(1, 3) = 1.f;
        return r;
    }

    Matrix4 Inverse() const;
};

// Works for any invertible matrix by computing its adjugate and dividing by the determinant.
inline Matrix4 Matrix4::Inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Row 0 of the adjugate times column 0 of the matrix is the determinant, so the cofactors
    // above are reused.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4 r;
    // A singular matrix, such as one with a zero scale on an axis, gives the identity, which the
    // caller can't tell from a real result.
    if (det == 0.f) return r;
    det = 1.f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
    return r;
}

}  // namespace engine::render
