#pragma once
#include <span>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {

// The authored description of an animation controller: what a level author writes, field by
// field, inside an Animator. Names tie the parts together: states name their clip,
// transitions name their states and conditions name their parameters.

enum class ParameterKind { Float, Bool, Trigger };
std::span<const EnumEntry> EnumEntriesOf(ParameterKind);

struct AnimatorParameter {
    std::string name;  // may contain spaces
    ParameterKind kind = ParameterKind::Float;
    float defaultFloat = 0.0f;
    bool defaultBool = false;  // for a Bool; a Trigger always starts unset

    void Reflect(Fields& f);
};

// At `time` seconds into its clip, calls `operation` on every component of the animator's
// object that has one. The argument passed is `stringArgument` when it is not empty, else
// `floatArgument` when it is not 0, else `intArgument`; an operation without an argument
// ignores it.
struct AnimationEvent {
    float time = 0.0f;
    std::string operation;
    int intArgument = 0;
    float floatArgument = 0.0f;
    std::string stringArgument;

    void Reflect(Fields& f);
};

struct AnimationClip {
    std::string name;
    float duration = 1.0f;  // seconds
    std::vector<AnimationEvent> events;

    void Reflect(Fields& f);
};

struct AnimatorState {
    std::string name;
    std::string clip;  // empty: a state without motion, complete at once
    bool loop = false;
    float speed = 1.0f;  // clip seconds per second

    void Reflect(Fields& f);
};

// True and False test a Bool, or whether a Trigger is set; Greater and Less compare a Float
// with the threshold.
enum class ConditionMode { True, False, Greater, Less };
std::span<const EnumEntry> EnumEntriesOf(ConditionMode);

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::True;
    float threshold = 0.0f;

    void Reflect(Fields& f);
};

struct AnimatorTransition {
    // The name of the state left, or "Any State": such transitions are tested first, from
    // whatever state plays, and may restart the state that plays.
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold; triggers they test are consumed
    // When above 0, the transition waits until the state's normalized time reaches it
    // (1 = one pass of the clip; it keeps counting over loops).
    float exitTime = 0.0f;
    float blendDuration = 0.0f;  // seconds of cross-fade for the renderer

    void Reflect(Fields& f);
};

struct AnimatorController {
    static constexpr std::string_view anyState = "Any State";

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;  // the first is where the controller starts
    std::vector<AnimationClip> clips;
    std::vector<AnimatorTransition> transitions;

    void Reflect(Fields& f);
};

}  // namespace engine
