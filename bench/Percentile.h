#pragma once
// The sample below which `fraction` of the samples lie: a benchmark's median and 99th percentile of frames.

#include <algorithm>
#include <cstddef>
#include <vector>

inline double Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const std::size_t at = std::min(samples.size() - 1, static_cast<std::size_t>(fraction * samples.size()));
    return samples[at];
}
