#pragma once
// How many times a track entry's animation passed time `at` while its track time went from
// `before` (exclusive) to `now` (inclusive): once at most for a single play, once per loop for a
// loop. The animators fire their timed actions this many times per check.
#include <algorithm>
#include <cmath>

namespace actors {
inline int AnimationPasses(float at, float before, float now, float end, bool loop) {
    if (!loop || end <= 0) {
        const float a = std::min(before, end), b = std::min(now, end);
        return a < at && at <= b ? 1 : 0;
    }
    if (at > end) return 0;  // a looping animation never gets there
    // The track times at + k x end (k >= 0) in (before, now].
    const double lastBefore = std::max(std::floor((static_cast<double>(before) - at) / end), -1.0);
    const double lastNow = std::floor((static_cast<double>(now) - at) / end);
    return lastNow > lastBefore ? static_cast<int>(lastNow - lastBefore) : 0;
}
}  // namespace actors
