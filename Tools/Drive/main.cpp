// qorvane-drive: the whole game offscreen on a virtual clock, one command a line on standard
// input, one line of JSON for each on standard output; the game's log goes to standard error.
#include "Drive/Driver.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    // Only answers go to standard output: anything else that writes there (a library, a stray
    // print) is sent to standard error, so a reader never sees a line that is not JSON.
    const int answerFd = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    FILE* answers = answerFd >= 0 ? fdopen(answerFd, "w") : nullptr;
    if (!answers) {
        std::perror("qorvane-drive: standard output");
        return 1;
    }

    const drive::DriveOptions options = drive::parseDriveOptions(argc - 1, argv + 1, desktop::processEnvironment());
    switch (options.game.action) {
    case desktop::Options::Action::Help:
        std::fputs(drive::driveUsageText("qorvane-drive").c_str(), answers);
        std::fclose(answers);
        return 0;
    case desktop::Options::Action::Error:
        std::fprintf(stderr, "qorvane-drive: %s\n", options.game.error.c_str());
        return 2;
    default:
        break;
    }

    std::string error;
    auto driver = drive::Driver::launch(options, desktop::makeGameApplication, &error);
    if (!driver) {
        std::fprintf(stderr, "qorvane-drive: %s\n", error.c_str());
        return 1;
    }
    for (std::string line; std::getline(std::cin, line);) {
        const std::string answer = driver->execute(line);
        std::fputs(answer.c_str(), answers);
        std::fputc('\n', answers);
        std::fflush(answers);
    }
    // The end of input ends the game as a kill would: no background event, nothing more saved.
    // Every save is already on disk when it returns.
    std::fflush(answers);
    std::fflush(stderr);
    _exit(0);
}
