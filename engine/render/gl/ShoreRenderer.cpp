/*
 * Builds flat bands round each visible island's outline anew on every draw and blends them over
 * the sea in a single call. Draw culls islands with MaySee, carries their outline and normals into
 * the world, and has Band append triangles to a shared corner list, which is then uploaded. The
 * bands hold only ground positions; the vertex shader gives them their height from the swell. The
 * sea therefore has to be drawn first, with the same sea level and time.
 */
#include "engine/render/gl/ShoreRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Polygon.h"
#include "engine/render/Frustum.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/gl/Shaders.h"

namespace engine {

namespace {
constexpr float shallowOpacity = 0.55f;
constexpr glm::vec4 foam{1.0f, 1.0f, 1.0f, 0.92f};
constexpr float shallowWidth = 5.0f;  // world units
constexpr float reach = shallowWidth + 1.0f;  // of the bands past the shore, and the swell's rise

// Whether the camera may see the shore round an island placed by `placement` with this outline:
// a sphere round the bands at the sea's level.
bool MaySee(const Frustum& view, const glm::mat4& placement, const std::vector<glm::vec2>& outline, float seaLevel) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec2 p : outline) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    glm::vec3 center(placement * glm::vec4((lo.x + hi.x) * 0.5f, 0.0f, (lo.y + hi.y) * 0.5f, 1.0f));
    // The bands lie on the water, however high or low the island's node sits.
    center.y = seaLevel;
    // The larger of the two ground axes keeps the sphere big enough under uneven scale; the y axis
    // does not matter to a flat outline.
    const float scale = std::sqrt(std::max(glm::dot(glm::vec3(placement[0]), glm::vec3(placement[0])),
                                           glm::dot(glm::vec3(placement[2]), glm::vec3(placement[2]))));
    // Half the box's diagonal covers the outline: 20 by 20 at scale 1 gives about 14.1, and 20.1
    // with the reach added.
    return view.Sees(center, glm::length(hi - lo) * 0.5f * scale + reach);
}
}  // namespace

ShoreRenderer::ShoreRenderer()
    : program_("shore", {shaders::swell, shaders::shoreVertex}, {shaders::shoreFragment}), outline_(IslandOutline()) {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    // The vertex array remembers the buffer bound at this moment, so the buffer must be bound
    // first. It has no storage until Draw gives it some.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Corner), reinterpret_cast<void*>(offsetof(Corner, ground)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Corner), reinterpret_cast<void*>(offsetof(Corner, color)));
    glBindVertexArray(0);
}

ShoreRenderer::~ShoreRenderer() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

// Makes one quad of two triangles per edge, so `line` and `outward` must be of equal length.
// `from` and `to` are distances along the normals, negative meaning inland.
void ShoreRenderer::Band(const std::vector<glm::vec2>& line, const std::vector<glm::vec2>& outward, float from,
                         float to, const glm::vec4& inner, const glm::vec4& outer, float time, float wobble) {
    const size_t n = line.size();
    auto at = [&](size_t i, float d) { return line[i] + outward[i] * d; };
    // The phase depends only on the point's index, so neighbouring quads agree on their shared
    // corner and leave no gap. Foam, with 0.75 and a wobble of 0.3, ends between 0.45 and 1.05
    // from the shore.
    auto reach = [&](size_t i) { return to + wobble * std::sin(time * 1.7f + static_cast<float>(i) * 0.9f); };
    for (size_t i = 0; i < n; ++i) {
        // The last point joins back to the first, closing the ring.
        const size_t j = (i + 1) % n;
        const Corner a{at(i, from), inner}, b{at(j, from), inner};
        const Corner c{at(j, reach(j)), outer}, d{at(i, reach(i)), outer};
        corners_.insert(corners_.end(), {a, b, c, a, c, d});
    }
}

void ShoreRenderer::Draw(const std::vector<Island>& islands, float seaLevel, float time,
                         const glm::mat4& viewProjection, const glm::vec3& eye, const glm::vec3& fogColor,
                         float fogDensity, const glm::vec3& shallows) {
    const glm::vec4 shallow(shallows, shallowOpacity);
    corners_.clear();
    std::vector<glm::vec2> line, outward;
    const Frustum view(viewProjection);
    for (const auto& [island, shaped] : islands) {
        const std::vector<glm::vec2>& outline = shaped ? *shaped : outline_;
        if (!MaySee(view, island, outline, seaLevel)) continue;
        const std::vector<glm::vec2> ring = CounterClockwise(outline);
        // Taken from the reordered ring, not the outline, so that each normal belongs to the point
        // of the same index.
        const std::vector<glm::vec2> localOut = OutwardNormals(ring);
        // Under uneven scale a normal turned by the plain matrix would no longer stand square to
        // the shore; the inverse transpose keeps it so.
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(island)));
        const size_t n = ring.size();
        line.resize(n);
        outward.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const glm::vec2 p = ring[i];
            const glm::vec4 world = island * glm::vec4(p.x, 0.0f, p.y, 1.0f);
            const glm::vec3 normal = normals * glm::vec3(localOut[i].x, 0.0f, localOut[i].y);
            line[i] = {world.x, world.z};
            // Unit length again, so the bands are equally wide in world units whatever the
            // island's scale.
            outward[i] = glm::normalize(glm::vec2(normal.x, normal.z));
        }
        // The outer edge keeps the colour and drops only the alpha, so the band fades out without
        // darkening.
        Band(line, outward, 0.0f, shallowWidth, shallow, glm::vec4(glm::vec3(shallow), 0.0f), time, 0.0f);
        // Appended after the shallows, so the foam is blended on top of them within the same draw
        // call.
        Band(line, outward, -0.5f, 0.75f, foam, glm::vec4(glm::vec3(foam), 0.0f), time, 0.3f);
    }
    if (corners_.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Capacity counts corners, not bytes. Doubling means that 600 corners reserve 1200, and the
    // storage is replaced only when a later frame exceeds that.
    if (corners_.size() > capacity_) {
        capacity_ = corners_.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Corner)), nullptr, GL_STREAM_DRAW);
    }
    // Only the used part is sent; the draw call below reads no further than this.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(corners_.size() * sizeof(Corner)), corners_.data());

    program_.Use();
    program_.Set("uViewProjection", viewProjection);
    program_.Set("uSeaLevel", seaLevel);
    program_.Set("uTime", time);
    program_.Set("uCameraPosition", eye);
    program_.Set("uFogColor", fogColor);
    program_.Set("uFogDensity", fogDensity);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Foam and shallows lie at the same height, so if the shallows wrote depth they could hide the
    // foam. Depth writes come back on afterwards, as a later depth clear also depends on them.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners_.size()));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
