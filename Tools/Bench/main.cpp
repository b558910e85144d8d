// qorvane-bench: what a frame, a move and a whole game of the real game cost on this machine,
// each as a ratio against something that the machine's load moves alike, or against what a player
// feels, so that a figure holds or fails for the game's own reasons, however busy the machine.
//
//   1. A full board at rest: the game's frame (update, draw, finish) against the same quads
//      drawn by bare GL from a ready buffer, alternating in rounds; its draw calls, and the heap
//      allocations our code makes in it.
//   2. The worst move: the longest drag on the board into a combination of 14, with its effects
//      and its save, in the main thread's CPU time against the 60 Hz display interval.
//   3. A whole game from the title's play button to the result, with every frame drawn: the 99th
//      percentile of the frames' main-thread CPU times against twice their median.
//   4. First, in child processes: the start-up time and the peak memory against a bare window,
//      and the memory's growth over a long play (Footprint.h).
//
// Everything runs offscreen (SDL_VIDEODRIVER=offscreen) on the virtual clock, in fresh data
// folders under the system's temporary folder. The exit status is 0 when every figure holds.
#include "Allocations.h"
#include "BareGL.h"
#include "Figures.h"
#include "Footprint.h"
#include "Session.h"

#include "Drive/Driver.h"
#include "Engine/Base/Clock.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Director.h"
#include "Engine/View/GLView.h"
#include "Game.h"
#include "Rules/GameManager.h"
#include "UI/Board/UIBoardNode.h"

#include <GLES2/gl2.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// ---- Limits -------------------------------------------------------------------------------------

constexpr double MAX_FRAME_RATIO = 1.2; // the game's frame over bare GL's
constexpr int MAX_DRAW_CALLS = 12;      // in the full board's frame
constexpr double MAX_MOVE_FRAMES = 1.0; // the worst move's CPU time in 60 Hz display intervals
constexpr double MAX_P99_OVER_MEDIAN = 2.0;

/// What a player sees: a move that takes longer than this on the main thread costs a frame.
constexpr double DISPLAY_INTERVAL_SECONDS = 1.0 / 60;

// ---- Sizes of the runs --------------------------------------------------------------------------

constexpr int WARM_UP_FRAMES = 120;
constexpr int ROUNDS = 20;
constexpr int FRAMES_PER_ROUND = 30;
constexpr int MOVE_REPEATS = 15;
constexpr int MAX_GAME_MOVES = 1500;
constexpr int FRAMES_PER_MOVE = 30; // time for a drop and its effects to settle

// ---- Timing -------------------------------------------------------------------------------------

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// ---- Boards -------------------------------------------------------------------------------------

using bench::alien;
using bench::at;
using bench::Board;
using bench::median;
using bench::percentile;
using bench::report;
using bench::Session;

/// Every cell but one taken (a board with none free is out of moves), no two neighbours alike:
/// nothing on it moves until the player does.
Board fullBoard() {
    Board board;
    for (int r = 0; r < GameConstant::BOARD_ROWS; ++r)
        for (int c = 0; c < GameConstant::BOARD_COLS; ++c)
            at(board, r, c) =
                alien((r + 2 * c) % GameConstant::COLOR_COUNT, 1 + (r + c) % GameConstant::MAX_ALIEN_LEVEL);
    at(board, 0, 0) = bench::Cell{};
    return board;
}

/// The worst move's board: a green level 1 alien in the bottom-left corner, an empty way along
/// the bottom row and up the right column to 13 green level 1 aliens at the top, beside 10 green
/// level 2 ones: the longest drag the board allows, ending in a combination of 14.
Board worstMoveBoard() {
    Board board;
    at(board, 0, 0) = alien(GameConstant::PIECE_COLOR_GREEN, 1);
    for (int r = 6; r < 8; ++r)
        for (int c = 0; c < 6; ++c)
            at(board, r, c) = alien(GameConstant::PIECE_COLOR_GREEN, 1);
    at(board, 5, 5) = alien(GameConstant::PIECE_COLOR_GREEN, 1);
    for (int r = 4; r < 6; ++r)
        for (int c = 0; c < 5; ++c)
            at(board, r, c) = alien(GameConstant::PIECE_COLOR_GREEN, 2);
    return board;
}

// ---- 1. A full board at rest ------------------------------------------------------------------

