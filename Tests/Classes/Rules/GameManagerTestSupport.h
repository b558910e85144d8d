// A game in progress over a memory store and a fake board view, with saved games drawn as boards.
#pragma once

#include "Rules/GameManager.h"

#include "RulesTestSupport.h"

#include <gtest/gtest.h>

namespace rulestest {

struct SavedState {
    std::vector<std::string> rows;
    int steps = 30;
    GameConstant::GameStatus status = GameConstant::GAME_STATUS_PLAYING;
    int score = 0;
    int combo = 0;
    int drop = 0;
    int coins = 0;
    int playerTotal = 0;
};

/// Writes a saved game as the game itself would have left it.
inline void writeSavedGame(GameStorage& store, const SavedState& s) {
    BoardManager board;
    drawBoard(board, s.rows);
    store.saveText("KEY_BOARD_CURR_DATA_STRING", board.getDataString());
    store.saveInt("KEY_BOARD_GAME_STATUS", s.status);
    store.saveInt("KEY_BOARD_TOTAL_STEP", s.steps);
    store.saveInt("KEY_BOARD_TOTAL_STEP_PREV", s.steps);
    store.saveInt("KEY_BOARD_SCORE_CURR", s.score);
    store.saveInt("KEY_BOARD_SCORE_PREV", s.score);
    store.saveInt("KEY_BOARD_COMBO_COUNT", s.combo);
    store.saveInt("KEY_BOARD_DROP_STEP_COUNT", s.drop);
    store.saveInt("KEY_COIN", s.coins);
    store.saveInt("KEY_PLAYER_TOTAL_SCORE", s.playerTotal);
}

/// The game as the game scene runs it: built, shown on a view and resumed or dealt.
class Session {
public:
    explicit Session(GameStorage& store, long* clock = nullptr) : store(store) {
        GameServices services;
        services.submitScore = [this](const std::string& name, long value) { submitted.emplace_back(name, value); };
        services.retrieveRanking = [this](const std::string& name) { rankAsked.push_back(name); };
        if (clock) services.currentTime = [clock] { return *clock; };
        game = std::make_unique<GameManager>(store, services);
        game->init();
    }
    /// Attaches a view, as the game scene does when it places the board.
    void show() {
        view = std::make_shared<FakeBoardView>(game->getBoardManager());
        game->addBoardView(
            view, [this] { statusCalls.push_back(game->getGameStatus()); }, [this] { ++notices; });
    }
    void resume() {
        show();
        game->startGame(true);
    }
    void deal() {
        show();
        game->startGame(false);
    }

    /// A drag from one cell to another by touch; true when it ended in a combination.
    bool drag(Cell from, Cell to) {
        if (!game->onTouchBegan(view->world(from.row, from.col))) return false;
        if (!game->onTouchMoved(view->world(to.row, to.col))) return true;
        game->onTouchEnded(view->world(to.row, to.col));
        return false;
    }
    /// Runs frames of 1/60 s for `seconds`.
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60)
            game->update(1.0f / 60);
    }
    std::string board() { return game->getBoardManager().getDataString(); }

    GameStorage& store;
    std::unique_ptr<GameManager> game;
    std::shared_ptr<FakeBoardView> view;
    std::vector<std::pair<std::string, long>> submitted;
    std::vector<std::string> rankAsked;
    std::vector<GameConstant::GameStatus> statusCalls;
    int notices = 0;
};

} // namespace rulestest
