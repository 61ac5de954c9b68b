#include "engine/render/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterPose.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshTiles.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/SeeThrough.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Theme.h"
#include "engine/render/gl/Shaders.h"

namespace engine {

namespace {

constexpr int shadowResolution = 1024;
constexpr float shadowReach = 45.0f;
constexpr int seaMesh = static_cast<int>(MeshKind::Sea);
constexpr int islandTiles = 6;  // along each side: the islands are drawn by the tiles in the picture
constexpr float swellHeight = 0.31f;  // the most the shaders' Swell() lifts or lowers the sea

// The shadow map halves with each halving of the picture: texels finer than the picture's
// pixels would only cost the sun's pass.
int ShadowResolution(float scale) {
    int resolution = shadowResolution;
    for (float s = scale; s <= 0.5f && resolution > 256; s *= 2.0f) resolution /= 2;
    return resolution;
}

int PartMesh(CharacterPart part) {
    switch (part) {
        case CharacterPart::Body: return meshKindCount;
        case CharacterPart::LeftArm:
        case CharacterPart::RightArm: return meshKindCount + 1;
        case CharacterPart::LeftLeg:
        case CharacterPart::RightLeg: return meshKindCount + 2;
    }
    return meshKindCount;
}

PoseSample Sample(const Animator::Playback& playback) { return {playback.clip, playback.phase}; }

// What a caster is drawn as in the shadow map: box-like kinds as a plain cube fitted to their
// body, which casts the same shadow for a fraction of the work. The fit must not stick out of
// any lit face, or the mesh would shadow itself.
struct ShadowProxy {
    int mesh;
    glm::mat4 fit{1.0f};
};

ShadowProxy ShadowProxyOf(int mesh) {
    const int cube = static_cast<int>(MeshKind::Cube);
    switch (static_cast<MeshKind>(mesh)) {
        case MeshKind::Brick:  // the body under the studs
            return {cube, glm::translate(glm::mat4(1.0f), {0, -0.11f, 0}) * glm::scale(glm::mat4(1.0f), {1, 0.78f, 1})};
        case MeshKind::Crate: return {cube, glm::scale(glm::mat4(1.0f), glm::vec3(0.9f))};  // inside the beams
        case MeshKind::BoatPiece:
        case MeshKind::Dock: return {cube};
        default: return {mesh};
    }
}

}  // namespace

// A scene without a light still gets a pleasant sun.
struct SceneRenderer::Sunlight {
    glm::vec3 direction{0.35f, -0.8f, 0.45f};
    glm::vec3 color;
    glm::vec3 sky;
    glm::vec3 ground;
    float shadowStrength;
};

SceneRenderer::Sunlight SceneRenderer::SunOf(const Scene& scene, const Theme* theme) {
    if (theme)
        return {.direction = glm::normalize(theme->sunDirection),
                .color = theme->sunColor,
                .sky = theme->ambientSky,
                .ground = theme->ambientGround,
                .shadowStrength = theme->shadowStrength};
    static const DirectionalLight defaults;
    const DirectionalLight* found = scene.FindComponent<DirectionalLight>();
    const DirectionalLight& light = found && found->Enabled() ? *found : defaults;
    Sunlight sun{.color = light.color * light.intensity,
                 .sky = light.skyColor,
                 .ground = light.groundColor,
                 .shadowStrength = light.shadowStrength};
    if (&light == found) sun.direction = light.Direction();  // the defaults have no node
    sun.direction = glm::normalize(sun.direction);
    return sun;
}

std::vector<Mesh> SceneRenderer::BuildFixedMeshes() {
    std::vector<Mesh> meshes;
    for (int kind = 0; kind < meshKindCount; ++kind) meshes.push_back(BuildMesh(static_cast<MeshKind>(kind)));
    CutIntoTiles(meshes[static_cast<int>(MeshKind::Island)], islandTiles);
    for (CharacterPart part : {CharacterPart::Body, CharacterPart::LeftArm, CharacterPart::LeftLeg})
        meshes.push_back(BuildCharacterPart(part));
    return meshes;
}

GlProgram SceneRenderer::MeshProgram(ShadowQuality shadows) {
    switch (shadows) {
        case ShadowQuality::Off:
            return GlProgram("meshes without shadows", {shaders::swell, shaders::meshVertex},
                             {shaders::outOfShadow, shaders::meshFragment});
        case ShadowQuality::Soft:
            return GlProgram("meshes with soft shadows", {shaders::swell, shaders::meshVertex},
                             {shaders::softShadows, shaders::meshFragment});
        case ShadowQuality::Hard: break;
    }
    return GlProgram("meshes", {shaders::swell, shaders::meshVertex}, {shaders::meshFragment});
}

void SceneRenderer::SetShadowQuality(ShadowQuality shadows) {
    if (shadows == shadows_) return;
    shadows_ = shadows;
    meshProgram_ = MeshProgram(shadows);
}

SceneRenderer::SceneRenderer(const std::vector<Mesh>& fixedMeshes, ShadowQuality shadows)
    : shadows_(shadows),
      meshProgram_(MeshProgram(shadows)),
      outOfShadowProgram_("meshes out of shadow", {shaders::swell, shaders::meshVertex},
                          {shaders::outOfShadow, shaders::meshFragment}),
      shadowProgram_("shadows", {shaders::shadowVertex}, {shaders::shadowFragment}),
      placeProgram_("places", {shaders::placeVertex}, {shaders::shadowFragment}),
      skyProgram_("sky", {shaders::skyVertex}, {shaders::skyFragment}),
      shadowMap_(shadowResolution) {
    for (const Mesh& mesh : fixedMeshes) meshes_.push_back(std::make_unique<GpuMesh>(mesh));
    batches_.resize(meshes_.size());
    glGenVertexArrays(1, &skyVertexArray_);
}

bool SceneRenderer::OutlineOrder::operator()(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](glm::vec2 p, glm::vec2 q) {
        return p.x < q.x || (p.x == q.x && p.y < q.y);
    });
}

