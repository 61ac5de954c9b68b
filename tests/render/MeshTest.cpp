/*
 * Builds meshes and checks them by their geometry, so that a flipped face, a gap or a moved bound
 * shows up without drawing anything. Low and High measure a mesh's bounds and ShareFacingOut the
 * share of its faces that point outwards, and several tests pass the meshes they build through
 * these. The lawn is judged in the plane instead, by the signed areas of its triangles of 2D
 * points. The tests share no state, since each builds the meshes it checks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Polygon.h"
#include "engine/render/CharacterPose.h"
#include "engine/render/LawnMesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ProceduralMeshes.h"

namespace {

using engine::Mesh;
using engine::MeshKind;

// The lower corner of the bounds, taken axis by axis, so it need not be a vertex itself. A mesh
// without vertices gives back the starting 1e9, which is why a test should rule out an empty mesh
// first.
glm::vec3 Low(const Mesh& m) {
    glm::vec3 lo(1e9f);
    for (const auto& v : m.vertices) lo = glm::min(lo, v.position);
    return lo;
}
glm::vec3 High(const Mesh& m) {
    glm::vec3 hi(-1e9f);
    for (const auto& v : m.vertices) hi = glm::max(hi, v.position);
    return hi;
}

// Faces drawn from behind are culled, so a face whose normal points into its solid vanishes.
// For shapes that are solid around their middle, nearly every face must point away from it.
double ShareFacingOut(const Mesh& m, glm::vec3 middle) {
    // Three indices make a face. The first corner's normal stands for the whole face below, which
    // suits flat shading, where the three corners share one normal.
    size_t out = 0, faces = m.indices.size() / 3;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        const glm::vec3 center = (a.position + b.position + c.position) / 3.0f;
        const glm::vec3 geometric = glm::cross(b.position - a.position, c.position - a.position);
        // A triangle with no area fails here too, as its cross product is zero and the dot product
        // is not above 0.
        EXPECT_GT(glm::dot(geometric, a.normal), 0.0f) << "the stored normal agrees with the winding";
        if (glm::dot(a.normal, center - middle) > 0.0f) ++out;
    }
    // An empty mesh scores 0 rather than dividing by zero, so it fails the callers' minimum
    // instead of passing unnoticed.
    return faces ? static_cast<double>(out) / static_cast<double>(faces) : 0.0;
}

TEST(ProceduralMeshes, BoxLikeKindsFillTheUnitCube) {
    // Sized like a unit box collider, so one scale sizes both. Parts may poke out a little.
    struct Case {
        MeshKind kind;
        // Only these kinds go through the facing check: on a shape with recesses or separate
        // parts, a correct face may well point towards the middle.
        bool convex;  // every face is on the outside
    };
    for (const Case& k : {Case{MeshKind::Cube, true}, Case{MeshKind::Crate, false}, Case{MeshKind::Brick, false},
                          Case{MeshKind::BoatPiece, true}, Case{MeshKind::BoatHull, true}, Case{MeshKind::Dock, false}}) {
        const Mesh m = engine::BuildMesh(k.kind);
        SCOPED_TRACE(static_cast<int>(k.kind));
        ASSERT_FALSE(m.vertices.empty());
        EXPECT_NEAR(High(m).x, 0.5f, 0.03f);
        EXPECT_NEAR(High(m).y, 0.5f, 0.03f);
        EXPECT_NEAR(Low(m).y, -0.5f, 0.03f);
        if (k.convex) {
            EXPECT_GE(ShareFacingOut(m, glm::vec3(0.0f)), 0.99);
        }
    }
}

TEST(ProceduralMeshes, EveryKindBuildsWithUnitNormals) {
    // The cast needs the kinds to be numbered from 0 to meshKindCount - 1 without holes.
    for (int k = 0; k < engine::meshKindCount; ++k) {
        const Mesh m = engine::BuildMesh(static_cast<MeshKind>(k));
        SCOPED_TRACE(k);
        ASSERT_FALSE(m.indices.empty());
        EXPECT_EQ(m.indices.size() % 3, 0u);
        // Asserted before the normals are looked at, since an index past the end would make
        // whoever follows it read outside the vertices.
        for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
        for (const auto& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
    }
}

TEST(ProceduralMeshes, IslandTopIsFlatAtZeroAndItsShoreLiesOnTheFootprint) {
    const Mesh island = engine::BuildMesh(MeshKind::Island);
    EXPECT_NEAR(High(island).y, 0.0f, 1e-6f);
    EXPECT_NEAR(Low(island).y, -1.0f, 1e-6f);
    EXPECT_NEAR(High(island).x, 0.5f, 1e-3f);
    EXPECT_NEAR(High(island).z, 0.5f, 1e-3f);
    // The solid spans y from -1 to 0, so its middle is half way down. The limit is looser than for
    // the convex boxes, leaving room for one face in ten to point inwards.
    EXPECT_GE(ShareFacingOut(island, {0, -0.5f, 0}), 0.9);
    for (const glm::vec2 p : engine::IslandOutline()) EXPECT_LE(std::max(std::abs(p.x), std::abs(p.y)), 0.5f + 1e-4f);

    const Mesh sea = engine::BuildMesh(MeshKind::Sea);
    for (size_t i = 0; i < sea.indices.size(); i += 3) {
        const glm::vec3 a = sea.vertices[sea.indices[i]].position, b = sea.vertices[sea.indices[i + 1]].position,
                        c = sea.vertices[sea.indices[i + 2]].position;
        ASSERT_GT(glm::cross(b - a, c - a).y, 0.0f) << "every facet of the sea faces up";
    }
}

// A round island's lawn once met all its facets at one corner of its outline, a fan of
// slivers; laid with points inside, it covers the same ground with no corner crowded.
TEST(ProceduralMeshes, ALawnCoversItsOutlineInEvenFacets) {
    // The points run counter-clockwise, the same turn as the L below, and the lawn's triangles are
    // expected to keep it.
    const auto circle = [](float rx, float rz, int n) {
        std::vector<glm::vec2> ring;
        for (int i = 0; i < n; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
            ring.push_back({rx * std::cos(a), rz * std::sin(a)});
        }
        return ring;
    };
    // An L with its inner corner at (8, 8) and an area of 20 * 8 + 8 * 16 = 288. A triangulation
    // that ignores the notch would cover ground outside it.
    const std::vector<glm::vec2> ell{{0, 0}, {20, 0}, {20, 8}, {8, 8}, {8, 24}, {0, 24}};
    for (const std::vector<glm::vec2>& ring : {circle(12.5f, 10.5f, 28), ell}) {
        const engine::LawnTriangles lawn = engine::TriangulateLawn(ring, 3.2f);
        ASSERT_GT(lawn.points.size(), ring.size()) << "points inside the outline";
        double area = 0.0;
        std::vector<int> uses(lawn.points.size(), 0);
        for (size_t t = 0; t < lawn.triangles.size(); t += 3) {
            const glm::vec2 a = lawn.points[lawn.triangles[t]], b = lawn.points[lawn.triangles[t + 1]],
                            c = lawn.points[lawn.triangles[t + 2]];
            // Twice the signed area of the triangle, positive when a, b, c turn counter-clockwise.
            const float twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            EXPECT_GT(twice, 0.0f) << "counter-clockwise, none folded over";
            area += twice * 0.5;
            for (int k = 0; k < 3; ++k) ++uses[lawn.triangles[t + k]];
        }
        // PolygonArea2 gives twice the area, hence the half. As no triangle counts negatively,
        // overlaps or a filled notch push the sum above the outline's area, and holes pull it
        // below.
        EXPECT_NEAR(area, engine::PolygonArea2(ring) * 0.5, 1e-2) << "the whole lawn, once";
        // A plain fan over the 28 points of the ellipse would have 26 triangles meeting at one
        // corner, far above 9.
        EXPECT_LE(*std::max_element(uses.begin(), uses.end()), 9) << "no fan of facets round one corner";
    }
}

TEST(ProceduralMeshes, FillRangeCoversTheTintedBodyOnly) {
    const Mesh bomb = engine::BuildMesh(MeshKind::Bomb);
    // The range is narrower than the mesh's bounds: it ends at 0.5 while the highest vertex lies
    // above 0.6. Taking it from Low and High would count the fuse as part of the body.
    EXPECT_NEAR(bomb.minY, -0.5f, 1e-3f);
    EXPECT_NEAR(bomb.maxY, 0.5f, 1e-3f);
    EXPECT_GT(High(bomb).y, 0.6f) << "the fuse sticks out above the filled body";
}

TEST(MeshBuilder, BevelledBoxKeepsItsSizeAndClosesItsCorners) {
    engine::MeshBuilder b;
    // The arguments are the middle and the full size, so the bounds are 1 - 1 = 0 to 2 in x, 1.5
    // to 2.5 in y and 1 to 5 in z. The bevel cuts into the box and must not change them.
    b.Box({1, 2, 3}, {2, 1, 4}, engine::MeshBuilder::Tinted(glm::vec3(1.0f)), 0.2f);
    const Mesh m = b.Finish();
    // Two triangles for each of 6 faces and 12 bevelled edges and one for each of 8 corners: 12 +
    // 24 + 8 = 44.
    EXPECT_EQ(m.indices.size() / 3, 6u * 2 + 12u * 2 + 8u);
    EXPECT_EQ(Low(m), glm::vec3(0, 1.5f, 1));
    EXPECT_EQ(High(m), glm::vec3(2, 2.5f, 5));
    EXPECT_DOUBLE_EQ(ShareFacingOut(m, {1, 2, 3}), 1.0);
}

// Corners equal to the bit are kept once; a corner shared with a face of another normal or
// colour would light that face wrongly.
TEST(MeshBuilder, TrianglesShareOnlyCornersEqualToTheBit) {
    engine::MeshBuilder b;
    const glm::vec4 red = engine::MeshBuilder::Fixed({1, 0, 0}), blue = engine::MeshBuilder::Fixed({0, 0, 1});
    b.Quad({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, red);  // two triangles, one normal: 4 corners
    b.Quad({1, 0, 0}, {1, 0, 1}, {2, 0, 1}, {2, 0, 0}, blue);  // touches the first, another colour
    b.Triangle({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, red);  // shares corners' places, another normal
    const Mesh m = b.Finish();
    // Five triangles of three corners. Sharing shortens the vertex list from 15 to 11 but leaves
    // the index count as it is.
    ASSERT_EQ(m.indices.size(), 15u);
    EXPECT_EQ(m.vertices.size(), 4u + 4u + 3u);
    // One entry for each triangle in the order they were added, so i / 3 finds the entry for
    // corner i. The builder has to keep that order.
    const glm::vec3 normals[] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}};
    const glm::vec4 colors[] = {red, red, blue, blue, red};
    for (size_t i = 0; i < m.indices.size(); ++i) {
        EXPECT_EQ(m.vertices[m.indices[i]].normal, normals[i / 3]) << "corner " << i;
        EXPECT_EQ(m.vertices[m.indices[i]].color, colors[i / 3]) << "corner " << i;
    }
}

}  // namespace
