/*
 * Summarises samples by sorting a private copy, leaving the caller's order alone, and prints
 * figures against limits.
 */
#include "Figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // An even count averages the middle two: 1, 2, 4, 9 gives 3.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Ranks start at 1, indices at 0: the 90th percentile of 10 values is index 8.
    const auto at = static_cast<size_t>(std::ceil(p / 100 * static_cast<double>(v.size()))) - 1;
    return v[std::min(at, v.size() - 1)];
}

bool report(const char* name, double value, const char* unit, double limit) {
    const bool holds = value <= limit;
    std::printf("%-52s %10.3f %-6s (limit %.3g) %s\n", name, value, unit, limit, holds ? "holds" : "FAILS");
    return holds;
}

} // namespace bench
