/*
 * Keeps two lists of crates for each stage, with the stage number as index. A crate starts as
 * available, moves to the shown list when activated, is in neither list after a burst, and becomes
 * available again when its bricks are home. PrepareLists must run first, because calls for a stage
 * without lists add or show nothing.
 */
#include "game/bricks/CrateManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "game/bricks/BrickCrate.h"

// Both lists grow together because HasStage checks the size of only one. A second call appends
// further stages and clears nothing.
void CrateManager::PrepareLists(int stageCount) {
    for (int i = 0; i < stageCount; ++i) {
        _activeCrates.emplace_back();
        _deactiveCreates.emplace_back();
    }
}

void CrateManager::CreateCrate(int stageID, glm::vec3 pos) {
    if (!crateTemplate || !HasStage(stageID)) return;
    engine::GameObject& object = crateTemplate->Instantiate(GetScene(), pos, crateTemplate->Rotation());
    object.SetActive(false);
    BrickCrate* crate = object.GetComponent<BrickCrate>();
    if (!crate) return;
    crate->stageID = stageID;
    // A new crate is listed although its homecoming count is still 0: activation goes by this
    // list, not by IsUsable.
    AddAvailableCrate(stageID, *crate);
    crate->Manager = this;
}

void CrateManager::ActivateCrateAtStage(int stageID) {
    if (!HasStage(stageID)) return;
    auto& available = _deactiveCreates[stageID];
    if (available.empty()) return;
    const int index = Rand().Range(0, static_cast<int>(available.size()));
    engine::Ref<BrickCrate> crate = available[index];
    if (crate) {
        // Sending loose bricks home can complete another crate, which is then appended to this
        // same list. The index still fits: with two entries and index 1, the newcomer becomes
        // entry 2.
        crate->CheckBricksOnPlace();
        crate->Owner().SetActive(true);
    }
    available.erase(available.begin() + index);
    if (crate) _activeCrates[stageID].push_back(crate);
}

void CrateManager::RemoveActiveCrate(int stageID, BrickCrate& crate) {
    // BrickCrate::Explode has detached the bricks by now, so hiding the crate does not hide them.
    crate.Owner().SetActive(false);
    if (!HasStage(stageID)) return;
    auto& shown = _activeCrates[stageID];
    std::erase_if(shown, [&crate](const engine::Ref<BrickCrate>& c) { return c.Get() == &crate; });
}

void CrateManager::AddAvailableCrate(int stageID, BrickCrate& crate) {
    if (HasStage(stageID)) _deactiveCreates[stageID].emplace_back(&crate);
}

// Compares squared distances, which gives the same order without a root: 3 and 4 units compare as
// 9 and 16.
engine::Transform* CrateManager::ClosestCrate(int stageID, glm::vec3 pos) const {
    if (!HasStage(stageID)) return nullptr;
    BrickCrate* best = nullptr;
    float bestSqr = 0.0f;
    for (const auto& crate : _activeCrates[stageID]) {
        if (!crate || !crate->Owner().ActiveInHierarchy()) continue;
        const glm::vec3 d = crate->Node().Position() - pos;
        const float sqr = glm::dot(d, d);
        if (!best || sqr < bestSqr) {
            best = crate.Get();
            bestSqr = sqr;
        }
    }
    return best ? &best->Node() : nullptr;
}

void CrateManager::Reflect(engine::Fields& f) {
    f.Field("crateTemplate", crateTemplate);
    f.Check("crateTemplate", [this] { return crateTemplate ? "" : "the crates need a template"; });
}
