// Scripted play: the whole game in this process, offscreen, on a virtual clock, driven one
// command at a time (see Command.h for the language and state() for what it reads back).
//
// Input takes the mouse's path: a design point becomes a window pixel and goes to the
// application's touch entry, which turns it back into a design point, so the screen policy in
// force is exercised exactly as with a real mouse. Time moves only when a command says so:
// `wait` runs frames of 1/60 s on the virtual clock, without drawing; in the background, when the
// game has stopped its frame loop, no frame runs: the clock moves and the desktop host delivers
// the reminders that fell due, as it does while the game is minimised.
//
// Whole-game tests, screenshots and benchmarks share this driver; the executable
// qorvane-drive reads commands from standard input and writes the answers to standard output.
#pragma once

#include "Desktop/GameStart.h"
#include "Drive/Command.h"
#include "Drive/Options.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace eng {
class VirtualClock;
}
namespace desktop {
class InstanceLock;
class Window;
} // namespace desktop

namespace drive {

class Driver {
public:
    /// Starts the game: makes the data folder and takes its lock, installs a virtual clock at
    /// options.clockEpoch, runs the game's start-up (files, settings, store, HTTP), saves every
    /// --set value encrypted, makes the application with `make`, opens an offscreen window of the
    /// frame's size and launches the game, then runs one frame that shows its first scene. The
    /// process must have no other driver. Null, with a one-line reason in `error`, when any step
    /// fails.
    static std::unique_ptr<Driver> launch(const DriveOptions& options, const desktop::ApplicationMaker& make,
                                          std::string* error);
    /// Ends the scenes and the audio engine and releases the window and the clock. No lifecycle
    /// event is sent: the game ends as a killed process would.
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    /// Runs one command line and returns its answer: one line of JSON, without the line break,
    /// {"ok":true,...} or {"ok":false,"error":"..."}.
    std::string execute(const std::string& line);
    /// Runs a command already read.
    std::string execute(const Command& command);

    eng::Application& application() { return *app_; }
    eng::VirtualClock& clock() { return *clock_; }
    desktop::Window& window() { return *window_; }
    const std::string& dataDir() const { return dataDir_; }

    /// Seconds the frames of `wait` last.
    static constexpr double FRAME_SECONDS = 1.0 / 60;

private:
    Driver() = default;
    std::string wait(double seconds);
    std::string touch(const Command& command);
    std::string press(const std::string& name);
    std::string shot(const std::string& path);
    std::string get(const std::string& key);
    std::string state();

    std::shared_ptr<eng::VirtualClock> clock_;
    std::unique_ptr<desktop::InstanceLock> lock_;
    eng::Application* app_ = nullptr; // kept by its maker
    std::unique_ptr<desktop::Window> window_;
    std::string dataDir_;
    std::map<int, eng::Vec2> fingers_; // fingers down, at their last design point
};

/// {"ok":false,"error":TEXT} as one line.
std::string errorAnswer(const std::string& text);

/// From now on sends whatever is written to standard output (a library, a stray print) to standard
/// error, and returns a stream on the old standard output for the answers alone, so that a reader
/// never sees a line that is not JSON. Null, with a line on standard error naming `tool`, when it
/// cannot.
FILE* takeAnswerStream(const char* tool);

/// Launches the real game with `options` and answers each line of standard input on `answers`, one
/// line each, then ends the process as a kill would: no background event, nothing more saved.
/// Every save is already on disk when it returns. Returns 1, with a line on standard error naming
/// `tool`, only when the game cannot be launched.
int serveGame(const DriveOptions& options, const char* tool, FILE* answers);

} // namespace drive
