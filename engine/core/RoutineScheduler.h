#pragma once
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Routine.h"

namespace engine {

// Runs a scene's frame routines in the order they were started.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component& owner);
    // What deactivating the owner's object stops: all but its delayed operations.
    void StopOnDeactivation(const Component& owner);
    void StopEverything();

    // The pass after the frame's per-frame steps, and the one after rendering.
    void RunFramePass();
    void RunEndOfFramePass();

    // Routines started and not yet finished or stopped.
    size_t Count() const;
    const Clock& GetClock() const { return clock_; }
    bool InEndPass() const { return inEndPass_; }

private:
    bool Ready(const RoutineState& s) const;
    void Resume(RoutineState& s);
    void Stop(RoutineState& s);
    void Compact();

    const Clock& clock_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    bool inEndPass_ = false;
    bool finishedInPass_ = false;
    int passDepth_ = 0;
};

}  // namespace engine
