#include "Desktop/Shell.h"

#include "Desktop/InstanceLock.h"
#include "Engine/Base/Log.h"
#include "Engine/Files/FileUtils.h"

#include <SDL.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>

namespace desktop {
namespace {

namespace fs = std::filesystem;

std::atomic<bool> stopRequested{false};

// Signals are taken by one thread that waits for them, so they never interrupt the game's own
// code and the closing runs on the main thread like a click on the close button. The mask is set
// before SDL or the GL driver start threads of their own, which inherit it.
void watchStopSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        std::thread([set] {
            for (;;) {
                int signal = 0;
                if (sigwait(&set, &signal) != 0) continue;
                stopRequested = true;
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit); // wakes a loop that blocks in the event queue
            }
        }).detach();
    });
}

// Lifecycle lines in the log tell a player's bug report where the game was.
class LoggingEvents final : public WindowEvents {
public:
    explicit LoggingEvents(WindowEvents& app) : app_(app) {}
    void touchBegan(int id, eng::Vec2 p) override { app_.touchBegan(id, p); }
    void touchMoved(int id, eng::Vec2 p) override { app_.touchMoved(id, p); }
    void touchEnded(int id, eng::Vec2 p) override { app_.touchEnded(id, p); }
    void touchCancelled(int id, eng::Vec2 p) override { app_.touchCancelled(id, p); }
    void keyPressed(int key) override { app_.keyPressed(key); }
    void enterBackground() override {
        eng::logLine("Shell: background");
        app_.enterBackground();
    }
    void enterForeground() override {
        eng::logLine("Shell: foreground");
        app_.enterForeground();
    }
    void quit() override {
        eng::logLine("Shell: quit");
        app_.quit();
    }

private:
    WindowEvents& app_;
};

void runLoop(Window& window, ShellApp& app) {
    using clock = std::chrono::steady_clock;
    LoggingEvents events(app);
    const auto interval = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(app.frameInterval() > 0 ? app.frameInterval() : 1.0 / 60));
    auto next = clock::now();
    while (!window.closed()) {
        if (stopRequested) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            window.handle(quit, events);
            break;
        }
        if (window.inBackground()) {
            window.waitEvents(events, -1);
            next = clock::now();
            continue;
        }
        window.pollEvents(events);
        if (window.closed() || window.inBackground()) continue;
        const auto now = clock::now();
        if (now < next) {
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
            window.waitEvents(events, static_cast<int>(std::max<long long>(wait, 1)));
            continue;
        }
        app.frame();
        window.swapBuffers();
        next += interval;
        if (next < now) next = now + interval; // after a stall, go on from now instead of racing
    }
}

} // namespace

std::string executablePath() {
    std::error_code ec;
    const fs::path path = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

std::string findAssetsDir(const std::string& executable, const std::string& fallback) {
    const fs::path beside = fs::path(executable).parent_path() / "assets";
    std::error_code ec;
    if (!executable.empty() && fs::is_directory(beside, ec)) return beside.string();
    if (!fallback.empty() && fs::is_directory(fallback, ec)) return fallback;
    return beside.string();
}

int runShell(int argc, const char* const* argv, const ShellAppFactory& makeApp) {
    watchStopSignals();
    const std::string program = argc > 0 && argv[0] ? fs::path(argv[0]).filename().string() : "qorvane";
    const Options options = parseCommandLine(argc > 0 ? argc - 1 : 0, argv + (argc > 0 ? 1 : 0), processEnvironment());
    switch (options.action) {
    case Options::Action::Help:
        std::fputs(usageText(program).c_str(), stdout);
        return 0;
    case Options::Action::Version:
        std::printf("%s %s\n", program.c_str(), QORVANE_VERSION);
        return 0;
    case Options::Action::Error:
        std::fprintf(stderr, "%s: %s\n", program.c_str(), options.error.c_str());
        return 2;
    case Options::Action::Run:
        break;
    }

    std::error_code ec;
    fs::create_directories(options.dataDir, ec);
    if (ec || !fs::is_directory(options.dataDir, ec)) {
        std::fprintf(stderr, "%s: cannot make the data folder %s: %s\n", program.c_str(), options.dataDir.c_str(),
                     ec ? ec.message().c_str() : "not a folder");
        return 1;
    }
    std::string error;
    const auto lock = InstanceLock::acquire(options.dataDir, &error);
    if (!lock) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
        return 1;
    }

    ShellPaths paths;
    paths.assetsDir = findAssetsDir(executablePath(), QORVANE_BUILD_ASSETS_DIR);
    paths.dataDir = options.dataDir;
    eng::FileUtils::instance().setAssetsRoot(paths.assetsDir);
    eng::FileUtils::instance().setWritablePath(paths.dataDir);

    WindowConfig config;
    config.frame = {float(options.frameWidth), float(options.frameHeight)};
    config.iconPath = (fs::path(paths.assetsDir) / "icon.png").string();
    const auto window = Window::open(config, &error);
    if (!window) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
        return 1;
    }
    const auto app = makeApp(paths);
    app->start(*window, options);
    runLoop(*window, *app);
    return 0;
}

} // namespace desktop
