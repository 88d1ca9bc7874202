#include "engine/frontend/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::frontend {

void FrameStats::Add(double seconds, FrameTime frame) {
    recent_.push_back({seconds, frame});
    while (recent_.size() > 1 && recent_.front().seconds < seconds - windowSeconds_)
        recent_.pop_front();
}

FrameStats::Summary FrameStats::Summarize() const {
    Summary summary;
    summary.frames = recent_.size();
    if (recent_.empty())
        return summary;
    summary.seconds = recent_.back().seconds - recent_.front().seconds;
    std::vector<double> totals;
    totals.reserve(recent_.size());
    for (const Entry& entry : recent_) {
        summary.mean.step += entry.frame.step;
        summary.mean.draw += entry.frame.draw;
        summary.mean.present += entry.frame.present;
        totals.push_back(entry.frame.total());
    }
    const double n = static_cast<double>(recent_.size());
    summary.mean.step /= n;
    summary.mean.draw /= n;
    summary.mean.present /= n;
    std::sort(totals.begin(), totals.end());
    // The nearest rank: the smallest time that 95 in 100 frames do not exceed.
    const auto rank = static_cast<std::size_t>(std::ceil(0.95 * n));
    summary.p95 = totals[std::max<std::size_t>(rank, 1) - 1];
    summary.max = totals.back();
    return summary;
}

}  // namespace engine::frontend
