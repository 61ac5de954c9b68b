#pragma once
#include "engine/services/Settings.h"
#include "engine/ui/Menu.h"

// The pause menu of a window run. It stops nothing itself: the window's loop stops the game
// while the menu is open and carries out what it reports.
class PauseMenu {
public:
    enum class Action { None, Resume, Restart, ShowTutorial, Quit, SettingsChanged };
    // Opens on the player's settings; the menu sets their volumes and vibration.
    explicit PauseMenu(engine::SettingValues current);

    const engine::Menu& Menu() const { return menu_; }
    // The settings as the menu has them now.
    engine::SettingValues Current() const;

    // A tap on the screen (points): the action of the row it hit.
    Action Tap(glm::vec2 point, glm::vec2 screen);
    // The pad: the d-pad moves and adjusts, the south button activates the chosen row.
    Action Move(int step);
    Action Adjust(int step);
    Action Activate();

private:
    Action ActionOf(int row) const;

    engine::SettingValues settings_;
    engine::Menu menu_;
};
