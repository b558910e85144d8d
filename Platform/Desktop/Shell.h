// The desktop shell: reads the command line, takes the data folder's lock, opens the window and
// runs the frame loop, feeding the window's events to the application.
//
// The loop draws at the application's frame interval and sleeps in the event queue between
// frames. In the background it blocks in the event queue and draws nothing, so a minimised game
// uses no CPU. SIGINT and SIGTERM close the game as the window's close button does: "background"
// (unless already there), then exit with status 0.
#pragma once

#include "Desktop/CommandLine.h"
#include "Desktop/Window.h"

#include <functional>
#include <memory>
#include <string>

namespace desktop {

/// What the shell runs: the window's events, plus start and one frame.
class ShellApp : public WindowEvents {
public:
    /// Called once, with the window open and its context current, before the first frame.
    virtual void start(Window& window, const Options& options) = 0;
    /// Updates and draws one frame into the window; the shell then shows it.
    virtual void frame() = 0;
    /// Seconds between frames.
    virtual double frameInterval() const { return 1.0 / 60; }
};

/// Everything the application needs to know about where it runs.
struct ShellPaths {
    std::string assetsDir; // packaged resources
    std::string dataDir;   // saved game and settings
};

using ShellAppFactory = std::function<std::unique_ptr<ShellApp>(const ShellPaths& paths)>;

/// Runs the game; returns the process's exit status. Prints one line to standard error and returns
/// non-zero for a bad option, a missing display, a data folder that cannot be made or one that
/// another copy of the game holds.
int runShell(int argc, const char* const* argv, const ShellAppFactory& makeApp);

/// The packaged resources: "assets" beside the executable, else `fallback` (the build's own
/// assets folder) when that exists, else "assets" beside the executable all the same.
std::string findAssetsDir(const std::string& executablePath, const std::string& fallback);
/// The running executable's full path ("" when the system cannot tell).
std::string executablePath();

} // namespace desktop
