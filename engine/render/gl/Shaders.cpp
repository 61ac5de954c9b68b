/*
 * Holds the GLSL source of the renderer's shaders as text; nothing here runs until a program is
 * built from it. A vertex string hands its values to its fragment partner by name and type, so an
 * `out` in one and the matching `in` in the other must change together. Some strings are only
 * pieces to put in front of others: a shared function or a define that picks a variant. None
 * carries a #version line, which the code that builds a program has to supply. Including the
 * header first gives these constants external linkage, which a namespace-scope const would
 * otherwise lack.
 */
#include "engine/render/gl/Shaders.h"

namespace engine::shaders {

// The height is a sum of three travelling sines, so it stays within 0.16 + 0.10 + 0.05 = 0.31 of
// the rest level. SwellNormal differentiates the same three terms by hand: a changed amplitude,
// direction or speed must be changed in both functions, or the light no longer follows the waves.
const std::string_view swell = R"(
float Swell(vec2 p, float t) {
    return 0.16 * sin(dot(p, vec2(0.21, 0.13)) + t * 1.1)
         + 0.10 * sin(dot(p, vec2(-0.17, 0.27)) + t * 1.7)
         + 0.05 * sin(dot(p, vec2(0.45, -0.38)) + t * 2.3);
}
vec3 SwellNormal(vec2 p, float t) {
    vec2 slope = 0.16 * cos(dot(p, vec2(0.21, 0.13)) + t * 1.1) * vec2(0.21, 0.13)
               + 0.10 * cos(dot(p, vec2(-0.17, 0.27)) + t * 1.7) * vec2(-0.17, 0.27)
               + 0.05 * cos(dot(p, vec2(0.45, -0.38)) + t * 2.3) * vec2(0.45, -0.38);
    // Steeper than the true slope, so the facets catch the light.
    return normalize(vec3(-slope.x * 2.0, 1.0, -slope.y * 2.0));
}
)";

// Slots decode by half steps, so a slightly inexact alpha still lands right: -2 gives int(2 - 0.5)
// = 1, sand. Normals are divided by the squared scale before the matrix multiplies it back once:
// at scale 2, n / 4 * 2 = n / 2, the inverse scale. This holds while the model's axes stay at
// right angles. Rim and glint are divided by the albedo because the fragment shader multiplies all
// light by it; the 0.05 floor keeps dark colours from blowing up. On water, height 0 and fill 1
// keep the dimming above the fill line from starting.
const std::string_view meshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in float iFill;

uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec2 uFillRange;
uniform int uWater;
uniform float uTime;
uniform float uNormalOffset;
uniform vec3 uLightDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform float uShadowStrength;
uniform vec3 uCameraPosition;
uniform float uFogDensity;
// The theme's palette over the built one, for the grass and the sand slots, and how brightly
// the lamp slot glows.
uniform vec3 uGrassScale;
uniform vec3 uSandScale;
uniform float uLampGlow;

