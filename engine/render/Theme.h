#pragma once
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/MeshKind.h"
#include "engine/render/Palette.h"

namespace engine {

enum class TimeOfDay { Dawn, Noon, Afternoon, Dusk, Overcast, Night };
std::span<const EnumEntry> EnumEntriesOf(TimeOfDay);

// Something a theme scatters along the beach of every island: drawn only, never touched, so
// it changes nothing in a match.
struct ThemeProp {
    MeshKind mesh = MeshKind::Rock;
    int perIsland = 3;
    float size = 1.0f;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // the tint, for meshes that take one

    void Reflect(Fields& f) {
        f.Field("mesh", mesh);
        f.Field("perIsland", perIsland, {.min = 0, .max = 32});
        f.Field("size", size, {.min = 0.05, .max = 10});
        f.Field("color", color);
    }
};

// A level's look: where it is and at what time of day. Where a scene has one, it wins over
// the scene's DirectionalLight, the sea's material colour and the camera's background, so a
// level file changes its whole look by the theme it copies. The sound of the place (wind and
// surf) is read by the game's ambience.
class Theme : public Component {
public:
    TimeOfDay timeOfDay = TimeOfDay::Noon;
    // The palette.
    glm::vec3 sea = palette::sea;
    glm::vec3 shallows = palette::shallows;
    glm::vec3 sand = palette::sand;
    glm::vec3 grass = palette::grass;
    glm::vec3 sky = palette::sky;
    // The light: the way the sun's rays run, their colour, and what lights the shade.
    glm::vec3 sunDirection{0.35f, -0.8f, 0.45f};
    glm::vec3 sunColor{0.65f, 0.62f, 0.56f};
    glm::vec3 ambientSky{0.52f, 0.60f, 0.72f};
    glm::vec3 ambientGround{0.42f, 0.38f, 0.33f};
    float shadowStrength = 0.6f;
    float haze = 0.0065f;  // how fast the distance fades into the horizon's colour
    // The sound of the place, 0..1.
    float wind = 0.3f;
    float surf = 0.5f;
    std::vector<ThemeProp> props;

    // Lamps glow at night and at dusk.
    bool LampsLit() const { return timeOfDay == TimeOfDay::Night || timeOfDay == TimeOfDay::Dusk; }

    void Reflect(Fields& f) override {
        f.Field("timeOfDay", timeOfDay);
        f.Field("sea", sea);
        f.Field("shallows", shallows);
        f.Field("sand", sand);
        f.Field("grass", grass);
        f.Field("sky", sky);
        f.Field("sunDirection", sunDirection);
        f.Field("sunColor", sunColor);
        f.Field("ambientSky", ambientSky);
        f.Field("ambientGround", ambientGround);
        f.Field("shadowStrength", shadowStrength, {.min = 0, .max = 1});
        f.Field("haze", haze, {.min = 0, .max = 0.1});
        f.Field("wind", wind, {.min = 0, .max = 1});
        f.Field("surf", surf, {.min = 0, .max = 1});
        f.Field("props", props);
    }
};

}  // namespace engine
