#pragma once
#include <array>
#include <cstdint>

namespace engine {

// The share of the window's width and height that the 3D pass is drawn at; the user interface
// is always drawn at the window's own size. Fixed, or automatic: it steps down while frames
// come close to missing their budget and steps back up while the next step up would leave
// room. It only ever reads the frames' wall-clock times, so it is for drawing alone: nothing
// that plays the game may read it.
class RenderScale {
public:
    // The automatic steps, largest first; the pixels drawn go with the square.
    static constexpr std::array<float, 5> Steps{1.0f, 0.85f, 0.7f, 0.6f, 0.5f};
    static constexpr float MinFixed = 0.25f;

    static RenderScale Automatic() { return RenderScale(true, 1.0f); }
    // Clamped to MinFixed..1.
    static RenderScale Fixed(float scale);

    float Value() const { return automatic_ ? Steps[step_] : fixed_; }
    bool IsAutomatic() const { return automatic_; }
    // A frame drawn at Value() took `milliseconds`, against a budget of `budgetMs`.
    void FrameTook(double milliseconds, double budgetMs);

private:
    RenderScale(bool automatic, float fixed) : automatic_(automatic), fixed_(fixed) {}
    void Change(int step);

    bool automatic_;
    float fixed_;
    int step_ = 0;
    uint8_t tight_ = 0;     // the last eight frames, one bit each: close to the budget
    bool lastMissed_ = false;
    int settling_ = 0;      // frames not counted after a change, while the new size settles
    double average_ = 0.0;  // of frame times since the last change
    int averaged_ = 0;
    int roomy_ = 0;         // frames in a row whose next step up would have fitted
    int climbAfter_ = 120;  // roomy frames needed to step up; doubles after each failed climb
    int sinceClimb_ = -1;   // frames since the last step up, while it is on trial
};

}  // namespace engine
