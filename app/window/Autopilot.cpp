/*
 * Works out one frame's stick and button taps from what the scene holds. Drive tries its aims in a
 * fixed order and stops at the first that applies: a button on screen, bringing bricks to the
 * boat, the nearest usable brick, then the closest crate. The stick is centred at the start of
 * each call, so an early return leaves it at rest. Between calls only three times are kept, so
 * `time` must come from the same clock throughout.
 */
#include "app/window/Autopilot.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/UIButton.h"
#include "game/bricks/BrickCollecter.h"
#include "game/bricks/RealBrick.h"
#include "game/characters/PlayerControl.h"
#include "game/match/GameLoopManager.h"

namespace app {

namespace {

constexpr int bricksToCarry = 5;
constexpr float dropDistance = 2.5f;
constexpr double buttonDelay = 1.0;  // seconds a screen shows before the autopilot taps it

// The first button a player could tap now.
engine::UIButton* VisibleButton(const engine::Scene& scene) {
    for (engine::UIButton* button : scene.FindComponents<engine::UIButton>())
        if (button->Enabled()) return button;
    return nullptr;
}

// Gray bricks count as well as those of `color`. Null when no brick qualifies; on a tie the first
// one found stays.
const RealBrick* NearestBrick(const engine::Scene& scene, GameColors color, glm::vec3 from) {
    const RealBrick* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const RealBrick* brick : scene.FindComponents<RealBrick>()) {
        // Loose bricks lie in the scene without a parent.
        if (brick->Node().Parent() || !brick->IsCollectible()) continue;
        if (brick->BrickGameColor() != color && brick->BrickGameColor() != GameColors::Gray) continue;
        const float d = glm::distance(brick->Node().Position(), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = brick;
        }
    }
    return best;
}

// Works on the ground plane, ignoring height: from (0, 0, 0) to (3, 5, 4) gives (3, 4) / 5 = (0.6,
// 0.8). Closer than 0.001 it returns zero, which avoids dividing by nothing.
glm::vec2 Toward(glm::vec3 from, glm::vec3 to) {
    const glm::vec2 d(to.x - from.x, to.z - from.z);
    const float length = glm::length(d);
    return length > 1e-3f ? d / length : glm::vec2(0.0f);
}

}  // namespace

void Autopilot::Drive(const engine::Scene& scene, engine::Input& input,
                      std::vector<engine::Ref<engine::UIButton>>& taps, double time) {
    input.SetStick(glm::vec2(0.0f));
    if (engine::UIButton* button = VisibleButton(scene)) {
        // A negative time means no button is being waited on. One first seen at 4.0 is tapped from
        // 5.0 on; the reset after the tap makes a button that stays wait another second.
        if (buttonSeen_ < 0.0) buttonSeen_ = time;
        if (time - buttonSeen_ >= buttonDelay) {
            taps.emplace_back(button);
            buttonSeen_ = -1.0;
        }
        return;
    }
    buttonSeen_ = -1.0;

    const PlayerControl* player = scene.FindComponent<PlayerControl>();
    const GameLoopManager* match = scene.FindComponent<GameLoopManager>();
    if (!player || !match || !player->_collector || time < restUntil_) return;
    const glm::vec3 at = player->Node().Position();
    const BrickCollecter& stack = *player->_collector;
    const GameColors color = stack.PlayerGameColor();

    const RealBrick* brick = NearestBrick(scene, color, at);
    // Five bricks are enough to leave, or fewer once none are left to pick up. Without a boat the
    // search for bricks or crates goes on.
    if (stack.BrickCount() >= bricksToCarry || (!brick && stack.BrickCount() > 0)) {
        if (const engine::Transform* boat = match->GetBoat(player->stageID, static_cast<int>(color))) {
            input.SetStick(Toward(at, boat->Position()));
            return;
        }
    }
    if (brick) {
        input.SetStick(Toward(at, brick->Node().Position()));
        return;
    }
    if (const engine::Transform* crate = match->GetClosestCrate(player->stageID, at)) {
        const glm::vec2 toCrate = Toward(at, crate->Position());
        if (glm::distance(crate->Position(), at) >= dropDistance) {
            input.SetStick(toCrate);
        } else if (time >= nextDropAt_) {
            // Letting go of the stick drops the bomb.
            restUntil_ = time + 0.3;
            nextDropAt_ = time + 3.0;
        } else {
            // A quarter turn of the direction: (1, 0) becomes (0, 1).
            input.SetStick({-toCrate.y, toCrate.x});  // circle the crate until the bomb is back
        }
    }
}

}  // namespace app
