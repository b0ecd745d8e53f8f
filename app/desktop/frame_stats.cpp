// Frame time figures.
#include "desktop/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include <SDL.h>

namespace desktop {

double Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

double FrameStats::Quantile(double q) const {
    if (times_.empty()) return 0.0;
    // Sorting a copy leaves times_ in the order added; each call sorts again.
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    // Ranks count from 1: with 10 frames, q 0.5 gives rank 5, index 4, and q 0.99 gives ceil(9.9)
    // = 10, the longest frame.
    const double rank = std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size()));
    const size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

double FrameStats::Rate() const {
    // Frames over total time, so long frames weigh more: 10 ms and 30 ms give 2 / 0.04 = 50 fps.
    const double total = std::accumulate(times_.begin(), times_.end(), 0.0);
    return total > 0.0 ? static_cast<double>(times_.size()) / total : 0.0;
}

std::string FrameStats::Summary() const {
    char line[160];
    std::snprintf(line, sizeof(line), "frames %zu median %.2f ms p99 %.2f ms fps %.1f", times_.size(), Median() * 1000.0,
                  Quantile(0.99) * 1000.0, Rate());
    return line;
}

}  // namespace desktop
