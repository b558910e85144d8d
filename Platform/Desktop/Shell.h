// The desktop shell: reads the command line, takes the data folder's lock, opens the window and
// runs the frame loop, feeding the window's events to the application.
//
// The loop draws at the application's animation interval and sleeps in the event queue between
// frames. In the background it blocks in the event queue and draws nothing, so a minimised game
// uses no CPU; it wakes only when a scheduled notification falls due. SIGINT and SIGTERM close the game as the window's
// close button does: "background" (unless already there), then exit with status 0.
#pragma once

#include "Desktop/CommandLine.h"
#include "Desktop/Window.h"
#include "Engine/App/Application.h"

#include <functional>
#include <memory>
#include <string>

namespace desktop {

/// Where the game runs, and in which language: set before the application is made.
struct ShellPaths {
    std::string assetsDir;                     // packaged resources
    std::string dataDir;                       // saved game and settings
    int languageCode = eng::Language::English; // the device language the command line chose
};

/// Makes the one application object and returns it to look at; the factory's side keeps it until
/// the process ends. The window does not exist yet: the shell asks the application which GL
/// context it wants, then opens the window and starts it. Null when the game cannot start (the
/// factory logs why).
using ApplicationFactory = std::function<eng::Application*(const ShellPaths& paths)>;

/// Runs the game; returns the process's exit status. Prints one line to standard error and returns
/// non-zero for a bad option, a missing display, a data folder that cannot be made or one that
/// another copy of the game holds, or a game that fails to launch.
int runShell(int argc, const char* const* argv, const ApplicationFactory& makeApp);

/// The window's events as the application's: touches and lifecycle as they are, a key as the
/// engine's key code (Escape and the back key are Back, the menu keys Menu, others are dropped),
/// and a line in the log for each lifecycle event.
class ApplicationEvents final : public WindowEvents {
public:
    explicit ApplicationEvents(eng::Application& app) : app_(app) {}
    void touchBegan(int id, eng::Vec2 point) override { app_.touchBegan(id, point); }
    void touchMoved(int id, eng::Vec2 point) override { app_.touchMoved(id, point); }
    void touchEnded(int id, eng::Vec2 point) override { app_.touchEnded(id, point); }
    void touchCancelled(int id, eng::Vec2 point) override { app_.touchCancelled(id, point); }
    void keyPressed(int key) override;
    void enterBackground() override;
    void enterForeground() override;
    void quit() override;

private:
    eng::Application& app_;
};

/// The engine's key code for an SDL key (Escape and the back key are Back, the menu keys Menu),
/// or -1 for a key the game does not hear.
int engineKeyCode(int sdlKey);

/// Opens an http or https address in the desktop's browser (xdg-open, run directly, not through
/// a shell). Any other address, or one with spaces or control characters, is refused. True when
/// the browser was started.
bool openInBrowser(const std::string& url);
/// True for an address openInBrowser() would pass on.
bool isOpenableUrl(const std::string& url);

/// The packaged resources: "assets" beside the executable, else `fallback` (the build's own
/// assets folder) when that exists, else "assets" beside the executable all the same.
std::string findAssetsDir(const std::string& executablePath, const std::string& fallback);
/// The running executable's full path ("" when the system cannot tell).
std::string executablePath();

} // namespace desktop
