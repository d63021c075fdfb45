/*
 * Builds the procedural shapes once into one shared vertex array and one shared index array, then
 * finds them by name. The constructor runs a small build function per shape, which appends
 * geometry through Builder, while a wrapper notes where the shape starts and ends and measures its
 * bounds. Indices count from the start of the shared vertex array, not from the start of the
 * shape. Colours are greys, and the light a vertex gives off travels apart from them as a glow
 * value. Flat shapes meant for the eye face -z.
 */
#include "engine/render/ProceduralMeshes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine::render {

std::uint32_t PackColor(Color c) {
    auto b = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

namespace {

constexpr float kPi = 3.14159265358979f;

Color Gray(float v) { return {v, v, v, 1.f}; }

// A fixed-seed generator, so the scenery is the same on every run.
struct Lcg {
    // The whole state. Every draw advances it, so adding, removing or reordering a draw changes
    // all the values after it in that shape.
    std::uint32_t s;
    float Next() {
        s = s * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly; dividing by 2^24 gives a
        // value from 0 up to but not including 1.
        return static_cast<float>(s >> 8) / 16777216.f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// Appends to arrays owned by the caller, who may also add to them directly between calls.
struct Builder {
    std::vector<MeshVertex>& v;
    std::vector<std::uint32_t>& idx;

    // Returns the vertex's index in the shared array, ready for Tri and Quad. Glow is stored as
    // given, without the clamp that colours get.
    std::uint32_t Vtx(Vector3 p, Vector3 n, Color c, float glow) {
        v.push_back({p.x, p.y, p.z, n.x, n.y, n.z, PackColor(c), glow});
        return static_cast<std::uint32_t>(v.size() - 1);
    }
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { idx.insert(idx.end(), {a, b, c}); }
    // Corners must follow the outline, in either direction; the quad is split along a to c, so a
    // crossed order would fold it.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // Makes four vertices of its own for each face, so that neighbouring faces can have different
    // normals and glow at a shared corner.
    void FlatQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n, Color col, float glow) {
        Quad(Vtx(a, n, col, glow), Vtx(b, n, col, glow), Vtx(c, n, col, glow), Vtx(d, n, col, glow));
    }
    // An axis-aligned box; `glowTop` lights its top face (a lit edge seen from the road).
    void Box(Vector3 c, Vector3 h, Color col, float glow, float glowTop = -1.f) {
        // A negative value stands for "same as the sides", which leaves 0 free to mean a top
        // without glow.
        const float gt = glowTop < 0.f ? glow : glowTop;
        Vector3 p[8];
        // The bits of i pick the corner's signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5
        // is therefore +x, -y, +z, and the top face below uses 2, 3, 7 and 6, the corners with bit
        // 1 set.
        for (int i = 0; i < 8; ++i)
            p[i] = {c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y), c.z + ((i & 4) ? h.z : -h.z)};
        FlatQuad(p[0], p[1], p[3], p[2], {0, 0, -1}, col, glow);
        FlatQuad(p[4], p[6], p[7], p[5], {0, 0, 1}, col, glow);
        FlatQuad(p[0], p[2], p[6], p[4], {-1, 0, 0}, col, glow);
        FlatQuad(p[1], p[5], p[7], p[3], {1, 0, 0}, col, glow);
        FlatQuad(p[2], p[3], p[7], p[6], {0, 1, 0}, col, gt);
        // The underside is darker, and the 0.3 put back on alpha keeps an opaque box opaque there.
        FlatQuad(p[0], p[4], p[5], p[1], {0, -1, 0}, col * 0.7f + Color{0, 0, 0, 0.3f}, glow);
    }
    // A flat disc facing -z (towards the eye), from a centre colour to a rim colour.
    void Disc(float z, float radius, int segs, Color centre, Color rim, float glowCentre, float glowRim) {
        // One centre vertex and `segs` rim vertices: 24 segments make 25 vertices and 24
        // triangles.
        std::uint32_t c = Vtx({0, 0, z}, {0, 0, -1}, centre, glowCentre);
        std::uint32_t first = static_cast<std::uint32_t>(v.size());
        for (int i = 0; i < segs; ++i) {
            float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(segs);
            Vtx({radius * std::cos(a), radius * std::sin(a), z}, {0, 0, -1}, rim, glowRim);
        }
        // The modulo joins the last rim vertex to the first, so the rim needs no repeated vertex.
        for (int i = 0; i < segs; ++i)
            Tri(c, first + static_cast<std::uint32_t>(i), first + static_cast<std::uint32_t>((i + 1) % segs));
    }
    // A flat band between radii r0 and r1, either a full circle or the arc from a0 to a1. An r0 of
    // 0 is allowed: the inner vertices then coincide and the band fills a disc.
    void Ring(float z, float r0, float r1, int segs, Color inner, Color outer, float glowInner, float glowOuter,
              float a0 = 0.f, float a1 = 2.f * kPi) {
        // The small tolerance absorbs rounding in the angles. A full circle reuses its first pair
        // of vertices to close, while an arc needs one more pair for its far end: with 32
        // segments, 32 pairs against 33.
        const bool full = a1 - a0 >= 2.f * kPi - 1e-4f;
        const int n = full ? segs : segs + 1;
        std::uint32_t first = static_cast<std::uint32_t>(v.size());
        for (int i = 0; i < n; ++i) {
            float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segs);
            Vector3 d{std::cos(a), std::sin(a), 0};
            Vtx({d.x * r0, d.y * r0, z}, {0, 0, -1}, inner, glowInner);
            Vtx({d.x * r1, d.y * r1, z}, {0, 0, -1}, outer, glowOuter);
        }
        for (int i = 0; i < segs; ++i) {
            std::uint32_t a = first + static_cast<std::uint32_t>(2 * i);
            // Wraps for a full circle only; on an arc i + 1 stays below n.
            std::uint32_t b = first + static_cast<std::uint32_t>(2 * ((i + 1) % n));
            Quad(a, a + 1, b + 1, b);
        }
    }
    // An ellipsoid with radii r around c, built in rings from the +y pole to the -y pole. `colour`
    // and `glow` are asked once per vertex with the unit direction n, so patterns depend on
    // direction and not on size.
    void Sphere(Vector3 c, Vector3 r, int rings, int segs, const std::function<Color(Vector3)>& colour,
                const std::function<float(Vector3)>& glow) {
        std::uint32_t first = static_cast<std::uint32_t>(v.size());
        for (int i = 0; i <= rings; ++i) {
            float t = kPi * static_cast<float>(i) / static_cast<float>(rings);
            // Runs to segs inclusive, so the seam is stored twice and the indices need no wrap. 4
            // rings of 8 segments make 5 * 9 = 45 vertices.
            for (int j = 0; j <= segs; ++j) {
                float p = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segs);
                Vector3 n{std::sin(t) * std::cos(p), std::cos(t), std::sin(t) * std::sin(p)};
                Vtx({c.x + n.x * r.x, c.y + n.y * r.y, c.z + n.z * r.z}, n, colour(n), glow(n));
            }
        }
        const std::uint32_t row = static_cast<std::uint32_t>(segs + 1);
        for (int i = 0; i < rings; ++i)
            for (int j = 0; j < segs; ++j) {
                std::uint32_t a = first + static_cast<std::uint32_t>(i) * row + static_cast<std::uint32_t>(j);
                // Adding `row` steps to the same column one ring further down.
                Quad(a, a + 1, a + row + 1, a + row);
            }
    }
    // A thin strip from a to b lying in the plane with normal n.
    void Strip(Vector3 a, Vector3 b, float width, Vector3 n, Color col, float glow) {
        // The cross product gives the direction across the strip within its plane. For n = +y and
        // a line along +z it is +x, so a width of 0.12 reaches 0.06 to each side. The line must
        // have some length and not run along n, or no such direction exists.
        Vector3 side = Vector3::Cross(n, b - a).Normalized() * (width * 0.5f);
        FlatQuad(a - side, a + side, b + side, b - side, n, col, glow);
    }
};

}  // namespace

