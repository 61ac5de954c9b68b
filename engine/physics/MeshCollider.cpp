#include "engine/physics/MeshCollider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Polygon.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/SlabShape.h"

namespace engine {

// Bullet reads the triangles in place, so the mesh keeps its own copy of them.
struct BulletMesh {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;

    BulletMesh(std::vector<glm::vec3> v, std::vector<int> i)
        : vertices(std::move(v)),
          indices(std::move(i)),
          array(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
                static_cast<int>(vertices.size()), &vertices[0].x, sizeof(glm::vec3)),
          shape(std::make_unique<btBvhTriangleMeshShape>(&array, true)) {}
};

namespace {
// A scaled view of a mesh that keeps the mesh alive.
class ScaledMeshShape : public btScaledBvhTriangleMeshShape {
public:
    ScaledMeshShape(std::shared_ptr<const BulletMesh> mesh, const glm::vec3& scale)
        : btScaledBvhTriangleMeshShape(mesh->shape.get(), ToBt(scale)), mesh_(std::move(mesh)) {}

private:
    std::shared_ptr<const BulletMesh> mesh_;
};

// One convex piece of an outline as a slab, at world scale.
std::unique_ptr<SlabShape> Slab(const std::vector<glm::vec2>& piece, const glm::vec3& scale) {
    std::vector<glm::vec2> corners;
    for (const glm::vec2& p : piece) corners.push_back({p.x * scale.x, p.y * scale.z});
    // A mirroring scale turns the ring clockwise.
    if (scale.x * scale.z < 0.0f) std::reverse(corners.begin(), corners.end());
    return std::make_unique<SlabShape>(std::move(corners), -scale.y, 0.0f);
}

// The slabs of several pieces; Bullet's compound does not own its children.
class SlabsShape : public btCompoundShape {
public:
    SlabsShape(const std::vector<std::vector<glm::vec2>>& pieces, const glm::vec3& scale) {
        for (const auto& piece : pieces) {
            slabs_.push_back(Slab(piece, scale));
            addChildShape(btTransform::getIdentity(), slabs_.back().get());
        }
    }

private:
    std::vector<std::unique_ptr<SlabShape>> slabs_;
};
}  // namespace

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f.Field("outline", outline);
}

void MeshCollider::OnCreate() {
    Collider::OnCreate();
    if (outline.size() >= 3) SetOutline(outline);
}

void MeshCollider::SetOutline(std::vector<glm::vec2> authored) {
    outline = std::move(authored);
    if (outline.size() < 3) return;
    const std::vector<glm::vec2> ring = CounterClockwise(outline);
    const int n = static_cast<int>(ring.size());
    std::vector<glm::vec3> vertices;
    for (const glm::vec2& p : ring) vertices.push_back({p.x, 0.0f, p.y});
    for (const glm::vec2& p : ring) vertices.push_back({p.x, -1.0f, p.y});
    // Counter-clockwise in (x, z) turns the face down in y, so the top swaps two corners: the
    // navigation build takes only faces turned up as ground.
    std::vector<int> indices;
    const std::vector<int> cap = TriangulatePolygon(ring);
    for (size_t t = 0; t < cap.size(); t += 3) {
        indices.insert(indices.end(), {cap[t], cap[t + 2], cap[t + 1]});
        indices.insert(indices.end(), {n + cap[t], n + cap[t + 1], n + cap[t + 2]});
    }
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        indices.insert(indices.end(), {i, j, n + j, i, n + j, n + i});
    }
    SetTriangles(std::move(vertices), std::move(indices));
    for (const std::vector<int>& piece : ConvexPieces(ring)) {
        pieces_.emplace_back();
        for (int i : piece) pieces_.back().push_back(ring[i]);
    }
}

void MeshCollider::SetTriangles(std::vector<glm::vec3> vertices, std::vector<int> indices) {
    // A triangle naming a vertex that is not there is dropped rather than read out of bounds.
    const int count = static_cast<int>(vertices.size());
    indices_.clear();
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
        if (std::all_of(&indices[t], &indices[t] + 3, [&](int i) { return i >= 0 && i < count; }))
            indices_.insert(indices_.end(), &indices[t], &indices[t] + 3);
    vertices_ = std::move(vertices);
    pieces_.clear();
    built_.reset();
    ++version_;
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const glm::vec3& scale) const {
    if (pieces_.size() == 1) return Slab(pieces_[0], scale);
    if (!pieces_.empty()) return std::make_unique<SlabsShape>(pieces_, scale);
    // Bullet cannot build a tree from no triangles; an empty mesh collides with nothing.
    if (indices_.empty()) return std::make_unique<btEmptyShape>();
    if (!built_) built_ = std::make_shared<const BulletMesh>(vertices_, indices_);
    return std::make_unique<ScaledMeshShape>(built_, scale);
}

void MeshCollider::ShapeTriangles(const glm::vec3& scale, std::vector<glm::vec3>& vertices,
                                  std::vector<int>& indices) const {
    const int base = static_cast<int>(vertices.size());
    for (const glm::vec3& v : vertices_) vertices.push_back(v * scale);
    for (int i : indices_) indices.push_back(base + i);
}

}  // namespace engine
