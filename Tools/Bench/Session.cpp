/*
 * Runs the real game inside this process, drives it with the driver's text commands and reads it
 * back from the JSON of its state answer; it also converts boards to and from the saved text.
 * Session::start gives the game its own data folder and saved values, and enterGame then goes
 * through the title to the game scene, where board and cellPoint have a view to work on. Game time
 * is the driver's clock, which pass moves by a wait command or frame by frame, and frame by one
 * drawn frame. The game is a process-wide instance, so one Session must be destroyed before the
 * next starts.
 */
#include "Session.h"

#include "Engine/Base/Clock.h"
#include "Engine/Scene/Director.h"
#include "Game.h"
#include "Rules/GameManager.h"
#include "UI/Board/UIBoardNode.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace bench {

namespace fs = std::filesystem;

// Row and column come from the index: with six columns, cell 9 is row 1, column 3, and when empty
// it is written as 1,3,-1,-1,-1,-1. The item field is -1 for every cell.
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

// A cell is filled by its entry's place in the text; the row and column inside the entry are read
// but not used, so the entries must come in row order.
Board parseBoard(const std::string& text) {
    Board cells;
    size_t pos = 0;
    for (Cell& c : cells) {
        const size_t end = text.find(';', pos);
        const std::string entry = text.substr(pos, end - pos);
        int r, col, item;
        // sscanf may have set some fields before it stopped, so the whole cell is reset.
        if (std::sscanf(entry.c_str(), "%d,%d,%d,%d,%d,%d", &r, &col, &c.type, &c.color, &item, &c.level) != 6)
            c = Cell{};
        // After the last entry pos stays at the end of the text, so the remaining cells get an
        // empty string, fail to parse and come out empty.
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    return cells;
}

std::optional<Drag> randomDrag(const Board& board, std::mt19937& random) {
    Board cells = board;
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
    // The one-in-six draw is made only when both lists hold something, so how many numbers a call
    // takes from the generator depends on the board.
    const bool combine = !partners.empty() && (plain.empty() || random() % 6 == 0);
    const std::vector<Drag>& drags = combine ? partners : plain;
    if (drags.empty()) return std::nullopt;
    return drags[random() % drags.size()];
}

std::vector<std::pair<std::string, std::string>> savedGame(const Board& board, int steps) {
    return {{"KEY_BOARD_CURR_DATA_STRING", boardText(board)},
            {"KEY_BOARD_GAME_STATUS", std::to_string(GameConstant::GAME_STATUS_PLAYING)},
            {"KEY_BOARD_TOTAL_STEP", std::to_string(steps)}};
}

namespace {

UIBoardNode* findBoard(eng::Node* node) {
    if (!node) return nullptr;
    if (auto* b = dynamic_cast<UIBoardNode*>(node)) return b;
    for (const auto& child : node->children())
        if (auto* b = findBoard(child.get())) return b;
    return nullptr;
}

} // namespace

std::unique_ptr<Session> Session::start(const std::string& name,
                                        const std::vector<std::pair<std::string, std::string>>& saved) {
    auto s = std::unique_ptr<Session>(new Session);
    s->folder = fs::temp_directory_path() / ("qorvane-bench-" + name + "-" + std::to_string(getpid()));
    // A folder of the same name can remain from an earlier process that had this pid, and the game
    // must not start on its data.
    fs::remove_all(s->folder);
    fs::create_directories(s->folder);
    std::vector<std::string> args = {"--data", s->folder.string(),       "--set", "KEY_IS_SHOWN_OPENING=1",
                                     "--set",  "KEY_IS_SHOWN_TUTORIAL=1"};
    for (const auto& [key, value] : saved) {
        args.push_back("--set");
        args.push_back(key + "=" + value);
    }
    const auto options = drive::parseDriveOptions(args, desktop::processEnvironment());
    std::string error;
    s->driver = drive::Driver::launch(options, desktop::makeGameApplication, &error);
    if (!s->driver) {
        std::fprintf(stderr, "qorvane-bench: the game does not start: %s\n", error.c_str());
        return nullptr;
    }
    return s;
}

Session::~Session() {
    // The driver goes first, then the game's instance, and the folder last, when both are done
    // with it. The error code keeps remove_all from throwing out of the destructor.
    driver.reset();
    Game::destroyInstance();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

bool Session::send(const std::string& line) {
    const std::string answer = driver->execute(line);
    if (answer.rfind("{\"ok\":true", 0) == 0) return true;
    std::fprintf(stderr, "qorvane-bench: %s -> %s\n", line.c_str(), answer.c_str());
    return false;
}

rapidjson::Document Session::state() {
    rapidjson::Document d;
    d.Parse(driver->execute("state").c_str());
    return d;
}

std::string Session::sheet() {
    const auto d = state();
    return d.HasMember("sheet") && d["sheet"].IsString() ? d["sheet"].GetString() : "";
}

std::string Session::scene() {
    const auto d = state();
    return d.HasMember("scene") && d["scene"].IsString() ? d["scene"].GetString() : "";
}

int Session::popup() {
    const auto d = state();
    return d.HasMember("popup") && d["popup"].IsInt() ? d["popup"].GetInt() : -1;
}

// The press itself is the condition, tried at once and then every 0.1 s, so the wait ends with the
// first press the driver accepts and the button is not pressed again.
bool Session::pressWhenShown(const std::string& name, double seconds) {
    // Quietly: a button that is still sliding in is not an error yet.
    const bool pressed =
        waitUntil([&] { return driver->execute("press " + name).rfind("{\"ok\":true", 0) == 0; }, seconds);
    if (!pressed) std::fprintf(stderr, "qorvane-bench: %s never showed in %s\n", name.c_str(), scene().c_str());
    return pressed;
}

bool Session::reachTitle() {
    if (!send("wait 6")) return false;
    // A fresh player is first shown the weekly prompt; it is closed as a player would.
    for (int i = 0; i < 3 && !sheet().empty(); ++i)
        if (!send("press host.cancel") || !send("wait 1")) return false;
    if (scene() != "title") {
        std::fprintf(stderr, "qorvane-bench: expected the title, found %s\n", scene().c_str());
        return false;
    }
    return true;
}

bool Session::enterGame() {
    if (!reachTitle()) return false;
    if (!send("press btn_play_large.png") || !send("wait 1")) return false;
    if (popup() == GameConstant::POPUP_CONFIRM_CONTINUE && (!send("press btn_confirm.png") || !send("wait 1")))
        return false;
    send("wait 12"); // the loading page, the menu sliding away and the fade
    if (scene() != "game") {
        std::fprintf(stderr, "qorvane-bench: expected the game, found %s\n", scene().c_str());
        return false;
    }
    // Whatever the view still lacks of the model's pieces (the drop-in may not have shown them
    // all yet) it is given, so that the measured frame always holds the whole board.
    BoardManager& model = Game::getInstance()->getGameManager()->getBoardManager();
    // Only cells where the model has a piece and the view has none are filled, so a piece already
    // showing is not put there twice.
    UIBoardNode* view = board();
    for (int r = 0; r < GameConstant::BOARD_ROWS; ++r)
        for (int c = 0; c < GameConstant::BOARD_COLS; ++c)
            if (model.getPiece(r, c) && !view->getPieceImg(r, c)) view->putPiece(r, c, model.getPiece(r, c), false);
    return true;
}

UIBoardNode* Session::board() const {
    return findBoard(eng::Director::instance().runningScene());
}

// Call it only while the running scene holds a board view, as after enterGame; elsewhere board
// returns null.
eng::Vec2 Session::cellPoint(int row, int col) const {
    UIBoardNode* b = board();
    return b->convertToWorldSpace(b->getGridPosition(row, col));
}

void Session::pass(double seconds) {
    if (drawEvery <= 0 || !eng::Director::instance().isAnimating()) {
        send("wait " + std::to_string(seconds));
        return;
    }
    // Rounded, because the division can fall just short of a whole number: 0.1 s makes 6 frames.
    // frames_ runs on across calls, so from a fresh session with drawEvery 4, two passes of 0.1 s
    // draw the 4th, 8th and 12th frames.
    for (long long i = std::lround(seconds / drive::Driver::FRAME_SECONDS); i > 0; --i) {
        driver->clock().advance(drive::Driver::FRAME_SECONDS);
        const bool drawn = ++frames_ % drawEvery == 0;
        driver->application().frame(drawn);
        if (drawn) glFinish();
    }
}

void Session::frame() {
    driver->clock().advance(drive::Driver::FRAME_SECONDS);
    driver->application().frame(true);
    // glFinish waits until the GL commands are carried out, so a caller timing this method
    // measures the drawing and not just its queuing.
    glFinish();
}

std::string Session::touch(const char* kind, eng::Vec2 p) {
    return std::string(kind) + " " + std::to_string(p.x) + " " + std::to_string(p.y);
}

} // namespace bench
