// The real game for the benchmark: started through the scripted-play driver in a fresh data
// folder of its own, driven by the driver's commands and read back through its answers, with
// frames drawn and finished one at a time on the virtual clock. Also the board texts the
// benchmark saves and reads.
#pragma once

#include "Drive/Driver.h"
#include "Engine/Math/Geometry.h"
#include "Rules/GameConstant.h"

#include <rapidjson/document.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

class UIBoardNode;

namespace bench {

// ---- Boards -------------------------------------------------------------------------------------

struct Cell {
    int type = -1, color = -1, level = -1; // type -1: empty
};
using Board = std::array<Cell, GameConstant::BOARD_CELLS>;

inline Cell alien(int color, int level) {
    return {GameConstant::PIECE_TYPE_ALIEN, color, level};
}
inline Cell& at(Board& board, int row, int col) {
    return board[row * GameConstant::BOARD_COLS + col];
}

/// The saved board text: 48 entries "row,col,type,colour,item,level" in row order.
std::string boardText(const Board& board);
/// The cells of a board text; a malformed entry reads as an empty cell.
Board parseBoard(const std::string& text);

/// A one-cell drag from (row, col) to (toRow, toCol).
struct Drag {
    int row, col, toRow, toCol;
};
/// A random alien dragged one cell onto an empty cell or, one time in six (and whenever nothing
/// is empty), onto a partner of its colour and level: combinations win steps back, so mostly
/// plain moves make a game run out of them. Nothing when no alien can move.
std::optional<Drag> randomDrag(const Board& board, std::mt19937& random);

/// The saved values of a game in progress on `board` with `steps` left.
std::vector<std::pair<std::string, std::string>> savedGame(const Board& board, int steps);

// ---- The game -----------------------------------------------------------------------------------

class Session {
public:
    /// Starts the game in a fresh data folder named after `name`, with the opening story and the
    /// tutorial seen and the `saved` values; null (and the reason on standard error) when it fails.
    static std::unique_ptr<Session> start(const std::string& name,
                                          const std::vector<std::pair<std::string, std::string>>& saved);
    /// Ends the game and removes its data folder.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// Sends a command; false (and the answer on standard error) when it fails.
    bool send(const std::string& line);
    /// The driver's `state` answer.
    rapidjson::Document state();
    std::string sheet();
    std::string scene();
    int popup();

    /// Lets `seconds` of game time pass in frames of 1/60 s, drawing every `drawEvery`-th frame
    /// (none when it is 0).
    void pass(double seconds);
    /// Lets time pass 0.1 s at a time until `done` holds or `seconds` have passed; true when it
    /// held.
    template <typename F> bool waitUntil(F&& done, double seconds) {
        for (double waited = 0; waited < seconds; waited += 0.1) {
            if (done()) return true;
            pass(0.1);
        }
        return done();
    }
    /// Presses a button as soon as it shows, within `seconds`; false when it never does.
    bool pressWhenShown(const std::string& name, double seconds = 3);

    /// From the splash to the title, with the weekly prompt a fresh player sees closed.
    bool reachTitle();
    /// From the splash to the game scene through the title's play button (and the offer to
    /// continue a saved game, when there is one), with the board view showing every piece.
    bool enterGame();

    /// The board view of the running scene.
    UIBoardNode* board() const;
    /// A cell's centre in design points.
    eng::Vec2 cellPoint(int row, int col) const;

    /// One drawn frame of 1/60 s, finished.
    void frame();

    /// A touch command at a design point.
    static std::string touch(const char* kind, eng::Vec2 p);

    std::filesystem::path folder;
    std::unique_ptr<drive::Driver> driver;
    int drawEvery = 0; // of the frames pass() runs

private:
    Session() = default;
    long long frames_ = 0;
};

} // namespace bench