bool fullBoardAtRest() {
    auto s = Session::start("rest", bench::savedGame(fullBoard(), 30));
    if (!s || !s->enterGame()) return false;
    for (int i = 0; i < WARM_UP_FRAMES; ++i)
        s->frame();

    eng::Director& director = eng::Director::instance();
    eng::Renderer& renderer = *director.renderer();
    eng::GLView& view = *director.view();
    const eng::Size drawable = view.drawableSize();
    const bench::BareQuads bare(renderer.lastQuads(), renderer.lastBatches(), static_cast<int>(drawable.width),
                                static_cast<int>(drawable.height), view.viewport(), view.visibleRect());
    const int drawCalls = director.stats().drawCalls;
    std::string runs; // quads per draw call, in drawing order
    for (const eng::DrawBatch& b : renderer.lastBatches())
        runs += (runs.empty() ? "" : " ") + std::to_string(b.quadCount);
    const int quads = director.stats().quads;

    std::vector<double> game, gameCpu, baseline;
    uint64_t allocations = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        for (int i = 0; i < FRAMES_PER_ROUND; ++i) {
            const uint64_t before = bench::allocationCount();
            const double cpu0 = cpuSeconds();
            const auto t0 = Clock::now();
            {
                const bench::Counting counting;
                s->frame();
            }
            const auto t1 = Clock::now();
            gameCpu.push_back(cpuSeconds() - cpu0);
            game.push_back(seconds(t0, t1));
            allocations += bench::allocationCount() - before;
        }
        for (int i = 0; i < FRAMES_PER_ROUND; ++i) {
            const auto t0 = Clock::now();
            bare.draw();
            glFinish();
            baseline.push_back(seconds(t0, Clock::now()));
        }
    }
    const double frameSeconds = median(game), bareSeconds = median(baseline);

    std::printf("Full board at rest: %d quads in %d draw calls (bare GL: %d), %d frames each side\n", quads, drawCalls,
                bare.drawCalls(), ROUNDS * FRAMES_PER_ROUND);
    std::printf("  quads per draw call: %s\n", runs.c_str());
    std::printf("  game frame median %.3f ms (CPU %.3f ms), bare GL median %.3f ms\n", frameSeconds * 1e3,
                median(gameCpu) * 1e3, bareSeconds * 1e3);
    bool holds = report("frame time / bare GL", frameSeconds / bareSeconds, "x", MAX_FRAME_RATIO);
    holds &= report("draw calls in the frame", drawCalls, "", MAX_DRAW_CALLS);
    holds &= report("heap allocations per frame at rest",
                    static_cast<double>(allocations) / (ROUNDS * FRAMES_PER_ROUND), "", 0);
    return holds;
}

// ---- 2. The worst move --------------------------------------------------------------------------

bool worstMove() {
    std::vector<double> cpu, wall;
    for (int repeat = 0; repeat < MOVE_REPEATS; ++repeat) {
        auto s = Session::start("move", bench::savedGame(worstMoveBoard(), 30));
        if (!s || !s->enterGame()) return false;
        for (int i = 0; i < 30; ++i)
            s->frame();
        const std::string before = s->state()["board"].GetString();
        const eng::Vec2 from = s->cellPoint(0, 0), corner = s->cellPoint(0, 5), to = s->cellPoint(5, 5);
        const std::string lines[] = {Session::touch("down", from), Session::touch("move", corner),
                                     Session::touch("move", to), Session::touch("up", to)};
        // The move is every touch event of it and the first frame after, which starts its effects.
        const double cpu0 = cpuSeconds();
        const auto t0 = Clock::now();
        for (const auto& line : lines)
            s->driver->execute(line);
        s->frame();
        wall.push_back(seconds(t0, Clock::now()));
        cpu.push_back(cpuSeconds() - cpu0);
        for (int i = 0; i < 120; ++i)
            s->frame();
        const auto after = s->state();
        if (before == after["board"].GetString()) {
            std::fprintf(stderr, "qorvane-bench: the worst move did not change the board\n");
            return false;
        }
        if (repeat == 0) std::printf("Worst move: the board after it: %s\n", after["board"].GetString());
    }
    const double moveCpu = median(cpu);
    std::printf("  move CPU median %.3f ms (slowest %.3f ms; wall median %.3f ms) over %d runs\n", moveCpu * 1e3,
                *std::max_element(cpu.begin(), cpu.end()) * 1e3, median(wall) * 1e3, MOVE_REPEATS);
    return report("worst move CPU / 60 Hz display interval", moveCpu / DISPLAY_INTERVAL_SECONDS, "frames",
                  MAX_MOVE_FRAMES);
}

