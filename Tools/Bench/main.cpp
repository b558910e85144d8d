// qorvane-bench: what a frame, a move and a whole game of the real game cost on this machine,
// each as a ratio within one run wherever there is something to compare with.
//
//   1. A full board at rest: the game's frame (update, draw, finish) against the same quads
//      drawn by bare GL from a ready buffer, alternating in rounds; its draw calls, and the heap
//      allocations our code makes in it.
//   2. The worst move: the longest drag on the board into a combination of 14, with its effects
//      and its save, in CPU time against the cost of the frame of step 1 (and, for information,
//      against that frame's own CPU time).
//   3. A whole game from the title's play button to the result, with every frame drawn: the 99th
//      percentile of frame times against twice the median.
//
// Everything runs offscreen (SDL_VIDEODRIVER=offscreen) on the virtual clock, in fresh data
// folders under the system's temporary folder. The exit status is 0 when every figure holds.
#include "Allocations.h"
#include "BareGL.h"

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
constexpr double MAX_MOVE_FRAMES = 1.0; // the worst move's CPU time in full-board frames
constexpr double MAX_P99_OVER_MEDIAN = 2.0;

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

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto at = static_cast<size_t>(std::ceil(p / 100 * static_cast<double>(v.size()))) - 1;
    return v[std::min(at, v.size() - 1)];
}

// ---- Boards -------------------------------------------------------------------------------------

struct Cell {
    int type = -1, color = -1, level = -1; // type -1: empty
};
using Board = std::array<Cell, GameConstant::BOARD_CELLS>;

Cell alien(int color, int level) {
    return {GameConstant::PIECE_TYPE_ALIEN, color, level};
}

/// The saved board text: 48 entries "row,col,type,colour,item,level" in row order.
std::string boardText(const Board& board) {
    std::string text;
    for (int at = 0; at < GameConstant::BOARD_CELLS; ++at) {
        const Cell& c = board[at];
        if (at) text += ';';
        text += std::to_string(at / GameConstant::BOARD_COLS) + ',' + std::to_string(at % GameConstant::BOARD_COLS) +
                ',' + std::to_string(c.type) + ',' + std::to_string(c.color) + ",-1," + std::to_string(c.level);
    }
    return text;
}

Cell& at(Board& board, int row, int col) {
    return board[row * GameConstant::BOARD_COLS + col];
}

