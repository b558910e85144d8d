#include "Footprint.h"

#include "Figures.h"
#include "Processes.h"
#include "Soak.h"

#include "Desktop/Shell.h"
#include "Desktop/Window.h"

#include <GLES2/gl2.h>
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace bench {
namespace {

namespace fs = std::filesystem;

// ---- Limits -------------------------------------------------------------------------------------

constexpr double MAX_START_RATIO = 4;     // the game's first frame over the bare window's
constexpr double MAX_PEAK_ABOVE_MB = 120; // the game's peak above the bare window's
constexpr double GROWTH_TOLERANCE_MB = 2; // resident growth allowed over the long play (see docs)

// ---- Sizes of the runs --------------------------------------------------------------------------

constexpr int START_RUNS = 5; // timed runs of each side, after one of each that warms the caches
constexpr int SOAK_GAMES = 50;
constexpr int STORY_EVERY = 10;      // both stories replayed after games 5, 15, 25, ...
constexpr int SOAK_DRAW_EVERY = 240; // of the soak's frames: one drawn every 4 s of play
constexpr double SOAK_TIMEOUT_SECONDS = 600;

constexpr double MB = 1e6;

struct FirstFrame {
    double seconds = 0; // from just before the process started to its first frame on screen
    Resident resident;  // at that moment
};

/// One run of `argv` with the first-swap probe preloaded; nothing when it shows no frame.
std::optional<FirstFrame> timeFirstFrame(const std::vector<std::string>& argv, const std::string& probe) {
    const char* preloaded = std::getenv("LD_PRELOAD");
    std::string error;
    auto child = Child::spawn(argv,
                              {"LD_PRELOAD=" + (preloaded && *preloaded ? std::string(preloaded) + ":" : "") + probe,
                               "QORVANE_BENCH_FIRST_SWAP_FD=" + std::to_string(REPORT_FD)},
                              &error);
    if (!child) {
        std::fprintf(stderr, "qorvane-bench: %s\n", error.c_str());
        return std::nullopt;
    }
    const auto line = child->readLine(60);
    if (!line) {
        std::fprintf(stderr, "qorvane-bench: %s showed no frame\n", argv[0].c_str());
        return std::nullopt;
    }
    return FirstFrame{std::stod(*line) - child->startedAt(), child->resident()};
}

struct Sample {
    std::string label;
    uint64_t resident = 0, heap = 0;
};

struct Soak {
    std::vector<Sample> samples;
    Resident resident; // at the end of the play
    int drags = 0;
    double seconds = 0;
};

std::optional<Soak> runSoak(const char* self) {
    std::string error;
    auto child = Child::spawn({self, "--soak", std::to_string(SOAK_GAMES)},
                              {"QORVANE_BENCH_REPORT_FD=" + std::to_string(REPORT_FD)}, &error);
    if (!child) {
        std::fprintf(stderr, "qorvane-bench: %s\n", error.c_str());
        return std::nullopt;
    }
    Soak soak;
    while (const auto line = child->readLine(SOAK_TIMEOUT_SECONDS)) {
        std::istringstream in(*line);
        std::string kind;
        in >> kind;
        if (kind == "sample") {
            Sample s;
            in >> s.label >> s.resident >> s.heap;
            soak.samples.push_back(s);
        } else if (kind == "done") {
            in >> soak.drags;
            soak.resident = child->resident();
            soak.seconds = monotonicSeconds() - child->startedAt();
            if (!child->stop(30)) std::fprintf(stderr, "qorvane-bench: the long play did not end cleanly\n");
            return soak;
        }
    }
    std::fprintf(stderr, "qorvane-bench: the long play stopped after %zu samples (run it with --soak %d to see why)\n",
                 soak.samples.size(), SOAK_GAMES);
    return std::nullopt;
}

// The resident memory once the allocator has handed its free pages back: without that, where it
// happened to place the stories' atlases moves the figure by more than 20 MB from one game to the
// next, while what the game holds stays put.
void sample(const std::string& label) {
    malloc_trim(0);
    reportLine("sample " + label + " " + std::to_string(residentOf(getpid()).now) + " " + std::to_string(heapInUse()));
}

} // namespace

int bareWindowChild() {
    std::string error;
    const auto window = desktop::Window::open(desktop::WindowConfig{}, &error);
    if (!window) {
        std::fprintf(stderr, "qorvane-bench: %s\n", error.c_str());
        return 1;
    }
    const eng::Size drawable = window->drawableSize();
    glViewport(0, 0, static_cast<GLsizei>(drawable.width), static_cast<GLsizei>(drawable.height));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    window->swapBuffers();
    for (;;)
        pause(); // until the benchmark has read what it needs and ends the process
}

int soakChild(int games) {
    // SIGTERM, once the peak has been read, ends the play as a return from here, so that the
    // game's data folder goes with it. Blocked before the game starts threads, which inherit that.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    // A player at the last level, who has seen the ending once: both replays are open to them.
    auto s = Session::start("soak", {{"KEY_PLAYER_TOTAL_SCORE", "84700000"}, {"KEY_IS_SHOWN_ENDING", "1"}});
    if (!s || !s->reachTitle()) return 1;
    s->drawEvery = SOAK_DRAW_EVERY;
    s->pass(4); // the menu slides in
    std::mt19937 random(20260102);
    int drags = 0;
    // The warm-up loads everything a game and the stories use and fills the caches that keep it;
    // only growth after it counts. The stories go twice: their atlases are loaded and released
    // each time, and the allocator settles on where they go only at the second round.
    for (int round = 0; round < 2; ++round)
        if (!playWholeGame(*s, random, &drags) || !replayBothStories(*s)) return 1;
    if (!playWholeGame(*s, random, &drags)) return 1;
    sample("warm");
    for (int game = 1; game <= games; ++game) {
        if (!playWholeGame(*s, random, &drags)) return 1;
        if (game % STORY_EVERY == STORY_EVERY / 2 && !replayBothStories(*s)) return 1;
        if (game % 5 == 0) sample(std::to_string(game));
    }
    reportLine("done " + std::to_string(drags));
    int signal = 0;
    sigwait(&stop, &signal); // the benchmark reads the peak while the process still lives
    return 0;
}

bool startUpAndMemory() {
    // The children are this executable again, wherever it was started from.
    const std::string selfPath = desktop::executablePath();
    const char* const self = selfPath.c_str();
    const std::string probe = QORVANE_BENCH_PROBE, game = QORVANE_GAME_EXECUTABLE;
    const fs::path data = fs::temp_directory_path() / ("qorvane-bench-start-" + std::to_string(getpid()));

    // Start-up: bare and game alternate, so a change in the machine's load touches both alike.
    std::vector<double> bare, started;
    Resident bareResident, startedResident;
    for (int run = 0; run <= START_RUNS; ++run) {
        const auto b = timeFirstFrame({self, "--bare-window"}, probe);
        std::error_code ignored;
        fs::remove_all(data, ignored);
        const auto g = timeFirstFrame({game, "--data", data.string()}, probe);
        fs::remove_all(data, ignored);
        if (!b || !g) return false;
        if (run == 0) continue; // the caches' warm-up
        bare.push_back(b->seconds);
        started.push_back(g->seconds);
        bareResident.peak = std::max(bareResident.peak, b->resident.peak);
        startedResident.peak = std::max(startedResident.peak, g->resident.peak);
    }
    const double bareSeconds = median(bare), gameSeconds = median(started);
    std::printf("Start-up: process start to the first frame, median of %d runs each\n", START_RUNS);
    std::printf("  bare window %.1f ms (%.1f to %.1f), game %.1f ms (%.1f to %.1f)\n", bareSeconds * 1e3,
                *std::min_element(bare.begin(), bare.end()) * 1e3, *std::max_element(bare.begin(), bare.end()) * 1e3,
                gameSeconds * 1e3, *std::min_element(started.begin(), started.end()) * 1e3,
                *std::max_element(started.begin(), started.end()) * 1e3);
    bool holds = report("first frame / bare window", gameSeconds / bareSeconds, "x", MAX_START_RATIO);

    const auto soak = runSoak(self);
    if (!soak || soak->samples.size() < 2) return false;
    const double bareMB = static_cast<double>(bareResident.peak) / MB;
    const double peakMB = static_cast<double>(soak->resident.peak) / MB;
    std::printf("Memory: %d whole games (%d drags) and both stories %d times, in %.0f s\n", SOAK_GAMES + 3, soak->drags,
                SOAK_GAMES / STORY_EVERY + 2, soak->seconds);
    std::printf("  peak resident: bare window %.1f MB, game at its first frame %.1f MB, game over the play %.1f MB\n",
                bareMB, static_cast<double>(startedResident.peak) / MB, peakMB);
    holds &= report("peak memory above the bare window's", peakMB - bareMB, "MB", MAX_PEAK_ABOVE_MB);

    std::string trend;
    for (const Sample& s : soak->samples)
        trend += " " + s.label + ":" + std::to_string(std::lround(static_cast<double>(s.resident) / MB));
    std::printf("  resident MB after games%s\n", trend.c_str());
    const Sample& warm = soak->samples.front();
    const Sample& last = soak->samples.back();
    std::printf("  heap in use after the warm-up %.2f MB, after game %s %.2f MB\n", static_cast<double>(warm.heap) / MB,
                last.label.c_str(), static_cast<double>(last.heap) / MB);
    const double growth = (static_cast<double>(last.resident) - static_cast<double>(warm.resident)) / MB;
    holds &= report("resident growth over the play", growth, "MB", GROWTH_TOLERANCE_MB);
    return holds;
}

} // namespace bench
