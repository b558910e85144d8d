// Times as the game stores them: whole seconds since the epoch in signed 32 bits, as the host
// clock gives them. After 2038 they wrap, so a difference is taken modulo 2^32 and read as
// signed: it still says how long ago a stored time was, for any gap under 68 years.
#pragma once

#include <cstdint>

namespace StoredTime {

/// `seconds` (any width) in the stored form: its low 32 bits, read as signed.
inline int32_t wrap(int64_t seconds) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(seconds)));
}

/// The seconds from `earlier` to `later`, modulo 2^32 and read as signed; never overflows,
/// whatever the inputs.
inline int32_t elapsed(int64_t later, int64_t earlier) {
    return wrap(static_cast<int64_t>(static_cast<uint64_t>(later) - static_cast<uint64_t>(earlier)));
}

} // namespace StoredTime
