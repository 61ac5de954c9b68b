#pragma once

namespace Orvel::Actions::Movement {

// Something the player's input can be switched off for.
class IInputReceiver {
public:
    virtual bool canUseInputs() const = 0;
    virtual void setCanUseInputs(bool value) = 0;

protected:
    ~IInputReceiver() = default;
};

}  // namespace Orvel::Actions::Movement
