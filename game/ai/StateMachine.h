#pragma once
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "game/ai/IState.h"

// A finite-state machine over IState objects that its owner creates, keeps and ticks once per
// frame. Transitions are guarded by parameterless conditions and filed by the class of the
// state they leave, so two states of one class share them; any-state transitions are tried
// first in every state. At most one transition fires per tick, then the current state ticks.
//
// The machine only refers to the states; they must outlive it. Nothing is ever removed.
class StateMachine {
public:
    using Predicate = std::function<bool()>;

    explicit StateMachine(std::string owner);
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // Makes `state` current: the old one's OnExit, then the new one's OnEnter. Nothing happens
    // when it is current already.
    void SetState(IState& state);
    void Tick();
    void AddTransition(IState& from, IState& to, Predicate predicate);
    void AddAnyTransition(IState& state, Predicate predicate);

    IState* CurrentState() const { return _currentState; }

    std::string ownerName;

private:
    class Transition {
    public:
        Transition(IState& to, Predicate condition) : Condition(std::move(condition)), To(to) {}
        const Predicate Condition;
        IState& To;
    };
    using Transitions = std::vector<Transition>;

    const Transition* GetTransition() const;

    IState* _currentState = nullptr;
    // The lists are nodes of the map, so _currentTransitions stays valid as classes are added
    // and sees transitions added to its list after entry.
    std::unordered_map<std::type_index, Transitions> _transitions;
    const Transitions* _currentTransitions;
    Transitions _anyTransitions;

    // Read only: the list of every state whose class has no transitions.
    static const Transitions EmptyTransitions;
};
