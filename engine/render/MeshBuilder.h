#pragma once
#include <glm/glm.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/Palette.h"

namespace engine {

// Builds low-poly meshes from primitive shapes. Every shape goes through the current
// placement (`Place`), so parts can be positioned, turned and stretched.
class MeshBuilder {
public:
    // Colours: rgb, and in a the weight of the material's tint (see Vertex).
    static glm::vec4 Tinted(const glm::vec3& rgb) { return {rgb, 1.0f}; }
    static glm::vec4 Fixed(const glm::vec3& rgb) { return {rgb, 0.0f}; }
    // A fixed colour that the scene's theme recolours through its palette slot (see Palette.h):
    // the slot is kept as a negative a, -1 for the first.
    static glm::vec4 InSlot(const glm::vec3& rgb, PaletteSlot slot) { return {rgb, -1.0f - static_cast<float>(slot)}; }

    void Place(const glm::mat4& placement) { placement_ = placement; }
    void ResetPlacement() { placement_ = glm::mat4(1.0f); }

    // A flat-shaded triangle whose front is the side (b - a) x (c - a) points to.
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec4& color);
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const glm::vec4& color);

    // A box around `center` with edges bevelled by `bevel` (0: sharp).
    void Box(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color, float bevel = 0.0f);
    // An upright prism with `sides` faces, from y = base to base + height; the top radius may
    // differ from the bottom one (a cone when it is 0).
    void Cylinder(const glm::vec3& base, float radius, float topRadius, float height, int sides,
                  const glm::vec4& color);
    // A faceted sphere; `squash` scales it per axis.
    void Sphere(const glm::vec3& center, float radius, int rings, int sides, const glm::vec4& color,
                const glm::vec3& squash = glm::vec3(1.0f));

    Mesh Finish();

private:
    glm::vec3 Apply(const glm::vec3& p) const { return glm::vec3(placement_ * glm::vec4(p, 1.0f)); }

    Mesh mesh_;
    glm::mat4 placement_{1.0f};
};

}  // namespace engine
