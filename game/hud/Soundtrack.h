#pragma once
#include "engine/audio/Music.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Theme;
}
class GameLoopManager;

// The music and the ambience of a match. The music follows the race: calm on the island, tense
// while a rival's boat is nearly built or sailing ahead, under way while the player sails, and
// a cue over the end screens. The ambience is the sound of the scene's theme. A mood holds for
// `moodHold` seconds at least, so the music does not flicker between two.
class Soundtrack : public engine::Component {
public:
    // The mood the race calls for now.
    engine::MusicMood MoodNow() const;
    // The ambience of a theme's time of day, wind and surf (engine/render/Theme).
    static engine::Ambience AmbienceOf(const engine::Theme& theme);

    void OnStart() override;
    void OnLateUpdate() override;
    void Reflect(engine::Fields& f) override;

private:
    // Empty slots at most on a rival's boat that make the race tense.
    int tensePiecesLeft = 3;
    float moodHold = 2.0f;

    engine::Ref<GameLoopManager> _loop;
    engine::MusicMood mood_ = engine::MusicMood::Calm;
    double moodSince_ = -1e9;
    bool ended_ = false;
};
