/*
 * Turns a mesh kind, a character part or a shore outline into a low-poly Mesh, mostly by adding
 * boxes, cylinders, spheres and single triangles to a local MeshBuilder and returning its Finish.
 * BuildMesh is the switch that sends each kind to its own function; the sea and the whole
 * character are put together in a Mesh directly. Both islands stitch their layers with Band, which
 * pairs two outlines point by point, so outlines passed together need the same length and order.
 * No state outlives a call: shades come from hashed facet numbers.
 */
#include "engine/render/ProceduralMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Polygon.h"
#include "engine/render/LawnMesh.h"
#include "engine/render/MeshBuilder.h"

namespace engine {

namespace {

using B = MeshBuilder;

// The palette: warm, saturated and light, as a sunny toy world.
constexpr glm::vec3 grass = palette::grass;
constexpr glm::vec3 sand = palette::sand;
constexpr glm::vec3 cliffTop{0.94f, 0.76f, 0.53f};
constexpr glm::vec3 cliffFoot{0.78f, 0.58f, 0.42f};
constexpr glm::vec3 wood{0.80f, 0.55f, 0.32f};
constexpr glm::vec3 darkWood{0.56f, 0.35f, 0.20f};
constexpr glm::vec3 stone{0.66f, 0.68f, 0.72f};
constexpr glm::vec3 leaf{0.28f, 0.72f, 0.36f};
constexpr glm::vec3 white{1.0f, 1.0f, 1.0f};
constexpr glm::vec3 ink{0.12f, 0.12f, 0.16f};

// A repeatable small variation per face, so flat surfaces read as facets.
glm::vec3 Vary(const glm::vec3& rgb, uint32_t n, float amount) {
    // An integer hash: neighbouring values of n end up with unrelated bits, so facets built one
    // after the other do not shade as a gradient. The multiplications may overflow, which for
    // uint32_t simply wraps.
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    // The low 16 bits become a factor from -1 to 1: 0 gives -1 and 65535 gives 1. With an amount
    // of 0.08 the colour is scaled by 0.92 to 1.08, all three channels alike, and the clamp
    // catches what would pass 1.
    const float t = static_cast<float>(n & 0xffffu) / 65535.0f * 2.0f - 1.0f;
    return glm::clamp(rgb * (1.0f + amount * t), 0.0f, 1.0f);
}

// Island faces in the colours of the scene's theme.
glm::vec4 Lawn(uint32_t facet) { return B::InSlot(Vary(grass, facet, 0.07f), PaletteSlot::Grass); }

// The island's footprint: a square of half size 0.5 with rounded corners.
constexpr float islandHalf = 0.5f;
constexpr float islandCorner = 0.14f;
constexpr int islandCells = 14;  // lawn facets along a side

// Signed distance from p to a rounded square of half size `half` and corner radius `radius`.
float RoundedSquareDistance(glm::vec2 p, float half, float radius) {
    // q is measured from the square that is left when the radius is taken off each side. For half
    // 0.5 and radius 0.14, p = (0.5, 0) gives q = (0.14, -0.36) and a distance of 0, on the edge;
    // p = (0.5, 0.5) gives q = (0.14, 0.14) and about 0.06, outside, as the corner is rounded
    // away.
    const glm::vec2 q = glm::abs(p) - glm::vec2(half - radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Where the ray from the middle through `direction` leaves the rounded square.
glm::vec2 RoundedSquareEdge(glm::vec2 direction, float half, float radius) {
    // The direction must not be zero, since normalizing it would divide by zero; LawnPoint returns
    // early for the middle.
    const glm::vec2 d = glm::normalize(direction);
    // Bisection between a point known to be inside and one known to be outside. A square's corner
    // lies at 1.414 times its half size, so 1.5 starts beyond the shape in every direction. After
    // 24 halvings the gap is half * 1.5 / 2^24.
    float inside = 0.0f, outside = half * 1.5f;
    for (int i = 0; i < 24; ++i) {
        const float t = (inside + outside) * 0.5f;
        (RoundedSquareDistance(d * t, half, radius) < 0.0f ? inside : outside) = t;
    }
    return d * inside;
}

// A point of the lawn grid (i, j in 0..cells), moved from the square onto the rounded
// square's shape along its ray from the middle, scaled to `half`.
glm::vec2 LawnPoint(int i, int j, float half) {
    const glm::vec2 square = glm::vec2(i, j) / static_cast<float>(islandCells) * 2.0f - 1.0f;
    // The ring is the larger of the two coordinates, so it is 0 in the middle and 1 on the whole
    // border of the square. Scaling the edge point by it turns square rings into rounded ones: for
    // i = 14, j = 7 the square point is (1, 0), the ring is 1 and the result is (half, 0).
    const float ring = std::max(std::abs(square.x), std::abs(square.y));
    if (ring <= 0.0f) return glm::vec2(0.0f);
    // The corner radius shrinks along with `half`, so outlines of different sizes keep the same
    // shape: 0.47 gets a radius of 0.1316.
    return RoundedSquareEdge(square, half, islandCorner * half / islandHalf) * ring;
}

// The grid's outer ring, counter-clockwise, scaled to `half`.
std::vector<glm::vec2> LawnEdge(float half) {
    // Each side stops one short of its last corner, which the next side adds as its first point.
    // That gives 4 * 14 = 56 points with no duplicates, and the same index means the same ray from
    // the middle at any `half`, which lets Band pair two of these outlines.
    std::vector<glm::vec2> edge;
    const int n = islandCells;
    for (int i = 0; i < n; ++i) edge.push_back(LawnPoint(i, 0, half));
    for (int j = 0; j < n; ++j) edge.push_back(LawnPoint(n, j, half));
    for (int i = n; i > 0; --i) edge.push_back(LawnPoint(i, n, half));
    for (int j = n; j > 0; --j) edge.push_back(LawnPoint(0, j, half));
    return edge;
}

// A band of quads between two outlines of the same length, from a at height ya to b at yb.
// `outward` gives, per point, the way out of the island; without it, away from the middle.
void Band(B& b, const std::vector<glm::vec2>& outer, float yOuter, const std::vector<glm::vec2>& inner, float yInner,
          const glm::vec3& rgb, float vary, uint32_t seed, const std::vector<glm::vec2>* outward = nullptr) {
    const size_t n = outer.size();
    for (size_t i = 0; i < n; ++i) {
        // The last point joins up with the first, which closes the band. Both outlines, and
        // `outward` if given, are read with the same indices, so none may be shorter than `outer`.
        const size_t j = (i + 1) % n;
        const glm::vec3 o0{outer[i].x, yOuter, outer[i].y}, o1{outer[j].x, yOuter, outer[j].y};
        const glm::vec3 i0{inner[i].x, yInner, inner[i].y}, i1{inner[j].x, yInner, inner[j].y};
        // Each facet faces up and away from the middle, whichever way the outlines run.
        auto facet = [&](glm::vec3 a, glm::vec3 c, glm::vec3 d, uint32_t k) {
            const glm::vec3 mid = (a + c + d) / 3.0f;
            // Taking the facet's own position as the way out works for an outline centred on the
            // origin, as the rounded island is. An outline with bays can have shore that faces the
            // middle, so BuildIsland hands in normals instead.
            const glm::vec2 out = outward ? (*outward)[i] + (*outward)[j] : glm::vec2(mid.x, mid.z);
            const glm::vec3 away = glm::normalize(glm::vec3(out.x, 0, out.y)) + glm::vec3(0, 1, 0);
            if (glm::dot(glm::cross(c - a, d - a), away) < 0) std::swap(c, d);
            b.Triangle(a, c, d, B::InSlot(Vary(rgb, seed + k, vary), PaletteSlot::Sand));
        };
        // Two triangles fill each quad, with shade numbers 2i and 2i + 1. The rounded island's 56
        // points use 112 numbers per band, so its seeds, 1000 apart, do not repeat a number
        // between layers.
        facet(o0, i0, i1, static_cast<uint32_t>(2 * i));
        facet(o0, i1, o1, static_cast<uint32_t>(2 * i + 1));
    }
}

std::vector<glm::vec2> Scaled(const std::vector<glm::vec2>& outline, float s) {
    std::vector<glm::vec2> out = outline;
    for (glm::vec2& p : out) p *= s;
    return out;
}

// The lawn is 14 * 14 cells of two facets, and three bands lead from it down to y = -1. LawnEdge
// takes its points from the same LawnPoint calls at the same size as the grid's border, so the
// sand meets the lawn without a gap.
Mesh Island() {
    B b;
    constexpr float lawnHalf = 0.47f;
    // The lawn: a grid bent to the rounded shape, each facet a slightly different green.
    uint32_t facet = 0;
    for (int i = 0; i < islandCells; ++i)
        for (int j = 0; j < islandCells; ++j) {
            const glm::vec2 p00 = LawnPoint(i, j, lawnHalf), p10 = LawnPoint(i + 1, j, lawnHalf);
            const glm::vec2 p11 = LawnPoint(i + 1, j + 1, lawnHalf), p01 = LawnPoint(i, j + 1, lawnHalf);
            const glm::vec3 a{p00.x, 0, p00.y}, c{p10.x, 0, p10.y}, d{p11.x, 0, p11.y}, e{p01.x, 0, p01.y};
            auto up = [&](glm::vec3 x, glm::vec3 y, glm::vec3 z) {
                // The order of the corners decides which way a triangle faces, so a facet whose
                // normal points down has two of them swapped.
                if (glm::cross(y - x, z - x).y < 0) std::swap(y, z);
                b.Triangle(x, y, z, Lawn(facet++));
            };
            // Diagonals alternate, so the facets do not line up in stripes.
            if ((i + j) % 2) {
                up(a, c, d);
                up(a, d, e);
            } else {
                up(a, c, e);
                up(c, d, e);
            }
        }
    const std::vector<glm::vec2> lawn = LawnEdge(lawnHalf);
    const std::vector<glm::vec2> rim = IslandOutline();
    Band(b, rim, -0.04f, lawn, 0.0f, sand, 0.03f, 7000);
    Band(b, rim, -0.45f, rim, -0.04f, cliffTop, 0.05f, 8000);
    Band(b, Scaled(rim, 0.93f), -1.0f, rim, -0.45f, cliffFoot, 0.05f, 9000);
    return b.Finish();
}

Mesh Sea() {
    // Corners are shared: the sea's shading comes from its swell, not from face normals.
    Mesh mesh;
    // 40 cells need 41 * 41 = 1681 corners, stored with x in the outer loop and z in the inner
    // one. The index lambda below relies on exactly that order.
    constexpr int cells = 40;
    for (int x = 0; x <= cells; ++x)
        for (int z = 0; z <= cells; ++z) {
            const glm::vec3 p(-0.5f + static_cast<float>(x) / cells, 0.0f, -0.5f + static_cast<float>(z) / cells);
            mesh.vertices.push_back({p, {0, 1, 0}, B::Tinted(white)});
        }
    auto index = [](int x, int z) { return static_cast<uint32_t>(x * (cells + 1) + z); };
    // The camera sees a small part of it: in tiles, so only those it sees are drawn. Tiles
    // next to each other along z follow each other in the index list and draw as one run.
    constexpr int tileCells = 4;
    static_assert(cells % tileCells == 0);
    for (int tx = 0; tx < cells; tx += tileCells)
        for (int tz = 0; tz < cells; tz += tileCells) {
            // The tile remembers where its indices start, and its count is filled in once they are
            // all added: 16 cells of 6 indices, 96. Positions grow with x and z, so the first and
            // the opposite corner are the tile's bounds; the flat grid gives them no height.
            MeshTile tile{.indices = {static_cast<uint32_t>(mesh.indices.size()), 0},
                          .min = mesh.vertices[index(tx, tz)].position,
                          .max = mesh.vertices[index(tx + tileCells, tz + tileCells)].position};
            for (int x = tx; x < tx + tileCells; ++x)
                for (int z = tz; z < tz + tileCells; ++z) {
                    // Seen from above with x to the right and z up the picture, (b - a) x (c - a) points up.
                    mesh.indices.insert(mesh.indices.end(), {index(x, z), index(x, z + 1), index(x + 1, z + 1)});
                    mesh.indices.insert(mesh.indices.end(), {index(x, z), index(x + 1, z + 1), index(x + 1, z)});
                }
            tile.indices.count = static_cast<uint32_t>(mesh.indices.size()) - tile.indices.first;
            mesh.tiles.push_back(tile);
        }
    return mesh;
}

Mesh Crate() {
    B b;
    b.Box({0, 0, 0}, glm::vec3(0.9f), B::Fixed(wood));
    // Beams along the twelve edges.
    constexpr float t = 0.14f, e = 0.5f - t / 2;
    for (int axis = 0; axis < 3; ++axis)
        for (float s1 : {-e, e})
            for (float s2 : {-e, e}) {
                glm::vec3 center(0.0f), size(t);
                center[(axis + 1) % 3] = s1;
                center[(axis + 2) % 3] = s2;
                size[axis] = 1.0f;
                b.Box(center, size, B::Fixed(darkWood));
            }
    // A diagonal brace on each side.
    for (int side = 0; side < 4; ++side) {
        // Read from right to left: the brace is tilted by 45 degrees, pushed out to the panel,
        // then turned to its side. At a depth of 0.44 to 0.47 it sinks into the panel at 0.45 and
        // stays behind the beams, and its ends run into them.
        b.Place(glm::rotate(glm::mat4(1.0f), glm::half_pi<float>() * side, glm::vec3(0, 1, 0)) *
                glm::translate(glm::mat4(1.0f), {0, 0, 0.455f}) *
                glm::rotate(glm::mat4(1.0f), glm::quarter_pi<float>(), glm::vec3(0, 0, 1)));
        b.Box({0, 0, 0}, {0.1f, 1.05f, 0.03f}, B::Fixed(darkWood));
    }
    return b.Finish();
}

Mesh Brick() {
    B b;
    // The body spans y from -0.5 to 0.28 and the studs from 0.26 to 0.5, so together they fill the
    // unit height and the studs start a little inside the body.
    b.Box({0, -0.11f, 0}, {1.0f, 0.78f, 1.0f}, B::Tinted(white), 0.08f);
    for (float z : {-0.25f, 0.25f}) b.Cylinder({0, 0.26f, z}, 0.17f, 0.17f, 0.24f, 6, B::Tinted(white * 0.93f));
    return b.Finish();
}

Mesh BoatHull() {
    B b;
    // Cross-sections from stern to bow: (z, half width at the deck, half width at the keel).
    struct Section {
        float z, deck, keel;
    };
    constexpr std::array<Section, 5> sections{{{-0.5f, 0.42f, 0.26f},
                                               {-0.2f, 0.5f, 0.32f},
                                               {0.15f, 0.48f, 0.28f},
                                               {0.38f, 0.3f, 0.12f},
                                               {0.5f, 0.02f, 0.0f}}};
    const glm::vec3 inside{0, 0, -0.1f};
    auto face = [&](glm::vec3 p, glm::vec3 q, glm::vec3 r, const glm::vec3& rgb) {
        // Left and right sides are built with the same corner order, which mirrors their winding.
        // Comparing each normal with the direction away from a point within the hull settles which
        // two corners to swap.
        if (glm::dot(glm::cross(q - p, r - p), p - inside) < 0) std::swap(q, r);
        b.Triangle(p, q, r, B::Fixed(rgb));
    };
    for (size_t i = 0; i + 1 < sections.size(); ++i) {
        const Section s = sections[i], t = sections[i + 1];
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec3 d0{side * s.deck, 0.5f, s.z}, d1{side * t.deck, 0.5f, t.z};
            const glm::vec3 k0{side * s.keel, -0.5f, s.z}, k1{side * t.keel, -0.5f, t.z};
            // The sides are split at 72 percent of the height, y = 0.22: white above it, dark wood
            // below. Both sections use the same share, so the stripe runs on unbroken from one to
            // the next.
            const glm::vec3 m0 = glm::mix(k0, d0, 0.72f), m1 = glm::mix(k1, d1, 0.72f);
            face(m0, m1, d1, white);  // a white stripe under the rim
            face(m0, d1, d0, white);
            face(k0, k1, m1, darkWood);
            face(k0, m1, m0, darkWood);
        }
        face({-s.keel, -0.5f, s.z}, {s.keel, -0.5f, s.z}, {t.keel, -0.5f, t.z}, darkWood);
        face({-s.keel, -0.5f, s.z}, {t.keel, -0.5f, t.z}, {-t.keel, -0.5f, t.z}, darkWood);
        face({-s.deck, 0.5f, s.z}, {s.deck, 0.5f, s.z}, {t.deck, 0.5f, t.z}, wood);
        face({-s.deck, 0.5f, s.z}, {t.deck, 0.5f, t.z}, {-t.deck, 0.5f, t.z}, wood);
    }
    const Section stern = sections.front();
    face({-stern.deck, 0.5f, stern.z}, {stern.deck, 0.5f, stern.z}, {stern.keel, -0.5f, stern.z}, darkWood);
    face({-stern.deck, 0.5f, stern.z}, {stern.keel, -0.5f, stern.z}, {-stern.keel, -0.5f, stern.z}, darkWood);
    return b.Finish();
}

Mesh BoatPiece() {
    B b;
    b.Box({0, 0, 0}, glm::vec3(1.0f), B::Tinted(white), 0.1f);
    b.Box({0, 0.0f, 0}, {1.02f, 0.14f, 1.02f}, B::Tinted(white * 0.82f), 0.03f);
    return b.Finish();
}

Mesh BoatSail() {
    B b;
    b.Cylinder({0, -0.5f, 0}, 0.04f, 0.03f, 1.0f, 6, B::Fixed(darkWood));
    // The sail spans the boat's width, so its face shows to a camera behind the boat; it
    // bellies forward a little, and both faces are drawn.
    const glm::vec3 top{-0.02f, 0.47f, 0}, foot{-0.02f, -0.3f, 0}, clew{-0.45f, -0.3f, 0}, belly{-0.22f, 0.05f, 0.06f};
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? 1.0f : -1.0f;
        // The belly point is mirrored in z for the second face, to -0.06, while the other corners
        // are shared. The two faces thus part in the middle and meet along the outline, instead of
        // lying in the same plane.
        const glm::vec3 bl = belly * glm::vec3(1, 1, s);
        if (side == 0) {
            b.Triangle(top, bl, foot, B::Tinted(white));
            b.Triangle(bl, clew, foot, B::Tinted(white * 0.94f));
            b.Triangle(top, clew, bl, B::Tinted(white));
        } else {
            b.Triangle(top, foot, bl, B::Tinted(white));
            b.Triangle(bl, foot, clew, B::Tinted(white * 0.94f));
            b.Triangle(top, bl, clew, B::Tinted(white));
        }
    }
    // A small pennant on top.
    b.Triangle({0, 0.5f, 0}, {0, 0.42f, 0}, {0.16f, 0.46f, 0}, B::Fixed({1.0f, 0.85f, 0.25f}));
    // The same pennant with two corners swapped, so that it also faces the other way.
    b.Triangle({0, 0.5f, 0}, {0.16f, 0.46f, 0}, {0, 0.42f, 0}, B::Fixed({1.0f, 0.85f, 0.25f}));
    return b.Finish();
}

Mesh Dock() {
    B b;
    constexpr int planks = 6;
    for (int i = 0; i < planks; ++i) {
        // The middle of slot i: plank 0 lies at -0.5 + 0.5 / 6, about -0.417. A plank fills 0.9 of
        // its slot, which leaves a gap to the next one.
        const float z = -0.5f + (static_cast<float>(i) + 0.5f) / planks;
        b.Box({0, 0.38f, z}, {1.0f, 0.24f, 0.9f / planks}, B::Fixed(Vary(wood, static_cast<uint32_t>(i), 0.08f)), 0.02f);
    }
    for (float x : {-0.42f, 0.42f})
        for (float z : {-0.42f, 0.42f}) b.Box({x, -0.1f, z}, {0.12f, 0.8f, 0.12f}, B::Fixed(darkWood), 0.02f);
    return b.Finish();
}

Mesh Bomb() {
    B b;
    b.Sphere({0, 0, 0}, 0.5f, 6, 10, B::Tinted(white));
    b.Cylinder({0, 0.42f, 0}, 0.17f, 0.15f, 0.14f, 8, B::Fixed(ink));
    // The fuse is tilted about its own foot at y = 0.54, just below the neck's top at 0.56, so the
    // tilt opens no gap between them.
    b.Place(glm::translate(glm::mat4(1.0f), {0, 0.54f, 0}) *
            glm::rotate(glm::mat4(1.0f), 0.35f, glm::vec3(0, 0, 1)));
    b.Cylinder({0, 0, 0}, 0.045f, 0.04f, 0.24f, 6, B::Fixed({0.93f, 0.85f, 0.68f}));
    return b.Finish();
}

Mesh PalmTree() {
    B b;
    constexpr int segments = 5;
    glm::vec3 base{0, 0, 0};
    for (int i = 0; i < segments; ++i) {
        const float h = 0.16f;
        // The radius at the top of a segment is the one at the foot of the next, from 0.07 down to
        // 0.04. The base moves on after each segment and further sideways every time, so the trunk
        // curves; it ends at (0.22, 0.8, 0), where the leaves and the dark spheres are attached.
        const float r0 = 0.07f - 0.006f * i, r1 = 0.07f - 0.006f * (i + 1);
        b.Cylinder(base, r0, r1, h, 6, B::Fixed(i % 2 ? darkWood * 1.15f : wood * 0.95f));
        base += glm::vec3(0.02f + 0.012f * i, h, 0);
    }
    for (int k = 0; k < 7; ++k) {
        const float yaw = glm::two_pi<float>() * static_cast<float>(k) / 7.0f + 0.3f;
        b.Place(glm::translate(glm::mat4(1.0f), base) * glm::rotate(glm::mat4(1.0f), yaw, glm::vec3(0, 1, 0)));
        // A drooping leaf in three pieces, drawn from both sides.
        glm::vec3 p{0, 0, 0};
        float width = 0.05f;
        for (int s = 0; s < 3; ++s) {
            // The pieces change height by 0.06, -0.03 and -0.12, so a leaf rises first and then
            // droops. Its half width goes from 0.05 to 0.09, 0.07 and 0, and each piece starts
            // with the width the last one ended on.
            const glm::vec3 q = p + glm::vec3(0.16f, 0.06f - 0.09f * s, 0);
            const float w2 = s == 2 ? 0.0f : 0.09f - 0.02f * s;
            const glm::vec4 c = B::Fixed(Vary(leaf, static_cast<uint32_t>(k * 3 + s), 0.12f));
            b.Quad(p + glm::vec3(0, 0, -width), p + glm::vec3(0, 0, width), q + glm::vec3(0, 0, w2),
                   q + glm::vec3(0, 0, -w2), c);
            b.Quad(p + glm::vec3(0, 0, -width), q + glm::vec3(0, 0, -w2), q + glm::vec3(0, 0, w2),
                   p + glm::vec3(0, 0, width), c);
            p = q;
            width = w2;
        }
    }
    // Without this the spheres would still be turned and moved by the last leaf's placement, and
    // `base`, which they add themselves, would count twice.
    b.ResetPlacement();
    for (int k = 0; k < 3; ++k) {
        const float a = glm::two_pi<float>() * k / 3.0f;
        b.Sphere(base + glm::vec3(std::cos(a) * 0.05f, -0.04f, std::sin(a) * 0.05f), 0.035f, 3, 5,
                 B::Fixed(darkWood * 0.8f));
    }
    return b.Finish();
}

Mesh Rock() {
    B b;
    b.Sphere({0, 0.28f, 0}, 0.42f, 3, 6, B::Fixed(stone), {1.0f, 0.7f, 0.85f});
    // Set after the large stone, so only the two smaller ones are turned.
    b.Place(glm::rotate(glm::mat4(1.0f), 0.7f, glm::vec3(0, 1, 0)));
    b.Sphere({0.3f, 0.16f, 0.1f}, 0.26f, 3, 5, B::Fixed(stone * 0.9f), {1.0f, 0.65f, 0.9f});
    b.Sphere({-0.22f, 0.12f, -0.2f}, 0.2f, 3, 5, B::Fixed(stone * 1.08f), {1.0f, 0.7f, 1.0f});
    return b.Finish();
}

Mesh Lamp() {
    B b;
    b.Cylinder({0, 0, 0}, 0.06f, 0.04f, 0.05f, 6, B::Fixed(ink * 2.0f));
    b.Cylinder({0, 0.05f, 0}, 0.025f, 0.02f, 0.75f, 6, B::Fixed(ink * 2.4f));
    // Only the lamp's head goes into the Lamp slot; the parts around it keep fixed colours. The
    // pieces stack up: foot to 0.05, post to 0.8, head from 0.75 to 0.93, with the cap on top.
    b.Box({0, 0.84f, 0}, {0.16f, 0.18f, 0.16f}, B::InSlot({1.0f, 0.86f, 0.55f}, PaletteSlot::Lamp), 0.02f);
    b.Cylinder({0, 0.93f, 0}, 0.12f, 0.0f, 0.08f, 4, B::Fixed(ink * 2.0f));
    return b.Finish();
}

Mesh FinishFlag() {
    B b;
    b.Cylinder({0, 0, 0}, 0.025f, 0.02f, 1.0f, 6, B::Fixed(white * 0.9f));
    b.Sphere({0, 1.0f, 0}, 0.04f, 3, 6, B::Fixed({1.0f, 0.8f, 0.2f}));
    constexpr int columns = 4, rows = 3;
    constexpr float cell = 0.11f;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            const glm::vec3 color = (c + r) % 2 ? ink : white;
            const float x0 = 0.02f + c * cell, y0 = 0.95f - (r + 1) * cell;
            // A column's right edge uses the same sine as the next column's left edge, so the
            // cloth waves without gaps. Each cell is added twice in opposite corner order, to show
            // from both sides.
            const float wave0 = 0.02f * std::sin(c * 1.6f), wave1 = 0.02f * std::sin((c + 1) * 1.6f);
            const glm::vec3 a{x0, y0, wave0}, bq{x0 + cell, y0, wave1}, cq{x0 + cell, y0 + cell, wave1},
                d{x0, y0 + cell, wave0};
            b.Quad(a, bq, cq, d, B::Fixed(color));
            b.Quad(a, d, cq, bq, B::Fixed(color));
        }
    return b.Finish();
}

}  // namespace

