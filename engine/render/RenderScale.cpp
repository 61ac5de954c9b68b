#include "engine/render/RenderScale.h"

#include <algorithm>
#include <bit>

namespace engine {

namespace {

// A frame above this share of the budget is close to missing it: a step down is taken before
// frames are late, not after.
constexpr double tightShare = 0.9;
// The next step up is taken when its frames, the whole frame scaled with the pixels, would stay
// below this share: the frame's own work does not shrink with the pixels, so that guess errs
// on the safe side.
constexpr double roomShare = 0.75;
constexpr int tightToDrop = 3;     // of the last eight frames
constexpr int settleFrames = 3;    // the first frames at a new size pay for its buffers
constexpr int averageFrames = 30;  // frames the average reaches over
constexpr int trialFrames = 300;   // a step down this soon after a step up was a failed climb
constexpr int longestClimbWait = 3840;

}  // namespace

RenderScale RenderScale::Fixed(float scale) { return RenderScale(false, std::clamp(scale, MinFixed, 1.0f)); }

void RenderScale::Change(int step) {
    if (step < step_) {
        sinceClimb_ = 0;
    } else if (sinceClimb_ >= 0) {
        climbAfter_ = std::min(climbAfter_ * 2, longestClimbWait);
        sinceClimb_ = -1;
    }
    step_ = step;
    tight_ = 0;
    lastMissed_ = false;
    settling_ = settleFrames;
    average_ = 0.0;
    averaged_ = 0;
    roomy_ = 0;
}

void RenderScale::FrameTook(double milliseconds, double budgetMs) {
    if (!automatic_ || budgetMs <= 0.0) return;
    if (sinceClimb_ >= 0 && ++sinceClimb_ > trialFrames) sinceClimb_ = -1;
    if (settling_ > 0) {
        --settling_;
        return;
    }
    const bool tight = milliseconds > budgetMs * tightShare;
    const bool missed = milliseconds > budgetMs;
    tight_ = static_cast<uint8_t>(tight_ << 1 | (tight ? 1 : 0));
    const bool twoLate = missed && lastMissed_;
    lastMissed_ = missed;
    const int last = static_cast<int>(Steps.size()) - 1;
    if ((std::popcount(tight_) >= tightToDrop || twoLate) && step_ < last) {
        Change(step_ + 1);
        return;
    }

    averaged_ = std::min(averaged_ + 1, averageFrames);
    average_ += (milliseconds - average_) / averaged_;
    if (step_ == 0 || averaged_ < averageFrames) return;
    const double up = Steps[step_ - 1] / Steps[step_];
    const bool room = !tight && average_ * up * up < budgetMs * roomShare;
    roomy_ = room ? roomy_ + 1 : 0;
    if (roomy_ >= climbAfter_) Change(step_ - 1);
}

}  // namespace engine
