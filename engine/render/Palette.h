#pragma once
#include <glm/glm.hpp>

namespace engine {

// The colours the island meshes are built in. A scene's Theme recolours them as a whole: a
// corner marked with a palette slot (MeshBuilder::InSlot) is drawn in its built colour times
// the theme's colour over the built one, so the facets keep their small variations.
namespace palette {
inline constexpr glm::vec3 grass{0.50f, 0.80f, 0.34f};
inline constexpr glm::vec3 sand{0.98f, 0.88f, 0.64f};
inline constexpr glm::vec3 sea{0.2f, 0.55f, 0.85f};
inline constexpr glm::vec3 shallows{0.50f, 0.95f, 0.90f};
inline constexpr glm::vec3 sky{0.53f, 0.81f, 0.98f};
}  // namespace palette

// The slots a corner can be marked with.
enum class PaletteSlot {
    Grass,
    Sand,  // the beach and the cliffs below it
    Lamp,  // a light of its own: it glows when the theme's lamps are lit
};

}  // namespace engine
