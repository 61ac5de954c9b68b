#pragma once
#include <span>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// One drawn copy of a mesh: where it is, its material colour and fill.
struct MeshInstance {
    glm::mat4 model;
    glm::vec4 color;
    float fill;
};

// A mesh on the GPU with a buffer of instances, so every copy of a kind is one draw call.
class GpuMesh {
public:
    explicit GpuMesh(const Mesh& mesh);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Replaces the instances for this frame.
    void Upload(std::span<const MeshInstance> instances);
    // Draws `count` uploaded instances starting at `first`: the whole mesh, or only the runs of
    // its index list in `parts`.
    void Draw(size_t first, size_t count);
    void Draw(size_t first, size_t count, std::span<const IndexRange> parts);

    glm::vec2 FillRange() const { return fillRange_; }
    // A sphere round every vertex, in the mesh's own space.
    glm::vec3 BoundsCenter() const { return boundsCenter_; }
    float BoundsRadius() const { return boundsRadius_; }
    std::span<const MeshTile> Tiles() const { return tiles_; }
    // The box round every vertex, in the mesh's own space.
    glm::vec3 BoundsMin() const { return boundsMin_; }
    glm::vec3 BoundsMax() const { return boundsMax_; }

private:
    GLuint vertexArray_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
    GLuint instances_ = 0;
    GLsizei indexCount_ = 0;
    std::vector<MeshTile> tiles_;
    size_t capacity_ = 0;
    glm::vec2 fillRange_;
    glm::vec3 boundsMin_{0.0f};
    glm::vec3 boundsMax_{0.0f};
    glm::vec3 boundsCenter_{0.0f};
    float boundsRadius_ = 0.0f;
};

}  // namespace engine
