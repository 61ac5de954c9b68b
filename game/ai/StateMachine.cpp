/*
 * Each tick looks for the first transition whose condition holds, any-state ones before those of
 * the current state's class, switches to its target and then ticks whichever state is current.
 * SetState keeps a pointer to the list of the new state's class, so a tick needs no map lookup.
 */
#include "game/ai/StateMachine.h"

#include <typeinfo>
#include <utility>

const StateMachine::Transitions StateMachine::EmptyTransitions;

StateMachine::StateMachine(std::string owner) : ownerName(std::move(owner)), _currentTransitions(&EmptyTransitions) {}

void StateMachine::SetState(IState& state) {
    // An any-state transition whose condition stays true keeps naming the state it led to; this
    // return stops OnExit and OnEnter from running again on every tick.
    if (&state == _currentState) return;
    if (_currentState) _currentState->OnExit();
    _currentState = &state;
    const auto found = _transitions.find(std::type_index(typeid(state)));
    _currentTransitions = found != _transitions.end() ? &found->second : &EmptyTransitions;
    _currentState->OnEnter();
}

void StateMachine::Tick() {
    if (const Transition* t = GetTransition()) SetState(t->To);
    if (_currentState) _currentState->Tick();
}

void StateMachine::AddTransition(IState& from, IState& to, Predicate predicate) {
    _transitions[std::type_index(typeid(from))].emplace_back(to, std::move(predicate));
}

void StateMachine::AddAnyTransition(IState& state, Predicate predicate) {
    _anyTransitions.emplace_back(state, std::move(predicate));
}

const StateMachine::Transition* StateMachine::GetTransition() const {
    for (const Transition& t : _anyTransitions)
        if (t.Condition()) return &t;
    for (const Transition& t : *_currentTransitions)
        if (t.Condition()) return &t;
    return nullptr;
}
