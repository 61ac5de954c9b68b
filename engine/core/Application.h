#pragma once

namespace engine {

// Settings the game asks of the platform; the window loop reads them.
class Application {
public:
    static constexpr int NeverSleep = -1;

    static void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
    static int TargetFrameRate() { return targetFrameRate_; }  // -1: as fast as the platform goes
    static void SetSleepTimeout(int seconds) { sleepTimeout_ = seconds; }
    static int SleepTimeout() { return sleepTimeout_; }

private:
    static inline int targetFrameRate_ = -1;
    static inline int sleepTimeout_ = 0;  // 0: the system's own setting
};

}  // namespace engine
