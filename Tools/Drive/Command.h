// One line of the scripted-play language, read into a plain value before anything runs.
//
//   wait SECONDS            0 to MAX_WAIT_SECONDS
//   down X Y [FINGER]       a touch begins at the design point (X, Y)
//   move X Y [FINGER]       it moves
//   up X Y [FINGER]         it ends
//   cancel [FINGER]         it is cancelled where it last was
//   press NAME              the front-most visible button whose normal image is NAME (the
//                           host's sheets name theirs host.ok and host.cancel)
//   background, foreground  the lifecycle events
//   seed N                  reseeds the 48-bit generator (N a whole number, 0 or more)
//   get KEY                 a saved value
//   shot FILE               a screenshot (FILE is the rest of the line)
//   state                   what is on screen and the game's numbers
//
// Words are separated by spaces or tabs; numbers are decimal. FINGER is 0 (the mouse) to
// MAX_FINGER.
#pragma once

#include "Engine/Math/Geometry.h"

#include <string>

namespace drive {

/// The longest single wait: one day of play.
constexpr double MAX_WAIT_SECONDS = 86400;
/// The highest finger number.
constexpr int MAX_FINGER = 9;

struct Command {
    enum class Kind { Wait, Down, Move, Up, Cancel, Press, Background, Foreground, Seed, Get, Shot, State };
    Kind kind = Kind::State;
    double seconds = 0; // wait
    eng::Vec2 point;    // down, move, up: design points
    int finger = 0;     // down, move, up, cancel
    long long seed = 0; // seed
    std::string text;   // press: the image name; get: the key; shot: the file
};

/// Reads one line. False, with a one-line reason in `error`, when it is not a command.
bool parseCommand(const std::string& line, Command& out, std::string& error);

} // namespace drive
