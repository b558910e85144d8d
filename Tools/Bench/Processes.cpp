/*
 * Starts child processes, takes their reports through a pipe and reads memory figures from /proc
 * and malloc. Child::spawn ties the pipe's write end to REPORT_FD in the child and keeps the read
 * end; the child writes there with reportLine, and the parent collects the lines with readLine. A
 * child ends by itself, through stop, which asks it to finish, or through the destructor, which
 * kills it if it still runs, so a Child must live as long as its process is needed.
 */
#include "Processes.h"

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>

extern char** environ;

namespace bench {

double monotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Resident residentOf(pid_t pid) {
    Resident out;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // "VmHWM:     12345 kB": the kernel's kB are KiB.
        const auto kib = [&] { return std::strtoull(line.c_str() + 6, nullptr, 10) * 1024; };
        // Both names are six characters long, so the number is read from offset 6, and strtoull
        // skips the blanks before it: 12345 kB gives 12,641,280 bytes.
        if (line.rfind("VmHWM:", 0) == 0) out.peak = kib();
        if (line.rfind("VmRSS:", 0) == 0) out.now = kib();
    }
    return out;
}

uint64_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void reportLine(const std::string& line) {
    // Only the variable's presence counts, not its value; without it descriptor 3 could be
    // something unrelated.
    if (!std::getenv("QORVANE_BENCH_REPORT_FD")) return;
    const std::string text = line + "\n";
    if (write(REPORT_FD, text.data(), text.size()) < 0) std::perror("qorvane-bench: report");
}

std::unique_ptr<Child> Child::spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                                    std::string* error) {
    const auto fail = [&](const std::string& why) -> std::unique_ptr<Child> {
        if (error) *error = why + ": " + std::strerror(errno);
        return nullptr;
    };
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return fail("no pipe");

    // The environment: this process's, less the names given, then the given entries.
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::set<std::string> replaced;
    for (const std::string& entry : environment)
        replaced.insert(nameOf(entry));
    std::vector<std::string> ordered;
    for (char** e = environ; *e; ++e)
        if (!replaced.count(nameOf(*e))) ordered.emplace_back(*e);
    ordered.insert(ordered.end(), environment.begin(), environment.end());
    // These arrays hold pointers into the strings of ordered and argCopy, so both must be complete
    // before the addresses are taken and must live until posix_spawn returns.
    std::vector<char*> envp, args;
    for (std::string& entry : ordered)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = argv;
    for (std::string& a : argCopy)
        args.push_back(a.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], REPORT_FD); // the copy stays open across exec

    auto child = std::unique_ptr<Child>(new Child);
    child->startedAt_ = monotonicSeconds();
    const int failed = posix_spawn(&child->pid_, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its own write end, or the pipe would never reach its end and
    // readLine could not notice that the child is gone.
    close(fds[1]);
    if (failed) {
        close(fds[0]);
        // posix_spawn returns its error instead of setting errno, which fail reads. With pid_ back
        // at -1, the destructor that runs on return signals and reaps nothing.
        errno = failed;
        child->pid_ = -1;
        return fail("cannot start " + argv[0]);
    }
    child->reportFd_ = fds[0];
    return child;
}

Child::~Child() {
    if (reportFd_ >= 0) close(reportFd_);
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

bool Child::stop(double seconds) {
    if (pid_ <= 0) return false;
    kill(pid_, SIGTERM);
    const double until = monotonicSeconds() + seconds;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) break;
        if (done < 0 && errno != EINTR) return false;
        if (monotonicSeconds() > until) return false; // the destructor kills it
        usleep(10000);
    }
    // The child is reaped and its number may be reused by another process, so the destructor must
    // not signal it.
    pid_ = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::optional<std::string> Child::readLine(double seconds) {
    const double until = monotonicSeconds() + seconds;
    for (;;) {
        // Bytes past the first line break stay in buffered_ for the next call, so one read holding
        // two lines answers two calls.
        const size_t end = buffered_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        const double left = until - monotonicSeconds();
        if (left <= 0) return std::nullopt;
        pollfd p{reportFd_, POLLIN, 0};
        // The extra millisecond rounds up: with 0.4 ms left, poll waits 1 ms instead of returning
        // at once and spinning until the deadline.
        const int ready = poll(&p, 1, static_cast<int>(left * 1000) + 1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char chunk[256];
        const ssize_t got = read(reportFd_, chunk, sizeof chunk);
        if (got <= 0) return std::nullopt; // the child ended
        buffered_.append(chunk, static_cast<size_t>(got));
    }
}

} // namespace bench
