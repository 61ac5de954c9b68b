/*
 * Runs the state machine through a table of rules and compares the exact sequence of calls it
 * makes. Each row arranges a fresh rig, then acts on it; the states and conditions write their
 * names into one shared log, which is cleared between the two steps. Because the whole log is
 * compared, a row also fails on an extra call, a missing one or a wrong order.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CaseName.h"
#include "game/ai/StateMachine.h"

namespace {

using Calls = std::vector<std::string>;

// A state that writes down every call; the number makes a class of its own.
template <int Class>
class Probe final : public IState {
public:
    Probe(std::string name, Calls& calls) : name_(std::move(name)), calls_(calls) {}
    void Tick() override { calls_.push_back(name_ + ".Tick"); }
    void OnEnter() override { calls_.push_back(name_ + ".OnEnter"); }
    void OnExit() override { calls_.push_back(name_ + ".OnExit"); }

private:
    std::string name_;
    Calls& calls_;
};

// Three states of three classes, and a twin of `a` of the same class.
struct Rig {
    // Comes before the states, which keep a reference to it. The states and conditions point into
    // this rig, so it is passed by reference and must not be copied or moved.
    Calls calls;
    Probe<0> a{"a", calls};
    // A different object of the same class as `a`, used to show that transitions go by class and
    // not by object.
    Probe<0> twin{"twin", calls};
    Probe<1> b{"b", calls};
    Probe<2> c{"c", calls};
    StateMachine machine{"Enemy1"};

    // A condition that writes down that it was asked, and answers `*holds`.
    StateMachine::Predicate If(std::string name, const bool& holds) {
        // The name is copied, but `holds` is captured by reference and read at each call, so the
        // bool must outlive the machine.
        return [this, name, &holds] {
            calls.push_back("?" + name);
            return holds;
        };
    }
};

struct Case {
    const char* rule;
    std::function<void(Rig&)> arrange;  // the calls it makes are not counted
    std::function<void(Rig&)> act;
    Calls expected;
};

// GoogleTest finds this by the argument's type and prints the rule when a row fails, in place of
// the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.rule; }

// Named constants rather than literals: a literal passed to `If` would be a temporary, gone before
// the condition is asked.
const bool yes = true;
const bool no = false;

class StateMachineRules : public ::testing::TestWithParam<Case> {};

TEST_P(StateMachineRules, MakesExactlyTheseCalls) {
    const Case& c = GetParam();
    Rig rig;
    c.arrange(rig);
    // Entering a state during the arrangement is logged too; without this, "a.OnEnter" would lead
    // most of the expected lists.
    rig.calls.clear();
    c.act(rig);
    EXPECT_EQ(rig.calls, c.expected) << c.rule;
}

// The last argument turns each rule into the test's name. GoogleTest needs those names to be
// unique, so two rows must not have rules that give the same one.
INSTANTIATE_TEST_SUITE_P(
    Table, StateMachineRules,
    ::testing::Values(
        Case{"a fresh machine ticks nothing", [](Rig&) {}, [](Rig& r) { r.machine.Tick(); }, {}},
        Case{"the first state is entered without an exit", [](Rig&) {}, [](Rig& r) { r.machine.SetState(r.a); },
             {"a.OnEnter"}},
        Case{"setting the current state again does nothing", [](Rig& r) { r.machine.SetState(r.a); },
             [](Rig& r) { r.machine.SetState(r.a); }, {}},
        Case{"a forced state leaves the old one first", [](Rig& r) { r.machine.SetState(r.a); },
             [](Rig& r) { r.machine.SetState(r.b); }, {"a.OnExit", "b.OnEnter"}},
        Case{"no condition holds: the state ticks",
             [](Rig& r) {
                 r.machine.AddTransition(r.a, r.b, r.If("ab", no));
                 r.machine.SetState(r.a);
             },
             [](Rig& r) { r.machine.Tick(); }, {"?ab", "a.Tick"}},
        Case{"a firing transition: conditions up to it, exit, entry, then the new state's tick",
             [](Rig& r) {
                 r.machine.AddTransition(r.a, r.b, r.If("ab", no));
                 r.machine.AddTransition(r.a, r.c, r.If("ac", yes));
                 // Would hold as well, but the search stops at "ac", so "?ab2" is missing from the
                 // expected calls.
                 r.machine.AddTransition(r.a, r.b, r.If("ab2", yes));
                 r.machine.SetState(r.a);
             },
             [](Rig& r) { r.machine.Tick(); }, {"?ab", "?ac", "a.OnExit", "c.OnEnter", "c.Tick"}},
        Case{"of two holding conditions the one added first wins",
             [](Rig& r) {
                 r.machine.AddTransition(r.a, r.c, r.If("ac", yes));
                 r.machine.AddTransition(r.a, r.b, r.If("ab", yes));
                 r.machine.SetState(r.a);
             },
             [](Rig& r) { r.machine.Tick(); }, {"?ac", "a.OnExit", "c.OnEnter", "c.Tick"}},
        Case{"an any-state transition wins over the state's own",
             [](Rig& r) {
                 r.machine.AddTransition(r.a, r.b, r.If("ab", yes));
                 // Added after the state's own transition and still asked first; once it fires,
                 // "ab" is not asked at all.
                 r.machine.AddAnyTransition(r.c, r.If("any", yes));
                 r.machine.SetState(r.a);
             },
             [](Rig& r) { r.machine.Tick(); }, {"?any", "a.OnExit", "c.OnEnter", "c.Tick"}},
        Case{"before the first state only any-state transitions are tried",
             [](Rig& r) {
                 // No state is set here, so this one has no current state to apply to, and
                 // entering c logs no exit.
                 r.machine.AddTransition(r.a, r.b, r.If("ab", yes));
                 r.machine.AddAnyTransition(r.c, r.If("any", yes));
             },
             [](Rig& r) { r.machine.Tick(); }, {"?any", "c.OnEnter", "c.Tick"}},
        Case{"a transition to the current state fires without re-entry",
             [](Rig& r) {
                 // The condition is asked and holds, but moving to the state already current
                 // leaves out both exit and entry; only the tick follows.
                 r.machine.AddTransition(r.a, r.a, r.If("aa", yes));
                 r.machine.SetState(r.a);
             },
             [](Rig& r) { r.machine.Tick(); }, {"?aa", "a.Tick"}},
        Case{"the new state's conditions wait for the next tick",
             [](Rig& r) {
                 r.machine.AddTransition(r.a, r.b, r.If("ab", yes));
                 // The first tick moves to b and ticks it without asking "bc"; the second tick
                 // asks it and moves on to c.
                 r.machine.AddTransition(r.b, r.c, r.If("bc", yes));
                 r.machine.SetState(r.a);
             },
             [](Rig& r) {
                 r.machine.Tick();
                 r.machine.Tick();
             },
             {"?ab", "a.OnExit", "b.OnEnter", "b.Tick", "?bc", "b.OnExit", "c.OnEnter", "c.Tick"}},
        Case{"a state whose class has no transitions stays",
             [](Rig& r) {
                 r.machine.AddTransition(r.a, r.b, r.If("ab", yes));
                 // The only transition is listed for a's class, so c ticks twice and "ab" is never
                 // asked.
                 r.machine.SetState(r.c);
             },
             [](Rig& r) {
                 r.machine.Tick();
                 r.machine.Tick();
             },
             {"c.Tick", "c.Tick"}},
        Case{"a transition added to a class listed at entry counts at once",
             [](Rig& r) {
                 r.machine.AddTransition(r.a, r.b, r.If("ab", no));
                 // At this point a's class already has a list, so the transition added next is
                 // seen by the state already entered.
                 r.machine.SetState(r.a);
                 r.machine.AddTransition(r.a, r.c, r.If("ac", yes));
             },
             [](Rig& r) { r.machine.Tick(); }, {"?ab", "?ac", "a.OnExit", "c.OnEnter", "c.Tick"}},
        Case{"a class first listed after entry counts from the next entry",
             [](Rig& r) {
                 // Here a's class has no list yet at entry, so the transition added afterwards
                 // goes unnoticed on the first tick.
                 r.machine.SetState(r.a);
                 r.machine.AddTransition(r.a, r.c, r.If("ac", yes));
             },
             [](Rig& r) {
                 r.machine.Tick();
                 // The detour through b is needed: setting a while it is current does nothing and
                 // would not pick up the new list.
                 r.machine.SetState(r.b);
                 r.machine.SetState(r.a);
                 r.machine.Tick();
             },
             {"a.Tick", "a.OnExit", "b.OnEnter", "b.OnExit", "a.OnEnter", "?ac", "a.OnExit", "c.OnEnter", "c.Tick"}},
        Case{"two states of one class share their transitions",
             [](Rig& r) {
                 // Listed with `a`, yet it fires for `twin`, and the exit logged is the twin's
                 // own.
                 r.machine.AddTransition(r.a, r.b, r.If("ab", yes));
                 r.machine.SetState(r.twin);
             },
             [](Rig& r) { r.machine.Tick(); }, {"?ab", "twin.OnExit", "b.OnEnter", "b.Tick"}}),
    [](const auto& info) { return CaseName(info.param.rule); });

}  // namespace
