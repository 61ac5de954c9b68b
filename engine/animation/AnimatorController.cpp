/*
 * Gives names to the fields of the authored controller types and to the values of their enums, so
 * generic code can reach them through Fields and EnumEntry. The names are separate strings, so
 * renaming a member leaves its authored name unchanged. Times, durations and speed carry a lower
 * limit of 0, and Animator clamps the same values again when it builds its tables.
 */
#include "engine/animation/AnimatorController.h"

#include <array>

namespace engine {

namespace {
constexpr FieldLimits nonNegative{.min = 0.0, .max = std::nullopt};
}

// The unnamed argument only selects the overload by its type. The span stays valid after the
// return because the array is static.
std::span<const EnumEntry> EnumEntriesOf(ParameterKind) {
    static constexpr std::array<EnumEntry, 3> entries{{
        {"Float", static_cast<int>(ParameterKind::Float)},
        {"Bool", static_cast<int>(ParameterKind::Bool)},
        {"Trigger", static_cast<int>(ParameterKind::Trigger)},
    }};
    return entries;
}

// A mode without an entry here would appear as "?" in Animator's warnings.
std::span<const EnumEntry> EnumEntriesOf(ConditionMode) {
    static constexpr std::array<EnumEntry, 4> entries{{
        {"True", static_cast<int>(ConditionMode::True)},
        {"False", static_cast<int>(ConditionMode::False)},
        {"Greater", static_cast<int>(ConditionMode::Greater)},
        {"Less", static_cast<int>(ConditionMode::Less)},
    }};
    return entries;
}

void AnimatorParameter::Reflect(Fields& f) {
    f.Field("name", name);
    f.Field("kind", kind);
    f.Field("defaultFloat", defaultFloat);
    f.Field("defaultBool", defaultBool);
}

void AnimationEvent::Reflect(Fields& f) {
    f.Field("time", time, nonNegative);
    f.Field("operation", operation);
    f.Field("intArgument", intArgument);
    f.Field("floatArgument", floatArgument);
    f.Field("stringArgument", stringArgument);
}

void AnimationClip::Reflect(Fields& f) {
    f.Field("name", name);
    f.Field("duration", duration, nonNegative);
    f.Field("events", events);
}

void AnimatorState::Reflect(Fields& f) {
    f.Field("name", name);
    f.Field("clip", clip);
    f.Field("loop", loop);
    f.Field("speed", speed, nonNegative);
}

void AnimatorCondition::Reflect(Fields& f) {
    f.Field("parameter", parameter);
    f.Field("mode", mode);
    // Has no limit, unlike the times, since a Float parameter may be compared with a negative
    // number.
    f.Field("threshold", threshold);
}

void AnimatorTransition::Reflect(Fields& f) {
    f.Field("from", from);
    f.Field("to", to);
    f.Field("conditions", conditions);
    f.Field("exitTime", exitTime, nonNegative);
    f.Field("blendDuration", blendDuration, nonNegative);
}

// Animator's own Reflect calls this directly, so these lists appear as fields of the component
// itself.
void AnimatorController::Reflect(Fields& f) {
    f.Field("parameters", parameters);
    f.Field("states", states);
    f.Field("clips", clips);
    f.Field("transitions", transitions);
}

}  // namespace engine
