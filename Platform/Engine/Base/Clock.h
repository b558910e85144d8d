// The one clock of the process. It feeds the frame loop, the system time and the host time, so a
// test that installs a virtual clock controls every notion of time at once.
#pragma once

#include <cstdint>
#include <memory>

namespace eng {

class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds on a monotonic scale, for measuring intervals.
    virtual double monotonicSeconds() const = 0;
    /// Wall-clock time in whole seconds since the Unix epoch.
    virtual int64_t epochSeconds() const = 0;

    /// The clock in force (the real one unless a test installed another).
    static Clock& current();
    /// Installs a clock for the whole process; null restores the real one.
    static void install(std::shared_ptr<Clock> clock);
};

/// A clock that moves only when told to. Starts at the given epoch time.
class VirtualClock final : public Clock {
public:
    /// The furthest start from the epoch, either way (about 146 billion years), that leaves the
    /// clock as much again to run before its epoch time would overflow.
    static constexpr int64_t MAX_EPOCH_START = int64_t(1) << 62;

    explicit VirtualClock(int64_t epochStart = 1767225600) : epochStart_(epochStart) {}
    double monotonicSeconds() const override { return elapsed_; }
    int64_t epochSeconds() const override { return epochStart_ + static_cast<int64_t>(elapsed_); }
    /// Moves both scales forward.
    void advance(double seconds) { elapsed_ += seconds; }

private:
    int64_t epochStart_;
    double elapsed_ = 0;
};

} // namespace eng