out float vFillHeight;
out vec3 vShadow;
out float vFog;
// Faces are flat and of one colour, so their colour and light are worked out once per corner
// and not interpolated: the colour, its tint and fill, what the sun's shadow does not touch,
// and the sunlight a shadow takes away.
flat out vec3 vAlbedo;
flat out float vAlpha;
flat out float vTint;
flat out float vFill;
flat out vec3 vBase;
flat out vec3 vSun;
// The sea is drawn by two programs sharing this shader, the second relying on the depth test
// against the first: both must place every corner alike.
invariant gl_Position;

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 normal;
    if (uWater == 1) {
        world.y += Swell(world.xz, uTime);
        normal = SwellNormal(world.xz, uTime);
    } else {
        // The inverse transpose of rotation times scale, without an inverse.
        vec3 scale2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                           dot(model[2].xyz, model[2].xyz));
        normal = normalize(mat3(model) * (aNormal / scale2));
    }
    // A negative a marks a palette slot (MeshBuilder::InSlot): -1 grass, -2 sand, -3 lamp.
    int slot = aColor.a < -0.5 ? int(-aColor.a - 0.5) : -1;
    vTint = max(aColor.a, 0.0);
    vAlbedo = slot == 0 ? aColor.rgb * uGrassScale
            : slot == 1 ? aColor.rgb * uSandScale
            : slot == 2 ? aColor.rgb
                        : aColor.rgb * mix(vec3(1.0), iColor.rgb, aColor.a);
    vAlpha = iColor.a;
    // The sea is never filled.
    vFillHeight = uWater == 1 ? 0.0 : (aPosition.y - uFillRange.x) / max(uFillRange.y - uFillRange.x, 1e-4);
    vFill = uWater == 1 ? 1.0 : iFill;

    vec3 toLight = -uLightDirection;
    vec3 toEye = normalize(uCameraPosition - world.xyz);
    float facing = dot(normal, toLight);
    float diffuse = clamp((facing + 0.3) / 1.3, 0.0, 1.0);
    vec3 ambient = mix(uGroundColor, uSkyColor, normal.y * 0.5 + 0.5);
    float rim = pow(1.0 - max(dot(normal, toEye), 0.0), 3.0) * 0.22;
    vec3 sun = uSunColor * diffuse;
    vBase = ambient + sun * (1.0 - uShadowStrength) + rim * uSkyColor / max(vAlbedo, vec3(0.05));
    vSun = facing > 0.0 ? sun * uShadowStrength : vec3(0.0);
    if (slot == 2) {
        vBase = mix(vBase, vec3(1.35), uLampGlow);
        vSun *= 1.0 - uLampGlow;
    }
    if (uWater == 1 && facing > 0.0) {
        vec3 h = normalize(toLight + toEye);
        vSun += uSunColor * pow(max(dot(normal, h), 0.0), 40.0) * 0.35 / max(vAlbedo, vec3(0.05));
    }
    float d = length(uCameraPosition - world.xyz) * uFogDensity;
    vFog = 1.0 - exp(-d * d);
    // The sun's projection is orthographic (w stays 1), so the map's coordinates are affine in
    // the world and can be finished here and interpolated.
    vShadow = (uLightViewProjection * vec4(world.xyz + normal * uNormalOffset, 1.0)).xyz * 0.5 + 0.5;
    gl_Position = uViewProjection * world;
}
)";

// A point outside the shadow map counts as sunlit, so ground beyond the fitted area is not
// darkened. Corners with no sunlight to lose have vSun at zero and skip the lookup altogether. The
// 1e-4 on the fill test keeps the top of a full body, where both values are 1, from flickering to
// grey. Above the line, a pure red with tint 1 has grey 0.3 and ends near (0.41, 0.16, 0.16). Fog
// is mixed in last, over the lit colour, and leaves alpha alone.
const std::string_view meshFragment = R"(
in float vFillHeight;
in vec3 vShadow;
in float vFog;
flat in vec3 vAlbedo;
flat in float vAlpha;
flat in float vTint;
flat in float vFill;
flat in vec3 vBase;
flat in vec3 vSun;

uniform vec3 uFogColor;
uniform sampler2DShadow uShadowMap;

out vec4 oColor;

float Sunlit() {
#if defined(OUT_OF_SHADOW)
    return 1.0;
#else
    vec3 p = vShadow;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if defined(SOFT_SHADOWS)
    // Four filtered taps half a texel apart: the edge blends over three texels, not two.
    vec2 t = 0.5 / vec2(textureSize(uShadowMap, 0));
    return 0.25 * (texture(uShadowMap, vec3(p.x - t.x, p.y - t.y, p.z)) + texture(uShadowMap, vec3(p.x + t.x, p.y - t.y, p.z)) +
                   texture(uShadowMap, vec3(p.x - t.x, p.y + t.y, p.z)) + texture(uShadowMap, vec3(p.x + t.x, p.y + t.y, p.z)));
#else
    // The filtered comparison blends the four nearest texels: a soft edge in one tap.
    return texture(uShadowMap, p);
#endif
#endif
}