// ---- 3. A whole game ----------------------------------------------------------------------------

bool wholeGame() {
    auto s = Session::start("game", {});
    if (!s || !s->enterGame()) return false;
    std::mt19937 random(20260101);
    // The main thread's CPU time is what the game's own work costs; the wall time adds whatever
    // else the machine runs meanwhile, and is printed only for information.
    std::vector<double> frames, wallFrames;
    int moves = 0;
    const auto timedFrame = [&] {
        const double cpu0 = cpuSeconds();
        const auto t0 = Clock::now();
        s->frame();
        wallFrames.push_back(seconds(t0, Clock::now()));
        frames.push_back(cpuSeconds() - cpu0);
    };
    for (int i = 0; i < 60; ++i)
        timedFrame();
    while (moves < MAX_GAME_MOVES) {
        const auto state = s->state();
        if (state["status"].GetInt() != GameConstant::GAME_STATUS_PLAYING || state["popup"].GetInt() != -1) break;
        const auto chosen = bench::randomDrag(bench::parseBoard(state["board"].GetString()), random);
        if (!chosen) break;
        const bench::Drag& drag = *chosen;
        const int row = drag.row, col = drag.col, toRow = drag.toRow, toCol = drag.toCol;
        const eng::Vec2 from = s->cellPoint(row, col), to = s->cellPoint(toRow, toCol);
        s->driver->execute(Session::touch("down", from));
        timedFrame();
        s->driver->execute(Session::touch("move", (from + to) * 0.5f));
        timedFrame();
        s->driver->execute(Session::touch("move", to));
        timedFrame();
        s->driver->execute(Session::touch("up", to));
        for (int i = 0; i < FRAMES_PER_MOVE; ++i)
            timedFrame();
        ++moves;
    }
    // Out of steps: the offer of more is declined, then final scoring runs to the result.
    for (int second = 0; second < 60 && s->state()["status"].GetInt() != GameConstant::GAME_STATUS_OVER; ++second) {
        const int popup = s->state()["popup"].GetInt();
        if (popup != -1 && popup != GameConstant::POPUP_RESULT && !s->send("press btn_popup_close.png") &&
            !s->send("press btn_item_bar_close.png"))
            break;
        for (int i = 0; i < 60; ++i)
            timedFrame();
    }
    const auto state = s->state();
    const double med = median(frames), p99 = percentile(frames, 99);
    std::printf("Whole game: %d drags, %zu frames, status %d, popup %d, score %d, steps left %d\n", moves,
                frames.size(), state["status"].GetInt(), state["popup"].GetInt(), state["score"].GetInt(),
                state["steps"].GetInt());
    std::printf("  frame CPU median %.3f ms, 99th percentile %.3f ms, slowest %.3f ms\n", med * 1e3, p99 * 1e3,
                *std::max_element(frames.begin(), frames.end()) * 1e3);
    std::printf("  frame wall median %.3f ms, 99th percentile %.3f ms, slowest %.3f ms\n", median(wallFrames) * 1e3,
                percentile(wallFrames, 99) * 1e3, *std::max_element(wallFrames.begin(), wallFrames.end()) * 1e3);
    const bool over = state["status"].GetInt() == GameConstant::GAME_STATUS_OVER;
    if (!over) std::printf("  the game did not reach its end\n");
    return report("99th percentile frame CPU / median", p99 / med, "x", MAX_P99_OVER_MEDIAN) && over;
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The children the benchmark starts for its start-up and memory figures.
    if (argc > 1 && std::string(argv[1]) == "--bare-window") return bench::bareWindowChild();
    if (argc > 2 && std::string(argv[1]) == "--soak") return bench::soakChild(std::atoi(argv[2]));
    if (argc > 1) {
        std::fprintf(stderr, "usage: %s\n", argv[0]);
        return 2;
    }
    // The children run first, while this process is still small and has warmed nothing for them.
    bool holds = bench::startUpAndMemory();
    holds &= fullBoardAtRest();
    holds &= worstMove();
    holds &= wholeGame();
    std::printf("%s\n", holds ? "Every figure holds." : "Some figures do not hold.");
    return holds ? 0 : 1;
}
