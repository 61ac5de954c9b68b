#pragma once
#include <string_view>

namespace engine::shaders {

// Shared functions, put in front of the shaders that use them: the sea's swell, its height
// Swell(xz, time) and its normal SwellNormal(xz, time).
extern const std::string_view swell;

// Meshes, instanced (after `swell`): per vertex position, normal and colour (alpha: tint weight); per
// instance the model matrix, the material colour and its fill.
extern const std::string_view meshVertex;
extern const std::string_view meshFragment;
// Put in front of meshFragment: the same shading without the shadow map's lookup, for pixels
// no shadow can reach.
extern const std::string_view outOfShadow;
// Put in front of meshFragment: a softer shadow edge, from four lookups.
extern const std::string_view softShadows;
// Depth only, from the camera: the place of meshVertex's corners, worked out alike to the bit.
extern const std::string_view placeVertex;
// Depth only, from the sun, for the shadow map.
extern const std::string_view shadowVertex;
extern const std::string_view shadowFragment;
// The sky behind everything, from a single full-screen triangle.
extern const std::string_view skyVertex;
extern const std::string_view skyFragment;
// The foam and shallow water round the islands (after `swell`).
extern const std::string_view shoreVertex;
extern const std::string_view shoreFragment;
// Particles, instanced: per instance position and size, colour, spin axis and angle.
extern const std::string_view particleVertex;
extern const std::string_view particleFragment;

// A smaller picture stretched over the whole target, from two triangles without vertex data.
extern const std::string_view stretchVertex;
extern const std::string_view stretchFragment;

}  // namespace engine::shaders
