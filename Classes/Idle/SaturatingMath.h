// 64-bit arithmetic that stops at the limits instead of wrapping: the idle counter's scores and
// prices stop at the largest 64-bit value.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace idle {

inline int64_t addSaturating(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

inline int64_t mulSaturating(int64_t a, int64_t b) {
    int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return product;
}

/// Truncates toward zero; values beyond the 64-bit range stop at its limits, NaN gives 0.
inline int64_t truncateSaturating(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

} // namespace idle
