// The kill harness: the scripted-play tool run as a child process, killed with SIGKILL at random
// instants and started again on the same data folder, to show that every player action is saved
// whole or not at all.
//
// Two children play in lockstep from identical data folders: the reference, which is never
// killed, and the victim. Both get the same commands (the virtual clock and a reseeded generator
// make them play alike), so the reference's saved values before and after each action are the
// two states the victim may come back with. The victim is killed between two commands or while
// one runs (a wait above all); it is then started again, its saved values are read through
// `get`, and they must equal the values before or after the whole action that was running. The
// reference then takes a copy of the victim's folder and both go on. Every other kill is aimed
// inside a long wait that both get after the action's commands (in final scoring, while the
// scores are counted), so that kills inside a command come however fast the children run.
//
// Actions: a move on the board, an item used from the item bar, extra steps bought with coins,
// coins bought in the sandbox store's sheet, and the last move with the whole final scoring that
// follows it, which counts as one action.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace harness {

struct KillOptions {
    /// The qorvane-drive executable.
    std::string driveTool;
    /// A folder for the two data folders; made when missing.
    std::string workDir;
    std::uint64_t seed = 1;
    /// Kills to make in all.
    int kills = 20;
    /// Steps of each new game, kept small so that final scoring comes often.
    int steps = 3;
};

struct KillReport {
    int kills = 0;
    int duringCommand = 0; // kills after the victim read a command and before it answered
    int foundBefore = 0;   // restarts that found the state before the action
    int foundAfter = 0;    // restarts that found the state after it (and it differed)
    int actions = 0;       // actions run to the end by the reference
    /// Actions run to the end, by kind: move, item, steps, store, final scoring.
    int byKind[5] = {};
    /// One line for each fault.
    std::vector<std::string> faults;
};

/// Names of the action kinds, in KillReport::byKind's order.
extern const char* const KILL_ACTION_NAMES[5];

/// Runs until `options.kills` kills were made and checked, or a fault stops it (a child that does
/// not start or answer stops the run). Every command is written to `trace` when it is not null.
KillReport runKills(const KillOptions& options, std::ostream* trace = nullptr);

} // namespace harness