void main() {
    vec3 albedo = vAlbedo;
    if (vTint > 0.0 && vFillHeight > vFill + 1e-4) {
        // Above the fill line the tinted body shows dim and grey.
        float grey = dot(albedo, vec3(0.3, 0.59, 0.11));
        albedo = mix(albedo, vec3(grey * 0.7), 0.75 * vTint);
    }
    vec3 light = vBase;
    if (vSun != vec3(0.0)) light += vSun * Sunlit();
    oColor = vec4(mix(albedo * light, uFogColor, vFog), vAlpha);
}
)";

// The newline ends the directive, so the text placed after it starts on its own line. Sunlit()
// tests this name first, so it wins if softShadows is put in front too.
const std::string_view outOfShadow = "#define OUT_OF_SHADOW\n";
// Each of the four taps is itself a filtered comparison, so the cost is paid only by pixels inside
// the map that face the sun.
const std::string_view softShadows = "#define SOFT_SHADOWS\n";

// `invariant` only promises equal results for equal expressions, so the model, world and
// projection steps are written exactly as in meshVertex. Merging them into one product could shift
// depths by a bit and make a later pass fail its depth test in places. There is no swell here, so
// the match holds for meshes drawn with uWater off. The attribute locations are meshVertex's as
// well, 1 and 2 being left out because position alone matters.
const std::string_view placeVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProjection;
invariant gl_Position;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// This may multiply everything in one expression, since no other shader has to reproduce its
// depths exactly. It adds no swell either, so a mesh drawn with it casts from its undisturbed
// shape.
const std::string_view shadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

// An empty main is enough: the depth comes from the rasteriser, and no colour is written.
const std::string_view shadowFragment = R"(
void main() {}
)";

// Corners (-1,-1), (3,-1) and (-1,3) cover the whole picture with one triangle and need no vertex
// buffer. The ray is linear in the corner, so interpolation is exact: at the middle of the right
// edge it is uForward + uRight. With z equal to w the depth is 1, so over a depth buffer cleared
// to 1 the test must pass on equal, or be off.
const std::string_view skyVertex = R"(
// The eye's axes in the world, the side ones scaled to the picture's edges.
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
out vec3 vRay;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vRay = uForward + uRight * corner.x + uUp * corner.y;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The ray's length varies across the picture, so it is divided out per pixel. Below the horizon
// the clamp leaves the plain horizon colour. The square root makes the top colour come in quickly:
// at up = 0.25 it is already half the mix.
const std::string_view skyFragment = R"(
in vec3 vRay;
uniform vec3 uHorizonColor;
uniform vec3 uTopColor;
out vec4 oColor;
void main() {
    float up = clamp(vRay.y / length(vRay), 0.0, 1.0);
    oColor = vec4(mix(uHorizonColor, uTopColor, sqrt(up)), 1.0);
}
)";

// Needs swell in front, and the same uTime as the sea, or the bands sink into the waves or float
// off them. The fog formula is the one in meshVertex, so the bands fade with the water under them.
const std::string_view shoreVertex = R"(
layout(location = 0) in vec2 aGround;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform float uSeaLevel;
uniform float uTime;
uniform vec3 uCameraPosition;
uniform float uFogDensity;
out vec4 vColor;
out float vFog;
void main() {
    // Just above the swell, which the sea's coarse facets only approximate.
    vec3 world = vec3(aGround.x, uSeaLevel + Swell(aGround, uTime) + 0.07, aGround.y);
    float d = length(uCameraPosition - world) * uFogDensity;
    vFog = 1.0 - exp(-d * d);
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Fog tints the colour but not the alpha, so a transparent edge stays transparent at any distance.
const std::string_view shoreFragment = R"(
in vec4 vColor;
in float vFog;
uniform vec3 uFogColor;
out vec4 oColor;
void main() { oColor = vec4(mix(vColor.rgb, uFogColor, vFog), vColor.a); }
)";

