#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

// The animation controller of a scene object. Game code drives it by parameter names; every
// frame it plays the current state's clip, calls the clip's events that the frame passed and
// then follows at most one transition: the first whose conditions hold, any-state transitions
// before those of the current state, each group in authored order.
//
// Events go to the components of the animator's own object only (not its parents), like a
// message to the object itself; an event that reaches nobody is warned about once. A name that
// is not a parameter of the expected kind is ignored with one warning per name. The authored
// controller is read when the animator is created; state and parameter values persist while
// the animator is disabled.
class Animator : public Component {
public:
    // After the game's per-frame steps, so parameters set during a frame count in that frame.
    static constexpr int executionOrder = 100;

    explicit Animator(AnimatorController controller = {});

    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;

    // A state as the renderer poses it.
    struct Playback {
        std::string_view state;  // empty: none
        std::string_view clip;   // empty: no motion
        float normalizedTime = 0.0f;  // 1 per pass of the clip; counts on over loops and past the end
        float phase = 0.0f;           // where in the clip to pose, 0..1: wraps when looping, holds at 1
    };
    Playback Current() const;
    // The state being faded out; its name is empty while no cross-fade runs.
    Playback Previous() const;
    // The weight of the current state in the cross-fade, 0..1; 1 when none runs.
    float BlendWeight() const;
    std::string_view CurrentState() const { return Current().state; }
    float NormalizedTime() const { return Current().normalizedTime; }

    const AnimatorController& Controller() const { return controller_; }

    void Reflect(Fields& f) override {
        controller_.Reflect(f);
        f.Check("clips", [this] { return MissingEventOperation(); });
    }
    void OnCreate() override;
    void OnUpdate() override;

private:
    struct Parameter {
        std::string name;
        ParameterKind kind;
        float value = 0.0f;  // a Float's
        bool on = false;     // a Bool's, or whether a Trigger is set
    };
    struct Event {
        double time;
        std::string operation;
        OperationArg argument;
        bool missingReported = false;
    };
    struct Clip {
        std::string name;
        double duration;
        std::vector<Event> events;  // by time
    };
    struct State {
        std::string name;
        int clip;  // -1: none
        bool loop;
        double speed;
    };
    struct Condition {
        int parameter;
        ConditionMode mode;
        float threshold;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        std::vector<Condition> conditions;
        float exitTime;
        float blendDuration;
    };
    struct Playing {
        int state = -1;
        double time = 0.0;  // clip seconds since the state was entered
    };

    void Build();
    void Warn(std::string_view problem) const;
    int ParameterIndex(std::string_view name, ParameterKind kind) const;

    bool PlayCurrent(float dt);
    bool FireEvents(Clip& clip, bool loop, double from, double to, bool fromEntry);
    bool Fire(Event& event);
    void FollowTransition();
    bool Ready(const Transition& transition) const;
    void Take(const Transition& transition);
    Playback Describe(const Playing& playing) const;
    double Normalized(const Playing& playing) const;

    // The first animation event whose operation no component of this object has, as a message.
    std::string MissingEventOperation() const;

    AnimatorController controller_;

    std::vector<Parameter> parameters_;
    std::vector<Clip> clips_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;  // by the state they leave, any state first
    // Where each state's transitions begin in transitions_, at from + 1; from + 2 is where they end.
    std::vector<size_t> leaving_;
    mutable std::vector<std::string> reportedNames_;

    Playing current_;
    bool entering_ = true;  // the current state has not played yet: events at its start are due
    Playing previous_;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
};

}  // namespace engine
