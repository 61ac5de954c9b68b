/*
 * Lays out a centred panel of rows and changes their values by tap or by step. The rectangles are
 * computed afresh from the screen size and the number of rows, and Tap tests the same RowRect that
 * gives a row its place. Tap and Move set `selected`, and Adjust acts on that row.
 */
#include "engine/ui/Menu.h"

#include <algorithm>

namespace engine {

namespace {

constexpr float rowWidth = 520.0f;
constexpr float rowHeight = 84.0f;
constexpr float rowGap = 16.0f;
constexpr float titleHeight = 120.0f;
constexpr float titleMiddle = 64.0f;  // from the panel's top
constexpr float margin = 32.0f;

}  // namespace

// Four rows need 120 + 4 * 100 + 32 = 552; on a screen 400 high the scale is (400 - 64) / 552,
// about 0.61. The height must match the one in PanelRect.
float Menu::Scale(glm::vec2 screen) const {
    const float height = titleHeight + static_cast<float>(rows.size()) * (rowHeight + rowGap) + margin;
    // A short landscape screen keeps the panel inside it: rows then shrink with it.
    return std::min(1.0f, (screen.y - 2.0f * margin) / height);
}

UIRect Menu::PanelRect(glm::vec2 screen) const {
    const float height = titleHeight + static_cast<float>(rows.size()) * (rowHeight + rowGap) + margin;
    const glm::vec2 size = glm::vec2(rowWidth + 2.0f * margin, height) * Scale(screen);
    return {screen * 0.5f - size * 0.5f, screen * 0.5f + size * 0.5f};
}

glm::vec2 Menu::TitleCenter(glm::vec2 screen) const {
    const UIRect panel = PanelRect(screen);
    return {panel.Center().x, panel.min.y + titleMiddle * Scale(screen)};
}

UIRect Menu::RowRect(int i, glm::vec2 screen) const {
    const UIRect panel = PanelRect(screen);
    const float scale = Scale(screen);
    // At scale 1, row 2 starts 120 + 2 * 100 = 320 below the panel's top.
    const glm::vec2 min = panel.min + glm::vec2(margin, titleHeight + static_cast<float>(i) * (rowHeight + rowGap)) * scale;
    return {min, min + glm::vec2(rowWidth, rowHeight) * scale};
}

int Menu::Tap(glm::vec2 point, glm::vec2 screen) {
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const UIRect rect = RowRect(i, screen);
        if (!rect.Contains(point)) continue;
        // Set before Adjust, which works on the selected row. A slider's left third lowers it, its
        // right third raises it, and the middle only selects.
        selected = i;
        const float third = rect.Size().x / 3.0f;
        if (rows[i].kind == Kind::Slider) {
            if (point.x < rect.min.x + third) Adjust(-1);
            if (point.x > rect.max.x - third) Adjust(+1);
        } else if (rows[i].kind == Kind::Switch) {
            Adjust(+1);
        }
        return i;
    }
    return -1;
}

void Menu::Move(int step) {
    const int count = static_cast<int>(rows.size());
    // The remainder of a negative number is negative in C++, hence the added count: from row 0 of
    // 3, step -1 gives (-1 + 3) % 3 = 2.
    if (count > 0) selected = ((selected + step) % count + count) % count;
}

void Menu::Adjust(int step) {
    if (selected < 0 || selected >= static_cast<int>(rows.size())) return;
    Row& row = rows[selected];
    if (row.kind == Kind::Slider) row.value = std::clamp(row.value + step * SliderStep, 0, 100);
    // A switch flips whichever way it is stepped.
    if (row.kind == Kind::Switch) row.value = row.value != 0 ? 0 : 1;
}

}  // namespace engine
