#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// One corner of a triangle. `color.a` is not opacity but how much the material's
// "_MainColor" tints this corner: 1 for a character's body, 0 for its eyes.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
};

// A run of a mesh's index list.
struct IndexRange {
    uint32_t first = 0;
    uint32_t count = 0;
    bool operator==(const IndexRange&) const = default;
};

// A part of a mesh that can be drawn alone: the run of its triangles' indices and the box round
// their corners, so a large mesh of which the camera sees little is drawn by the parts it sees.
struct MeshTile {
    IndexRange indices;
    glm::vec3 min;
    glm::vec3 max;
};

// A triangle list in the mesh's own space. Low-poly meshes keep one normal per face, so a
// vertex is shared only by triangles with its normal and colour.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    // The height range of the tinted vertices (of all, when none is tinted), which
    // "_FillAmount" fills from the bottom up.
    float minY = 0.0f;
    float maxY = 0.0f;

    // Tiles that together hold every triangle; none for a mesh always drawn whole.
    std::vector<MeshTile> tiles;
};

}  // namespace engine
