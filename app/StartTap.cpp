/*
 * Clicks a newly loaded scene's full-screen button once, after its first frame, then looks for the
 * next load once loop_ has gone empty.
 */
#include "app/StartTap.h"

#include "app/Recorder.h"
#include "app/TapQueue.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIButton.h"
#include "game/match/GameLoopManager.h"

namespace app {

void StartTap::Follow(engine::Scene& scene) {
    if (loop_) return;
    loop_ = scene.FindComponent<GameLoopManager>();
    pending_ = static_cast<bool>(loop_);
}

void StartTap::AfterFrame(engine::Scene& scene, glm::vec2 screen) {
    if (pending_ && loop_) {
        for (engine::UIButton* button : scene.FindComponents<engine::UIButton>())
            if (button->fullScreen) {
                // Recorded before the click, since the click may change the scene.
                if (recorder_) recorder_->TapAfterFrame(TapOn(*button, screen));
                button->Click();
                break;
            }
        pending_ = false;
    }
    Follow(scene);
}

}  // namespace app
