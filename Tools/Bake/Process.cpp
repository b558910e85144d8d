/*
 * Runs a tool as a child process with its output caught in a temporary file, which is read back
 * once the child has ended and goes with its folder on return or throw.
 */
#include "Bake/Process.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bake {

std::string run(const std::vector<std::string>& argv, const fs::path& source) {
    TemporaryFolder scratch;
    const fs::path log = scratch.path() / "output.txt";
    // The pointers borrow argv's strings, and execvp needs the closing null.
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) throw Error(source, "cannot start " + argv[0] + ": " + std::strerror(errno));
    if (child == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // _exit skips destructors, so the child does not delete the scratch folder that the parent
        // still reads.
        if (in < 0 || out < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        // Both streams share one file offset, so neither overwrites the other.
        dup2(out, 2);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    std::string printed;
    if (fs::exists(log)) printed = readFile(log);
    // Death by a signal counts as failure too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const std::string tail = printed.size() > 600 ? printed.substr(printed.size() - 600) : printed;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
            throw Error(source, argv[0] + " is not installed (Tools/packages.txt lists it)");
        throw Error(source, argv[0] + " failed: " + tail);
    }
    return printed;
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "qorvane-bake-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

} // namespace bake
