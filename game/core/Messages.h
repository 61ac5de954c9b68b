#pragma once
#include <string>
#include <string_view>

#include "game/core/GameColors.h"

// Every line the game writes for the player from code, in one table, in English; the player's
// language comes from the catalogue (engine/ui/Catalogue.h), which translates the English line.
// "{}" in a line marks where its value goes.
enum class Message {
    Level,            // "Level {}"
    LevelFailed,      // "Level {} Failed"
    LevelSuccessful,  // "Level {} Successful"
    FellIntoSea,
    ReachedLastFirst,  // "{} reached the last island first"
    EveryoneAhead,
    Time,     // "Time {}"
    Best,     // "Best {}"
    NewBest,
    Pink,
    Orange,
    Blue,
    TutorialWalk,
    TutorialBomb,
    TutorialCollect,
    TutorialCarry,
    TutorialSail,
    Paused,
    Resume,
    Restart,
    Music,
    Effects,
    Vibration,
    ShowTutorial,
    Quit,
    On,
    Off,
    AboutToSail,   // "{} is about to sail!"
    SailingAhead,  // "{} is sailing ahead!"
    Count,         // not a line: how many there are
};

// The English line of `id`, as the catalogues know it.
std::string_view EnglishLine(Message id);

// The line of `id` in the player's language, with `value` in its "{}".
std::string Text(Message id, std::string_view value = {});
// A character's colour as the player knows it.
std::string ColorName(GameColors color);
// Seconds as the screens show a time: "1:05.3".
std::string ClockTime(double seconds);
