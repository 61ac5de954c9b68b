/*
 * Lays one strip along each edge of the ground's rim when the component is created. Rim gives the
 * outline in world space, and OnCreate turns each pair of neighbouring points into a piece with a
 * cube as its visible child, adding a box collider only for a kerb. The rim is read once, so later
 * changes to the ground or the fields do not move the pieces.
 */
#include "game/stages/Shore.h"

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"

namespace {
// A hazard band lies this thin on the sand, this wide.
constexpr float BandHeight = 0.03f;
constexpr float BandWidth = 0.5f;

// The ground's top rim in world space, as a ring of points.
std::vector<glm::vec3> Rim(const engine::GameObject& ground) {
    std::vector<glm::vec3> ring;
    const engine::Transform& node = ground.Node();
    // An outline of three or more points wins over a box; with neither, the ring stays empty and
    // no shore is laid.
    if (const auto* slab = ground.GetComponent<engine::MeshCollider>(); slab && slab->outline.size() >= 3) {
        for (const glm::vec2& p : slab->outline) ring.push_back(node.TransformPoint({p.x, 0.0f, p.y}));
    } else if (const auto* box = ground.GetComponent<engine::BoxCollider>()) {
        const glm::vec3 h = box->size * 0.5f, c = box->center;
        // The corners go round the box, so neighbours in the ring share an edge.
        for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
            ring.push_back(node.TransformPoint({c.x + corner.x * h.x, c.y + h.y, c.z + corner.y * h.z}));
    }
    return ring;
}
}  // namespace

void Shore::OnCreate() {
    const std::vector<glm::vec3> ring = Rim(Owner());
    if (ring.size() < 3) return;
    // The mean of the points tells which side of an edge is inland.
    glm::vec3 middle(0.0f);
    for (const glm::vec3& p : ring) middle += p;
    middle /= static_cast<float>(ring.size());
    // Beside the island, not under its scale.
    engine::Transform* parent = Node().Parent();
    const float across = kerb ? width : BandWidth;
    for (size_t i = 0; i < ring.size(); ++i) {
        const glm::vec3 a = ring[i], b = ring[(i + 1) % ring.size()];
        glm::vec3 along = b - a;
        along.y = 0.0f;
        const float length = glm::length(along);
        // Coinciding points have no direction, and dividing by their length would give NaN.
        if (length < 1e-3f) continue;
        along /= length;
        glm::vec3 inward(-along.z, 0.0f, along.x);
        // Makes the result independent of the outline's winding: along +x gives +z, flipped when
        // the middle lies toward -z.
        if (glm::dot(inward, middle - a) < 0.0f) inward = -inward;
        engine::GameObject& piece = GetScene().CreateObject(kerb ? "Kerb" : "OpenShore", parent);
        // Half the width inland puts the outer face on the rim, 0.15 in for a 0.3 kerb.
        piece.Node().SetPosition((a + b) * 0.5f + inward * (across * 0.5f));
        const glm::vec3 up(0.0f, 1.0f, 0.0f);
        // The columns are the piece's axes: x along the edge, y up, z across.
        piece.Node().SetRotation(glm::quat_cast(glm::mat3(along, up, glm::cross(along, up))));
        // Long enough to close the corners with the next piece.
        const float span = length + across;
        if (kerb) {
            auto& wall = piece.AddComponent<engine::BoxCollider>();
            wall.size = {span, height, across};
            wall.center = {0.0f, height * 0.5f, 0.0f};
        }
        // The scale goes on a child, so it does not stretch the collider sized above.
        engine::GameObject& stone = GetScene().CreateObject("Stone", &piece.Node());
        const float shown = kerb ? shownHeight : BandHeight;
        stone.Node().SetLocalPosition({0.0f, shown * 0.5f, 0.0f});
        stone.Node().SetLocalScale({span, shown, across});
        auto& renderer = stone.AddComponent<engine::MeshRenderer>();
        renderer.mesh = engine::MeshKind::Cube;
        renderer.castShadows = false;
        renderer.material.SetColor(engine::Material::MainColor, kerb ? kerbColor : hazardColor);
    }
}

void Shore::Reflect(engine::Fields& f) {
    f.Field("kerb", kerb);
    f.Field("height", height, {.min = 0.01, .max = 5});
    f.Field("shownHeight", shownHeight, {.min = 0.01, .max = 5});
    f.Field("width", width, {.min = 0.01, .max = 5});
    f.Field("kerbColor", kerbColor);
    f.Field("hazardColor", hazardColor);
}
