#pragma once
#include <array>
#include <span>

#include "engine/core/Reflection.h"

namespace Orvel::Core {

// The kind of an action; a scheduler finds actions by it.
enum class ActionType : int { FreeMovement = 0, PathFollowMovement = 1, None = 2 };

inline std::span<const engine::EnumEntry> EnumEntriesOf(ActionType) {
    static constexpr std::array<engine::EnumEntry, 3> entries{
        {{"FreeMovement", 0}, {"PathFollowMovement", 1}, {"None", 2}}};
    return entries;
}

// A way of moving that can be started and cancelled; at most one runs per scene object.
class IAction {
public:
    virtual ActionType Type() const = 0;
    virtual bool Activated() const = 0;
    virtual void StartAction() = 0;
    virtual void CancelAction() = 0;

protected:
    ~IAction() = default;
};

}  // namespace Orvel::Core