// The same 56 points that Island uses as its rim, since both call this function.
std::vector<glm::vec2> IslandOutline() { return LawnEdge(islandHalf); }

Mesh BuildIsland(std::span<const glm::vec2> outline) {
    // The same layers as the rounded island, with widths in the node's units, not its size.
    constexpr float lawnInset = 0.5f, footInset = 1.0f;
    B b;
    const std::vector<glm::vec2> rim = CounterClockwise(outline);
    const std::vector<glm::vec2> out = OutwardNormals(rim);
    // Band matches the rim, its normals and the inset outlines by index, so each of them has to
    // keep the rim's points in the rim's order.
    const std::vector<glm::vec2> lawn = InsetPolygon(rim, lawnInset);
    uint32_t facet = 0;
    // Even facets over the lawn; what is left long at a shore with far-apart corners is halved
    // across its longest side.
    constexpr float facetSpacing = 3.2f;
    const LawnTriangles laid = TriangulateLawn(lawn, facetSpacing);
    // Halves the longest side until none is over 3.2 * 1.7 = 5.44: a side of 8 becomes two of 4.
    // Whether a side is cut depends on its length alone, so two triangles that share one cut it at
    // the same midpoint and no corner ends up in the middle of a neighbour's side. The halves keep
    // the winding of the whole, which the swap at the end counts on.
    auto lay = [&](auto&& self, glm::vec2 p, glm::vec2 q, glm::vec2 r) -> void {
        constexpr float facetSize = facetSpacing * 1.7f;
        const float pq = glm::distance(p, q), qr = glm::distance(q, r), rp = glm::distance(r, p);
        if (std::max({pq, qr, rp}) > facetSize) {
            if (pq >= qr && pq >= rp) {
                self(self, p, (p + q) * 0.5f, r);
                self(self, (p + q) * 0.5f, q, r);
            } else if (qr >= rp) {
                self(self, q, (q + r) * 0.5f, p);
                self(self, (q + r) * 0.5f, r, p);
            } else {
                self(self, r, (r + p) * 0.5f, q);
                self(self, (r + p) * 0.5f, p, q);
            }
            return;
        }
        // Counter-clockwise in (x, z) faces down: two corners swap.
        b.Triangle({p.x, 0, p.y}, {r.x, 0, r.y}, {q.x, 0, q.y}, Lawn(facet++));
    };
    const std::vector<glm::vec2>& at = laid.points;
    const std::vector<int>& cap = laid.triangles;
    for (size_t t = 0; t < cap.size(); t += 3) lay(lay, at[cap[t]], at[cap[t + 1]], at[cap[t + 2]]);
    Band(b, rim, -0.04f, lawn, 0.0f, sand, 0.03f, 7000, &out);
    Band(b, rim, -0.45f, rim, -0.04f, cliffTop, 0.05f, 8000, &out);
    Band(b, InsetPolygon(rim, footInset), -1.0f, rim, -0.45f, cliffFoot, 0.05f, 9000, &out);
    return b.Finish();
}

