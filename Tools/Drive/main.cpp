// qorvane-drive: the whole game offscreen on a virtual clock, one command a line on standard
// input, one line of JSON for each on standard output; the game's log goes to standard error.
#include "Drive/Driver.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    FILE* answers = drive::takeAnswerStream("qorvane-drive");
    if (!answers) return 1;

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

    return drive::serveGame(options, "qorvane-drive", answers);
}
