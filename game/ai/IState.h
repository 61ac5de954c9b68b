#pragma once

// A state of a StateMachine: entered, ticked once per machine tick while current, and left.
class IState {
public:
    virtual ~IState() = default;
    virtual void Tick() = 0;
    virtual void OnEnter() = 0;
    virtual void OnExit() = 0;
};