// Arms and legs hang down from the origin, so that turning a part about its origin swings it from
// the joint. Left and right share one shape; CharacterJoint is what sets them apart.
Mesh BuildCharacterPart(CharacterPart part) {
    B b;
    const glm::vec4 skin = B::Tinted(white);
    switch (part) {
        case CharacterPart::Body:
            b.Box({0, 0.84f, 0}, {0.58f, 0.62f, 0.42f}, skin, 0.13f);
            b.Sphere({0, 1.42f, 0.02f}, 0.31f, 5, 8, skin);
            for (float x : {-0.11f, 0.11f}) {
                b.Sphere({x, 1.46f, 0.28f}, 0.065f, 3, 5, B::Fixed(white), {1.0f, 1.2f, 0.5f});
                b.Box({x, 1.45f, 0.31f}, {0.05f, 0.07f, 0.02f}, B::Fixed(ink));
            }
            b.Box({0, 0.58f, 0}, {0.6f, 0.1f, 0.44f}, B::Fixed(ink * 2.2f), 0.04f);  // a belt
            break;
        case CharacterPart::LeftArm:
        case CharacterPart::RightArm:
            b.Box({0, -0.2f, 0}, {0.16f, 0.44f, 0.16f}, skin, 0.06f);
            b.Sphere({0, -0.44f, 0}, 0.1f, 3, 5, B::Fixed({0.98f, 0.86f, 0.74f}));
            break;
        case CharacterPart::LeftLeg:
        case CharacterPart::RightLeg:
            b.Box({0, -0.24f, 0}, {0.2f, 0.46f, 0.22f}, skin, 0.06f);
            b.Box({0, -0.5f, 0.05f}, {0.22f, 0.1f, 0.32f}, B::Fixed(ink * 2.0f), 0.04f);
            break;
    }
    return b.Finish();
}

