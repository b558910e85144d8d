// The monkey: the whole game in this process, played by a seeded stream of random events until
// something breaks.
//
// Events are the scripted-play driver's commands: taps and drags anywhere (most drags start on a
// board cell), short and long waits, taps on the centre of a visible button (the scene's and the
// host sheets' alike), the lifecycle events and restarts, which end the game as a kill would and
// start a new driver on the same data folder. One seed gives one stream: a fault found once is
// found again by the same seed and count.
//
// It finds four kinds of fault:
//  - a crash or a sanitizer report, which ends the process (the caller sees it die);
//  - a state the player cannot leave: `stuckEvents` events in a row where nothing of the state
//    (scene, popup, sheet, status, score, coins, steps, board) changes, even after a tap on every
//    visible button and a long wait;
//  - a board view that disagrees with the model: at rest (no finger down, no combination leaving
//    the board, a game being played), every cell shows an image exactly when the model holds a
//    piece there, the image shows that piece and stands on the cell's centre;
//  - a game that does not start again on its own data folder.
#pragma once

#include "Desktop/GameStart.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace harness {

struct MonkeyOptions {
    /// The data folder: it is made when missing and kept as the run leaves it.
    std::string dataDir;
    std::uint64_t seed = 1;
    /// Commands to send in all, restarts included.
    long events = 1000;
    /// Saved before the first start, as the driver's --set KEY=TEXT.
    std::vector<std::string> sets;
    /// Events in a row without a change of state before the monkey tries its way out.
    long stuckEvents = 400;
    /// One in this many events is a restart (0 for none).
    int restartEvery = 500;
};

struct MonkeyReport {
    long events = 0;
    long restarts = 0;
    long boardChecks = 0; // board views compared with their model at rest
    long moves = 0;       // events after which the board changed
    long escapes = 0;     // times the state stood still long enough for the monkey to try its way out
    /// One line for each fault, with the event's number and the last commands sent.
    std::vector<std::string> faults;
};

/// Plays `options.events` events from `options.seed` and reports what went wrong. Every command
/// is written to `trace` when it is not null. Must run in a process with no other driver.
MonkeyReport runMonkey(const MonkeyOptions& options, std::ostream* trace = nullptr,
                       const desktop::ApplicationMaker& make = desktop::makeGameApplication);

/// Where the game's board view, as it stands, disagrees with the board model: a cell whose image
/// is missing, extra or of another piece, or an image away from its cell's centre; "" when they
/// agree or no game board is shown. Meaningful at rest only, with no drag or combination under
/// way.
std::string boardViewDisagreement();

/// The saved values that make an advanced player: the opening and tutorial seen, 50000 coins,
/// and a game in progress on a crowded board with `steps` steps left.
std::vector<std::string> advancedPlayerSets(int steps);

} // namespace harness
