// The benchmark's arithmetic and its one line per figure.
#pragma once

#include <vector>

namespace bench {

double median(std::vector<double> v);
/// The value at or below which `p` percent of `v` lie (the nearest rank).
double percentile(std::vector<double> v, double p);

/// Prints a figure with its limit and whether it holds (stays at or under the limit); true when
/// it holds.
bool report(const char* name, double value, const char* unit, double limit);

} // namespace bench
