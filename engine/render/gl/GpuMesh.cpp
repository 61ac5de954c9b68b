/*
 * Holds one mesh in GL buffers and draws many copies of it with one call per index range. The
 * constructor measures the bounds, uploads vertices and indices once and records their layout in a
 * vertex array. Upload fills a separate buffer with per-instance data, and Draw points attributes
 * 3 to 8 at a chosen run of it. So Upload must come before Draw, and the run must lie within what
 * was uploaded.
 */
#include "engine/render/gl/GpuMesh.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {
constexpr GLuint firstInstanceAttribute = 3;  // model columns 3..6, colour 7, fill 8
}

GpuMesh::GpuMesh(const Mesh& mesh)
    : indexCount_(static_cast<GLsizei>(mesh.indices.size())), tiles_(mesh.tiles), fillRange_(mesh.minY, mesh.maxY) {
    if (!mesh.vertices.empty()) {
        glm::vec3 lo = mesh.vertices.front().position, hi = lo;
        for (const Vertex& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        boundsMin_ = lo;
        boundsMax_ = hi;
        boundsCenter_ = (lo + hi) * 0.5f;
        // Measured to the farthest vertex, not the box's corner, for a tighter sphere: a 2 x 2 x 2
        // box touched only at its face centres gets radius 1 instead of about 1.73.
        for (const Vertex& v : mesh.vertices) boundsRadius_ = std::max(boundsRadius_, glm::distance(v.position, boundsCenter_));
    }
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);

    glGenBuffers(1, &vertices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));

    glGenBuffers(1, &indices_);
    // The vertex array records this binding, so it must still be bound here and the index buffer
    // must not be unbound before it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);

    glGenBuffers(1, &instances_);
    for (GLuint a = firstInstanceAttribute; a <= firstInstanceAttribute + 5; ++a) {
        glEnableVertexAttribArray(a);
        // Divisor 1 moves these attributes on once per instance instead of once per vertex. Their
        // pointers wait for Draw, since the offsets depend on its `first`.
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &instances_);
    glDeleteBuffers(1, &indices_);
    glDeleteBuffers(1, &vertices_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void GpuMesh::Upload(std::span<const MeshInstance> instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const auto bytes = static_cast<GLsizeiptr>(instances.size_bytes());
    if (instances.size() > capacity_) {
        // Capacity counts instances, not bytes. Room for twice the need saves reallocating as the
        // list grows: 100 instances reserve 200, so later lists up to 200 reuse the storage.
        capacity_ = instances.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(MeshInstance)), nullptr,
                     GL_STREAM_DRAW);
    }
    // Writes from the start of the buffer, so each upload replaces the previous list instead of
    // adding to it.
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
}

void GpuMesh::Draw(size_t first, size_t count) {
    const IndexRange whole{0, static_cast<uint32_t>(indexCount_)};
    Draw(first, count, {&whole, 1});
}

void GpuMesh::Draw(size_t first, size_t count, std::span<const IndexRange> parts) {
    if (count == 0 || parts.empty()) return;
    glBindVertexArray(vertexArray_);
    // Each glVertexAttribPointer call takes the buffer bound at that moment, so the instance
    // buffer has to be bound first.
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // Pointing the instance attributes at `first` stands in for a base instance, which
    // OpenGL ES 3.0 lacks.
    const size_t base = first * sizeof(MeshInstance);
    // A mat4 attribute fills four slots, one vec4 column each, 16 bytes apart within the instance.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(firstInstanceAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
    glVertexAttribPointer(firstInstanceAttribute + 4, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
    glVertexAttribPointer(firstInstanceAttribute + 5, 1, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, fill)));
    // Ranges count indices while GL wants a byte offset: first = 6 starts at byte 24. Every range
    // is drawn for all `count` instances.
    for (const IndexRange& part : parts)
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(part.count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(part.first * sizeof(uint32_t)), static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

}  // namespace engine
