#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class KeyValueStore;
class UIImage;
class UIText;
}  // namespace engine
class GameLoopManager;
class Guidance;

// The first level's teaching: five prompts in order, each shown until the player has done what
// it asks, with an arrow over the thing it names. It only shows: it reads the match and never
// acts in it, so a run plays the same with it or without it. Once all five are done the save
// remembers it and it is not shown again, unless asked for (ShowAgain: the --tutorial flag).
class Tutorial : public engine::Component {
public:
    static constexpr const char* ShownKey = "TutorialShown";

    enum class Step { Walk, Bomb, Collect, Carry, Sail, Done };

    // What the player has done so far in the match.
    struct Progress {
        float walked = 0.0f;  // world units
        int bombs = 0;        // dropped
        int carried = 0;      // bricks on its back now
        int placed = 0;       // its pieces on boats
        bool sailing = false;
    };

    // The step after `step` once `progress` shows it done, else `step`.
    static Step Next(Step step, const Progress& progress);

    // Shows the tutorial in the next match, whatever its level.
    static void ShowAgain() { forced_ = true; }

    engine::Ref<engine::UIText> promptText;
    engine::Ref<engine::UIImage> pointer;  // an Arrow, placed over what the prompt names

    Step CurrentStep() const { return step_; }
    bool Showing() const { return showing_; }

    void OnStart() override;
    void OnLateUpdate() override;
    void Reflect(engine::Fields& f) override;

private:
    void Show(Step step);
    void Finish();

    static inline bool forced_ = false;
    engine::Ref<Guidance> _guidance;
    engine::Ref<GameLoopManager> _loop;
    // Walked units a prompt counts as "walking".
    float walkDistance = 3.0f;
    // The least time a prompt stays, so one done at once is still read.
    float minPromptSeconds = 1.2f;

    bool showing_ = false;
    Step step_ = Step::Walk;
    float shownFor_ = 0.0f;
    float walked_ = 0.0f;
    glm::vec3 last_{0.0f};
    bool hasLast_ = false;
};
