/*
 * Plays the whole game inside this process from text commands and answers each with one line of
 * JSON. Driver::launch sets up the data folder, lock, virtual clock, services, saved values,
 * application and window in that order, and execute then hands each Command to its handler. The
 * handlers share the clock, which only wait moves, and fingers_, which touch and press consult and
 * going to the background empties. serveGame connects this to standard input and the answer
 * stream.
 */
#include "Drive/Driver.h"

#include "Desktop/Host/Install.h"
#include "Desktop/Host/Sheets.h"
#include "Desktop/InstanceLock.h"
#include "Desktop/Shell.h"
#include "Desktop/Window.h"
#include "Drive/Probe.h"
#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/MainQueue.h"
#include "Engine/Base/Missing.h"
#include "Engine/Scene/Director.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/Widgets/Button.h"
#include "GameEngine/DataManager.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <unistd.h>

namespace drive {
namespace {

namespace fs = std::filesystem;
using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// The length is passed on, so a zero byte inside the text does not cut it short. The writer
// escapes quotes and line breaks, which keeps an answer on one line.
void writeString(JsonWriter& out, const std::string& text) {
    out.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

// {"ok":true, then whatever `members` writes, then }.
template <typename F> std::string okAnswer(F&& members) {
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    out.StartObject();
    out.Key("ok");
    out.Bool(true);
    members(out);
    out.EndObject();
    return buffer.GetString();
}

std::string okAnswer() {
    return okAnswer([](JsonWriter&) {});
}

} // namespace

std::string errorAnswer(const std::string& text) {
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    out.StartObject();
    out.Key("ok");
    out.Bool(false);
    out.Key("error");
    writeString(out, text);
    out.EndObject();
    return buffer.GetString();
}

// A step that fails returns null, and the half-built driver is then destroyed by its unique_ptr,
// so ~Driver has to cope with members that were not set yet. The steps that take `error` are left
// to fill it in; the others go through setError.
std::unique_ptr<Driver> Driver::launch(const DriveOptions& options, const desktop::ApplicationMaker& make,
                                       std::string* error) {
    if (options.game.action != desktop::Options::Action::Run) {
        setError(error, options.game.error.empty() ? "nothing to run" : options.game.error);
        return nullptr;
    }
    // Offscreen always: the tool never opens a window on a display. Sound goes nowhere unless the
    // caller chose a driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    std::unique_ptr<Driver> driver(new Driver());
    driver->dataDir_ = options.game.dataDir;
    std::error_code ec;
    fs::create_directories(driver->dataDir_, ec);
    if (ec || !fs::is_directory(driver->dataDir_, ec)) {
        setError(error, "cannot make the data folder " + driver->dataDir_);
        return nullptr;
    }
    driver->lock_ = desktop::InstanceLock::acquire(driver->dataDir_, error);
    if (!driver->lock_) return nullptr;

    driver->clock_ = std::make_shared<eng::VirtualClock>(options.clockEpoch);
    eng::Clock::install(driver->clock_);

    const desktop::GameStartConfig config{desktop::findAssetsDir(desktop::executablePath(), QORVANE_BUILD_ASSETS_DIR),
                                          driver->dataDir_, options.game.languageCode};
    if (!desktop::startGameServices(config, error)) return nullptr;
    // Saved once the services run and before the application is made, so that the game starts with
    // these values in place. The flag `true` is the one get passes when it reads them back.
    for (const auto& [key, text] : options.sets)
        DataManager::getInstance()->saveData(key.c_str(), text, true);

    driver->app_ = desktop::makeApplication(config, make, error);
    if (!driver->app_) return nullptr;

    const desktop::WindowConfig window = desktop::gameWindowConfig(
        *driver->app_, {static_cast<float>(options.game.frameWidth), static_cast<float>(options.game.frameHeight)});
    driver->window_ = desktop::Window::open(window, error);
    if (!driver->window_) return nullptr;

    if (!driver->app_->start(*driver->window_)) {
        setError(error, "the game could not start");
        return nullptr;
    }
    driver->app_->frame(false); // the first scene takes its place; no time passes
    return driver;
}

// The game is ended while its window and clock still exist. The members are destroyed after this
// body in reverse order of declaration, so the lock is let go after the window. clock_ is null
// when launch failed before making it, and then there is nothing to uninstall.
Driver::~Driver() {
    desktop::endGameProcess();
    window_.reset();
    if (clock_) eng::Clock::install(nullptr);
}

std::string Driver::execute(const std::string& line) {
    Command command;
    std::string error;
    if (!parseCommand(line, command, error)) return errorAnswer(error);
    return execute(command);
}

std::string Driver::execute(const Command& command) {
    using Kind = Command::Kind;
    switch (command.kind) {
    case Kind::Wait:
        return wait(command.seconds);
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
    case Kind::Cancel:
        return touch(command);
    case Kind::Press:
        return press(command.text);
    case Kind::Background:
        if (app_->isInBackground()) return errorAnswer("already in the background");
        app_->enterBackground();
        // Without this a finger held before the pause would still count as down: after `down 5 5`,
        // `background`, `foreground`, a second `down 5 5` would be refused.
        fingers_.clear(); // the engine cancelled them
        return okAnswer();
    case Kind::Foreground:
        if (!app_->isInBackground()) return errorAnswer("not in the background");
        app_->enterForeground();
        return okAnswer();
    case Kind::Seed:
        srand48(static_cast<long>(command.seed));
        return okAnswer();
    case Kind::Get:
        return get(command.text);
    case Kind::Shot:
        return shot(command.text);
    case Kind::State:
        return state();
    }
    return errorAnswer("unknown command");
}

std::string Driver::wait(double seconds) {
    // A stopped frame loop runs no frames: the clock moves, and the host delivers the reminders
    // that fell due, as it does while the desktop game is minimised.
    if (app_->isInBackground() || !eng::Director::instance().isAnimating()) {
        clock_->advance(seconds);
        desktop::host::deliverBackgroundNotifications();
        return okAnswer();
    }
    // Whole frames, then one short frame for what is left, so the clock ends exactly `seconds` on.
    const auto whole = static_cast<long long>(seconds / FRAME_SECONDS + 1e-9);
    // The 1e-9 above keeps a quotient that rounds to just under a whole number from losing a
    // frame. `wait 0.02` is 1.2 frames: one pass here, then a short frame of about 0.0033 s. The
    // clock moves before each frame, so the frame sees the time it stands for.
    for (long long i = 0; i < whole; ++i) {
        clock_->advance(FRAME_SECONDS);
        app_->frame(false);
    }
    // Rounding can leave a tiny or slightly negative rest; the tolerance below drops it instead of
    // running an extra frame.
    const double left = seconds - static_cast<double>(whole) * FRAME_SECONDS;
    if (left > 1e-9) {
        clock_->advance(left);
        app_->frame(false);
    }
    return okAnswer();
}

// fingers_ decides what is allowed: a finger must be up for `down` and down for the rest. A
// refused command leaves both the map and the game as they were.
std::string Driver::touch(const Command& command) {
    using Kind = Command::Kind;
    if (app_->isInBackground()) return errorAnswer("the game is in the background");
    const int id = command.finger;
    const auto held = fingers_.find(id);
    if (command.kind == Kind::Down) {
        if (held != fingers_.end()) return errorAnswer("finger " + std::to_string(id) + " is already down");
    } else if (held == fingers_.end()) {
        return errorAnswer("finger " + std::to_string(id) + " is not down");
    }
    // `cancel` carries no point, so the last stored one is used. It is copied here because the
    // erase below makes `held` invalid.
    const eng::Vec2 point = command.kind == Kind::Cancel ? held->second : command.point;
    const eng::Vec2 pixel = window_->designToDrawable(point);
    switch (command.kind) {
    case Kind::Down:
        fingers_[id] = point;
        app_->touchBegan(id, pixel);
        break;
    case Kind::Move:
        held->second = point;
        app_->touchMoved(id, pixel);
        break;
    case Kind::Up:
        fingers_.erase(held);
        app_->touchEnded(id, pixel);
        break;
    default:
        fingers_.erase(held);
        app_->touchCancelled(id, pixel);
        break;
    }
    return okAnswer();
}

// Finds the centre of a button and taps it with finger 0, which must be free. The tap is not
// entered in fingers_, because the finger is up again before the method returns. The answer tells
// that the tap was sent, not that the button acted on it.
std::string Driver::press(const std::string& name) {
    if (app_->isInBackground()) return errorAnswer("the game is in the background");
    if (fingers_.count(0)) return errorAnswer("finger 0 is down");
    eng::Vec2 centre;
    // An open host sheet takes every touch: only its own buttons can be pressed.
    const auto& sheets = desktop::host::Sheets::instance();
    if (const std::string kind = sheets.frontKind(); !kind.empty()) {
        const auto buttons = sheets.frontButtons();
        const auto found = std::find_if(buttons.begin(), buttons.end(), [&](const auto& b) { return b.name == name; });
        if (found == buttons.end()) return errorAnswer("the host's " + kind + " sheet has no button '" + name + "'");
        // No finger reaches a button whose centre lies beyond the screen's edge.
        if (!eng::Director::instance().visibleRect().contains(found->centre))
            return errorAnswer("the host's " + kind + " sheet has its button '" + name + "' off the screen");
        centre = found->centre;
    } else {
        const eng::Button* button = frontButton(shownScene(), name);
        if (!button) return errorAnswer("no visible button '" + name + "'");
        // While a fade runs no scene hears a touch: a press now would be lost without a word.
        const eng::Scene* running = eng::Director::instance().runningScene();
        // The button is looked up first, so a wrong name is reported as such even during a fade.
        // Buttons in the overlay are let through.
        if (running && running->isTransition() && !isInOverlay(*button))
            return errorAnswer("a scene change is under way");
        centre = worldCentre(*button);
    }
    const eng::Vec2 pixel = window_->designToDrawable(centre);
    app_->touchBegan(0, pixel);
    app_->touchEnded(0, pixel);
    return okAnswer();
}

std::string Driver::shot(const std::string& path) {
    if (app_->isInBackground() || !eng::Director::instance().isAnimating())
        return errorAnswer("the game is in the background and draws nothing");
    std::optional<bool> written;
    eng::Director::instance().saveScreenshot(path, [&written](bool ok) { written = ok; });
    // The `true` asks for a drawn frame, which wait does without. The clock is not advanced, so a
    // shot takes no game time.
    app_->frame(true);
    // The result is posted for the next frame; hand it over now, before any time passes.
    eng::MainQueue::drain();
    if (!written) return errorAnswer("no frame was drawn");
    if (!*written) return errorAnswer("cannot write " + path);
    return okAnswer();
}

std::string Driver::get(const std::string& key) {
    // Asked first so that a key that was not saved answers null, while a saved empty text answers
    // "".
    const bool saved = eng::SettingsStore::instance().has(key);
    const std::string text = saved ? DataManager::getInstance()->loadData(key.c_str(), std::string(), true) : "";
    return okAnswer([&](JsonWriter& out) {
        out.Key("value");
        if (saved)
            writeString(out, text);
        else
            out.Null();
    });
}

std::string Driver::state() {
    eng::Scene* scene = shownScene();
    const std::string name = sceneName(scene);
    const std::optional<GameNumbers> numbers = gameNumbers(scene, name);
    return okAnswer([&](JsonWriter& out) {
        out.Key("scene");
        writeString(out, name);
        out.Key("popup");
        out.Int(openPopupKind(scene));
        out.Key("sheet");
        writeString(out, desktop::host::Sheets::instance().frontKind());
        // Takes a pointer to a member, so one lambda writes all four integers. Without numbers the
        // keys stay and hold null, which gives a reader the same keys in every answer.
        const auto number = [&](const char* key, int GameNumbers::*field) {
            out.Key(key);
            if (numbers)
                out.Int((*numbers).*field);
            else
                out.Null();
        };
        number("status", &GameNumbers::status);
        number("score", &GameNumbers::score);
        number("coins", &GameNumbers::coins);
        number("steps", &GameNumbers::steps);
        out.Key("board");
        if (numbers)
            writeString(out, numbers->board);
        else
            out.Null();
        out.Key("labels");
        out.StartArray();
        for (const std::string& text : visibleLabels(scene))
            writeString(out, text);
        out.EndArray();
        out.Key("missing");
        out.StartArray();
        for (const eng::Missing::Entry& entry : eng::Missing::all()) {
            out.StartObject();
            out.Key("kind");
            writeString(out, entry.kind);
            out.Key("name");
            writeString(out, entry.name);
            out.EndObject();
        }
        out.EndArray();
    });
}

FILE* takeAnswerStream(const char* tool) {
    // The copy has to be made before dup2, which closes the old descriptor 1; the answer stream is
    // then opened on the copy.
    const int answerFd = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    FILE* answers = answerFd >= 0 ? fdopen(answerFd, "w") : nullptr;
    if (!answers) std::fprintf(stderr, "%s: standard output: %s\n", tool, std::strerror(errno));
    return answers;
}

int serveGame(const DriveOptions& options, const char* tool, FILE* answers) {
    std::string error;
    auto driver = Driver::launch(options, desktop::makeGameApplication, &error);
    if (!driver) {
        std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
        return 1;
    }
    for (std::string line; std::getline(std::cin, line);) {
        std::fputs(driver->execute(line).c_str(), answers);
        std::fputc('\n', answers);
        // Output to a pipe is held back in the buffer; without the flush a reader that waits for
        // each answer before it sends the next line would wait for ever.
        std::fflush(answers);
    }
    std::fflush(answers);
    std::fflush(stderr);
    // _exit skips destructors, exit handlers and the flushing of streams, so ~Driver does not run
    // and the answers have to be flushed by hand before it.
    _exit(0);
}

} // namespace drive
