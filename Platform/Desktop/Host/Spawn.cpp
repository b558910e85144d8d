/*
 * Launches a program with posix_spawnp and leaves a detached thread to collect its exit status, so
 * the caller never waits for it. A separate check searches PATH without starting anything.
 */
#include "Desktop/Host/Spawn.h"

#include "Engine/Base/Log.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace desktop::host {

bool spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    // The pointers borrow from argv, which outlives the spawn call.
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The child starts without the shell's blocked signals.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the log line below uses rc and not errno.
    const int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        eng::logf("Host: cannot start %s: %s", argv[0].c_str(), std::strerror(rc));
        return false;
    }
    // An ended child stays a zombie until it is waited for; waitpid blocks, so it gets its own
    // thread.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // Only bare names are looked up: "tools/view" gives false even if that file exists.
    if (!path || program.empty() || program.find('/') != std::string::npos) return false;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

} // namespace desktop::host
