// The kill harness: the scripted-play tool run as a child process, killed with SIGKILL at random
// instants and started again on the same data folder, to show that every player action is saved
// whole or not at all.
//
// Two children play in lockstep from identical data folders: the reference, which is never
// killed, and the victim. Both get the same commands (the virtual clock and a reseeded generator
// make them play alike), so the reference's saved values before and after each action are the
// two states the victim may come back with. The victim is killed between two commands or while
// one runs; it is then started again, its saved values are read through `get`, and they must
// equal the values before or after the whole action that was running. The reference then takes a
// copy of the victim's folder and both go on.
//
// Half of the kills fall inside one of the action's own saves: each child tells the harness of
// every commit of its settings store, its rows written, and waits for a word to go on; the victim
// is held in one of the commits that the reference made over the action's first command that
// saves, and killed there. A quarter are aimed inside a long wait that both get
// after the action's commands (in final scoring, while the scores are counted), so that kills
// inside a command come however fast the children run; the rest fall at random.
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
    /// The qorvane-kill executable, whose child mode runs each child.
    std::string childTool;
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
    /// Kills after the victim had read a command and before it answered: inside one of the
    /// action's saves, inside the long wait after its commands, or inside any command at random.
    int duringCommand = 0;
    /// Of those, kills while the victim was held inside a commit of its settings store, its rows
    /// written and not yet committed.
    int insideSave = 0;
    int foundBefore = 0; // restarts that found the state before the action
    int foundAfter = 0;  // restarts that found the state after it (and it differed)
    int actions = 0;     // actions run to the end by the reference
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

/// The child mode of qorvane-kill: the scripted-play driver on the options `args`, reading
/// commands from standard input and answering on standard output as qorvane-drive does. Before
/// each commit of its settings store it writes one byte to `notices` and waits for one byte from
/// `replies`. Returns the exit status.
int runKillChild(const std::vector<std::string>& args, int notices, int replies);

} // namespace harness