int SceneRenderer::OutlineMesh(const std::vector<glm::vec2>& outline) {
    auto [it, added] = outlineMeshes_.try_emplace(outline, static_cast<int>(meshes_.size()));
    if (added) {
        Mesh island = BuildIsland(outline);
        CutIntoTiles(island, islandTiles);
        meshes_.push_back(std::make_unique<GpuMesh>(island));
        batches_.emplace_back();
    }
    return it->second;
}

void SceneRenderer::Add(int mesh, const glm::mat4& model, const glm::vec4& color, float fill, bool castShadows,
                        const Frustum& view, const Frustum& sun) {
    Batch& batch = batches_[mesh];
    const GpuMesh& gpu = *meshes_[mesh];
    const glm::vec3 center = glm::vec3(model * glm::vec4(gpu.BoundsCenter(), 1.0f));
    const float scale = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                            glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                            glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
    const float radius = gpu.BoundsRadius() * scale;
    const MeshInstance instance{model, color, fill};
    const bool seeThrough = color.a < 0.999f;
    if (view.Sees(center, radius)) (seeThrough ? batch.seeThrough : batch.solid).push_back(instance);
    if (castShadows && !seeThrough && mesh != seaMesh && sun.Sees(center, radius)) {
        const ShadowProxy proxy = ShadowProxyOf(mesh);
        batches_[proxy.mesh].casters.push_back({model * proxy.fit, color, fill});
        casterBoxes_.push_back(Placed({gpu.BoundsMin(), gpu.BoundsMax()}, model));
    }
}