Mesh BuildMesh(MeshKind kind) {
    B b;
    switch (kind) {
        case MeshKind::Cube: b.Box({0, 0, 0}, glm::vec3(1.0f), B::Tinted(white)); return b.Finish();
        case MeshKind::Sphere: b.Sphere({0, 0, 0}, 0.5f, 8, 12, B::Tinted(white)); return b.Finish();
        case MeshKind::Cylinder: b.Cylinder({0, -0.5f, 0}, 0.5f, 0.5f, 1.0f, 12, B::Tinted(white)); return b.Finish();
        case MeshKind::Island: return Island();
        case MeshKind::Sea: return Sea();
        case MeshKind::Character: {
            Mesh whole;
            for (int p = 0; p < characterPartCount; ++p) {
                const auto part = static_cast<CharacterPart>(p);
                Mesh piece = BuildCharacterPart(part);
                // Every part is built around its own joint and must be moved there before the
                // parts are merged.
                for (Vertex& v : piece.vertices) v.position += CharacterJoint(part);
                // Taken before the part's vertices are appended: its indices count from 0 and have
                // to be shifted past the vertices already there.
                const auto offset = static_cast<uint32_t>(whole.vertices.size());
                whole.vertices.insert(whole.vertices.end(), piece.vertices.begin(), piece.vertices.end());
                for (uint32_t i : piece.indices) whole.indices.push_back(offset + i);
            }
            // The height range is set by hand, as the merged mesh does not go through a builder's
            // Finish. 1.73 is the top of the head, 1.42 + 0.31, and must follow if the head
            // changes.
            whole.minY = 0.0f;
            whole.maxY = 1.73f;
            return whole;
        }
        case MeshKind::Crate: return Crate();
        case MeshKind::Brick: return Brick();
        case MeshKind::BoatHull: return BoatHull();
        case MeshKind::BoatPiece: return BoatPiece();
        case MeshKind::BoatSail: return BoatSail();
        case MeshKind::Dock: return Dock();
        case MeshKind::Bomb: return Bomb();
        case MeshKind::PalmTree: return PalmTree();
        case MeshKind::Rock: return Rock();
        case MeshKind::FinishFlag: return FinishFlag();
        case MeshKind::Lamp: return Lamp();
    }
    // Reached only by a value that is none of the cases above, which gives an empty mesh.
    return {};
}

}  // namespace engine
