/*
 * Grades a win by its time against par and merges it into the record of the level's file. Store
 * reads the earlier record through Read, combines the two and writes back only the values that
 * improved.
 */
#include "game/match/LevelRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/services/KeyValueStore.h"
#include "game/match/LevelManager.h"

int LevelRecords::StarsFor(double seconds, float parTime) {
    // With a par of 60, 60 s earns three stars, 90 s two and 90.1 s one.
    if (seconds <= parTime) return 3;
    if (seconds <= 1.5 * parTime) return 2;
    return 1;
}

int LevelRecords::FileOf(int levelNumber) {
    // Raising the number to at least 1 keeps the remainder from going negative. Level 14 gives
    // index 13 and file 14; level 15 wraps to file 1.
    const int index = LevelManager::LevelIndexOf(std::max(1, levelNumber));
    return index + 1;
}

std::string LevelRecords::StarsKey(int levelNumber) { return "Stars" + std::to_string(FileOf(levelNumber)); }

std::string LevelRecords::BestKey(int levelNumber) { return "BestMs" + std::to_string(FileOf(levelNumber)); }

LevelRecords::Record LevelRecords::Read(const engine::KeyValueStore& store, int levelNumber) {
    Record record;
    // Anything outside what a win stores is damage, read as never won.
    const int stars = store.GetInt(StarsKey(levelNumber), 0);
    record.stars = stars >= 1 && stars <= 3 ? stars : 0;
    const int best = store.GetInt(BestKey(levelNumber), 0);
    if (best > 0) record.bestSeconds = best / 1000.0;
    return record;
}

LevelRecords::Win LevelRecords::Store(engine::KeyValueStore& store, int levelNumber, double seconds, float parTime) {
    Win win;
    win.seconds = seconds;
    win.stars = StarsFor(seconds, parTime);
    const Record before = Read(store, levelNumber);
    // At least a millisecond, so a stored best is never the "none" of 0.
    const double ms = std::clamp(std::round(seconds * 1000.0), 1.0, static_cast<double>(std::numeric_limits<int>::max()));
    // The clamp comes before the cast because converting a double beyond int's range is undefined.
    const int bestMs = static_cast<int>(ms);
    // Compared in whole milliseconds, so an equal time, such as 61234 against a stored 61234, is
    // no new best.
    win.newBest = !before.bestSeconds || bestMs < std::lround(*before.bestSeconds * 1000.0);
    win.record.stars = std::max(before.stars, win.stars);
    win.record.bestSeconds = win.newBest ? bestMs / 1000.0 : before.bestSeconds;
    if (win.record.stars != before.stars) store.SetInt(StarsKey(levelNumber), win.record.stars);
    if (win.newBest) store.SetInt(BestKey(levelNumber), bestMs);
    return win;
}
