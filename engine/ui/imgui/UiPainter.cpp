/*
 * Draws the user interface, the pause menu and the pad's focus ring as shapes and text in Dear
 * ImGui's draw lists. Places are worked out in UI points and turned into display coordinates by
 * Canvas at the last moment. The scene's interface goes into the background list and the menu,
 * focus ring and pause button into the foreground list, so these lie on top; within a list, later
 * calls cover earlier ones. The painting functions must run between ImGuiLayer's BeginFrame and
 * EndFrame. No state is kept between frames: movement comes from the scene clock alone.
 */
#include "engine/ui/imgui/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include <imgui.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Joystick.h"
#include "engine/render/Camera.h"
#include "engine/ui/Catalogue.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Menu.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIText.h"
#include "engine/ui/imgui/ImGuiLayer.h"

namespace engine {

namespace {

constexpr float pi = 3.14159265f;

// Packs the colour into eight bits a channel; values outside 0 to 1 are clamped.
ImU32 Color(const glm::vec4& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// Points to ImGui's display coordinates.
struct Canvas {
    // Borrowed from ImGui and filled anew each frame, so a Canvas must not be kept for the next
    // one.
    ImDrawList* list;
    const ImGuiLayer& layer;
    // Display units per UI point. At applies it to positions only; radii, line widths and corner
    // roundings have to be multiplied by it where they are passed on.
    float scale;
    // Drives the hand, its pulse and the breathing label; painters in which nothing moves pass 0.
    float time;

    ImVec2 At(glm::vec2 p) const { return {p.x * scale, p.y * scale}; }
};

void Pie(const Canvas& c, glm::vec2 center, float radius, float fill, ImU32 color) {
    // Clockwise from the top, in halves at most, as ImGui fills convex shapes only.
    const float start = -pi / 2, end = start + 2 * pi * std::clamp(fill, 0.0f, 1.0f);
    // A fill of 0.75 gives a half and then a quarter. The small margin keeps rounding from adding
    // an empty sliver, and a fill of 0 draws nothing. PathFillConvex also clears the path for the
    // next piece.
    for (float from = start; from < end - 1e-4f; from += pi) {
        const float to = std::min(end, from + pi);
        c.list->PathLineTo(c.At(center));
        c.list->PathArcTo(c.At(center), radius * c.scale, from, to, 24);
        c.list->PathFillConvex(color);
    }
}

// A pointing hand, finger up, that sweeps from side to side as if dragging the stick.
void Hand(const Canvas& c, const UIRect& rect, const glm::vec4& tint) {
    // The vertical swing runs twice as fast as the horizontal one, so the hand traces a flat
    // figure of eight. It moves up to 0.9 of its width to either side and so leaves its rect.
    const glm::vec2 swing(std::sin(c.time * 2.2f) * rect.Size().x * 0.9f, std::sin(c.time * 4.4f) * rect.Size().y * 0.12f);
    const glm::vec2 o = rect.Center() + swing;
    // The parts are laid out in tenths of the rect's width, in both directions, so the hand keeps
    // its proportions whatever the rect's height. At a width of 100 the fingertip is 50 points
    // above the centre.
    const float u = rect.Size().x / 10.0f;
    const ImU32 fill = Color(tint), edge = Color({0.15f, 0.12f, 0.2f, tint.a});
    // Each part is a dark rounded box with the light one inset, which draws its outline.
    auto part = [&](glm::vec2 a, glm::vec2 b, float round) {
        // The inner box's corner radius shrinks by the same inset, which keeps the outline equally
        // wide round the corners.
        const float inset = 0.35f * u;
        c.list->AddRectFilled(c.At(o + a * u), c.At(o + b * u), edge, round * u * c.scale);
        c.list->AddRectFilled(c.At(o + a * u + glm::vec2(inset)), c.At(o + b * u - glm::vec2(inset)), fill,
                              (round * u - inset) * c.scale);
    };
    // The order matters: the palm covers the finger's lower end with its outline, and the thumb
    // then lies over the palm.
    part({-1.1f, -5.0f}, {1.1f, 1.0f}, 1.1f);   // the pointing finger
    part({-3.6f, -0.5f}, {3.4f, 5.0f}, 1.6f);   // the palm and folded fingers
    part({-5.2f, -0.4f}, {-2.4f, 3.0f}, 1.2f);  // the thumb
    // A pulse under the fingertip.
    const float pulse = std::fmod(c.time * 1.5f, 1.0f);
    // The ring grows from 1 to 3.5 units while its alpha falls to 0, so its jump back to the small
    // size is not seen.
    c.list->AddCircle(c.At(o + glm::vec2(0, -5.0f) * u), (1.0f + 2.5f * pulse) * u * c.scale,
                      Color({1, 1, 1, 0.8f * (1.0f - pulse) * tint.a}), 24, 0.5f * u * c.scale);
}

// A five-pointed star filling the rect, point up: a dark rim round a face of `tint`.
void Star(const Canvas& c, const UIRect& rect, const glm::vec4& tint) {
    const float outer = std::min(rect.Size().x, rect.Size().y) * 0.5f;
    auto points = [&](float radius, ImU32 color) {
        // Five convex kites from the centre, as ImGui fills convex shapes only.
        for (int k = 0; k < 5; ++k) {
            // The tips are a fifth of a turn apart, the first at the top.
            const float a = -pi / 2 + static_cast<float>(k) * 2 * pi / 5;
            const glm::vec2 tip = rect.Center() + radius * glm::vec2(std::cos(a), std::sin(a));
            // The inner corners lie a tenth of a turn to either side of the tip. One kite's right
            // corner is the next one's left, so the five meet without gaps.
            const glm::vec2 left = rect.Center() + radius * 0.42f * glm::vec2(std::cos(a - pi / 5), std::sin(a - pi / 5));
            const glm::vec2 right = rect.Center() + radius * 0.42f * glm::vec2(std::cos(a + pi / 5), std::sin(a + pi / 5));
            c.list->AddQuadFilled(c.At(rect.Center()), c.At(left), c.At(tip), c.At(right), color);
        }
    };
    // The dark star goes first at full size; the face at 0.8 of it leaves the rim showing. In a
    // rect 100 wide the radii are 50 and 40.
    points(outer, Color({0.12f, 0.1f, 0.2f, 0.8f * tint.a}));
    points(outer * 0.8f, Color(tint));
}

// An arrow pointing `angle` radians clockwise from up, with a dark rim.
void Arrow(const Canvas& c, const UIRect& rect, float angle, const glm::vec4& tint) {
    const float r = std::min(rect.Size().x, rect.Size().y) * 0.5f;
    // At angle 0, up is (0, -1) and side is (1, 0); the shape is built from these two alone, so it
    // turns as a whole.
    const glm::vec2 o = rect.Center(), up(std::sin(angle), -std::cos(angle)), side(-up.y, up.x);
    auto shape = [&](float grow, ImU32 color) {
        const float s = r * (1.0f + grow);
        // With s at 50 the tip is 50 ahead of the centre, the head's base 10 behind it and the
        // shaft's end 47.5 behind, which keeps the arrow roughly centred.
        const glm::vec2 tip = o + up * s, back = o - up * s * 0.2f;
        c.list->AddTriangleFilled(c.At(tip), c.At(back + side * s * 0.75f), c.At(back - side * s * 0.75f), color);
        const glm::vec2 a = back + side * s * 0.3f, b = back - side * s * 0.3f;
        c.list->AddQuadFilled(c.At(a), c.At(a - up * s * 0.75f), c.At(b - up * s * 0.75f), c.At(b), color);
    };
    // The dark copy is grown by 14% about the same centre and drawn first, so it shows as a rim
    // and reaches slightly outside the rect.
    shape(0.14f, Color({0.12f, 0.1f, 0.2f, 0.75f * tint.a}));
    shape(0.0f, Color(tint));
}

void Image(const Canvas& c, const UIImage& image, const UIRect& rect, float angle) {
    const ImU32 color = Color(image.color);
    switch (image.shape) {
        // Hand, Star and Arrow ignore the fill settings, and only the Arrow uses the angle.
        case UIImage::Shape::Hand: Hand(c, rect, image.color); return;
        case UIImage::Shape::Star: Star(c, rect, image.color); return;
        case UIImage::Shape::Arrow: Arrow(c, rect, angle, image.color); return;
        case UIImage::Shape::Ring: {
            const float radius = std::min(rect.Size().x, rect.Size().y) * 0.5f;
            // Strokes are centred on their path, so the path runs half a rim inside the radius. At
            // radius 50 the rim is 8 wide, its path is at 46 and it covers 42 to 50.
            const float rim = radius * 0.16f;
            c.list->AddCircleFilled(c.At(rect.Center()), radius * c.scale, Color({0.1f, 0.1f, 0.16f, 0.45f * image.color.a}));
            if (image.fillMethod == UIImage::FillMethod::Radial) {
                // A progress rim: the whole circle faint, the filled part clockwise from the top.
                const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
                const glm::vec4 faint(glm::vec3(image.color), 0.25f * image.color.a);
                c.list->AddCircle(c.At(rect.Center()), (radius - rim * 0.5f) * c.scale, Color(faint), 0, rim * c.scale);
                if (fill > 0.0f) {
                    c.list->PathArcTo(c.At(rect.Center()), (radius - rim * 0.5f) * c.scale, -pi / 2, -pi / 2 + 2 * pi * fill, 40);
                    // The filled part is 1.3 times as thick as the faint circle, so it stands out.
                    // Zero flags leave the arc open; a closed one would join its ends with a
                    // straight line.
                    c.list->PathStroke(color, 0, rim * 1.3f * c.scale);
                }
                return;
            }
            c.list->AddCircle(c.At(rect.Center()), (radius - rim * 0.5f) * c.scale, color, 0, rim * c.scale);
            return;
        }
        case UIImage::Shape::Circle: {
            const float radius = std::min(rect.Size().x, rect.Size().y) * 0.5f;
            if (image.fillMethod == UIImage::FillMethod::Radial)
                Pie(c, rect.Center(), radius, image.fillAmount, color);
            else
                c.list->AddCircleFilled(c.At(rect.Center()), radius * c.scale, color, 40);
            return;
        }
        case UIImage::Shape::Rectangle: {
            // Only the right edge moves for a horizontal fill: a rect 200 wide at 0.25 shows its
            // left 50 points.
            UIRect shown = rect;
            if (image.fillMethod == UIImage::FillMethod::Horizontal)
                shown.max.x = rect.min.x + rect.Size().x * std::clamp(image.fillAmount, 0.0f, 1.0f);
            if (image.fillMethod == UIImage::FillMethod::Radial) {
                // The pie's radius is half the diagonal, so it reaches the corners, and the clip
                // cuts it back to the rect. The clip must be popped before returning, or it would
                // also cut what is drawn afterwards. The corner radius plays no part here.
                c.list->PushClipRect(c.At(rect.min), c.At(rect.max), true);
                Pie(c, rect.Center(), glm::length(rect.Size()) * 0.5f, image.fillAmount, color);
                c.list->PopClipRect();
                return;
            }
            if (shown.Size().x > 0.0f)
                c.list->AddRectFilled(c.At(shown.min), c.At(shown.max), color, image.cornerRadius * c.scale);
            return;
        }
    }
}

// Draws text centred on a point, with newlines starting new lines; an outline of zero alpha means
// none.
void Text(const Canvas& c, std::string_view text, glm::vec2 center, float points, const glm::vec4& color,
          const glm::vec4& outline) {
    const float pixels = points * c.scale;
    // The font is chosen by the height on the display, not in points, so a larger window can
    // switch to the larger font.
    ImFont* font = c.layer.FontFor(pixels);
    // Line by line, each centred.
    size_t lines = 1 + static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    // Lines are one text height apart. Two lines of 40 pixels centred at 300 start at 260 and 300.
    float y = center.y * c.scale - pixels * static_cast<float>(lines) * 0.5f;
    while (true) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The end pointer is needed because a string_view does not end in a zero. The huge width
        // limit keeps the line from wrapping.
        const ImVec2 size = font->CalcTextSizeA(pixels, 1e9f, 0.0f, line.data(), line.data() + line.size());
        const ImVec2 at(center.x * c.scale - size.x * 0.5f, y);
        if (outline.a > 0.0f) {
            // Decided for each line, as the rim fonts lack other letters. The bytes of a
            // multi-byte UTF-8 letter fail this test whether char is signed or not.
            const bool ascii = std::all_of(line.begin(), line.end(), [](char ch) { return ch >= 0x20 && ch <= 0x7E; });
            if (ImFont* rim = ascii ? c.layer.OutlineFor(font) : nullptr) {
                // One draw of the spread letters; as dark as the overlapping copies below were.
                glm::vec4 solid = outline;
                // This is the coverage of three layers laid over each other: an outline alpha of
                // 0.6 becomes 1 - 0.4 * 0.4 * 0.4 = 0.936.
                solid.a = 1.0f - (1.0f - outline.a) * (1.0f - outline.a) * (1.0f - outline.a);
                c.list->PushTextureID(rim->ContainerAtlas->TexID);  // the rims have an atlas of their own
                c.list->AddText(rim, pixels, at, Color(solid), line.data(), line.data() + line.size());
                // The letters drawn next need their own atlas bound again.
                c.list->PopTextureID();
            } else {
                // No rim for these letters: eight offset copies.
                const float w = std::max(1.5f, pixels * 0.06f);
                // The copies are an eighth of a turn apart, 6% of the text height away and at
                // least 1.5 pixels, so small text keeps a visible outline: 48 pixels gives 2.88,
                // 20 pixels gives 1.5.
                for (int k = 0; k < 8; ++k) {
                    const float a = static_cast<float>(k) * pi / 4;
                    c.list->AddText(font, pixels, ImVec2(at.x + std::cos(a) * w, at.y + std::sin(a) * w),
                                    Color(outline), line.data(), line.data() + line.size());
                }
            }
        }
        // The letters come after their outline, which would otherwise cover them.
        c.list->AddText(font, pixels, at, Color(color), line.data(), line.data() + line.size());
        if (end == std::string_view::npos) break;
        // A newline at the end leaves an empty last line, which the line count above includes, so
        // the block stays centred.
        text.remove_prefix(end + 1);
        y += pixels;
    }
}

void Button(const Canvas& c, const UIButton& button, glm::vec2 screen) {
    // For a whole-screen button this rect places and sizes the label only; the tap area is the
    // entire screen.
    const UIRect r = AnchoredRect(button.anchor, button.size, screen, button.offset);
    if (button.fullScreen) {
        // A tap anywhere: only its label shows, breathing gently to invite the tap.
        const float pulse = 1.0f + 0.06f * std::sin(c.time * 4.0f);
        Text(c, Catalogue::Translate(button.label), r.Center(), r.Size().y * 0.42f * pulse, {1, 1, 1, 1},
             {0.08f, 0.12f, 0.28f, 0.6f});
        return;
    }
    // Half the height would make fully round ends; the cap of 36 points holds back tall buttons.
    // At a height of 96 the radius is 36 points. It is already scaled here.
    const float round = std::min(r.Size().y * 0.5f, 36.0f) * c.scale;
    const float lip = r.Size().y * 0.08f;
    // A raised pill: a darker lip under a lighter face.
    const glm::vec4 shade(glm::vec3(button.color) * 0.72f, button.color.a);
    // The lip hangs below the rect by 8% of the height, 7.68 points on a button 96 high. ButtonAt
    // does not count that strip as part of the button.
    c.list->AddRectFilled(c.At(r.min + glm::vec2(0, lip)), c.At(r.max + glm::vec2(0, lip)), Color(shade), round);
    c.list->AddRectFilled(c.At(r.min), c.At(r.max), Color(button.color), round);
    const glm::vec4 gloss(1, 1, 1, 0.18f * button.color.a);
    // The gloss covers the upper half, inset by 15% of the height at the top and both sides.
    c.list->AddRectFilled(c.At(r.min + glm::vec2(r.Size().y * 0.15f)), c.At({r.max.x - r.Size().y * 0.15f, r.Center().y}),
                          Color(gloss), round);
    Text(c, Catalogue::Translate(button.label), r.Center(), r.Size().y * 0.42f, {1, 1, 1, 1}, {0.1f, 0.1f, 0.15f, 0.45f});
}

void Stick(const Canvas& c, const FloatingJoystick& stick, const Joystick* control) {
    if (!stick.Held()) return;
    // A scene without a Joystick component still gets a stick of the default size.
    const float radius = control ? control->radius : 120.0f;
    const glm::vec2 o = stick.Origin();
    glm::vec2 d = stick.Finger() - o;
    // The knob stops at the rim: a finger 200 points to the right with a radius of 120 draws it
    // 120 to the right. Normalising only beyond the radius avoids a zero vector when the finger
    // has not moved.
    if (glm::length(d) > radius) d = glm::normalize(d) * radius;
    c.list->AddCircleFilled(c.At(o), radius * c.scale, Color({0.1f, 0.12f, 0.2f, 0.22f}), 48);
    c.list->AddCircle(c.At(o), radius * c.scale, Color({1, 1, 1, 0.7f}), 48, 5.0f * c.scale);
    // The knob's shadow, 5 points lower, has to come before the knob.
    c.list->AddCircleFilled(c.At(o + d + glm::vec2(0, 5)), radius * 0.42f * c.scale, Color({0.1f, 0.1f, 0.2f, 0.25f}), 32);
    c.list->AddCircleFilled(c.At(o + d), radius * 0.42f * c.scale, Color({1, 1, 1, 0.95f}), 32);
}

// Uses the foreground list, so what is painted through it covers PaintUserInterface's drawing
// whichever is called first.
Canvas CanvasOf(const ImGuiLayer& layer, float time) {
    const ImGuiIO& io = ImGui::GetIO();
    const glm::vec2 display(io.DisplaySize.x, io.DisplaySize.y);
    return {ImGui::GetForegroundDrawList(), layer, PixelsPerPoint(display), time};
}

// The size comes from the same display size as CanvasOf's scale, so points multiplied by that
// scale fill the display.
glm::vec2 ScreenOf() {
    const ImGuiIO& io = ImGui::GetIO();
    return ScreenPoints(glm::vec2(io.DisplaySize.x, io.DisplaySize.y));
}

// The text sizes follow the row's height, so rows given smaller rects shrink their text with them.
// The menu is needed only for a switch's two words.
void Row(const Canvas& c, const Menu& menu, const Menu::Row& row, const UIRect& r, bool selected) {
    const float round = r.Size().y * 0.3f * c.scale;
    const glm::vec4 face = selected ? glm::vec4(1.0f, 0.8f, 0.2f, 1.0f) : glm::vec4(0.95f, 0.96f, 1.0f, 0.95f);
    c.list->AddRectFilled(c.At(r.min), c.At(r.max), Color(face), round);
    // The clear colour has zero alpha, which makes Text skip the outline: dark ink on a light face
    // needs none.
    const glm::vec4 ink(0.12f, 0.14f, 0.26f, 1.0f), clear(0.0f);
    const float points = r.Size().y * 0.38f;
    switch (row.kind) {
        case Menu::Kind::Button: Text(c, row.label, r.Center(), points, ink, clear); return;
        case Menu::Kind::Switch:
            Text(c, row.label + ": " + (row.value != 0 ? menu.onText : menu.offText), r.Center(), points, ink, clear);
            return;
        case Menu::Kind::Slider: {
            // "-" and "+" at the ends, the level as a bar under the label.
            const float third = r.Size().x / 3.0f;
            // On a row 600 wide, third is 200: the signs are centred 60 points from either end,
            // inside the outer thirds, and the bar runs from 140 to 460.
            Text(c, "-", {r.min.x + third * 0.3f, r.Center().y}, points * 1.4f, ink, clear);
            Text(c, "+", {r.max.x - third * 0.3f, r.Center().y}, points * 1.4f, ink, clear);
            Text(c, row.label + " " + std::to_string(row.value) + "%", {r.Center().x, r.min.y + r.Size().y * 0.36f},
                 points * 0.9f, ink, clear);
            const glm::vec2 from(r.min.x + third * 0.7f, r.min.y + r.Size().y * 0.72f);
            const glm::vec2 to(r.max.x - third * 0.7f, from.y + r.Size().y * 0.1f);
            c.list->AddRectFilled(c.At(from), c.At(to), Color({0.12f, 0.14f, 0.26f, 0.25f}), 4.0f * c.scale);
            // The value is used as it is, so it must lie in 0 to 100 for the bar to stay on its
            // track. At 50 a track of 320 points is filled for 160.
            const glm::vec2 filled(from.x + (to.x - from.x) * static_cast<float>(row.value) / 100.0f, to.y);
            c.list->AddRectFilled(c.At(from), c.At(filled), Color(ink), 4.0f * c.scale);
            return;
        }
    }
}

}  // namespace

// The dimming, panel, title and rows are drawn back to front. Without showSelection no row is
// highlighted, though the menu still has a selected one.
void PaintMenu(const Menu& menu, const ImGuiLayer& layer, bool showSelection) {
    const Canvas c = CanvasOf(layer, 0.0f);
    const glm::vec2 screen = ScreenOf();
    // The game dims behind the panel.
    c.list->AddRectFilled(c.At({0, 0}), c.At(screen), Color({0.02f, 0.04f, 0.1f, 0.55f}));
    const UIRect panel = menu.PanelRect(screen);
    c.list->AddRectFilled(c.At(panel.min), c.At(panel.max), Color({0.1f, 0.16f, 0.34f, 0.92f}), 28.0f * c.scale);
    // The title is scaled here because its size is fixed in points, unlike the rows' text.
    Text(c, menu.title, menu.TitleCenter(screen), 56.0f * menu.Scale(screen), {1, 1, 1, 1}, {0.08f, 0.12f, 0.28f, 0.6f});
    for (int i = 0; i < static_cast<int>(menu.rows.size()); ++i)
        Row(c, menu, menu.rows[i], menu.RowRect(i, screen), showSelection && i == menu.selected);
}

void PaintFocus(const UIButton& button, const ImGuiLayer& layer) {
    const Canvas c = CanvasOf(layer, 0.0f);
    const UIRect r = AnchoredRect(button.anchor, button.size, ScreenOf(), button.offset);
    const float grow = 10.0f;
    // The ring's corner radius is Button's own plus the 10 points of growth, so it stays parallel
    // to the button's edge: 46 points round a button 96 high.
    c.list->AddRect(c.At(r.min - glm::vec2(grow)), c.At(r.max + glm::vec2(grow)), Color({1, 1, 1, 0.95f}),
                    (std::min(r.Size().y * 0.5f, 36.0f) + grow) * c.scale, 0, 6.0f * c.scale);
}

void PaintPauseButton(const UIRect& rect, const ImGuiLayer& layer) {
    const Canvas c = CanvasOf(layer, 0.0f);
    // For a rect 80 points square the radius is 40; the bars are 8.8 by 36 points, with their
    // centres 12 points to either side of the middle.
    const float radius = std::min(rect.Size().x, rect.Size().y) * 0.5f;
    c.list->AddCircleFilled(c.At(rect.Center()), radius * c.scale, Color({0.1f, 0.12f, 0.2f, 0.45f}), 32);
    // Two upright bars.
    const glm::vec2 bar(radius * 0.22f, radius * 0.9f);
    for (const float side : {-1.0f, 1.0f}) {
        const glm::vec2 center = rect.Center() + glm::vec2(side * radius * 0.3f, 0.0f);
        c.list->AddRectFilled(c.At(center - bar * 0.5f), c.At(center + bar * 0.5f), Color({1, 1, 1, 0.95f}),
                              3.0f * c.scale);
    }
}

void PaintUserInterface(const Scene& scene, const FloatingJoystick& stick, const ImGuiLayer& layer) {
    const ImGuiIO& io = ImGui::GetIO();
    const glm::vec2 display(io.DisplaySize.x, io.DisplaySize.y);
    const glm::vec2 screen = ScreenPoints(display);
    // Built by hand rather than with CanvasOf, as it needs the background list and the scene's
    // time.
    const Canvas canvas{ImGui::GetBackgroundDrawList(), layer, PixelsPerPoint(display),
                        static_cast<float>(scene.GetClock().time)};
    // Without a main camera the pinned images and labels are left out, while anchored ones are
    // still drawn.
    const Camera* camera = Camera::Main(scene);
    // Within one object, images come first, then buttons, then texts, so a label shows over its
    // own object's picture. A child's picture still covers its parent's label.
    ForEachInDrawOrder(scene, [&](GameObject& object) {
        for (const UIImage* image : object.GetComponents<UIImage>()) {
            UIRect rect;
            // ImageRect has to succeed first, because ImageAngle measures from the rect it fills
            // in.
            if (image->Enabled() && ImageRect(*image, screen, camera, rect))
                Image(canvas, *image, rect, ImageAngle(*image, screen, camera, rect));
        }
        for (const UIButton* button : object.GetComponents<UIButton>())
            if (button->Enabled()) Button(canvas, *button, screen);
        for (const UIText* text : object.GetComponents<UIText>()) {
            glm::vec2 center;
            if (text->Enabled() && !text->text.empty() && TextCenter(*text, screen, camera, center))
                Text(canvas, Catalogue::Translate(text->text), center, text->fontSize, text->color, text->outlineColor);
        }
    });
    // The stick is drawn after the walk and so lies over the whole scene interface; when it is not
    // held, Stick draws nothing.
    Stick(canvas, stick, scene.FindComponent<Joystick>(true));
}

}  // namespace engine
