#pragma once
#include <vector>

#include <BulletCollision/CollisionShapes/btConvexInternalShape.h>
#include <glm/glm.hpp>

namespace engine {

// A convex polygon in (x, z) extruded from `bottom` up to `top`: one convex piece of an island.
// Bullet meets it through its support function, which looks at the polygon's corners once
// instead of the prism's twice, and a sphere's overlap with it is worked out exactly. It has no
// margin, so its faces and edges are where the outline puts them. Static solids only: it has
// no mass.
class SlabShape : public btConvexInternalShape {
public:
    // `corners` counter-clockwise in (x, z), convex.
    SlabShape(std::vector<glm::vec2> corners, float bottom, float top);

    // Whether the sphere (in the shape's space) reaches into the slab, and by how much: the
    // distance from its centre to the slab less its radius, negative when they overlap.
    float SphereDistance(const btVector3& center, float radius) const;
    // Whether the point (x, z) of the shape's space lies inside the outline, edges included.
    bool Covers(float x, float z) const;
    const std::vector<glm::vec2>& Corners() const { return corners_; }
    float Top() const { return top_; }
    float Bottom() const { return bottom_; }

    btVector3 localGetSupportingVertexWithoutMargin(const btVector3& direction) const override;
    void batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* directions, btVector3* out,
                                                           int count) const override;
    void getAabb(const btTransform& t, btVector3& min, btVector3& max) const override;
    void getAabbSlow(const btTransform& t, btVector3& min, btVector3& max) const override { getAabb(t, min, max); }
    void calculateLocalInertia(btScalar, btVector3& inertia) const override { inertia.setZero(); }
    const char* getName() const override { return "Slab"; }

private:
    std::vector<glm::vec2> corners_;
    float bottom_, top_;
    btVector3 min_, max_;
};

}  // namespace engine
