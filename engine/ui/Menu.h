#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UILayout.h"

namespace engine {

// A modal menu drawn over a stopped game: a title and rows of buttons, sliders (0 to 100 in
// steps of ten) and switches, laid out in UI points in the middle of the screen. Taps work it,
// and so do a pad's d-pad and south button: up and down choose a row, left and right move a
// slider or flip a switch, the south button activates.
class Menu {
public:
    enum class Kind { Button, Slider, Switch };
    struct Row {
        std::string label;
        Kind kind = Kind::Button;
        int value = 0;  // a slider's 0..100, a switch's 0 or 1
    };
    static constexpr int SliderStep = 10;

    std::string title;
    std::string onText = "on", offText = "off";  // a switch's two states, in the player's language
    std::vector<Row> rows;
    int selected = 0;  // the row a pad works

    // Where row `i` lies on a screen of `screen` points; a slider's or switch's minus and plus
    // halves are its left and right thirds.
    UIRect RowRect(int i, glm::vec2 screen) const;
    UIRect PanelRect(glm::vec2 screen) const;
    // How much the panel is shrunk to fit a short screen (1 where it fits), and where the title's
    // middle is, for the painter.
    float Scale(glm::vec2 screen) const;
    glm::vec2 TitleCenter(glm::vec2 screen) const;

    // A tap at `point`: moves the slider or flips the switch it lands on and selects that row.
    // Returns the row's index, or -1 when the tap missed every row.
    int Tap(glm::vec2 point, glm::vec2 screen);
    // The pad: up (-1) or down (+1) through the rows, wrapping; left (-1) or right (+1) on the
    // selected slider or switch.
    void Move(int step);
    void Adjust(int step);
};

}  // namespace engine
