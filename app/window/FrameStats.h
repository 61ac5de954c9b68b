#pragma once
#include <cstddef>
#include <vector>

namespace app {

// Durations of drawn frames, for the summary a timed run prints.
class FrameStats {
public:
    void Add(double milliseconds) { frames_.push_back(milliseconds); }
    size_t Count() const { return frames_.size(); }
    // The q-quantile (0..1) of the recorded frames, nearest rank; 0 when there are none.
    double Quantile(double q) const;

private:
    std::vector<double> frames_;
};

}  // namespace app
