/*
 * Keeps one shared pointer to the clock in force, built as the real one on first use and swapped
 * by install(), which current() dereferences at each call.
 */
#include "Engine/Base/Clock.h"

#include <chrono>

namespace eng {
namespace {
class RealClock final : public Clock {
public:
    double monotonicSeconds() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    int64_t epochSeconds() const override {
        using namespace std::chrono;
        return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    }
};

std::shared_ptr<Clock>& installed() {
    static std::shared_ptr<Clock> clock = std::make_shared<RealClock>();
    return clock;
}
} // namespace

// Fetch it anew for each use: install() may destroy the clock behind a kept reference.
Clock& Clock::current() {
    return *installed();
}

void Clock::install(std::shared_ptr<Clock> clock) {
    installed() = clock ? std::move(clock) : std::make_shared<RealClock>();
}

} // namespace eng
