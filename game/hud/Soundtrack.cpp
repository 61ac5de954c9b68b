/*
 * Turns the state of the race into music and the scene's theme into ambience. OnStart sets the
 * ambience and the first mood; after that OnLateUpdate asks MoodNow for the mood the race wants
 * and hands the held one, mood_, to the audio service. Without services it does nothing. The end
 * of the match plays one cue and closes the updates for good.
 */
#include "game/hud/Soundtrack.h"

#include "engine/core/Scene.h"
#include "engine/render/Theme.h"
#include "engine/services/Services.h"
#include "game/characters/CharacterBase.h"
#include "game/hud/RaceHud.h"
#include "game/match/GameLoopManager.h"
#include "game/match/GameManager.h"
#include "game/stages/Boat.h"
#include "game/stages/Stage.h"

using engine::MusicMood;

// Surf and wind come straight from the theme; the time of day only adds birds and crickets, and
// Overcast adds neither.
engine::Ambience Soundtrack::AmbienceOf(const engine::Theme& theme) {
    engine::Ambience a{.surf = theme.surf, .wind = theme.wind};
    switch (theme.timeOfDay) {
        case engine::TimeOfDay::Dawn: a.birds = 1.0f; break;
        case engine::TimeOfDay::Noon: a.birds = 0.45f; break;
        case engine::TimeOfDay::Afternoon: a.birds = 0.3f; break;
        case engine::TimeOfDay::Dusk: a.birds = 0.1f, a.crickets = 0.5f; break;
        case engine::TimeOfDay::Overcast: break;
        case engine::TimeOfDay::Night: a.crickets = 1.0f; break;
    }
    return a;
}

// The player's own trip is looked for first, so it wins over the rivals: sailing while a rival has
// one slot left still gives Sailing.
MusicMood Soundtrack::MoodNow() const {
    if (!_loop || _loop->_characters.empty()) return MusicMood::Calm;
    const CharacterBase* player = _loop->_characters.front().Get();
    for (const auto& stage : _loop->stages) {
        if (!stage) continue;
        for (const auto& boat : stage->Boats())
            // A boat that is still switched on with its owner aboard has not landed yet.
            if (boat && player && boat->Owner() == player && boat->Enabled()) return MusicMood::Sailing;
    }
    const bool rivalAhead = RaceHud::SailingRival(_loop->stages, GameColors::Red) >= 0 ||
                            RaceHud::NearlyDoneRival(_loop->stages, GameColors::Red, tensePiecesLeft) >= 0;
    return rivalAhead ? MusicMood::Tense : MusicMood::Calm;
}

void Soundtrack::OnStart() {
    if (!_loop) _loop = GetScene().FindComponent<GameLoopManager>();
    engine::Services* services = GetScene().Provided<engine::Services>();
    if (!services) return;
    if (const engine::Theme* theme = GetScene().FindComponent<engine::Theme>()) services->audio.SetAmbience(AmbienceOf(*theme));
    services->audio.SetMusic(mood_);
}

void Soundtrack::OnLateUpdate() {
    engine::Services* services = GetScene().Provided<engine::Services>();
    if (!services || ended_) return;
    const GameManager* game = GameManager::instance.Get();
    if (game && (game->state == GameManager::GameState::GameOver || game->state == GameManager::GameState::GameEnded)) {
        // Latched so the cue plays once and no later SetMusic call follows it.
        ended_ = true;
        services->audio.PlayCue(game->state == GameManager::GameState::GameEnded ? engine::MusicCue::Win
                                                                                 : engine::MusicCue::Loss);
        return;
    }
    const double now = Time().time;
    const MusicMood wanted = MoodNow();
    // With a hold of 2, a mood taken at 10.0 s stays until 12.0 s even if the race turns at 10.5
    // s. moodSince_ starts far in the past, so the first change is not held back.
    if (wanted != mood_ && now - moodSince_ >= moodHold) {
        mood_ = wanted;
        moodSince_ = now;
    }
    services->audio.SetMusic(mood_);
}

void Soundtrack::Reflect(engine::Fields& f) {
    f.Field("tensePiecesLeft", tensePiecesLeft, {.min = 0});
    f.Field("moodHold", moodHold, {.min = 0});
}
