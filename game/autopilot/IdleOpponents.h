#pragma once

namespace engine {
class Scene;
}

// Keeps every opponent of the scene switched off, for runs where the player races alone. The
// match loop enables the opponents when play starts and a boat trip enables one again when it
// lands; both happen after the frame's per-frame steps, so calling this after each frame means
// no opponent ever takes a step.
void HoldOpponents(const engine::Scene& scene);
