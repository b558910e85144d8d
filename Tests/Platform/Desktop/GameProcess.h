// The real game executable as a child process, for tests of how it starts and stops.
#pragma once

#include "TempFolder.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace test {

/// Polls `done` until it holds or `limit` passes. The limit is generous: it only stops a hung test.
template <typename F> bool pollUntil(F done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class GameProcess {
public:
    enum class Display { Inherit, Offscreen, None };

    GameProcess(const std::vector<std::string>& args, Display display) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const bool drop = display != Display::Inherit &&
                              (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
                               entry.rfind("SDL_VIDEODRIVER=", 0) == 0);
            if (!drop) env.push_back(entry);
        }
        if (display == Display::Offscreen) env.push_back("SDL_VIDEODRIVER=offscreen");
        env.push_back("SDL_AUDIODRIVER=dummy");

        const std::string program = QORVANE_BINARY_DIR "/qorvane";
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        out_ = (folder_.path() / "out").string();
        err_ = (folder_.path() / "err").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The test process may block signals for threads of its own; the game starts with none blocked.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
        if (posix_spawn(&pid_, program.c_str(), &actions, &attr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    ~GameProcess() {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t pid() const { return pid_; }
    void signal(int sig) const { ::kill(pid_, sig); }

    /// The exit status, or -1 when it did not exit in time, or 128 + signal when a signal ended it.
    int waitForExit() {
        if (status_ >= 0 || pid_ <= 0) return status_;
        pollUntil([this] {
            int raw = 0;
            if (waitpid(pid_, &raw, WNOHANG) != pid_) return false;
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            return true;
        });
        return status_;
    }
    bool exited() {
        if (status_ >= 0) return true;
        int raw = 0;
        if (waitpid(pid_, &raw, WNOHANG) != pid_) return false;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return true;
    }
    /// Waits until the game holds the lock of its data folder, which it takes once its signal
    /// handling is in place. False when it exits or never does. Reads the system's lock table, so
    /// the test never holds the lock itself and cannot make the game refuse to start.
    bool waitUntilRunning() {
        return pollUntil([&] { return exited() || holdsFlock(); }) && !exited();
    }

    std::string outputText() const { return read(out_); }
    std::string errorText() const { return read(err_); }
    std::vector<std::string> errorLines() const {
        std::vector<std::string> lines;
        std::istringstream in(errorText());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::vector<std::string> linesContaining(const std::string& part) const {
        std::vector<std::string> found;
        for (const auto& line : errorLines())
            if (line.find(part) != std::string::npos) found.push_back(line);
        return found;
    }

private:
    bool holdsFlock() const {
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);) {
            std::istringstream fields(line);
            std::string number, kind, mode, access;
            pid_t owner = 0;
            if (fields >> number >> kind >> mode >> access >> owner && kind == "FLOCK" && owner == pid_) return true;
        }
        return false;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    TempFolder folder_;
    std::string out_, err_;
    pid_t pid_ = -1;
    int status_ = -1;
};

} // namespace test
