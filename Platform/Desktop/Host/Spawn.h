// Starting a desktop program directly, never through a shell, so no argument can change what runs.
#pragma once

#include <string>
#include <vector>

namespace desktop::host {

/// Starts `argv[0]` (found along PATH) with the arguments as they are, standard input from
/// /dev/null and no blocked signals, and reaps it whenever it ends. False (and one log line) when
/// it cannot be started.
bool spawnDetached(const std::vector<std::string>& argv);

/// True when `program` is an executable file somewhere along PATH.
bool onPath(const std::string& program);

} // namespace desktop::host
