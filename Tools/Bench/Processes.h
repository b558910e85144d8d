// Child processes for the figures that need a process of their own: each starts cold, so one
// measurement cannot warm another, and its memory is its own.
//
// A child reports through a pipe: the write end is file descriptor REPORT_FD in the child, and the
// child's environment names it (QORVANE_BENCH_REPORT_FD, and QORVANE_BENCH_FIRST_SWAP_FD for the
// first-swap probe). Its standard output and error go to /dev/null.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

/// The report pipe's descriptor in every child.
constexpr int REPORT_FD = 3;

/// Seconds on CLOCK_MONOTONIC, the clock every process of the machine shares.
double monotonicSeconds();

/// A process's resident memory from /proc/PID/status, in bytes (0 when it cannot be read).
struct Resident {
    uint64_t peak = 0; // VmHWM: the most it has held since it started
    uint64_t now = 0;  // VmRSS
};
Resident residentOf(pid_t pid);

/// This process's heap in use, in bytes: malloc's arenas and its large mapped blocks.
uint64_t heapInUse();

/// Writes one line to the report pipe of this process, when it is a child of the benchmark.
void reportLine(const std::string& line);

class Child {
public:
    /// Starts `argv[0]` (a path) with `argv`, this process's environment plus `environment`
    /// ("NAME=VALUE" each, replacing a name already set). Null, and the reason in `error`, when it
    /// cannot start.
    static std::unique_ptr<Child> spawn(const std::vector<std::string>& argv,
                                        const std::vector<std::string>& environment, std::string* error);
    /// Kills the child if it still runs, and reaps it.
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    /// The next line the child reports, without its line break, waiting up to `seconds`; nothing
    /// when the child ends or closes the pipe first, or the time runs out.
    std::optional<std::string> readLine(double seconds);
    /// The child's resident memory now; the child must still run.
    Resident resident() const { return residentOf(pid_); }
    /// Asks the child to end with SIGTERM and reaps it, waiting up to `seconds` before killing it;
    /// true when it ended by itself with status 0.
    bool stop(double seconds);
    /// CLOCK_MONOTONIC seconds just before the child was started.
    double startedAt() const { return startedAt_; }

private:
    Child() = default;
    pid_t pid_ = -1;
    int reportFd_ = -1;
    double startedAt_ = 0;
    std::string buffered_;
};

} // namespace bench
