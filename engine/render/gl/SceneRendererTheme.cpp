// The scene's theme in the picture: its palette, its air and the props along its beaches.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Polygon.h"
#include "engine/render/Camera.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/Theme.h"
#include "engine/render/gl/SceneRenderer.h"

namespace engine {

namespace {

// How far inside the shore the props stand, and how far from a boat's berth they keep.
constexpr float beachInset = 0.9f;
constexpr float berthClearance = 4.0f;

glm::vec3 Over(const glm::vec3& wanted, const glm::vec3& built) { return wanted / glm::max(built, glm::vec3(1e-3f)); }

// A repeatable number in 0..1 for the k-th prop of an island.
float Jitter(uint32_t n) {
    n = (n ^ 0x9e3779b9u) * 0x85ebca6bu;
    n ^= n >> 13;
    n *= 0xc2b2ae35u;
    n ^= n >> 16;
    return static_cast<float>(n & 0xffffu) / 65535.0f;
}

}  // namespace

SceneRenderer::Look SceneRenderer::LookOf(const Theme* theme, const Camera* camera) {
    Look look{.fogDensity = defaultHaze};
    look.sky = theme ? theme->sky : camera ? glm::vec3(camera->backgroundColor) : palette::sky;
    look.horizon = glm::mix(look.sky, glm::vec3(1.0f), 0.55f);
    look.shallows = palette::shallows;
    if (!theme) return look;
    // A dark sky's horizon is a glow of its own colour, not a white haze.
    const float brightness = glm::dot(theme->sky, glm::vec3(0.3f, 0.59f, 0.11f));
    look.horizon = glm::mix(theme->sky, glm::vec3(1.0f), 0.55f * std::clamp(brightness * 1.6f, 0.15f, 1.0f));
    look.shallows = theme->shallows;
    look.grassScale = Over(theme->grass, palette::grass);
    look.sandScale = Over(theme->sand, palette::sand);
    look.lampGlow = theme->LampsLit() ? 1.0f : 0.0f;
    look.fogDensity = theme->haze;
    return look;
}

void SceneRenderer::AddProps(const Theme& theme, const Frustum& view, const Frustum& sun) {
    if (theme.props.empty()) return;
    // The berths: props keep clear of docks and hulls, where the racers walk on board.
    std::vector<glm::vec3> berths;
    for (const MeshKind kind : {MeshKind::Dock, MeshKind::BoatHull})
        for (const MeshInstance& instance : batches_[static_cast<int>(kind)].solid) berths.emplace_back(instance.model[3]);
    static const std::vector<glm::vec2> rounded = IslandOutline();
    uint32_t islandIndex = 0;
    for (const auto& [placement, shaped] : islands_) {
        ++islandIndex;
        const std::vector<glm::vec2> ring = CounterClockwise(shaped ? *shaped : rounded);
        const std::vector<glm::vec2> outward = OutwardNormals(ring);
        // The shore in the world, with its length so far at each point.
        std::vector<glm::vec3> shore(ring.size()), out(ring.size());
        std::vector<float> along(ring.size() + 1, 0.0f);
        for (size_t i = 0; i < ring.size(); ++i) {
            shore[i] = glm::vec3(placement * glm::vec4(ring[i].x, 0.0f, ring[i].y, 1.0f));
            const glm::vec3 n = glm::vec3(placement * glm::vec4(outward[i].x, 0.0f, outward[i].y, 0.0f));
            out[i] = glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0.0f);
        }
        for (size_t i = 0; i < ring.size(); ++i) along[i + 1] = along[i] + glm::distance(shore[i], shore[(i + 1) % ring.size()]);
        const float perimeter = along.back();
        if (perimeter <= 0.0f) continue;
        uint32_t k = islandIndex * 977u;
        for (const ThemeProp& prop : theme.props) {
            const int mesh = static_cast<int>(prop.mesh);
            for (int p = 0; p < prop.perIsland; ++p, ++k) {
                const float at = std::fmod((static_cast<float>(p) + 0.5f * Jitter(k)) / static_cast<float>(prop.perIsland) +
                                               Jitter(k + 31u) * 0.2f + 0.13f * static_cast<float>(mesh),
                                           1.0f) * perimeter;
                const size_t i = static_cast<size_t>(std::upper_bound(along.begin(), along.end(), at) - along.begin()) - 1;
                const size_t j = (i + 1) % ring.size();
                const float t = (at - along[i]) / std::max(along[i + 1] - along[i], 1e-4f);
                const glm::vec3 where = glm::mix(shore[i], shore[j], t) - glm::normalize(out[i] + out[j] + 1e-6f) * beachInset;
                const bool inBerth = std::any_of(berths.begin(), berths.end(), [&](const glm::vec3& b) {
                    return glm::distance(glm::vec2(b.x, b.z), glm::vec2(where.x, where.z)) < berthClearance;
                });
                if (inBerth) continue;
                const float size = prop.size * (0.8f + 0.4f * Jitter(k + 7u));
                const glm::mat4 model = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), where),
                                                               Jitter(k + 13u) * 6.2832f, glm::vec3(0, 1, 0)),
                                                   glm::vec3(size));
                // Without shadows: theirs would have the sea round every island drawn with the
                // shadow lookup, and cost more than they show.
                Add(mesh, model, prop.color, 1.0f, false, view, sun);
            }
        }
    }
}

}  // namespace engine
