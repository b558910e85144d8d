// qorvane-monkey: random play of the whole game until something breaks.
//
//   qorvane-monkey --data DIR [--seed N] [--events N] [--advanced] [--trace FILE]
//
// --advanced starts from a player with coins and a crowded board instead of a first run. Prints
// one line of figures and one line for each fault; the status is 1 when there was a fault.
#include "Harness/Monkey.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    harness::MonkeyOptions options;
    std::string tracePath;
    bool advanced = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--data" && hasValue) {
            options.dataDir = argv[++i];
        } else if (arg == "--seed" && hasValue) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--events" && hasValue) {
            options.events = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--trace" && hasValue) {
            tracePath = argv[++i];
        } else if (arg == "--advanced") {
            advanced = true;
        } else {
            std::fprintf(stderr, "usage: %s --data DIR [--seed N] [--events N] [--advanced] [--trace FILE]\n", argv[0]);
            return 2;
        }
    }
    if (options.dataDir.empty()) {
        std::fprintf(stderr, "%s: --data is required\n", argv[0]);
        return 2;
    }
    if (advanced) options.sets = harness::advancedPlayerSets(40);
    std::ofstream trace;
    if (!tracePath.empty()) trace.open(tracePath);

    const auto start = std::chrono::steady_clock::now();
    const harness::MonkeyReport report = harness::runMonkey(options, tracePath.empty() ? nullptr : &trace);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (trace.is_open()) trace.close();
    std::printf("seed %llu%s: %ld events, %ld restarts, %ld moves, %ld board checks, %ld escapes, %zu faults, %.1f s\n",
                static_cast<unsigned long long>(options.seed), advanced ? " (advanced)" : "", report.events,
                report.restarts, report.moves, report.boardChecks, report.escapes, report.faults.size(), seconds);
    for (const std::string& fault : report.faults)
        std::printf("FAULT %s\n", fault.c_str());
    std::fflush(stdout);
    // Like the driver's own tool: the game ends as a killed process would.
    std::_Exit(report.faults.empty() ? 0 : 1);
}
