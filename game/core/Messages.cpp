/*
 * Turns a message id into the text the player reads. Text fetches the English line from
 * EnglishLine, passes it through the catalogue, and only then fills in the value, so the catalogue
 * is asked for the line with its "{}" still in it. ColorName goes through the same path, while
 * ClockTime formats a number and needs no translation.
 */
#include "game/core/Messages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui/Catalogue.h"

std::string_view EnglishLine(Message id) {
    switch (id) {
        case Message::Level: return "Level {}";
        case Message::LevelFailed: return "Level {} Failed";
        case Message::LevelSuccessful: return "Level {} Successful";
        case Message::FellIntoSea: return "You fell into the sea";
        case Message::ReachedLastFirst: return "{} reached the last island first";
        case Message::EveryoneAhead: return "Everyone is ahead of you";
        case Message::Time: return "Time {}";
        case Message::Best: return "Best {}";
        case Message::NewBest: return "New best time!";
        case Message::Pink: return "Pink";
        case Message::Orange: return "Orange";
        case Message::Blue: return "Blue";
        case Message::TutorialWalk: return "Drag to walk";
        case Message::TutorialBomb: return "Let go next to a crate\nto drop your bomb";
        case Message::TutorialCollect: return "Run into your pink bricks";
        case Message::TutorialCarry: return "Carry them to your boat";
        case Message::TutorialSail: return "Finish it to sail";
        case Message::Paused: return "Paused";
        case Message::Resume: return "Resume";
        case Message::Restart: return "Restart";
        case Message::Music: return "Music";
        case Message::Effects: return "Effects";
        case Message::Vibration: return "Vibration";
        case Message::ShowTutorial: return "Show the tutorial";
        case Message::Quit: return "Quit";
        case Message::On: return "on";
        case Message::Off: return "off";
        case Message::AboutToSail: return "{} is about to sail!";
        case Message::SailingAhead: return "{} is sailing ahead!";
        case Message::Count: break;
    }
    return "";
}

// Only the first "{}" is replaced. With the default empty value the mark is simply removed, and a
// line without a mark ignores the value.
std::string Text(Message id, std::string_view value) {
    std::string line(engine::Catalogue::Translate(EnglishLine(id)));
    if (const size_t at = line.find("{}"); at != std::string::npos) line.replace(at, 2, value);
    return line;
}

// Red gives the word Pink, matching the shade on screen. Gray and White give an empty string.
std::string ColorName(GameColors color) {
    switch (color) {
        case GameColors::Red: return Text(Message::Pink);
        case GameColors::Orange: return Text(Message::Orange);
        case GameColors::Blue: return Text(Message::Blue);
        default: return "";
    }
}

std::string ClockTime(double seconds) {
    // Tenths, rounded, so 59.96 s reads 1:00.0 and not 0:60.0.
    const long tenths = std::lround(std::max(0.0, seconds) * 10.0);
    char text[32];
    // 65.3 s is 653 tenths: 653 / 600 = 1, 65 % 60 = 5 and 653 % 10 = 3, so "1:05.3". Minutes
    // never roll into hours.
    std::snprintf(text, sizeof text, "%ld:%02ld.%ld", tenths / 600, (tenths / 10) % 60, tenths % 10);
    return text;
}
