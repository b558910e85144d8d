// Running the sound tools: argument lists only, never a shell, so no file name is ever parsed as
// a command.
#pragma once

#include "Bake/Common.h"

#include <string>
#include <vector>

namespace bake {

/// Runs `argv[0]` (looked up on PATH) with the arguments, standard input closed. Throws Error
/// naming `source` with the tool's name and the tail of what it printed when it fails to run or
/// exits with a status other than 0. Returns what it printed on standard output and error.
std::string run(const std::vector<std::string>& argv, const fs::path& source);

/// A folder of its own under the system's temporary folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

} // namespace bake
