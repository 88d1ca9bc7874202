#pragma once
// The window's frame times over the last few seconds, for the overlay and the summary at the
// end: each frame's step, draw and present, and over the window their mean, 95th percentile
// and slowest (of the whole frame).
#include <cstddef>
#include <deque>

namespace engine::frontend {

struct FrameTime {
    double step = 0.0, draw = 0.0, present = 0.0;  // milliseconds
    double total() const { return step + draw + present; }
};

class FrameStats {
  public:
    explicit FrameStats(double windowSeconds) : windowSeconds_(windowSeconds) {}

    // A frame that started at `seconds` (any steady clock); frames older than the window go.
    void Add(double seconds, FrameTime frame);

    struct Summary {
        std::size_t frames = 0;
        double seconds = 0.0;  // from the first frame's start to the last one's
        FrameTime mean;
        double p95 = 0.0;  // of the whole frame: 95 of 100 took no longer
        double max = 0.0;
    };
    Summary Summarize() const;

  private:
    struct Entry {
        double seconds;
        FrameTime frame;
    };
    double windowSeconds_;
    std::deque<Entry> recent_;  // oldest first
};

}  // namespace engine::frontend
