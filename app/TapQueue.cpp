/*
 * Places made-up taps on a button's middle, and clicks queued taps during the scene's updates.
 */
#include "app/TapQueue.h"

#include "engine/ui/UIButton.h"
#include "engine/ui/UILayout.h"

namespace app {

Tap TapOn(engine::UIButton& button, glm::vec2 screen) {
    const engine::UIRect rect =
        button.fullScreen ? engine::UIRect{glm::vec2(0.0f), screen} : engine::AnchoredRect(button.anchor, button.size, screen, button.offset);
    return {&button, rect.Center()};
}

void TapQueue::Update(float) {
    std::vector<Tap> now;
    // Emptied before clicking, so a tap queued by a click waits for the next Update.
    now.swap(taps);
    for (const Tap& tap : now)
        if (tap.button) tap.button->Click();
}

}  // namespace app
