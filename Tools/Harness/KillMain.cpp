// qorvane-kill: the scripted-play tool killed at random instants of play, purchases and final
// scoring, and started again each time to check that the saved state is whole.
//
//   qorvane-kill --work DIR [--seed N] [--kills N] [--trace FILE]
//
// Prints one line of figures and one line for each fault; the status is 1 when there was a fault.
// The children are this program again, started by the harness as
//   qorvane-kill --child NOTICE_FD REPLY_FD [qorvane-drive's options]
#include "Desktop/Shell.h"
#include "Harness/Kill.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "--child")
        return harness::runKillChild(std::vector<std::string>(argv + 4, argv + argc), std::atoi(argv[2]),
                                     std::atoi(argv[3]));
    harness::KillOptions options;
    options.childTool = desktop::executablePath();
    std::string tracePath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--work" && hasValue) {
            options.workDir = argv[++i];
        } else if (arg == "--seed" && hasValue) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--kills" && hasValue) {
            options.kills = std::atoi(argv[++i]);
        } else if (arg == "--trace" && hasValue) {
            tracePath = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s --work DIR [--seed N] [--kills N] [--trace FILE]\n", argv[0]);
            return 2;
        }
    }
    if (options.workDir.empty()) {
        std::fprintf(stderr, "%s: --work is required\n", argv[0]);
        return 2;
    }
    std::ofstream trace;
    if (!tracePath.empty()) trace.open(tracePath);
    const auto start = std::chrono::steady_clock::now();
    const harness::KillReport report = harness::runKills(options, tracePath.empty() ? nullptr : &trace);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("seed %llu: %d kills (%d while a command ran, %d of them inside a save), %d found before, %d found "
                "after, %d actions (",
                static_cast<unsigned long long>(options.seed), report.kills, report.duringCommand, report.insideSave,
                report.foundBefore, report.foundAfter, report.actions);
    for (int k = 0; k < 5; ++k)
        std::printf("%s%s %d", k ? ", " : "", harness::KILL_ACTION_NAMES[k], report.byKind[k]);
    std::printf("), %zu faults, %.1f s\n", report.faults.size(), seconds);
    for (const std::string& fault : report.faults)
        std::printf("FAULT %s\n", fault.c_str());
    return report.faults.empty() ? 0 : 1;
}
