/*
 * Starts the game from the command line and drives it until the window closes or a stop signal
 * arrives. runShell() goes through its steps in a fixed order: signal mask, options, data folder,
 * lock, paths, application, window, then runLoop(); later steps use what earlier ones set up, and
 * a failure prints a line and returns a non-zero status. ApplicationEvents stands between window
 * and application during the loop. The signal thread shares just the atomic stop flag and SDL's
 * event queue with the main thread.
 */
#include "Desktop/Shell.h"

#include "Desktop/GameStart.h"
#include "Desktop/Host/Install.h"
#include "Desktop/Host/Spawn.h"
#include "Desktop/InstanceLock.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/TextFormat.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Input/EventListener.h"
#include "Engine/Scene/Director.h"

#include <SDL.h>
#include <algorithm>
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
        // sigwait() needs the signals blocked; unblocked, their default action would end the
        // process before the loop could close the window.
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        std::thread([set] {
            for (;;) {
                int signal = 0;
                if (sigwait(&set, &signal) != 0) continue;
                // The flag is set before the event is pushed, so a loop woken by the event already
                // finds it true. A signal during start-up stays recorded and ends the loop on its
                // first pass, before a frame.
                stopRequested = true;
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit); // wakes a loop that blocks in the event queue
            }
        }).detach();
    });
}

void runLoop(Window& window, eng::Application& app) {
    using clock = std::chrono::steady_clock;
    ApplicationEvents events(app);
    auto next = clock::now();
    while (!window.closed()) {
        if (stopRequested) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            // The quit event is handed to the window directly, as the one pushed by the signal
            // thread may still be unread in the queue.
            window.handle(quit, events);
            break;
        }
        if (window.inBackground()) {
            // No frame runs, but reminders still fall due while the process lives.
            window.waitEvents(events, host::backgroundWaitMilliseconds());
            host::deliverBackgroundNotifications();
            // The schedule restarts here, so the first frame after the return is due at once and
            // background time is not counted as delay.
            next = clock::now();
            continue;
        }
        window.pollEvents(events);
        if (window.closed() || window.inBackground()) continue;
        const auto now = clock::now();
        if (now < next) {
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
            // The cast drops fractions: 0.4 ms left becomes 0, which the minimum raises to 1 so
            // the wait is not empty. An event may end the wait early; the loop then checks the
            // time again.
            window.waitEvents(events, static_cast<int>(std::max<long long>(wait, 1)));
            continue;
        }
        // A frame presents its own picture (the director swaps the buffers once it is drawn); a
        // stopped frame loop draws nothing, so there is no new picture to show either.
        if (eng::Director::instance().isAnimating()) app.frame();
        const double seconds = app.animationInterval() > 0 ? app.animationInterval() : 1.0 / 60;
        // Adding to the due time rather than to now keeps the pace steady: at 1/60 s, a frame due
        // at 100 ms but begun at 105 sets the next for about 116.7. Begun at 200, that would lie
        // in the past, so the next is due at 200.
        next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
        if (next < now) next = now; // after a stall, go on from now instead of racing to catch up
    }
}

} // namespace

int engineKeyCode(int sdlKey) {
    switch (sdlKey) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return static_cast<int>(eng::KeyCode::Back);
    case SDLK_MENU:
    case SDLK_APPLICATION:
        return static_cast<int>(eng::KeyCode::Menu);
    default:
        return -1;
    }
}

void ApplicationEvents::keyPressed(int key) {
    const int code = engineKeyCode(key);
    if (code >= 0) app_.keyPressed(code);
}

void ApplicationEvents::enterBackground() {
    eng::logLine("Shell: background");
    app_.enterBackground();
}

void ApplicationEvents::enterForeground() {
    eng::logLine("Shell: foreground");
    app_.enterForeground();
}

void ApplicationEvents::quit() {
    eng::logLine("Shell: quit");
}

bool isOpenableUrl(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    // The unsigned type matters: as signed char, bytes from 0x80 up would be negative and count as
    // control characters.
    for (const unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return url.size() > 8;
}

bool openInBrowser(const std::string& url) {
    if (!isOpenableUrl(url)) {
        eng::logf("Shell: openURL refused [%s]", eng::logExcerpt(url).c_str());
        return false;
    }
    return host::spawnDetached({"xdg-open", url});
}

std::string executablePath() {
    std::error_code ec;
    const fs::path path = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

std::string findAssetsDir(const std::string& executable, const std::string& fallback) {
    // With an empty executable this is the relative path "assets", so the test below skips it in
    // favour of the fallback, rather than taking a folder of the working directory.
    const fs::path beside = fs::path(executable).parent_path() / "assets";
    std::error_code ec;
    if (!executable.empty() && fs::is_directory(beside, ec)) return beside.string();
    if (!fallback.empty() && fs::is_directory(fallback, ec)) return fallback;
    return beside.string();
}

int runShell(int argc, const char* const* argv, const ApplicationFactory& makeApp) {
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
    // create_directories() returns false for a folder that already exists, so the error code
    // decides rather than its result.
    if (ec || !fs::is_directory(options.dataDir, ec)) {
        std::fprintf(stderr, "%s: cannot make the data folder %s: %s\n", program.c_str(), options.dataDir.c_str(),
                     ec ? ec.message().c_str() : "not a folder");
        return 1;
    }
    std::string error;
    // Held in a local until runShell() returns, so it outlives the window.
    const auto lock = InstanceLock::acquire(options.dataDir, &error);
    if (!lock) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
        return 1;
    }

    ShellPaths paths;
    paths.assetsDir = findAssetsDir(executablePath(), QORVANE_BUILD_ASSETS_DIR);
    paths.dataDir = options.dataDir;
    paths.languageCode = options.languageCode;
    eng::FileUtils::instance().setAssetsRoot(paths.assetsDir);
    eng::FileUtils::instance().setWritablePath(paths.dataDir);

    eng::Application* const app = makeApp(paths);
    if (!app) {
        std::fprintf(stderr, "%s: the game could not start\n", program.c_str());
        return 1;
    }
    app->setLanguageCode(options.languageCode);
    WindowConfig config = gameWindowConfig(*app, {float(options.frameWidth), float(options.frameHeight)});
    config.iconPath = (fs::path(paths.assetsDir) / "icon.png").string();
    auto window = Window::open(config, &error);
    if (!window) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
        return 1;
    }

    int status = 0;
    if (app->start(*window)) {
        runLoop(*window, *app);
    } else {
        std::fprintf(stderr, "%s: the game could not start\n", program.c_str());
        status = 1;
    }
    // Reached after a failed start as well; the window still exists while this runs and is
    // destroyed next.
    endGameProcess();
    window.reset();
    return status;
}

} // namespace desktop
