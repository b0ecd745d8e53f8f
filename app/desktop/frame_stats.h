// Frame times of a run: median, 99th percentile and the frame rate they give.
#pragma once

#include <string>
#include <vector>

namespace desktop {

// Seconds on the machine's steady high-resolution clock, for frame times on any thread.
double Now();

class FrameStats {
public:
    void Reserve(size_t frames) { times_.reserve(frames); }
    void Add(double seconds) { times_.push_back(seconds); }
    size_t count() const { return times_.size(); }
    // The q-quantile (0 to 1) of the frame times in seconds, nearest rank; 0 without frames.
    double Quantile(double q) const;
    double Median() const { return Quantile(0.5); }
    // Frames per second over the whole run.
    double Rate() const;
    // "frames N median X ms p99 Y ms fps Z", for the benchmark's output.
    std::string Summary() const;

private:
    std::vector<double> times_;
};

}  // namespace desktop