/// Every cell but one taken (a board with none free is out of moves), no two neighbours alike:
/// nothing on it moves until the player does.
Board fullBoard() {
    Board board;
    for (int r = 0; r < GameConstant::BOARD_ROWS; ++r)
        for (int c = 0; c < GameConstant::BOARD_COLS; ++c)
            at(board, r, c) =
                alien((r + 2 * c) % GameConstant::COLOR_COUNT, 1 + (r + c) % GameConstant::MAX_ALIEN_LEVEL);
    at(board, 0, 0) = Cell{};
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

// ---- The game -----------------------------------------------------------------------------------

class Session {
public:
    /// Starts the game in a fresh data folder with the story and tutorial seen, and `saved` values.
    static std::unique_ptr<Session> start(const std::string& name,
                                          const std::vector<std::pair<std::string, std::string>>& saved) {
        auto s = std::unique_ptr<Session>(new Session);
        s->folder = fs::temp_directory_path() / ("qorvane-bench-" + name + "-" + std::to_string(getpid()));
        fs::remove_all(s->folder);
        fs::create_directories(s->folder);
        std::vector<std::string> args = {"--data", s->folder.string(),       "--set", "KEY_IS_SHOWN_OPENING=1",
                                         "--set",  "KEY_IS_SHOWN_TUTORIAL=1"};
        for (const auto& [key, value] : saved) {
            args.push_back("--set");
            args.push_back(key + "=" + value);
        }
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        const auto options =
            drive::parseDriveOptions(static_cast<int>(argv.size()), argv.data(), desktop::processEnvironment());
        std::string error;
        s->driver = drive::Driver::launch(options, desktop::makeGameApplication, &error);
        if (!s->driver) {
            std::fprintf(stderr, "qorvane-bench: the game does not start: %s\n", error.c_str());
            return nullptr;
        }
        return s;
    }

    ~Session() {
        driver.reset();
        Game::destroyInstance();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    /// Sends a command; false (and the answer on standard error) when it fails.
    bool send(const std::string& line) {
        const std::string answer = driver->execute(line);
        if (answer.rfind("{\"ok\":true", 0) == 0) return true;
        std::fprintf(stderr, "qorvane-bench: %s -> %s\n", line.c_str(), answer.c_str());
        return false;
    }

    rapidjson::Document state() {
        rapidjson::Document d;
        d.Parse(driver->execute("state").c_str());
        return d;
    }

    std::string sheet() {
        const auto d = state();
        return d.HasMember("sheet") && d["sheet"].IsString() ? d["sheet"].GetString() : "";
    }

    std::string scene() {
        const auto d = state();
        return d.HasMember("scene") && d["scene"].IsString() ? d["scene"].GetString() : "";
    }

    /// From the splash to the game scene through the title's play button (and the offer to
    /// continue a saved game, when there is one).
    bool enterGame() {
        if (!send("wait 6")) return false;
        // A fresh player is first shown the weekly prompt; it is closed as a player would.
        for (int i = 0; i < 3 && !sheet().empty(); ++i)
            if (!send("press host.cancel") || !send("wait 1")) return false;
        if (scene() != "title") {
            std::fprintf(stderr, "qorvane-bench: expected the title, found %s\n", scene().c_str());
            return false;
        }
        if (!send("press btn_play_large.png") || !send("wait 1")) return false;
        if (state()["popup"].GetInt() == GameConstant::POPUP_CONFIRM_CONTINUE &&
            (!send("press btn_confirm.png") || !send("wait 1")))
            return false;
        send("wait 12"); // the loading page, the menu sliding away and the fade
        if (scene() != "game") {
            std::fprintf(stderr, "qorvane-bench: expected the game, found %s\n", scene().c_str());
            return false;
        }
        // Whatever the view still lacks of the model's pieces (the drop-in may not have shown them
        // all yet) it is given, so that the measured frame always holds the whole board.
        BoardManager& model = Game::getInstance()->getGameManager()->getBoardManager();
        UIBoardNode* view = board();
        for (int r = 0; r < GameConstant::BOARD_ROWS; ++r)
            for (int c = 0; c < GameConstant::BOARD_COLS; ++c)
                if (model.getPiece(r, c) && !view->getPieceImg(r, c)) view->putPiece(r, c, model.getPiece(r, c), false);
        return true;
    }

    /// The board view of the running scene.
    UIBoardNode* board() const { return findBoard(eng::Director::instance().runningScene()); }

    /// A cell's centre in design points.
    eng::Vec2 cellPoint(int row, int col) const {
        UIBoardNode* b = board();
        return b->convertToWorldSpace(b->getGridPosition(row, col));
    }

    /// One drawn frame of 1/60 s, finished.
    void frame() {
        driver->clock().advance(drive::Driver::FRAME_SECONDS);
        driver->application().frame(true);
        glFinish();
    }

    static std::string touch(const char* kind, eng::Vec2 p) {
        return std::string(kind) + " " + std::to_string(p.x) + " " + std::to_string(p.y);
    }

    fs::path folder;
    std::unique_ptr<drive::Driver> driver;

private:
    Session() = default;
    static UIBoardNode* findBoard(eng::Node* node) {
        if (!node) return nullptr;
        if (auto* b = dynamic_cast<UIBoardNode*>(node)) return b;
        for (const auto& child : node->children())
            if (auto* b = findBoard(child.get())) return b;
        return nullptr;
    }
};

std::vector<std::pair<std::string, std::string>> savedGame(const Board& board, int steps) {
    return {{"KEY_BOARD_CURR_DATA_STRING", boardText(board)},
            {"KEY_BOARD_GAME_STATUS", std::to_string(GameConstant::GAME_STATUS_PLAYING)},
            {"KEY_BOARD_TOTAL_STEP", std::to_string(steps)}};
}

bool report(const char* name, double value, const char* unit, double limit, bool higherFails = true) {
    const bool holds = higherFails ? value <= limit : value >= limit;
    std::printf("%-52s %10.3f %-6s (limit %.3g) %s\n", name, value, unit, limit, holds ? "holds" : "FAILS");
    return holds;
}

// ---- 1. A full board at rest ------------------------------------------------------------------

struct RestFigures {
    double frameSeconds = 0;    // median wall time of the game's frame
    double frameCpuSeconds = 0; // median CPU time of it
    bool holds = false;
};

RestFigures fullBoardAtRest() {
    RestFigures out;
    auto s = Session::start("rest", savedGame(fullBoard(), 30));
    if (!s || !s->enterGame()) return out;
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
    out.frameSeconds = median(game);
    out.frameCpuSeconds = median(gameCpu);
    const double bareSeconds = median(baseline);

    std::printf("Full board at rest: %d quads in %d draw calls (bare GL: %d), %d frames each side\n", quads, drawCalls,
                bare.drawCalls(), ROUNDS * FRAMES_PER_ROUND);
    std::printf("  quads per draw call: %s\n", runs.c_str());
    std::printf("  game frame median %.3f ms (CPU %.3f ms), bare GL median %.3f ms\n", out.frameSeconds * 1e3,
                out.frameCpuSeconds * 1e3, bareSeconds * 1e3);
    bool holds = report("frame time / bare GL", out.frameSeconds / bareSeconds, "x", MAX_FRAME_RATIO);
    holds &= report("draw calls in the frame", drawCalls, "", MAX_DRAW_CALLS);
    holds &= report("heap allocations per frame at rest",
                    static_cast<double>(allocations) / (ROUNDS * FRAMES_PER_ROUND), "", 0);
    out.holds = holds;
    return out;
}

// ---- 2. The worst move --------------------------------------------------------------------------

bool worstMove(const RestFigures& rest) {
    std::vector<double> cpu, wall;
    for (int repeat = 0; repeat < MOVE_REPEATS; ++repeat) {
        auto s = Session::start("move", savedGame(worstMoveBoard(), 30));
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
    std::printf("  move CPU median %.3f ms (wall %.3f ms) over %d runs\n", moveCpu * 1e3, median(wall) * 1e3,
                MOVE_REPEATS);
    std::printf("  worst move CPU / full-board frame CPU: %.3f\n", moveCpu / rest.frameCpuSeconds);
    return report("worst move CPU / full-board frame", moveCpu / rest.frameSeconds, "frames", MAX_MOVE_FRAMES);
}

// ---- 3. A whole game ----------------------------------------------------------------------------

bool wholeGame() {
    auto s = Session::start("game", {});
    if (!s || !s->enterGame()) return false;
    std::mt19937 random(20260101);
    std::vector<double> frames;
    int moves = 0;
    const auto timedFrame = [&] {
        const auto t0 = Clock::now();
        s->frame();
        frames.push_back(seconds(t0, Clock::now()));
    };
    for (int i = 0; i < 60; ++i)
        timedFrame();
    while (moves < MAX_GAME_MOVES) {
        const auto state = s->state();
        if (state["status"].GetInt() != GameConstant::GAME_STATUS_PLAYING || state["popup"].GetInt() != -1) break;
        // A random alien dragged one cell onto an empty cell or a partner of its colour and level.
        const std::string board = state["board"].GetString();
        Board cells;
        size_t pos = 0;
        for (Cell& c : cells) {
            const size_t end = board.find(';', pos);
            const std::string entry = board.substr(pos, end - pos);
            int r, col, item;
            if (std::sscanf(entry.c_str(), "%d,%d,%d,%d,%d,%d", &r, &col, &c.type, &c.color, &item, &c.level) != 6)
                c = Cell{};
            pos = end == std::string::npos ? board.size() : end + 1;
        }
        struct Drag {
            int row, col, toRow, toCol;
        };
        std::vector<Drag> plain, partners;
        static const int steps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
        for (int r = 0; r < GameConstant::BOARD_ROWS; ++r)
            for (int c = 0; c < GameConstant::BOARD_COLS; ++c) {
                const Cell& piece = at(cells, r, c);
                if (piece.type != GameConstant::PIECE_TYPE_ALIEN) continue;
                for (const auto& d : steps) {
                    const int tr = r + d[0], tc = c + d[1];
                    if (tr < 0 || tc < 0 || tr >= GameConstant::BOARD_ROWS || tc >= GameConstant::BOARD_COLS) continue;
                    const Cell& target = at(cells, tr, tc);
                    const bool partner =
                        target.type == piece.type && target.color == piece.color && target.level == piece.level;
                    if (partner) partners.push_back({r, c, tr, tc});
                    if (target.type == -1) plain.push_back({r, c, tr, tc});
                }
            }
        // Mostly plain moves: combinations win steps, and the game must run out of them.
        const bool combine = !partners.empty() && (plain.empty() || random() % 6 == 0);
        const std::vector<Drag>& drags = combine ? partners : plain;
        if (drags.empty()) break;
        const Drag& drag = drags[random() % drags.size()];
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
    std::printf("  frame median %.3f ms, 99th percentile %.3f ms, slowest %.3f ms\n", med * 1e3, p99 * 1e3,
                *std::max_element(frames.begin(), frames.end()) * 1e3);
    const bool over = state["status"].GetInt() == GameConstant::GAME_STATUS_OVER;
    if (!over) std::printf("  the game did not reach its end\n");
    return report("99th percentile frame / median", p99 / med, "x", MAX_P99_OVER_MEDIAN) && over;
}

} // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const RestFigures rest = fullBoardAtRest();
    bool holds = rest.holds;
    holds &= rest.frameCpuSeconds > 0 && worstMove(rest);
    holds &= wholeGame();
    std::printf("%s\n", holds ? "Every figure holds." : "Some figures do not hold.");
    return holds ? 0 : 1;
}
