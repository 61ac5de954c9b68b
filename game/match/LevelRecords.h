#pragma once
#include <optional>
#include <string>

namespace engine {
class KeyValueStore;
}

// The stars and best time of each level file, kept in the key-value store beside the level
// number: level n's records belong to its file, so level 15 shares level 1's. A time is kept in
// whole milliseconds, as the store keeps integers.
class LevelRecords {
public:
    struct Record {
        int stars = 0;                    // 0 while the level was never won
        std::optional<double> bestSeconds;  // none while it was never won
    };
    struct Win {
        double seconds = 0.0;
        int stars = 0;       // of this win
        Record record;       // with this win
        bool newBest = false;
    };

    // 3 at or under par, 2 up to 1.5 times par, 1 for any other win.
    static int StarsFor(double seconds, float parTime);
    // The file number, 1 to 14, whose records level `levelNumber` keeps.
    static int FileOf(int levelNumber);

    static Record Read(const engine::KeyValueStore& store, int levelNumber);
    // Stores a win: the stars only grow, the best time only shrinks.
    static Win Store(engine::KeyValueStore& store, int levelNumber, double seconds, float parTime);

    static std::string StarsKey(int levelNumber);
    static std::string BestKey(int levelNumber);
};
