/*
 * Checks the screen rectangles that must hold the shadows of a set of boxes. Reach calls
 * ShadowReach with this file's camera and viewport, and Pixel projects world points with the same
 * matrix, so Covered can tell whether a shadow point lies in one of the rectangles. The tests ask
 * for enough cover, for little waste, for merging down to a limit, and for the answers when there
 * is no shadow or no bound to it.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/ShadowReach.h"

namespace {

using engine::PixelRect;
using engine::ShadowReach;
using engine::WorldBox;

const glm::ivec2 viewport{720, 1280};
// The way the light travels, so y is negative; its length is about 0.98, which is why the first
// test normalizes it.
const glm::vec3 sun{0.35f, -0.8f, 0.45f};
// Looking down at the origin from behind and above, as the game's camera does.
const glm::mat4 viewProjection = glm::perspective(glm::radians(50.0f), 720.0f / 1280.0f, 0.3f, 300.0f) *
                                 glm::lookAt(glm::vec3(0, 28, -16), glm::vec3(0), glm::vec3(0, 1, 0));

// Holds for points in front of the eye: nothing here guards against a w of zero or less.
glm::vec2 Pixel(const glm::vec3& p) {
    const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
    return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(viewport);
}

bool Covered(const std::vector<PixelRect>& rects, glm::vec2 pixel) {
    for (const PixelRect& r : rects)
        if (pixel.x >= r.min.x && pixel.x < r.max.x && pixel.y >= r.min.y && pixel.y < r.max.y) return true;
    return false;
}

// The list starts with a stale rectangle, so a call that merely appended would fail the counts and
// comparisons below.
std::vector<PixelRect> Reach(const std::vector<WorldBox>& casters, float floor = 0.0f, size_t most = 4,
                             glm::vec3 sunDirection = sun) {
    std::vector<PixelRect> rects{{{1, 2}, {3, 4}}};  // replaced
    ShadowReach(casters, sunDirection, floor, 0.0f, viewProjection, viewport, rects, most);
    return rects;
}

// Every point of a caster throws its shadow along the sunlight onto whatever lies below it, down
// to the floor: each such shadow point must be inside a rectangle, or its shadow would be lost.
TEST(ShadowReach, HoldsTheShadowOfEveryPointOfEveryCaster) {
    // The second box hangs at height 3, so its shadow lands well away from it and its own outline
    // would not be enough.
    const std::vector<WorldBox> casters = {{{-1, 0, -1}, {1, 2, 1}}, {{6, 3, 4}, {7, 5, 6}}, {{-8, 0, 8}, {-7, 1, 9}}};
    const std::vector<PixelRect> rects = Reach(casters, -0.5f);
    const glm::vec3 d = glm::normalize(sun);
    for (const WorldBox& box : casters)
        for (float u : {0.0f, 0.5f, 1.0f})
            for (float v : {0.0f, 0.5f, 1.0f})
                for (float w : {0.0f, 0.5f, 1.0f}) {
                    const glm::vec3 p = glm::mix(box.min, box.max, glm::vec3(u, v, w));
                    for (float level = -0.5f; level <= p.y; level += 0.25f) {
                        // Follows the light until it is at this level. Both the drop and d.y are
                        // negative or zero, so the step is never backwards: a drop of 2 moves the
                        // shadow by 2 * 0.35 / 0.8 = 0.875 in x and 1.125 in z.
                        const glm::vec3 shadow = p + d * ((level - p.y) / d.y);
                        EXPECT_TRUE(Covered(rects, Pixel(shadow))) << "shadow of " << p.x << "," << p.y << "," << p.z
                                                                   << " at height " << level;
                    }
                }
    // And the sea far from them stays out, which is what saves the work.
    EXPECT_FALSE(Covered(rects, Pixel({0, 0, 25})));
    EXPECT_FALSE(Covered(rects, Pixel({-9, 0, -2})));
}

TEST(ShadowReach, MergesOverlapsAndKeepsAtMostTheRectanglesAskedFor) {
    const WorldBox a{{-1, 0, -1}, {1, 1, 1}}, nearA{{0.5f, 0, 0.5f}, {2, 1, 2}}, far{{-9, 0, 12}, {-8, 1, 13}};
    EXPECT_EQ(Reach({a, nearA}).size(), 1u) << "overlapping shadows";
    EXPECT_EQ(Reach({a, far}).size(), 2u) << "apart";
    // With room for one rectangle, two shadows that lie apart must be joined, and the result still
    // has to cover both.
    const std::vector<PixelRect> one = Reach({a, far}, 0.0f, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(Covered(one, Pixel({0, 0, 0})) && Covered(one, Pixel({-8.5f, 0, 12.5f})));
}

TEST(ShadowReach, EdgeCases) {
    const PixelRect all{{0, 0}, viewport};
    struct Case {
        const char* what;
        std::vector<WorldBox> casters;
        glm::vec3 sun;
        std::vector<PixelRect> expected;
    };
    // No rectangle means no shadow to draw; the whole viewport means that no smaller bound can be
    // given. Light with y = 0 never comes down to the floor, so its shadow has no end, and a box
    // with corners behind the eye cannot be projected as a whole.
    const std::vector<Case> cases = {
        {"nothing casts", {}, sun, {}},
        {"below the floor", {{{-1, -3, -1}, {1, -1, 1}}}, sun, {}},
        {"out of the picture", {{{150, 0, 60}, {151, 1, 61}}}, sun, {}},
        {"reaching behind the eye", {{{-1, 0, -20}, {1, 40, -18}}}, sun, {all}},
        {"a sun at the horizon", {{{-1, 0, -1}, {1, 1, 1}}}, {1, 0, 0}, {all}},
    };
    for (const Case& c : cases) EXPECT_EQ(Reach(c.casters, 0.0f, 4, c.sun), c.expected) << c.what;
}

}  // namespace
