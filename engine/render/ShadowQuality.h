#pragma once

namespace engine {

// How the sun's shadows are drawn: not at all, with one filtered lookup (a crisp edge), or with
// four (a wider, softer edge at about four times the lookups' cost).
enum class ShadowQuality { Off, Hard, Soft };

}  // namespace engine
