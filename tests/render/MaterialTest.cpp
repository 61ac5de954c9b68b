/*
 * Checks that a material starts white and full, keeps values for its two known names, and shares
 * nothing between renderers.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

namespace {

TEST(Material, KnowsItsTwoNamedPropertiesAndIgnoresOthers) {
    engine::Material m;
    EXPECT_EQ(m.GetColor("_MainColor"), glm::vec4(1.0f));
    EXPECT_EQ(m.GetFloat("_FillAmount"), 1.0f);

    m.SetColor("_MainColor", {1, 0.35f, 0.66f, 1});
    m.SetFloat("_FillAmount", 0.25f);
    m.SetColor("_Tint", {0, 0, 0, 0});
    m.SetFloat("_MainColor", 5.0f);  // a colour, not a float
    EXPECT_EQ(m.GetColor("_MainColor"), glm::vec4(1, 0.35f, 0.66f, 1));
    EXPECT_EQ(m.GetFloat("_FillAmount"), 0.25f);
    // An unknown name reads as zero in all four channels, equal to what was just set, so
    // HasProperty is what shows that it was not kept.
    EXPECT_EQ(m.GetColor("_Tint"), glm::vec4(0.0f));
    EXPECT_FALSE(m.HasProperty("_Tint"));
    EXPECT_TRUE(m.HasProperty("_FillAmount"));
}

TEST(Material, EveryRendererHasItsOwn) {
    engine::Scene scene;
    auto& a = scene.CreateObject("A").AddComponent<engine::MeshRenderer>();
    auto& b = scene.CreateObject("B").AddComponent<engine::MeshRenderer>();
    // Written through one renderer and read through the other: a shared material would turn b
    // blue.
    a.material.SetColor("_MainColor", {0, 0, 1, 1});
    EXPECT_EQ(b.material.GetColor("_MainColor"), glm::vec4(1.0f));
}

}  // namespace
