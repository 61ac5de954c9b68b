/*
 * Answers quantiles from a sorted copy, leaving the recorded order as it was.
 */
#include "app/window/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace app {

double FrameStats::Quantile(double q) const {
    if (frames_.empty()) return 0.0;
    std::vector<double> sorted = frames_;
    std::sort(sorted.begin(), sorted.end());
    // Ranks count from 1: four frames at 0.5 give rank 2, index 1. A q of 0 is raised to rank 1.
    const double rank = std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size()));
    return sorted[static_cast<size_t>(std::max(1.0, rank)) - 1];
}

}  // namespace app
