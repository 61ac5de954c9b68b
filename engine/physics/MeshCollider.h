#pragma once
#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

struct BulletMesh;

// A fixed solid given by triangles (islands, boat hulls). It never gives a Rigidbody its shape:
// on a body it is only carried along.
//
// Scene data gives it as an `outline`: a ring of at least three points (x, z) in the node's
// space, which becomes a slab with its top at y = 0 and its bottom at y = -1 (the node's
// scale sizes it, as it does an Island mesh). Such a slab collides as convex slabs cut from the
// outline, exactly its surface and far cheaper to meet than its triangles; its triangles still
// serve the navigation mesh and the drawing. Code may set any triangles instead, which then
// collide as a triangle mesh.
class MeshCollider : public Collider {
public:
    std::vector<glm::vec2> outline;

    MeshCollider();
    ~MeshCollider() override;

    void Reflect(Fields& f) override;
    // Builds the slab of an authored outline.
    void OnCreate() override;
    // The slab of this outline (as authored, for code); fewer than three points make no slab.
    void SetOutline(std::vector<glm::vec2> ring);

    // Vertices in the node's space; three indices per triangle. Takes effect before the next step.
    void SetTriangles(std::vector<glm::vec3> vertices, std::vector<int> indices);
    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    glm::vec4 ShapeParams() const override { return {static_cast<float>(version_), 0.0f, 0.0f, 0.0f}; }
    void ShapeTriangles(const glm::vec3& scale, std::vector<glm::vec3>& vertices,
                        std::vector<int>& indices) const override;

private:
    std::vector<glm::vec3> vertices_;
    std::vector<int> indices_;
    // The outline's convex pieces (x, z), when the triangles are its slab.
    std::vector<std::vector<glm::vec2>> pieces_;
    uint32_t version_ = 0;
    // Built on demand; the shapes made from it keep it alive after the triangles change.
    mutable std::shared_ptr<const BulletMesh> built_;
};

}  // namespace engine