void SceneRenderer::Collect(const Scene& scene, const Theme* theme, const Frustum& view, const Frustum& sun) {
    for (Batch& b : batches_) {
        b.solid.clear();
        b.seeThrough.clear();
        b.casters.clear();
        b.rims.clear();
        b.hidden.clear();
        b.all.clear();
    }
    casterBoxes_.clear();
    islands_.clear();
    seaLevel_.reset();
    for (const MeshRenderer* renderer : scene.AllComponents<MeshRenderer>()) {
        if (!renderer->Enabled() || !renderer->Owner().ActiveInHierarchy()) continue;
        const Transform& node = renderer->Node();
        const glm::mat4 world = node.LocalToWorld();
        const glm::vec4 color = renderer->material.Color();
        const float fill = renderer->material.GetFloat(Material::FillAmount);
        if (const auto* skinned = ComponentCast<const SkinnedMeshRenderer>(renderer)) {
            PoseSample current, previous;
            float weight = 1.0f;
            if (const Animator* animator = renderer->GetComponentInParent<Animator>()) {
                current = Sample(animator->Current());
                previous = Sample(animator->Previous());
                weight = animator->BlendWeight();
            }
            // Each character breathes in its own rhythm.
            const float breath = time_ + 0.37f * static_cast<float>(renderer->CreationIndex() % 17);
            const CharacterPose pose = PoseCharacter(current, previous, weight, breath);
            const glm::mat4 body = glm::scale(world, glm::vec3(skinned->modelScale));
            const SeeThrough* seeThrough = renderer->GetComponentInParent<SeeThrough>();
            for (int p = 0; p < characterPartCount; ++p) {
                const int part = PartMesh(static_cast<CharacterPart>(p));
                Add(part, body * pose[p], color, fill, renderer->castShadows, view, sun);
                if (seeThrough && seeThrough->Enabled()) batches_[part].hidden.push_back({body * pose[p], seeThrough->color, 1.0f});
            }
            continue;
        }
        int mesh = static_cast<int>(renderer->mesh);
        if (renderer->mesh == MeshKind::Island) {
            const MeshCollider* collider = renderer->GetComponent<MeshCollider>();
            const std::vector<glm::vec2>* outline = collider && collider->outline.size() >= 3 ? &collider->outline : nullptr;
            if (outline) mesh = OutlineMesh(*outline);
            islands_.push_back({world, outline});
        }
        if (renderer->mesh == MeshKind::Sea && !seaLevel_) seaLevel_ = node.Position().y;
        const bool themedSea = theme && renderer->mesh == MeshKind::Sea;
        Add(mesh, world, themedSea ? glm::vec4(theme->sea, color.a) : color, fill, renderer->castShadows, view, sun);
    }
    if (theme) AddProps(*theme, view, sun);
    CollectRims(scene, view);
    for (int m = 0; m < static_cast<int>(meshes_.size()); ++m) {
        Batch& b = batches_[m];
        b.all.insert(b.all.end(), b.solid.begin(), b.solid.end());
        b.all.insert(b.all.end(), b.seeThrough.begin(), b.seeThrough.end());
        b.all.insert(b.all.end(), b.casters.begin(), b.casters.end());
        b.all.insert(b.all.end(), b.rims.begin(), b.rims.end());
        b.all.insert(b.all.end(), b.hidden.begin(), b.hidden.end());
        meshes_[m]->Upload(b.all);
    }
}

void SceneRenderer::DrawCasters() {
    for (int m = 0; m < static_cast<int>(meshes_.size()); ++m) {
        const Batch& b = batches_[m];
        // Islands, the largest casters, are closed, so along a sun ray their nearest surface
        // faces the sun: their back faces would only lose the depth test. The other pieces cast
        // with both sides, so thin and open ones cast too.
        IsIsland(m) ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        meshes_[m]->Draw(b.solid.size() + b.seeThrough.size(), b.casters.size());
    }
}

void SceneRenderer::DrawSolid(const glm::mat4& viewProjection, glm::ivec2 viewport, const glm::vec3& sunDirection,
                              float lookupReach) {
    for (int m = 0; m < static_cast<int>(meshes_.size()); ++m) {
        if (m == seaMesh || batches_[m].solid.empty()) continue;
        // In their place among the others, so what lies exactly on them stays as it was.
        if (IsIsland(m) && shadows_ != ShadowQuality::Off) {
            DrawIsland(m, viewProjection, viewport, sunDirection, lookupReach);
            continue;
        }
        meshProgram_.Set("uFillRange", meshes_[m]->FillRange());
        meshes_[m]->Draw(0, batches_[m].solid.size());
    }
}

void SceneRenderer::DrawIsland(int mesh, const glm::mat4& viewProjection, glm::ivec2 viewport,
                               const glm::vec3& sunDirection, float lookupReach) {
    // The ground is the largest part of the picture and islands cast no shadow, so most of it
    // lies where no shadow can fall: each of its tiles takes the lookup only where a shadow may
    // reach it, and the tiles out of the picture are not drawn.
    GpuMesh& gpu = *meshes_[mesh];
    const std::span<const MeshTile> tiles = gpu.Tiles();
    const std::vector<MeshInstance>& instances = batches_[mesh].solid;
    float floor = INFINITY;
    for (const MeshInstance& instance : instances)
        floor = std::min(floor, Placed({gpu.BoundsMin(), gpu.BoundsMax()}, instance.model).min.y);
    ShadowReach(casterBoxes_, sunDirection, floor, lookupReach, viewProjection, viewport, islandShadows_);
    const PixelRect picture{{0, 0}, viewport};
    meshProgram_.Set("uFillRange", gpu.FillRange());
    outOfShadowProgram_.Use();
    outOfShadowProgram_.Set("uFillRange", gpu.FillRange());
    for (size_t i = 0; i < instances.size(); ++i) {
        TileRects(tiles, instances[i].model, 0.0f, viewProjection, viewport, tileRects_);
        shadedRuns_.clear();
        sunlitRuns_.clear();
        for (size_t t = 0; t < tiles.size(); ++t) {
            if (!Overlap(tileRects_[t], picture)) continue;
            const bool shaded = std::any_of(islandShadows_.begin(), islandShadows_.end(),
                                            [&](const PixelRect& area) { return Overlap(area, tileRects_[t]); });
            AppendRun(shaded ? shadedRuns_ : sunlitRuns_, tiles[t].indices);
        }
        gpu.Draw(i, 1, sunlitRuns_);
        meshProgram_.Use();
        gpu.Draw(i, 1, shadedRuns_);
        outOfShadowProgram_.Use();
    }
    meshProgram_.Use();
}

