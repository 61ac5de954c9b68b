/*
 * Turns an authored controller into tables linked by index when the component is created, then
 * runs a state machine over them each frame. Game code writes parameter values by name; the update
 * advances a running cross-fade, moves the current state's time on, fires the events passed and
 * then lets one transition at most replace the state. Taking a transition consumes its triggers
 * and marks the new state as entering, which the next frame's event pass reads. The tables refer
 * to each other by position, so their order must stay fixed once built.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
template <class T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return static_cast<int>(i);
    return -1;
}

template <class E>
std::string_view NameOf(E value) {
    for (const EnumEntry& entry : EnumEntriesOf(value))
        if (entry.value == static_cast<int>(value)) return entry.name;
    return "?";
}

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// A float of 0 counts as unset, so an event that sets nothing else passes its int, 0 by default.
OperationArg ArgumentOf(const AnimationEvent& event) {
    if (!event.stringArgument.empty()) return event.stringArgument;
    if (event.floatArgument != 0.0f) return event.floatArgument;
    return event.intArgument;
}
}  // namespace

Animator::Animator(AnimatorController controller) : controller_(std::move(controller)) {}

// Build appends to the tables without clearing them, so it relies on finding them empty.
void Animator::OnCreate() { Build(); }

// Resolves the authored names once, so a frame compares no strings. Parts that name nothing
// are left out with a warning; the rest of the controller still works.
void Animator::Build() {
    // Parameters and clips come before states, and states before transitions, because the later
    // tables store indices into the earlier ones.
    for (const AnimatorParameter& p : controller_.parameters) {
        // Searches the table being built, not the authored list, so an index found later counts
        // only the entries kept.
        if (IndexByName(parameters_, p.name) >= 0) {
            Warn("parameter " + Quoted(p.name) + " is declared twice; the first counts");
            continue;
        }
        parameters_.push_back({p.name, p.kind, p.defaultFloat, p.kind == ParameterKind::Bool && p.defaultBool});
    }

    for (const AnimationClip& c : controller_.clips) {
        if (IndexByName(clips_, c.name) >= 0) {
            Warn("clip " + Quoted(c.name) + " is declared twice; the first counts");
            continue;
        }
        Clip clip{c.name, std::max(0.0, double(c.duration)), {}};
        for (const AnimationEvent& e : c.events) {
            // In a clip of 2 seconds an event at 2.5 moves to 2.0. The duration is already at
            // least 0, which keeps the clamp's bounds in order.
            double time = std::clamp(double(e.time), 0.0, clip.duration);
            if (time != double(e.time))
                Warn("event " + Quoted(e.operation) + " of clip " + Quoted(c.name) +
                     " lies outside the clip; it fires at its edge");
            clip.events.push_back({time, e.operation, ArgumentOf(e)});
        }
        // FireEvents walks the events as stored, so this order is the firing order; being stable,
        // the sort keeps events at the same time as authored.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const Event& a, const Event& b) { return a.time < b.time; });
        clips_.push_back(std::move(clip));
    }

    for (const AnimatorState& s : controller_.states) {
        if (IndexByName(states_, s.name) >= 0) {
            Warn("state " + Quoted(s.name) + " is declared twice; the first counts");
            continue;
        }
        // A state whose clip is unknown is kept with -1 and plays like one without motion, so
        // transitions to it still work.
        int clip = s.clip.empty() ? -1 : IndexByName(clips_, s.clip);
        if (!s.clip.empty() && clip < 0)
            Warn("state " + Quoted(s.name) + " plays no clip: there is no clip " + Quoted(s.clip));
        // A negative speed becomes 0: state time may stand still but must not run backwards, since
        // FireEvents expects from <= to.
        states_.push_back({s.name, clip, s.loop, std::max(0.0, double(s.speed))});
    }

    for (size_t i = 0; i < controller_.transitions.size(); ++i) {
        const AnimatorTransition& t = controller_.transitions[i];
        const std::string left = "transition " + std::to_string(i) + " (" + t.from + " -> " + t.to + ") is left out: ";
        bool fromAny = t.from == AnimatorController::anyState;
        // An unknown name also gives -1, the index that means any state. Without the fromAny test
        // below, a misspelt state would turn into a transition from everywhere.
        Transition built{fromAny ? -1 : IndexByName(states_, t.from), IndexByName(states_, t.to), {},
                         std::max(0.0f, t.exitTime), std::max(0.0f, t.blendDuration)};
        if (!fromAny && built.from < 0) {
            Warn(left + "there is no state " + Quoted(t.from));
            continue;
        }
        if (built.to < 0) {
            Warn(left + "there is no state " + Quoted(t.to));
            continue;
        }
        bool sound = true;
        // One bad condition drops the whole transition; dropping the condition alone would let the
        // transition fire more readily than authored.
        for (const AnimatorCondition& c : t.conditions) {
            int p = IndexByName(parameters_, c.parameter);
            if (p < 0) {
                Warn(left + "there is no parameter " + Quoted(c.parameter));
                sound = false;
                break;
            }
            // Greater and Less need a Float, True and False need a Bool or Trigger; the one
            // inequality rejects both kinds of mismatch.
            bool compares = c.mode == ConditionMode::Greater || c.mode == ConditionMode::Less;
            if (compares != (parameters_[p].kind == ParameterKind::Float)) {
                Warn(left + std::string(NameOf(parameters_[p].kind)) + " " + Quoted(c.parameter) +
                     " cannot be tested with " + std::string(NameOf(c.mode)));
                sound = false;
                break;
            }
            built.conditions.push_back({p, c.mode, c.threshold});
        }
        if (sound) transitions_.push_back(std::move(built));
    }
    // Grouped by the state they leave, in their order within each group: a frame looks at the
    // any-state group and the current state's, nothing else.
    std::stable_sort(transitions_.begin(), transitions_.end(),
                     [](const Transition& a, const Transition& b) { return a.from < b.from; });
    // A counting pass, then running sums. With two states and transitions leaving -1, 0, 0 and 1,
    // the counts {0, 1, 2, 1} become {0, 1, 3, 4}: any-state has entry 0, state 0 has entries 1
    // and 2, state 1 has entry 3.
    leaving_.assign(states_.size() + 2, 0);
    for (const Transition& t : transitions_) ++leaving_[t.from + 2];
    for (size_t i = 1; i < leaving_.size(); ++i) leaving_[i] += leaving_[i - 1];

    // Without states the index stays -1, and OnUpdate then returns at once.
    current_ = {states_.empty() ? -1 : 0, 0.0};
    entering_ = true;
}

void Animator::Warn(std::string_view problem) const {
    LogWarning("Animator on " + Owner().Path() + ": " + std::string(problem));
}

// Game code sets parameters every frame, so the look-up is a scan of a few short names and the
// warning for a wrong name is made once.
int Animator::ParameterIndex(std::string_view name, ParameterKind kind) const {
    int i = IndexByName(parameters_, name);
    if (i >= 0 && parameters_[i].kind == kind) return i;
    // Names are remembered without the kind asked for, so a name reported once stays silent for
    // later mismatches of another kind too.
    if (std::ranges::find(reportedNames_, name) == reportedNames_.end()) {
        reportedNames_.emplace_back(name);
        Warn(i < 0 ? "no parameter " + Quoted(name) + "; ignored"
                   : "parameter " + Quoted(name) + " is not a " + std::string(NameOf(kind)) + "; ignored");
    }
    return -1;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = ParameterIndex(name, ParameterKind::Float); i >= 0) parameters_[i].value = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = ParameterIndex(name, ParameterKind::Bool); i >= 0) parameters_[i].on = value;
}

void Animator::SetTrigger(std::string_view name) {
    if (int i = ParameterIndex(name, ParameterKind::Trigger); i >= 0) parameters_[i].on = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = ParameterIndex(name, ParameterKind::Trigger); i >= 0) parameters_[i].on = false;
}

float Animator::GetFloat(std::string_view name) const {
    int i = ParameterIndex(name, ParameterKind::Float);
    return i >= 0 ? parameters_[i].value : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    int i = ParameterIndex(name, ParameterKind::Bool);
    return i >= 0 && parameters_[i].on;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    int i = ParameterIndex(name, ParameterKind::Trigger);
    return i >= 0 && parameters_[i].on;
}

void Animator::OnUpdate() {
    if (current_.state < 0) return;
    float dt = Time().delta;
    if (previous_.state >= 0) {
        // The fade advances before transitions are looked at, so a fade begun this frame first
        // moves in the next. The state fading out keeps its time running but fires no events.
        blendElapsed_ += dt;
        if (blendElapsed_ >= blendDuration_)
            previous_ = {};
        else
            previous_.time += dt * states_[previous_.state].speed;
    }
    // Transitions come after playing, so exit times are compared with the time this frame reached.
    if (PlayCurrent(dt)) FollowTransition();
}

// Returns false when an event switched the animator's object off or destroyed it.
bool Animator::PlayCurrent(float dt) {
    State& state = states_[current_.state];
    double from = current_.time;
    // Time moves on before the events fire, so an operation that queries this animator sees the
    // new time.
    current_.time += dt * state.speed;
    bool fromEntry = std::exchange(entering_, false);
    return state.clip < 0 || FireEvents(clips_[state.clip], state.loop, from, current_.time, fromEntry);
}

// Fires, in time order, every event whose moment lies in (from, to], or [from, to] on the
// state's first frame so that events at the clip's start fire too. A looping clip repeats its
// events once per pass, however many passes one frame covers.
bool Animator::FireEvents(Clip& clip, bool loop, double from, double to, bool fromEntry) {
    // The pass numbers divide by the duration, so a clip of length 0 is treated as a single pass
    // even when looping.
    bool repeats = loop && clip.duration > 0.0;
    int64_t firstPass = repeats ? static_cast<int64_t>(std::floor(from / clip.duration)) : 0;
    int64_t lastPass = repeats ? static_cast<int64_t>(std::floor(to / clip.duration)) : 0;
    // With a looping clip of 1 second and an event at 0.25, a frame from 0.9 to 2.3 covers passes
    // 0 to 2. The candidates are 0.25, 1.25 and 2.25, and the last two fire.
    for (int64_t pass = firstPass; pass <= lastPass; ++pass) {
        for (Event& event : clip.events) {
            double at = static_cast<double>(pass) * clip.duration + event.time;
            // One frame's end is the next frame's start; leaving out the start keeps an event
            // exactly on that border from firing twice.
            bool due = (fromEntry ? at >= from : at > from) && at <= to;
            if (due && !Fire(event)) return false;
        }
    }
    return true;
}

bool Animator::Fire(Event& event) {
    bool received = false;
    const auto& components = Owner().Components();
    for (size_t i = 0; i < components.size(); ++i)  // by index: an operation may add components
        if (components[i]->Alive()) received |= components[i]->CallOperation(event.operation, event.argument);
    // The flag belongs to the event, so two events naming the same missing operation warn once
    // each.
    if (!received && !event.missingReported) {
        event.missingReported = true;
        Warn("no component has the operation " + Quoted(event.operation) + " of an animation event");
    }
    // Asked after the calls, because an operation may have switched the object off; false then
    // ends the event loop and skips this frame's transitions.
    return IsActiveAndEnabled();
}

void Animator::FollowTransition() {
    for (int from : {-1, current_.state})
        for (size_t i = leaving_[from + 1]; i < leaving_[from + 2]; ++i)
            if (Ready(transitions_[i])) {
                Take(transitions_[i]);
                return;
            }
}

// An exitTime of 0 means no wait, and no conditions means none can fail. A state without motion
// counts as 1, so it meets an exitTime up to 1 at once and a higher one never.
bool Animator::Ready(const Transition& t) const {
    if (t.exitTime > 0.0f && Normalized(current_) < t.exitTime) return false;
    for (const Condition& c : t.conditions) {
        const Parameter& p = parameters_[c.parameter];
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::True: holds = p.on; break;
            case ConditionMode::False: holds = !p.on; break;
            case ConditionMode::Greater: holds = p.value > c.threshold; break;
            case ConditionMode::Less: holds = p.value < c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::Take(const Transition& t) {
    // Only the transition taken consumes triggers; a trigger no taken transition tested stays set
    // for later frames.
    for (const Condition& c : t.conditions)
        if (parameters_[c.parameter].kind == ParameterKind::Trigger && c.mode == ConditionMode::True)
            parameters_[c.parameter].on = false;
    if (t.blendDuration > 0.0f) {
        // Only one state fades out at a time: a transition during a fade drops the older state and
        // fades from the current one.
        previous_ = current_;
        blendElapsed_ = 0.0f;
        blendDuration_ = t.blendDuration;
    } else {
        previous_ = {};
    }
    current_ = {t.to, 0.0};
    // Set even when the state restarts itself, so the events at its start fire again.
    entering_ = true;
}

double Animator::Normalized(const Playing& playing) const {
    const State& s = states_[playing.state];
    double duration = s.clip >= 0 ? clips_[s.clip].duration : 0.0;
    return duration > 0.0 ? playing.time / duration : 1.0;
}

Animator::Playback Animator::Describe(const Playing& playing) const {
    if (playing.state < 0) return {};
    const State& s = states_[playing.state];
    double n = Normalized(playing);
    // At 2.3 passes a looping state poses at 0.3 and any other holds at 1.
    double phase = s.loop ? n - std::floor(n) : std::min(n, 1.0);
    // The names are views into the animator's tables, so a Playback must not outlive the animator.
    return {s.name, s.clip >= 0 ? std::string_view(clips_[s.clip].name) : std::string_view(), static_cast<float>(n),
            static_cast<float>(phase)};
}

Animator::Playback Animator::Current() const { return Describe(current_); }
Animator::Playback Animator::Previous() const { return Describe(previous_); }

// The division is sound because Take sets previous_ only along with a duration above 0, and
// OnUpdate clears it once the elapsed time reaches that duration.
float Animator::BlendWeight() const { return previous_.state < 0 ? 1.0f : blendElapsed_ / blendDuration_; }

std::string Animator::MissingEventOperation() const {
    // Reads the authored clips, not the built ones, so the result does not depend on Build having
    // run.
    for (const AnimationClip& clip : controller_.clips)
        for (const AnimationEvent& event : clip.events) {
            bool found = false;
            for (const auto& component : Owner().Components()) found = found || component->HasOperation(event.operation);
            if (!found)
                return "clip " + Quoted(clip.name) + ": no component of this object has the operation " + Quoted(event.operation);
        }
    return {};
}

}  // namespace engine
