/*
 * Turns taps and pad input on a seven-row menu into an Action for the caller to carry out. The
 * rows hold the live volumes and vibration, while settings_ keeps the values the menu opened with,
 * and Current merges the two. A row's index is its identity throughout, so the Row order and the
 * list built in the constructor must change together.
 */
#include "game/screens/PauseMenu.h"

#include <utility>

#include "game/core/Messages.h"

namespace {

// The rows, top to bottom.
enum Row { ResumeRow, RestartRow, MusicRow, EffectsRow, VibrationRow, TutorialRow, QuitRow };

}  // namespace

PauseMenu::PauseMenu(engine::SettingValues current) : settings_(std::move(current)) {
    using Kind = engine::Menu::Kind;
    menu_.title = Text(Message::Paused);
    menu_.onText = Text(Message::On);
    menu_.offText = Text(Message::Off);
    menu_.rows = {
        {Text(Message::Resume), Kind::Button, 0},
        {Text(Message::Restart), Kind::Button, 0},
        {Text(Message::Music), Kind::Slider, settings_.musicVolume},
        {Text(Message::Effects), Kind::Slider, settings_.effectsVolume},
        {Text(Message::Vibration), Kind::Switch, settings_.vibration ? 1 : 0},
        {Text(Message::ShowTutorial), Kind::Button, 0},
        {Text(Message::Quit), Kind::Button, 0},
    };
}

// Starts from the opening settings, so whatever has no row here passes through unchanged.
engine::SettingValues PauseMenu::Current() const {
    engine::SettingValues now = settings_;
    now.musicVolume = menu_.rows[MusicRow].value;
    now.effectsVolume = menu_.rows[EffectsRow].value;
    now.vibration = menu_.rows[VibrationRow].value != 0;
    return now;
}

// An index outside the rows, such as -1, falls to the default and reports None.
PauseMenu::Action PauseMenu::ActionOf(int row) const {
    switch (row) {
        case ResumeRow: return Action::Resume;
        case RestartRow: return Action::Restart;
        case MusicRow:
        case EffectsRow:
        case VibrationRow: return Action::SettingsChanged;
        case TutorialRow: return Action::ShowTutorial;
        case QuitRow: return Action::Quit;
        default: return Action::None;
    }
}

PauseMenu::Action PauseMenu::Tap(glm::vec2 point, glm::vec2 screen) { return ActionOf(menu_.Tap(point, screen)); }

PauseMenu::Action PauseMenu::Move(int step) {
    menu_.Move(step);
    return Action::None;
}

PauseMenu::Action PauseMenu::Adjust(int step) {
    // Buttons carry no value, so stepping one must not report a settings change.
    if (menu_.rows[menu_.selected].kind == engine::Menu::Kind::Button) return Action::None;
    menu_.Adjust(step);
    return Action::SettingsChanged;
}

PauseMenu::Action PauseMenu::Activate() {
    const int row = menu_.selected;
    // Only a switch changes its value here; a slider needs Adjust.
    if (menu_.rows[row].kind == engine::Menu::Kind::Switch) menu_.Adjust(+1);
    return ActionOf(row);
}
