#pragma once
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Frustum.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshKind.h"
#include "engine/render/ShadowQuality.h"
#include "engine/render/ShadowReach.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GpuMesh.h"
#include "engine/render/gl/ParticleRenderer.h"
#include "engine/render/gl/ShadowMap.h"
#include "engine/render/gl/ShoreRenderer.h"

namespace engine {

class Camera;
class Scene;
class Theme;

// Draws a scene from its main camera: the sun's shadow map, the meshes of every active
// renderer (characters posed by their animators), the sea and its shores, the sky and the
// particles.
class SceneRenderer {
public:
    // The meshes every scene draws with: each mesh kind, then the character's body, arm and leg.
    // They need no GL context, so a window run builds them on a worker thread while the window
    // opens.
    static std::vector<Mesh> BuildFixedMeshes();
    explicit SceneRenderer(const std::vector<Mesh>& fixedMeshes, ShadowQuality shadows = ShadowQuality::Hard);
    // Draws into the bound framebuffer, `viewport` pixels large, a picture of the shape `aspect`
    // (width over height): a smaller target stretched later keeps the window's shape. `scale`
    // is the picture's share of the window's width and height.
    void Draw(const Scene& scene, glm::ivec2 viewport, float aspect, float scale = 1.0f);
    // Builds the meshes' shader for another quality; the next frames are drawn with it.
    void SetShadowQuality(ShadowQuality shadows);

private:
    // Meshes in draw order: every mesh kind, then the character's body, arm and leg.
    static constexpr int bodyMesh = meshKindCount;
    static constexpr int armMesh = meshKindCount + 1;
    static constexpr int legMesh = meshKindCount + 2;
    // After them, one mesh per island outline met so far.
    static constexpr int fixedMeshCount = meshKindCount + 3;

    // The instances of one mesh for this frame: what the camera sees, solid and see-through,
    // and what casts into the shadow map with this mesh.
    struct Batch {
        std::vector<MeshInstance> solid;
        std::vector<MeshInstance> seeThrough;
        std::vector<MeshInstance> casters;
        std::vector<MeshInstance> rims;  // drawn round the meshes below an Outline
        std::vector<MeshInstance> hidden;  // characters with SeeThrough, drawn again where hidden
        std::vector<MeshInstance> all;  // the five above, in that order, as uploaded
    };

    void Collect(const Scene& scene, const Theme* theme, const Frustum& view, const Frustum& sun);
    void Add(int mesh, const glm::mat4& model, const glm::vec4& color, float fill, bool castShadows,
             const Frustum& view, const Frustum& sun);
    // The mesh of an Island renderer on an object whose MeshCollider has this outline, built the
    // first time the outline is met.
    int OutlineMesh(const std::vector<glm::vec2>& outline);
    static bool IsIsland(int mesh) { return mesh == static_cast<int>(MeshKind::Island) || mesh >= fixedMeshCount; }
    // `lookupReach`: how far from a caster's shadow the map's lookup may still reach, in world
    // units.
    void DrawSolid(const glm::mat4& viewProjection, glm::ivec2 viewport, const glm::vec3& sunDirection, float lookupReach);
    // An island's ground with the shadow lookup only where a shadow may fall on it.
    void DrawIsland(int mesh, const glm::mat4& viewProjection, glm::ivec2 viewport, const glm::vec3& sunDirection,
                    float lookupReach);
    // The sea, with the shadow lookup only inside `seaShadows_`.
    void DrawSea(const glm::mat4& viewProjection, glm::ivec2 viewport);
    // The rims of the scene's Outline components (SceneRendererRims.cpp).
    void CollectRims(const Scene& scene, const Frustum& view);
    void DrawRims();
    // The SeeThrough characters' figures where something nearer hides them.
    void DrawHidden(const glm::mat4& viewProjection);
    void DrawCasters();
    struct Sunlight;
    static Sunlight SunOf(const Scene& scene, const Theme* theme);
    // The scene's palette and air (SceneRendererTheme.cpp).
    struct Look {
        glm::vec3 sky;
        glm::vec3 horizon;
        glm::vec3 shallows;
        glm::vec3 grassScale{1.0f};
        glm::vec3 sandScale{1.0f};
        float lampGlow = 0.0f;
        float fogDensity;
    };
    static constexpr float defaultHaze = 0.0065f;
    static Look LookOf(const Theme* theme, const Camera* camera);
    // The theme's props along the beach of every island collected this frame.
    void AddProps(const Theme& theme, const Frustum& view, const Frustum& sun);
    void SetLighting(GlProgram& program, const Sunlight& sun, const Look& look, const glm::mat4& viewProjection,
                     const glm::vec3& eye, const glm::vec3& fogColor);
    static bool SeesSky(const Camera& camera, float aspect);
    void DrawSky(const Camera& camera, float aspect, const glm::vec3& horizon, const glm::vec3& top);

    static GlProgram MeshProgram(ShadowQuality shadows);

    ShadowQuality shadows_;
    GlProgram meshProgram_;  // with the shadow lookup that shadows_ asks for
    GlProgram outOfShadowProgram_;  // the mesh shader without the shadow lookup
    GlProgram shadowProgram_;
    GlProgram placeProgram_;  // depth alone, placed as the meshes are
    GlProgram skyProgram_;
    GLuint skyVertexArray_ = 0;
    std::vector<std::unique_ptr<GpuMesh>> meshes_;
    std::vector<Batch> batches_;  // one per mesh
    std::vector<WorldBox> casterBoxes_;  // round every caster of this frame
    std::vector<PixelRect> seaShadows_;  // where their shadows may fall on the sea
    std::vector<PixelRect> islandShadows_;  // on the island being drawn
    std::vector<IndexRange> shadedRuns_;  // its tiles drawn with the lookup
    std::vector<IndexRange> sunlitRuns_;  // and without
    std::vector<PixelRect> seaSunlit_;  // the rest of the picture
    std::vector<PixelRect> tileRects_;  // the pixels of one sea's tiles
    std::vector<PixelRect> seaTileRects_;  // of every sea's, one after the other
    std::vector<IndexRange> seaRuns_;  // the index runs of one pass over one sea
    struct OutlineOrder {
        bool operator()(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) const;
    };
    std::map<std::vector<glm::vec2>, int, OutlineOrder> outlineMeshes_;
    std::vector<ShoreRenderer::Island> islands_;
    std::optional<float> seaLevel_;
    ShadowMap shadowMap_;
    ShoreRenderer shores_;
    ParticleRenderer particles_;
    float time_ = 0.0f;
};

}  // namespace engine
