#include "Harness/Kill.h"

#include "Drive/Driver.h"
#include "Engine/Storage/SettingsStore.h"

#include <cstdio>
#include <unistd.h>

namespace harness {

namespace {

int noticeFd = -1;
int replyFd = -1;

// Tells the harness that a commit is about to happen and waits for its word to go on; a harness
// that means to kill the process inside this save never answers.
void announceCommit() {
    const char notice = 'c';
    if (write(noticeFd, &notice, 1) != 1) return;
    char reply = 0;
    while (read(replyFd, &reply, 1) < 0) {
    }
}

} // namespace

int runKillChild(const std::vector<std::string>& args, int notices, int replies) {
    FILE* answers = drive::takeAnswerStream("qorvane-kill");
    if (!answers) return 1;
    const drive::DriveOptions options = drive::parseDriveOptions(args, desktop::processEnvironment());
    if (options.game.action != desktop::Options::Action::Run) {
        std::fprintf(stderr, "qorvane-kill: %s\n", options.game.error.c_str());
        return 2;
    }
    if (notices >= 0 && replies >= 0) {
        noticeFd = notices;
        replyFd = replies;
        eng::SettingsStore::setCommitHook(announceCommit);
    }
    return drive::serveGame(options, "qorvane-kill", answers);
}

} // namespace harness