// Looks 1 to 4 need a non-zero spin axis, as it is normalised and Turn rotates correctly only
// about a unit axis; look 0 faces the camera and ignores it. The ring crosses its axis with y, or
// with x when the axis is nearly upright, where the first product would shrink to nothing. Planks
// are flattened before turning, so their thin side turns with them. Confetti takes the absolute
// facing, so both sides of a flake are lit. vCorner has length 1 half a unit from the centre,
// which makes `size` the diameter of the round looks.
const std::string_view particleVertex = R"(
layout(location = 0) in vec3 aCorner;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iPositionSize;
layout(location = 3) in vec4 iColor;
layout(location = 4) in vec4 iAxisAngle;

uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uLightDirection;
uniform int uLook;  // 0 soft, 1 ring, 2 confetti, 3 chunk, 4 plank

out vec2 vCorner;
out vec4 vColor;

vec3 Turn(vec3 v, vec3 axis, float angle) {
    float c = cos(angle), s = sin(angle);
    return v * c + cross(axis, v) * s + axis * dot(axis, v) * (1.0 - c);
}

void main() {
    vec3 center = iPositionSize.xyz;
    float size = iPositionSize.w;
    vec3 axis = normalize(iAxisAngle.xyz);
    vec3 world;
    float shade = 1.0;
    if (uLook == 0) {
        world = center + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * size;
    } else if (uLook == 1) {
        vec3 side = normalize(abs(axis.y) < 0.9 ? cross(axis, vec3(0.0, 1.0, 0.0)) : cross(axis, vec3(1.0, 0.0, 0.0)));
        vec3 other = cross(axis, side);
        world = center + (side * aCorner.x + other * aCorner.y) * size;
    } else {
        vec3 corner = uLook == 4 ? aCorner * vec3(1.0, 0.12, 0.34) : aCorner;
        world = center + Turn(corner * size, axis, iAxisAngle.w);
        vec3 n = Turn(aNormal, axis, iAxisAngle.w);
        float facing = dot(n, -uLightDirection);
        shade = 0.62 + 0.38 * (uLook == 2 ? abs(facing) : max(facing, 0.0));
    }
    vCorner = aCorner.xy * 2.0;
    vColor = vec4(iColor.rgb * shade, iColor.a);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Soft particles are solid out to r = 0.35 and gone at 1; rings are full between 0.78 and 0.9 and
// fade on both sides. The solid looks keep their alpha as given. Discarding nearly invisible
// pixels also keeps a quad's empty corners from writing depth when depth writes are on.
const std::string_view particleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
uniform int uLook;
out vec4 oColor;
void main() {
    float alpha = vColor.a;
    float r = length(vCorner);
    if (uLook == 0) alpha *= 1.0 - smoothstep(0.35, 1.0, r);
    else if (uLook == 1) alpha *= smoothstep(0.62, 0.78, r) * (1.0 - smoothstep(0.9, 1.0, r));
    if (alpha <= 0.004) discard;
    oColor = vec4(vColor.rgb, alpha);
}
)";

// Two triangles rather than one large one: a software rasteriser fills a screen-aligned
// rectangle faster than a triangle it must clip.
const std::string_view stretchVertex = R"(
out vec2 vUv;
void main() {
    int i = gl_VertexID;
    vUv = vec2(i == 1 || i == 2 || i == 4 ? 1.0 : 0.0, i == 2 || i == 4 || i == 5 ? 1.0 : 0.0);
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vUv runs from 0 to 1 across the viewport, so the whole picture is shown whatever the two sizes
// are. How smooth the enlargement looks is decided by the filter set on the texture.
const std::string_view stretchFragment = R"(
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 oColor;
void main() { oColor = texture(uPicture, vUv); }
)";

}  // namespace engine::shaders
