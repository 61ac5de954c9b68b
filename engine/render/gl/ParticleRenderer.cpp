/*
 * Gathers the particles of all enabled systems into one list per look, packs the lists one after
 * another into a shared instance buffer and draws each with a single instanced call. Two unit
 * shapes, a quad and a cube, are built once and hold the per-vertex data; position, size, colour
 * and spin come from the instances. Draw expects the caller to have set up depth testing, and
 * leaves blending and face culling off and depth writes on.
 */
#include "engine/render/gl/ParticleRenderer.h"

#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/gl/Shaders.h"

namespace engine {

namespace {

std::vector<float> QuadCorners() {
    // Two triangles, each corner followed by the quad's normal.
    const float c[6][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    std::vector<float> out;
    for (const auto& p : c) out.insert(out.end(), {p[0], p[1], 0.0f, 0.0f, 0.0f, 1.0f});
    return out;
}

// Builds the six faces of a unit cube, 36 vertices of position and normal. For axis 0 and side
// 0.5, u is 1 and v is 2: the corners are (0.5, p0, p1) and the normal is (1, 0, 0). Both sides of
// an axis use the same corner order, so seen from outside one winds clockwise and the other
// counter-clockwise; Draw therefore turns culling off.
std::vector<float> CubeCorners() {
    std::vector<float> out;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-0.5f, 0.5f}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const float c[6][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
            for (const auto& p : c) {
                float corner[3], normal[3] = {0, 0, 0};
                corner[axis] = side;
                corner[u] = p[0];
                corner[v] = p[1];
                normal[axis] = side * 2.0f;
                out.insert(out.end(), {corner[0], corner[1], corner[2], normal[0], normal[1], normal[2]});
            }
        }
    return out;
}

}  // namespace

ParticleRenderer::ParticleRenderer()
    : program_("particles", {shaders::particleVertex}, {shaders::particleFragment}) {
    glGenBuffers(1, &instances_);
    quad_ = MakeShape(QuadCorners());
    cube_ = MakeShape(CubeCorners());
}

ParticleRenderer::~ParticleRenderer() {
    for (Shape* s : {&quad_, &cube_}) {
        glDeleteBuffers(1, &s->vertices);
        glDeleteVertexArrays(1, &s->vertexArray);
    }
    glDeleteBuffers(1, &instances_);
}

ParticleRenderer::Shape ParticleRenderer::MakeShape(const std::vector<float>& data) {
    Shape s;
    // Six floats make a vertex: the quad's 36 floats give 6 vertices, the cube's 216 give 36.
    s.vertexCount = static_cast<GLsizei>(data.size() / 6);
    glGenVertexArrays(1, &s.vertexArray);
    glBindVertexArray(s.vertexArray);
    glGenBuffers(1, &s.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, s.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    for (GLuint a = 2; a <= 4; ++a) {
        glEnableVertexAttribArray(a);
        // Attributes 2 to 4 advance once per instance instead of once per vertex. Their pointers
        // are left to Draw, since they change with each look's place in the buffer.
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return s;
}

void ParticleRenderer::Draw(const Scene& scene, const glm::mat4& viewProjection, const glm::mat4& view,
                            const glm::vec3& lightDirection) {
    // Clearing keeps each list's memory, so later frames can refill it without allocating.
    for (auto& list : byLook_) list.clear();
    size_t total = 0;
    for (const ParticleSystem* system : scene.FindComponents<ParticleSystem>()) {
        if (!system->Enabled() || system->Particles().empty()) continue;
        const Transform& node = system->Node();
        auto& list = byLook_[static_cast<int>(system->look)];
        for (const ParticleSystem::Particle& p : system->Particles()) {
            // Rings take their node's up as axis, so all rings of one system share it; other looks
            // use each particle's own.
            const glm::vec3 axis = system->look == ParticleSystem::Look::Ring ? node.Up() : p.spinAxis;
            list.push_back({glm::vec4(system->WorldPosition(p), system->SizeOf(p)), system->ColorOf(p),
                            glm::vec4(axis, p.angle)});
        }
        total += system->Particles().size();
    }
    // Leaves before any GL state is changed.
    if (total == 0) return;

    // The camera's right and up in the world, for particles that face it.
    const glm::mat4 toWorld = glm::inverse(view);
    program_.Use();
    program_.Set("uViewProjection", viewProjection);
    program_.Set("uCameraRight", glm::vec3(toWorld[0]));
    program_.Set("uCameraUp", glm::vec3(toWorld[1]));
    program_.Set("uLightDirection", lightDirection);

    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    if (total > capacity_) {
        // Grows to twice the need, so a slowly rising count does not reallocate every frame: 300
        // particles reserve 600 places, which last until a frame has more than 600.
        capacity_ = total * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Particles blend without writing depth, so one drawn early does not cut out those behind it
    // that come later.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    size_t offset = 0;
    for (int look = 0; look < lookCount; ++look) {
        const auto& list = byLook_[look];
        if (list.empty()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset * sizeof(Instance)),
                        static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data());
        const bool solid = look == static_cast<int>(ParticleSystem::Look::Chunk) || look == static_cast<int>(ParticleSystem::Look::Plank);
        const Shape& shape = solid ? cube_ : quad_;
        glBindVertexArray(shape.vertexArray);
        const size_t base = offset * sizeof(Instance);
        // The pointer call records the buffer bound to GL_ARRAY_BUFFER in the bound vertex array,
        // so both bindings must precede it. The look's start goes into the pointers because
        // glDrawArraysInstanced always begins at instance 0.
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, positionSize)));
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, color)));
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, axisAngle)));
        program_.Set("uLook", look);
        glDrawArraysInstanced(GL_TRIANGLES, 0, shape.vertexCount, static_cast<GLsizei>(list.size()));
        // Counted in instances, not bytes: after a look with 10 particles the next one starts at
        // place 10, just behind them.
        offset += list.size();
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
