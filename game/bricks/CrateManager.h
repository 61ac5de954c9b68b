#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Template;
class Transform;
}  // namespace engine
class BrickCrate;

// Owns every crate of the level, per stage: the crates shown (in order of showing) and the
// crates available for showing (in order of becoming available).
class CrateManager : public engine::Component {
public:
    // Takeable bricks the crates' bursts threw, and how many of them the sea took back.
    int thrownBricks = 0;
    int seaBricks = 0;

    // One empty shown-list and one empty available-list per stage; once, before any crate.
    void PrepareLists(int stageCount);
    // One hidden crate at the world point, available on that stage.
    void CreateCrate(int stageID, glm::vec3 pos);
    // Shows one random available crate of the stage; nothing when none is left.
    void ActivateCrateAtStage(int stageID);
    void RemoveActiveCrate(int stageID, BrickCrate& crate);
    void AddAvailableCrate(int stageID, BrickCrate& crate);
    // The node of the nearest shown crate of the stage (ties to the earlier), or none.
    engine::Transform* ClosestCrate(int stageID, glm::vec3 pos) const;

    const std::vector<engine::Ref<BrickCrate>>& ActiveCrates(int stageID) const { return _activeCrates[stageID]; }
    const std::vector<engine::Ref<BrickCrate>>& AvailableCrates(int stageID) const {
        return _deactiveCreates[stageID];
    }

    void Reflect(engine::Fields& f) override;

private:
    bool HasStage(int stageID) const { return stageID >= 0 && stageID < static_cast<int>(_activeCrates.size()); }

    const engine::Template* crateTemplate = nullptr;
    std::vector<std::vector<engine::Ref<BrickCrate>>> _activeCrates;
    std::vector<std::vector<engine::Ref<BrickCrate>>> _deactiveCreates;
};
