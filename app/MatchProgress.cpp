/*
 * Turns the running sums into one status line and keeps it redrawn in place on the terminal,
 * limiting how often by the wall time the caller passes in.
 */
#include "app/MatchProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

namespace {

constexpr double kRedrawSeconds = 0.25;

// Rounds to the nearest second and takes negatives as zero: 59.6 gives "1:00", 3725 gives
// "1:02:05".
std::string Clock(double seconds) {
    const auto whole = static_cast<long long>(std::llround(std::max(0.0, seconds)));
    char text[32];
    if (whole >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                      whole % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    }
    return text;
}

}  // namespace

std::string ProgressText(const MatchSums& sums, std::int64_t total, double wallSeconds) {
    std::string text = "sugarduel: " + std::to_string(sums.matches) + " of " +
                       std::to_string(total) + " matches, " + std::to_string(sums.playerWins) +
                       " won by the player";
    if (wallSeconds > 0.0 && sums.matches > 0) {
        char rate[32];
        std::snprintf(rate, sizeof rate, ", %.0fx real time", sums.gameSeconds() / wallSeconds);
        text += rate;
        // Average wall time per finished match times the matches to go: 20 of 100 done in 50 s
        // gives 2.5 * 80 = 200 s, shown as "3:20".
        const double left = wallSeconds / static_cast<double>(sums.matches) *
                            static_cast<double>(total - sums.matches);
        text += ", about " + Clock(left) + " left";
    }
    return text;
}

void MatchProgress::Update(const MatchSums& sums, double wallSeconds) {
    // The first draw, and the first after Erase, skips the wait because drawn_ is false.
    if (!shown_ || (drawn_ && wallSeconds - drawnAt_ < kRedrawSeconds))
        return;
    // Back to the start of the line, the new text, and the rest of the old one cleared.
    out_ << "\r" << ProgressText(sums, total_, wallSeconds) << "\033[K" << std::flush;
    drawn_ = true;
    drawnAt_ = wallSeconds;
}

void MatchProgress::Erase() {
    if (drawn_)
        out_ << "\r\033[K" << std::flush;
    drawn_ = false;
}

}  // namespace app