void SceneRenderer::DrawSea(const glm::mat4& viewProjection, glm::ivec2 viewport) {
    const std::vector<MeshInstance>& seas = batches_[seaMesh].solid;
    if (seas.empty()) return;
    // The camera sees a small part of the sea, and most of that lies away from every caster:
    // where a shadow may fall it is drawn with the lookup, round that without, each pass by the
    // tiles under its pixels alone.
    GpuMesh& sea = *meshes_[seaMesh];
    const std::span<const MeshTile> tiles = sea.Tiles();
    seaTileRects_.clear();
    for (const MeshInstance& instance : seas) {
        TileRects(tiles, instance.model, swellHeight, viewProjection, viewport, tileRects_);
        seaTileRects_.insert(seaTileRects_.end(), tileRects_.begin(), tileRects_.end());
    }
    auto drawIn = [&](const PixelRect& area) {
        glScissor(area.min.x, area.min.y, area.max.x - area.min.x, area.max.y - area.min.y);
        for (size_t i = 0; i < seas.size(); ++i) {
            TilesIn(tiles, std::span(seaTileRects_).subspan(i * tiles.size(), tiles.size()), area, seaRuns_);
            sea.Draw(i, 1, seaRuns_);
        }
    };
    // Draw asks ShadowReach for one rectangle at most.
    const PixelRect shadowed = seaShadows_.empty() ? PixelRect{{0, 0}, {0, 0}} : seaShadows_.front();
    glEnable(GL_SCISSOR_TEST);
    if (!Empty(shadowed)) {
        meshProgram_.Set("uWater", 1);
        meshProgram_.Set("uFillRange", sea.FillRange());
        drawIn(shadowed);
        meshProgram_.Set("uWater", 0);
    }
    outOfShadowProgram_.Use();
    outOfShadowProgram_.Set("uWater", 1);
    outOfShadowProgram_.Set("uFillRange", sea.FillRange());
    Around(shadowed, viewport, seaSunlit_);
    for (const PixelRect& area : seaSunlit_) drawIn(area);
    glDisable(GL_SCISSOR_TEST);
    meshProgram_.Use();
}

void SceneRenderer::SetLighting(GlProgram& program, const Sunlight& sun, const Look& look,
                                const glm::mat4& viewProjection, const glm::vec3& eye, const glm::vec3& fogColor) {
    program.Use();
    program.Set("uViewProjection", viewProjection);
    program.Set("uLightViewProjection", shadowMap_.LightViewProjection());
    program.Set("uNormalOffset", shadowMap_.WorldTexel() * 1.5f);
    program.Set("uLightDirection", sun.direction);
    program.Set("uSunColor", sun.color);
    program.Set("uSkyColor", sun.sky);
    program.Set("uGroundColor", sun.ground);
    program.Set("uShadowStrength", sun.shadowStrength);
    program.Set("uCameraPosition", eye);
    program.Set("uFogColor", fogColor);
    program.Set("uFogDensity", look.fogDensity);
    program.Set("uGrassScale", look.grassScale);
    program.Set("uSandScale", look.sandScale);
    program.Set("uLampGlow", look.lampGlow);
    program.Set("uTime", time_);
    program.Set("uWater", 0);
    program.Set("uShadowMap", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.Texture());
}

bool SceneRenderer::SeesSky(const Camera& camera, float aspect) {
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const Transform& eye = camera.Node();
    const glm::vec3 top = eye.Forward() + eye.Up() * tanHalf;
    const glm::vec3 side = eye.Right() * tanHalf * aspect;
    return std::max(top.y + side.y, top.y - side.y) > 0.0f;
}