// The first call builds everything, and other threads calling meanwhile wait for it; later calls
// return the same constant object.
const ProceduralMeshes& ProceduralMeshes::Get() {
    static const ProceduralMeshes meshes;
    return meshes;
}

ProceduralMeshes::ProceduralMeshes() {
    Builder b{vertices_, indices_};
    // Returns the shape's id, its position in both ranges_ and names_, which must therefore grow
    // together. Calls can't be nested, as the inner shape's geometry would count towards the outer
    // one too.
    auto shape = [&](const std::string& name, const std::function<void()>& build) {
        MeshRange r;
        // Starts are taken before the build and counts after it, so vertices pushed without
        // Builder's larger helpers are included as well.
        r.firstIndex = static_cast<std::uint32_t>(indices_.size());
        r.firstVertex = static_cast<std::uint32_t>(vertices_.size());
        build();
        r.indexCount = static_cast<std::uint32_t>(indices_.size()) - r.firstIndex;
        r.vertexCount = static_cast<std::uint32_t>(vertices_.size()) - r.firstVertex;
        // Starts inside out so that the first vertex sets both corners; a shape needs at least one
        // vertex for its bounds to mean anything.
        Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (std::uint32_t i = r.firstVertex; i < r.firstVertex + r.vertexCount; ++i) {
            const MeshVertex& m = vertices_[i];
            lo = {std::min(lo.x, m.px), std::min(lo.y, m.py), std::min(lo.z, m.pz)};
            hi = {std::max(hi.x, m.px), std::max(hi.y, m.py), std::max(hi.z, m.pz)};
        }
        r.center = (lo + hi) * 0.5f;
        // Half the diagonal of the box, so the sphere encloses every vertex without being the
        // tightest one. For the cube with sides of 0.5 it is about 0.433.
        r.radius = (hi - lo).Magnitude() * 0.5f;
        ranges_.push_back(r);
        names_.push_back(name);
        return static_cast<int>(ranges_.size() - 1);
    };

    // Notes. A normal note is a bright disc, darker towards its middle, with a glowing rim.
    shape("NoteDisc", [&] {
        b.Disc(0.f, 0.40f, 24, Gray(0.45f), Gray(0.95f), 0.f, 0.25f);
        // Starts where the disc ends but has its own vertices, so brightness and glow step up
        // sharply at 0.40 and don't blend across.
        b.Ring(0.f, 0.40f, 0.5f, 24, Gray(1.f), Gray(0.85f), 1.f, 0.6f);
        b.Ring(0.03f, 0.0f, 0.5f, 24, Gray(0.3f), Gray(0.3f), 0.f, 0.f);  // back face, dim
    });
    // The direction mark: a chevron pointing along +x, a little in front of the disc.
    noteMark_ = shape("NoteMark", [&] {
        const Vector3 n{0, 0, -1};
        const float z = -0.02f;
        // Both strokes end at (0.16, 0), which forms the tip.
        b.Strip({-0.08f, 0.2f, z}, {0.16f, 0.f, z}, 0.09f, n, Gray(1.f), 1.f);
        b.Strip({-0.08f, -0.2f, z}, {0.16f, 0.f, z}, 0.09f, n, Gray(1.f), 1.f);
    });
    // Count-down numbers: seven segments a digit.
    static const int kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    for (int d = 0; d < 10; ++d) {
        digits_[d] = shape("Digit" + std::to_string(d), [&] {
            // w and h are half a digit's width and half the height of one segment, t is the
            // stroke's thickness. Measured between stroke centres a digit is 0.22 wide and 0.52
            // high. Its z puts it in front of both the disc and the direction mark.
            const float w = 0.11f, h = 0.13f, t = 0.045f, z = -0.03f;
            const Vector3 n{0, 0, -1};
            const Vector3 ends[7][2] = {
                {{-w, 2 * h, z}, {w, 2 * h, z}},   {{w, 2 * h, z}, {w, 0, z}},  {{w, 0, z}, {w, -2 * h, z}},
                {{-w, -2 * h, z}, {w, -2 * h, z}}, {{-w, 0, z}, {-w, -2 * h, z}}, {{-w, 2 * h, z}, {-w, 0, z}},
                {{-w, 0, z}, {w, 0, z}}};
            // Bit s of the digit's entry switches on the stroke between the two points of ends[s],
            // so the order of that table must match the bits.
            for (int s = 0; s < 7; ++s)
                if (kSegments[d] & (1 << s)) {
                    Vector3 a = ends[s][0], e = ends[s][1];
                    // Lengthens each stroke by half its thickness at both ends, so strokes that
                    // meet at a right angle fill the corner and leave no notch.
                    Vector3 dir = (e - a).Normalized() * (t * 0.5f);
                    b.Strip(a - dir, e + dir, t, n, Gray(1.f), 1.f);
                }
        });
    }
    // A tap note: a glowing ring with four ticks.
    shape("TapRing", [&] {
        b.Ring(0.f, 0.36f, 0.5f, 32, Gray(1.f), Gray(0.9f), 1.f, 0.7f);
        for (int i = 0; i < 4; ++i) {
            // Places the ticks on the diagonals, at 45, 135, 225 and 315 degrees. They run from
            // 0.2 to 0.33 and stop short of the ring's inner edge at 0.36.
            float a = kPi * 0.5f * static_cast<float>(i) + kPi * 0.25f;
            Vector3 d{std::cos(a), std::sin(a), 0};
            b.Strip(d * 0.2f + Vector3{0, 0, -0.01f}, d * 0.33f + Vector3{0, 0, -0.01f}, 0.05f, {0, 0, -1}, Gray(1.f), 1.f);
        }
    });
    // A soda note: a coin seen face on, with a rim and an inner ring.
    shape("Soda", [&] {
        const int segs = 24;
        const float r = 0.36f, h = 0.05f;
        // The face is three bands that meet edge to edge: the disc to about 0.281, a darker groove
        // to about 0.310, then the bright rim to 0.36.
        b.Disc(-h, r * 0.78f, segs, Gray(1.f), Gray(0.8f), 0.15f, 0.1f);
        b.Ring(-h, r * 0.78f, r * 0.86f, segs, Gray(0.55f), Gray(0.55f), 0.f, 0.f);
        b.Ring(-h, r * 0.86f, r, segs, Gray(1.f), Gray(0.95f), 0.9f, 0.9f);
        b.Disc(h, r, segs, Gray(0.5f), Gray(0.5f), 0.f, 0.f);
        std::uint32_t first = static_cast<std::uint32_t>(vertices_.size());
        // The side wall has its own vertices because its normals point outwards, unlike those of
        // the faces. The last pair repeats the first, so the quads below need no modulo.
        for (int i = 0; i <= segs; ++i) {
            float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(segs);
            Vector3 d{std::cos(a), std::sin(a), 0};
            b.Vtx({d.x * r, d.y * r, -h}, d, Gray(0.8f), 0.3f);
            b.Vtx({d.x * r, d.y * r, h}, d, Gray(0.6f), 0.1f);
        }
        for (int i = 0; i < segs; ++i) {
            std::uint32_t a = first + static_cast<std::uint32_t>(2 * i);
            b.Quad(a, a + 1, a + 3, a + 2);
        }
    });
    shape("RoadBead", [&] {
        // The glow is 1 where the surface faces along z and falls to 0.6 at the outline as seen
        // along z.
        b.Sphere({0, 0, 0}, {0.13f, 0.13f, 0.13f}, 4, 8, [](Vector3) { return Gray(1.f); },
                 [](Vector3 n) { return 0.6f + 0.4f * std::abs(n.z); });
    });
    // Its inner radius of 0.56 leaves a gap around a note disc of radius 0.5 at the same scale.
    shape("NextNoteHint", [&] { b.Ring(0.01f, 0.56f, 0.63f, 32, Gray(1.f), Gray(1.f), 1.f, 0.8f); });

    // The rider: head, body and board as separate shapes, each tinted by its own colour. The body stands with
    // its feet at its origin (the rider's transforms place it by its feet); the head is centred on its own
    // origin and sits on the body at kRiderHeadHeight.
    shape("RiderHead", [&] {
        b.Sphere({0, 0, 0}, {0.2f, 0.22f, 0.2f}, 6, 12, [](Vector3) { return Gray(1.f); },
                 [](Vector3 n) { return n.y > 0.05f && n.y < 0.35f ? 1.f : 0.f; });
    });
    shape("RiderBody", [&] {
        // Two legs from the feet up, then a torso narrowing towards the waist, with a glowing stripe down the
        // back and along the sides.
        for (float x : {-0.075f, 0.075f}) b.Box({x, 0.13f, 0}, {0.045f, 0.13f, 0.06f}, Gray(0.8f), 0.f, 0.f);
        // Entry i is the normal of the side between corners i and i + 1 of the arrays below, in
        // the order -z, +x, +z, -x. Reordering one means reordering the others.
        const Vector3 n[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
        // The torso starts at 0.24, while the legs reach up to 0.26, so the two overlap and no gap
        // shows between them.
        const float topW = 0.2f, botW = 0.13f, topD = 0.11f, botD = 0.09f, top = 0.62f, bot = 0.24f;
        Vector3 t[4] = {{-topW, top, -topD}, {topW, top, -topD}, {topW, top, topD}, {-topW, top, topD}};
        Vector3 d[4] = {{-botW, bot, -botD}, {botW, bot, -botD}, {botW, bot, botD}, {-botW, bot, botD}};
        for (int i = 0; i < 4; ++i) {
            int j = (i + 1) % 4;
            b.FlatQuad(d[i], d[j], t[j], t[i], n[i], Gray(i == 2 ? 0.95f : 0.85f), 0.f);
        }
        b.FlatQuad(t[0], t[1], t[2], t[3], {0, 1, 0}, Gray(1.f), 0.2f);
        b.FlatQuad(d[3], d[2], d[1], d[0], {0, -1, 0}, Gray(0.6f), 0.f);
        // The stripes follow the slope from the wide top to the narrow bottom and stand 0.005 off
        // the surface, so they don't fight with it for depth.
        b.Strip({0, top - 0.02f, topD + 0.005f}, {0, bot + 0.02f, botD + 0.005f}, 0.05f, {0, 0, 1}, Gray(1.f), 1.f);
        b.Strip({-topW - 0.005f, top - 0.03f, 0}, {-botW - 0.005f, bot + 0.03f, 0}, 0.03f, {-1, 0, 0}, Gray(1.f), 1.f);
        b.Strip({topW + 0.005f, top - 0.03f, 0}, {botW + 0.005f, bot + 0.03f, 0}, 0.03f, {1, 0, 0}, Gray(1.f), 1.f);
    });
    shape("RiderBoard", [&] {
        // Sideways under the rider, with glowing edges all round.
        b.Box({0, 0, 0}, {0.5f, 0.03f, 0.16f}, Gray(0.75f), 0.f, 0.1f);
        // Centred at 0.165 and 0.04 wide, a strip covers 0.145 to 0.185, so it sticks out past the
        // box's side at 0.16.
        b.Strip({-0.5f, 0.035f, -0.165f}, {0.5f, 0.035f, -0.165f}, 0.04f, {0, 1, 0}, Gray(1.f), 1.f);
        b.Strip({-0.5f, 0.035f, 0.165f}, {0.5f, 0.035f, 0.165f}, 0.04f, {0, 1, 0}, Gray(1.f), 1.f);
        b.Strip({-0.5f, -0.035f, -0.165f}, {0.5f, -0.035f, -0.165f}, 0.06f, {0, -1, 0}, Gray(1.f), 1.f);
    });

    // The main road: a dark strip receding along +z with glowing rails and grid lines.
    shape("MainRoad", [&] {
        // From behind the camera, so its near end never shows.
        const float halfW = 1.6f, z0 = -30.f, z1 = 240.f;
        const Vector3 up{0, 1, 0};
        // The surface lies at height 0, the cross lines at 0.008 and the lengthwise lines at 0.01.
        // The different heights keep them from flickering against each other and put the
        // lengthwise lines on top where they cross.
        b.FlatQuad({-halfW, 0, z0}, {-halfW, 0, z1}, {halfW, 0, z1}, {halfW, 0, z0}, up, Gray(0.14f), 0.f);
        for (float x : {-halfW, halfW}) b.Strip({x, 0.01f, z0}, {x, 0.01f, z1}, 0.12f, up, Gray(1.f), 1.f);
        for (float x : {-0.8f, 0.f, 0.8f}) b.Strip({x, 0.01f, z0}, {x, 0.01f, z1}, 0.04f, up, Gray(0.8f), 0.8f);
        // Both ends are included: 270 units in steps of 3 make 91 lines. The steps are whole
        // numbers, so the float counter gathers no error.
        for (float z = z0; z <= z1; z += 3.f)
            b.Strip({-halfW, 0.008f, z}, {halfW, 0.008f, z}, 0.05f, up, Gray(0.75f), 0.7f);
    });
    // Scenery.
    shape("SceneryGrid", [&] {
        const float halfW = 60.f, z0 = -10.f, z1 = 240.f;
        const Vector3 up{0, 1, 0};
        b.FlatQuad({-halfW, 0, z0}, {-halfW, 0, z1}, {halfW, 0, z1}, {halfW, 0, z0}, up, Gray(0.08f), 0.f);
        // Steps of 5 give 25 lines along z here and 51 across in the next loop.
        for (float x = -halfW; x <= halfW; x += 5.f)
            b.Strip({x, 0.02f, z0}, {x, 0.02f, z1}, 0.08f, up, Gray(0.7f), 0.7f);
        for (float z = z0; z <= z1; z += 5.f) b.Strip({-halfW, 0.02f, z}, {halfW, 0.02f, z}, 0.08f, up, Gray(0.7f), 0.7f);
    });
    shape("SceneryPillars", [&] {
        // The last row that fits is z = 214, which makes 16 rows of two pillars.
        for (float z = 4.f; z <= 220.f; z += 14.f)
            for (float x : {-9.f, 9.f}) {
                b.Box({x, 3.f, z}, {0.35f, 3.f, 0.35f}, Gray(0.35f), 0.f, 1.f);
                // A glowing band near the top, wider than the pillar (0.42 against 0.35), so it
                // sticks out on the four sides.
                b.Box({x, 5.6f, z}, {0.42f, 0.12f, 0.42f}, Gray(1.f), 1.f);
            }
    });
    shape("SceneryRings", [&] {
        // Nine rings, from z = 10 to z = 210.
        for (float z = 10.f; z <= 210.f; z += 25.f) {
            const int segs = 40;
            std::uint32_t first = static_cast<std::uint32_t>(vertices_.size());
            for (int i = 0; i < segs; ++i) {
                float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(segs);
                Vector3 d{std::cos(a), std::sin(a), 0};
                b.Vtx(Vector3{d.x * 7.f, d.y * 7.f, z}, {0, 0, -1}, Gray(1.f), 1.f);
                b.Vtx(Vector3{d.x * 7.35f, d.y * 7.35f, z}, {0, 0, -1}, Gray(0.9f), 0.8f);
            }
            // As in a full Ring, the modulo closes the circle with its first pair.
            for (int i = 0; i < segs; ++i) {
                std::uint32_t a = first + static_cast<std::uint32_t>(2 * i);
                std::uint32_t c = first + static_cast<std::uint32_t>(2 * ((i + 1) % segs));
                b.Quad(a, a + 1, c + 1, c);
            }
        }
    });
    shape("SceneryTube", [&] {
        const float r = 5.5f, z0 = -6.f, z1 = 200.f;
        for (int i = 0; i < 12; ++i) {
            float a = 2.f * kPi * static_cast<float>(i) / 12.f;
            Vector3 d{std::cos(a), std::sin(a), 0};
            // Twelve lines, 30 degrees apart; the normal -d turns each one towards the tube's
            // axis.
            b.Strip(d * r + Vector3{0, 0, z0}, d * r + Vector3{0, 0, z1}, 0.06f, -d, Gray(0.8f), 0.8f);
        }
        for (float z = 0.f; z <= z1; z += 8.f) b.Ring(z, r - 0.03f, r + 0.03f, 36, Gray(0.8f), Gray(0.8f), 0.8f, 0.8f);
    });
    shape("SceneryMountains", [&] {
        Lcg rng{7u};
        const float z = 190.f;
        // Height of the ridge at the left edge of the next wedge, carried from one pass to the
        // next.
        float prevH = 8.f;
        for (float x = -200.f; x < 200.f; x += 10.f) {
            float h = rng.Range(6.f, 30.f);
            // Stays between 3 and 7 within a step of 10, so the peak is always between the wedge's
            // two edges.
            float peakX = x + rng.Range(3.f, 7.f);
            float nextX = x + 10.f;
            // A dark wedge, with a glowing ridge.
            std::uint32_t a = b.Vtx({x, 0, z}, {0, 0, -1}, Gray(0.1f), 0.f);
            std::uint32_t c = b.Vtx({nextX, 0, z}, {0, 0, -1}, Gray(0.1f), 0.f);
            std::uint32_t l = b.Vtx({x, prevH, z}, {0, 0, -1}, Gray(0.22f), 0.f);
            std::uint32_t p = b.Vtx({peakX, h, z}, {0, 0, -1}, Gray(0.3f), 0.f);
            b.Quad(a, l, p, c);
            // The ridge lines stand 0.1 nearer to the eye than the dark fill, so they are drawn
            // clear of it.
            b.Strip({x, prevH, z - 0.1f}, {peakX, h, z - 0.1f}, 0.5f, {0, 0, -1}, Gray(1.f), 1.f);
            b.Strip({peakX, h, z - 0.1f}, {nextX, h * 0.5f, z - 0.1f}, 0.5f, {0, 0, -1}, Gray(1.f), 1.f);
            // The next ridge starts where this one ended, which keeps the line unbroken: a peak of
            // 20 comes down to 10, and the next climb begins at 10.
            prevH = h * 0.5f;
        }
    });
    shape("SceneryStars", [&] {
        Lcg rng{11u};
        for (int i = 0; i < 260; ++i) {
            // Azimuth spans about 74 degrees to each side of +z, and elevation about 3 to 63
            // degrees, so the stars are ahead and above the horizon.
            float az = rng.Range(-1.3f, 1.3f), el = rng.Range(0.06f, 1.1f);
            Vector3 d{std::sin(az) * std::cos(el), std::sin(el), std::cos(az) * std::cos(el)};
            // d has length 1, so the stars lie on a dome of radius 170 around the origin.
            Vector3 c = d * 170.f;
            float s = rng.Range(0.25f, 0.7f);
            // Both axes are at right angles to d, which turns each quad to face the origin. This
            // needs d to stay off the vertical, as the elevation limit ensures. s is half the
            // star's side.
            Vector3 right = Vector3::Cross({0, 1, 0}, d).Normalized() * s;
            Vector3 up = Vector3::Cross(d, right).Normalized() * s;
            b.FlatQuad(c - right - up, c + right - up, c + right + up, c - right + up, {0, 0, 0},
                       Gray(rng.Range(0.5f, 1.f)), 1.f);
        }
    });
    shape("SceneryCity", [&] {
        Lcg rng{23u};
        for (int i = 0; i < 56; ++i) {
            // Even buildings go left and odd ones right. The nearest centre is 14 out and the
            // greatest half width 2.5, so walls stay at least 11.5 from the middle.
            float side = (i % 2) ? 1.f : -1.f;
            float x = side * rng.Range(14.f, 45.f);
            float z = rng.Range(15.f, 200.f);
            float w = rng.Range(2.f, 5.f), d = rng.Range(2.f, 5.f), h = rng.Range(5.f, 28.f);
            // Centred at half its height, so it stands on y = 0. A building 10 high gets window
            // rows at 2, 4.5 and 7. Each row draws a random brightness, so changing the row
            // spacing also changes every building after this one.
            b.Box({x, h * 0.5f, z}, {w * 0.5f, h * 0.5f, d * 0.5f}, Gray(0.18f), 0.f, 0.f);
            // Lit window rows on the face towards the road and the eye.
            for (float y = 2.f; y < h - 1.f; y += 2.5f)
                b.Strip({x - w * 0.4f, y, z - d * 0.5f - 0.02f}, {x + w * 0.4f, y, z - d * 0.5f - 0.02f}, 0.35f,
                        {0, 0, -1}, Gray(rng.Range(0.5f, 1.f)), 1.f);
            b.Strip({x - w * 0.5f, h + 0.02f, z - d * 0.5f}, {x + w * 0.5f, h + 0.02f, z - d * 0.5f}, 0.2f, {0, 1, 0},
                    Gray(1.f), 1.f);
        }
    });
    cube_ = shape("Cube", [&] { b.Box({0, 0, 0}, {0.25f, 0.25f, 0.25f}, Gray(0.9f), 0.f, 0.6f); });
}

// Compares names exactly, case included, and gives -1 for an unknown one. The result also indexes
// the ranges.
int ProceduralMeshes::Find(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

std::vector<Vector3> ProceduralMeshes::Positions(std::string_view name) const {
    int id = Find(name);
    // An unknown name yields the cube's positions, not an empty list.
    const MeshRange& r = range(id < 0 ? cube_ : id);
    std::vector<Vector3> out;
    out.reserve(r.vertexCount);
    for (std::uint32_t i = r.firstVertex; i < r.firstVertex + r.vertexCount; ++i)
        out.push_back({vertices_[i].px, vertices_[i].py, vertices_[i].pz});
    return out;
}

}  // namespace engine::render
