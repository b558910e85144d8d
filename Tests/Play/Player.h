// Journeys that start from a game laid out by hand: a saved game written before the launch and
// continued from the title, so each path begins on a board whose every piece is known. The
// fixture reads the screen as a player does: buttons by their images, the item bar's slots and
// the host's sheets by what they show.
#pragma once

#include "Play/Journey.h"

#include "Drive/Probe.h"
#include "Engine/Armature/Armature.h"
#include "UI/UIMenuItemNode.h"

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace play {

/// A game in progress as the game saves it, to be written with --set before the launch.
struct SavedGame {
    /// Pieces by (row, column), as the board text writes them: "type,colour,item,level".
    std::map<std::pair<int, int>, std::string> pieces;
    int steps = 30;
    int score = 0;
    /// Times the game has run out of steps; at 1 the bonus has had its one offer.
    int bonusCount = 0;

    static std::string alien(int colour, int level) {
        return "0," + std::to_string(colour) + ",-1," + std::to_string(level);
    }

    /// The board text: the 48 cells in order, each "row,col" with its piece's four numbers.
    std::string boardText() const {
        std::string text;
        for (int row = 0; row < GameConstant::BOARD_ROWS; ++row)
            for (int col = 0; col < GameConstant::BOARD_COLS; ++col) {
                if (!text.empty()) text += ';';
                text += std::to_string(row) + "," + std::to_string(col);
                if (const auto found = pieces.find({row, col}); found != pieces.end()) text += "," + found->second;
            }
        return text;
    }

    /// The --set options that save this game, status playing, with an empty undo history.
    std::vector<std::string> args() const {
        const std::vector<std::pair<std::string, std::string>> values = {
            {"KEY_BOARD_CURR_DATA_STRING", boardText()},
            {"KEY_BOARD_GAME_STATUS", std::to_string(GameConstant::GAME_STATUS_PLAYING)},
            {"KEY_BOARD_TOTAL_STEP", std::to_string(steps)},
            {"KEY_BOARD_TOTAL_STEP_PREV", std::to_string(steps)},
            {"KEY_BOARD_SCORE_CURR", std::to_string(score)},
            {"KEY_BOARD_SCORE_PREV", std::to_string(score)},
            {"KEY_BOARD_BONUS_COUNT", std::to_string(bonusCount)},
            {"KEY_BOARD_DROP_STEP_COUNT", "0"},
            {"KEY_BOARD_HISTORY_RECORD_COUNT", "0"},
        };
        std::vector<std::string> out;
        for (const auto& [key, value] : values) {
            out.push_back("--set");
            out.push_back(key + "=" + value);
        }
        return out;
    }
};

/// The piece of one cell in a board text ("type,colour,item,level"), or "" for an empty cell.
inline std::string pieceIn(const std::string& board, int row, int col) {
    std::stringstream cells(board);
    std::string entry;
    for (int at = 0; std::getline(cells, entry, ';'); ++at) {
        if (at != row * GameConstant::BOARD_COLS + col) continue;
        size_t comma = entry.find(',');
        comma = comma == std::string::npos ? comma : entry.find(',', comma + 1);
        return comma == std::string::npos ? "" : entry.substr(comma + 1);
    }
    return "";
}

class Player : public Journey {
protected:
    /// A player past the opening and the tutorial, with these further options.
    void launchPlayer(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--set", "KEY_IS_SHOWN_OPENING=1", "--set", "KEY_IS_SHOWN_TUTORIAL=1"};
        args.insert(args.end(), extra.begin(), extra.end());
        launch(args);
        ASSERT_EQ(pastTheSplash(), "title");
        ok("wait 2"); // the fade and the menu's slide-in
    }
    /// The same with a saved game and a coin balance.
    void launchPlayer(const SavedGame& saved, int coins, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = saved.args();
        args.insert(args.end(), {"--set", "KEY_COIN=" + std::to_string(coins)});
        args.insert(args.end(), extra.begin(), extra.end());
        launchPlayer(args);
    }

    /// From the title into the saved game, once the board has dropped in and takes touches.
    void continueGame() {
        ASSERT_EQ(scene(), "title");
        pressWhenShown("btn_play_large.png");
        ASSERT_TRUE(waitForPopup(GameConstant::POPUP_CONFIRM_CONTINUE, 2)) << popup();
        pressWhenShown("btn_confirm.png");
        ASSERT_TRUE(waitForScene("game", 10)) << scene();
        ok("wait 6");
    }

    std::string board() { return ok("state")["board"].GetString(); }
    std::string piece(int row, int col) { return pieceIn(board(), row, col); }
    std::string saved(const std::string& key) {
        const auto answer = ok("get " + key);
        return answer["value"].IsString() ? answer["value"].GetString() : "(none)";
    }

    /// True when a button with this image is on screen and could be pressed.
    static bool isShown(const std::string& name) { return drive::frontButton(drive::shownScene(), name) != nullptr; }

    /// True when some drawn label, the host's sheets included, reads exactly `text`.
    bool showsLabel(const std::string& text) {
        const auto state = ok("state");
        for (const auto& label : state["labels"].GetArray())
            if (text == label.GetString()) return true;
        return false;
    }

    /// Waits for the host's sheet of this kind; true when it came.
    bool waitForSheet(const std::string& kind, double seconds = 3) {
        return waitUntil([&] { return sheet() == kind; }, seconds);
    }

    // ----- the game scene's item bar, and the shop of either scene

    /// The shop panel is open when its restore button is on screen.
    static bool shopIsOpen() { return isShown("btn_restore_purchase.png"); }

    static UIMenuItemNode* itemBar() {
        UIMenuItemNode* found = nullptr;
        const std::function<void(eng::Node&)> walk = [&](eng::Node& node) {
            if (found) return;
            if (auto* bar = dynamic_cast<UIMenuItemNode*>(&node)) {
                found = bar;
                return;
            }
            for (const auto& child : node.children())
                walk(*child);
        };
        if (eng::Scene* shown = drive::shownScene()) walk(*shown);
        return found;
    }
    /// Where the item bar shows the item of a slot (0 to 3 colour changers, 4 level-up, 5 break).
    static eng::Vec2 slotPoint(int slot) {
        UIMenuItemNode* bar = itemBar();
        if (!bar) return {};
        return slot < 4
                   ? bar->getItemPosition(GameConstant::ITEM_TYPE_DNA, static_cast<GameConstant::PieceColor>(slot))
                   : bar->getItemPosition(static_cast<GameConstant::ItemType>(slot), GameConstant::PIECE_COLOR_NONE);
    }
    /// Opens the item bar from the top bar and waits for it to take touches.
    void openItemBar() {
        pressWhenShown("btn_item.png");
        ok("wait 0.8"); // the top bar slides out, then the item bar in
        ASSERT_TRUE(isShown("btn_popup_close.png")) << buttonList();
    }
    /// Drags a slot's item from the item bar onto a cell of the board.
    void dragItem(int slot, int row, int col) {
        const eng::Vec2 from = slotPoint(slot);
        const eng::Vec2 to = cellPoint(row, col);
        dragAlong({from, (from + to) * 0.5f, to});
        ok("wait 0.6");
    }

    // ----- the title's free-coin character

    /// The invisible button over the free-coin character when the character is on screen.
    static eng::Button* character() {
        eng::Button* found = nullptr;
        const std::function<void(eng::Node&)> walk = [&](eng::Node& node) {
            if (found || !node.isVisible()) return;
            if (auto* body = dynamic_cast<eng::Armature*>(&node);
                body && body->getAnimation()->currentMovementID() == "item_video") {
                for (const auto& sibling : node.parent()->children())
                    if (auto* hit = dynamic_cast<eng::Button*>(sibling.get())) found = hit;
                return;
            }
            for (const auto& child : node.children())
                walk(*child);
        };
        if (eng::Scene* shown = drive::shownScene()) walk(*shown);
        if (!found) return nullptr;
        const eng::Vec2 at = drive::worldCentre(*found);
        return at.x > 0 && at.x < Game::SCREEN_SIZE.x ? found : nullptr;
    }
    /// Touches the character, which opens the free-coin offer.
    void tapCharacter() {
        eng::Button* hit = character();
        ASSERT_TRUE(hit);
        touch("down", drive::worldCentre(*hit));
        touch("up", drive::worldCentre(*hit));
        ok("wait 0.6");
    }
};

} // namespace play