void SceneRenderer::DrawSky(const Camera& camera, float aspect, const glm::vec3& horizon, const glm::vec3& top) {
    // Only where nothing else was drawn: the sky lies at the far end of the depth range.
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const Transform& eye = camera.Node();
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    skyProgram_.Use();
    skyProgram_.Set("uForward", eye.Forward());
    skyProgram_.Set("uRight", eye.Right() * tanHalf * aspect);
    skyProgram_.Set("uUp", eye.Up() * tanHalf);
    skyProgram_.Set("uHorizonColor", horizon);
    skyProgram_.Set("uTopColor", top);
    glBindVertexArray(skyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void SceneRenderer::Draw(const Scene& scene, glm::ivec2 viewport, float aspect, float scale) {
    time_ = static_cast<float>(scene.GetClock().time);
    const Camera* camera = Camera::Main(scene);
    const Theme* theme = scene.FindComponent<Theme>();
    if (theme && !theme->Enabled()) theme = nullptr;
    const Look look = LookOf(theme, camera);
    const glm::vec3 sky = look.sky;
    const glm::vec3 horizon = look.horizon;
    glViewport(0, 0, viewport.x, viewport.y);
    glDepthMask(GL_TRUE);
    glClearColor(horizon.r, horizon.g, horizon.b, 1.0f);
    if (!camera || viewport.x <= 0 || viewport.y <= 0) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // A camera looking down at the sea sees no sky: clearing to the horizon's colour is then
    // cheaper than drawing the sky over every pixel nothing else covered.
    const bool seesSky = SeesSky(*camera, aspect);
    glClear((seesSky ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) | GL_STENCIL_BUFFER_BIT);

    const glm::mat4 view = camera->PictureViewMatrix();
    const glm::mat4 viewProjection = camera->ProjectionMatrix(aspect) * view;
    const Sunlight sun = SunOf(scene, theme);

    shadowMap_.SetResolution(ShadowResolution(scale));
    shadowMap_.Fit(*camera, aspect, sun.direction, shadowReach);
    Collect(scene, theme, Frustum(viewProjection), Frustum(shadowMap_.LightViewProjection()));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);

    // The sun's view first. The sun's view is not mirrored like the camera's, so outward faces
    // turn counter-clockwise there.
    const bool shadowed = shadows_ != ShadowQuality::Off;
    if (shadowed) {
        shadowMap_.Begin();
        glFrontFace(GL_CCW);
        glCullFace(GL_BACK);
        shadowProgram_.Use();
        shadowProgram_.Set("uLightViewProjection", shadowMap_.LightViewProjection());
        DrawCasters();
        shadowMap_.End();
    }

    glViewport(0, 0, viewport.x, viewport.y);
    // The flip of the picture's z turns outward faces clockwise on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    SetLighting(outOfShadowProgram_, sun, look, viewProjection, camera->Node().Position(), horizon);
    SetLighting(meshProgram_, sun, look, viewProjection, camera->Node().Position(), horizon);
    // The lookup's reach: the normal offset and the filter's texel (the soft taps' one more),
    // and a texel to spare.
    const float lookupReach = shadowMap_.WorldTexel() * (shadows_ == ShadowQuality::Soft ? 4.5f : 3.5f);
    DrawSolid(viewProjection, viewport, sun.direction, lookupReach);
    DrawRims();
    // A software driver shades only what has been flushed to it: handing it the solids now lets
    // its workers fill their pixels while this thread still prepares the sea, the shores and the
    // rest, instead of all of it waiting for the swap.
    glFlush();
    const float seaFloor = seaLevel_.value_or(0.0f) - swellHeight;
    // One rectangle, so the rest of the sea is drawn round it in at most four: each pass costs
    // the driver work on this thread alone, while the pixels spared are shaded by many.
    seaShadows_.clear();
    if (shadowed)
        ShadowReach(casterBoxes_, sun.direction, seaFloor, lookupReach, viewProjection, viewport, seaShadows_, 1);
    DrawSea(viewProjection, viewport);

    if (seaLevel_)
        shores_.Draw(islands_, *seaLevel_, time_, viewProjection, camera->Node().Position(), horizon, look.fogDensity,
                     look.shallows);
    if (seesSky) DrawSky(*camera, aspect, horizon, sky);
    DrawHidden(viewProjection);

    // See-through materials (a boat's preview) over the solid world.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    meshProgram_.Use();
    for (int m = 0; m < static_cast<int>(meshes_.size()); ++m) {
        const Batch& b = batches_[m];
        if (b.seeThrough.empty()) continue;
        meshProgram_.Set("uFillRange", meshes_[m]->FillRange());
        meshProgram_.Set("uWater", m == seaMesh ? 1 : 0);
        meshes_[m]->Draw(b.solid.size(), b.seeThrough.size());
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    particles_.Draw(scene, viewProjection, view, sun.direction);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace engine
