// The scripted-play tool's command line: the game's own options and two of its own.
//
//   --data DIR           the data folder (default as the game's)
//   --language CODE      en, ja, zh, cn or fr (default en, so a script plays alike everywhere)
//   --frame WxH          the screen size in pixels (default 640x1024)
//   --clock SECONDS      the virtual clock's start, whole seconds since the epoch, at most 2^62 either way
//   --set KEY=TEXT       saved encrypted under KEY before the game starts; may be repeated
//   --help               prints the usage and exits
//
// Each option takes its value as the next argument or after "=".
#pragma once

#include "Desktop/CommandLine.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace drive {

/// The virtual clock's start when --clock is left out: 2026-01-01 00:00:00 UTC.
constexpr int64_t DEFAULT_CLOCK_EPOCH = 1767225600;

struct DriveOptions {
    /// The game's options; its action is Run, Help or Error (with the reason).
    desktop::Options game;
    int64_t clockEpoch = DEFAULT_CLOCK_EPOCH;
    /// Saved values, in the order given.
    std::vector<std::pair<std::string, std::string>> sets;
};

/// Parses the arguments after the program name. Never exits or prints.
DriveOptions parseDriveOptions(int argc, const char* const* argv, const desktop::Environment& env);
/// The same for arguments held as strings, as a program that starts the tool in-process has them.
DriveOptions parseDriveOptions(const std::vector<std::string>& args, const desktop::Environment& env);
/// The usage text printed by --help.
std::string driveUsageText(const std::string& program);

} // namespace drive
