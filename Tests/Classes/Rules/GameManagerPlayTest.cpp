// Whole games played by touch on the virtual clock: after every action the view shows the model,
// the saved board is the board on screen, and a restart from the store goes on as the same game.
#include "GameManagerTestSupport.h"

using namespace GameConstant;
using namespace rulestest;

namespace {

struct Snapshot {
    std::string board;
    int score, steps, coins, combo, drop, history, bonus;
    GameStatus status;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshotOf(Session& s) {
    auto& g = *s.game;
    return {s.board(),           g.getScore(),      g.getTotalStep(),
            g.getCoin(),         g.getComboCount(), g.getDropStepCount(),
            g.getHistoryCount(), g.getBonusCount(), g.getGameStatus()};
}

std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
    return out << "score " << s.score << " steps " << s.steps << " coins " << s.coins << " combo " << s.combo
               << " drop " << s.drop << " history " << s.history << " bonus " << s.bonus << " status " << s.status
               << "\n"
               << s.board;
}

/// Restarts from what is on disk and compares with the running game.
void expectSameAfterRestart(Session& s, const MemoryStorage& store, int action) {
    MemoryStorage copy;
    copy.restoreTo(store.values());
    Session again(copy);
    again.resume();
    Snapshot running = snapshotOf(s);
    const Snapshot restarted = snapshotOf(again);
    // A full board without a move is turned into the bonus offer when resumed; that check is
    // the game's own and may come a step earlier than in the running game.
    if (restarted.status == GAME_STATUS_OUT_OF_MOVES && running.status == GAME_STATUS_PLAYING &&
        !s.game->hasValidMove()) {
        running.status = GAME_STATUS_OUT_OF_MOVES;
        running.bonus += 1;
    }
    EXPECT_EQ(restarted, running) << "after action " << action;
    EXPECT_EQ(again.view->shownText(), restarted.board);
}

/// Finds a drag that combines, or any alien with a free cell to go to.
bool findMove(BoardManager& board, Cell& from, Cell& to, bool wantCombination) {
    for (int r1 = 0; r1 < 8; ++r1)
        for (int c1 = 0; c1 < 6; ++c1) {
            if (!board.isPiece(r1, c1)) continue;
            for (int r2 = 0; r2 < 8; ++r2)
                for (int c2 = 0; c2 < 6; ++c2) {
                    const bool combines = board.canCombine(r1, c1, r2, c2);
                    const bool free = !board.getPiece(r2, c2) && board.isAlien(r1, c1);
                    if (wantCombination ? combines : free) {
                        from = {r1, c1};
                        to = {r2, c2};
                        return true;
                    }
                }
        }
    return false;
}

} // namespace

TEST(GameManagerPlay, WholeGamesByTouchFromTheDealToTheLastScoredAlien) {
    for (long seed : {1L, 2L, 3L}) {
        MemoryStorage store;
        store.saveInt("KEY_COIN", 120);
        Session s(store);
        srand48(seed);
        s.deal();
        int combinations = 0;
        int bonuses = 0;
        int undos = 0;
        int items = 0;
        for (int action = 0; action < 400 && s.game->getGameStatus() != GAME_STATUS_OVER; ++action) {
            const long roll = lrand48() % 20;
            auto& board = s.game->getBoardManager();
            Cell from, to;
            if (s.game->getGameStatus() == GAME_STATUS_OUT_OF_MOVES) {
                if (s.game->canShowBonus()) {
                    std::vector<int> blocks;
                    for (int i = 0; i < 48 && blocks.size() < 10; i += 3)
                        if (board.isAlien(i / 6, i % 6)) blocks.push_back(i);
                    s.game->bounsRemoveBlock(blocks);
                    ++bonuses;
                } else {
                    s.game->endGame();
                    s.run(10.0);
                }
            } else if (roll == 0 && s.game->canUndo() && s.game->getCoin() >= 10) {
                s.game->buyUndo();
                ++undos;
            } else if (roll == 1 && s.game->getCoin() >= 10) {
                s.game->buyStep();
            } else if (roll == 2 && s.game->getCoin() >= GAME_ITEM_COST_ARRAY[5] && findMove(board, from, to, false)) {
                // A break over a 3 by 3 area, as the game scene applies it.
                const auto batch = s.game->actionBatch();
                bool first = true;
                for (int r = std::max(from.row - 1, 0); r <= std::min(from.row + 1, 7); ++r)
                    for (int c = std::max(from.col - 1, 0); c <= std::min(from.col + 1, 5); ++c)
                        if (s.game->isAlienPiece(r, c)) {
                            s.game->putItemInBoard(r, c, Piece::createItemPiece(ITEM_TYPE_BREAK), first);
                            first = false;
                        }
                s.game->addCoin(-GAME_ITEM_COST_ARRAY[5]);
                ++items;
            } else if (roll < 14 && findMove(board, from, to, true)) {
                EXPECT_TRUE(s.drag(from, to));
                ++combinations;
            } else if (findMove(board, from, to, false)) {
                EXPECT_FALSE(s.drag(from, to));
            } else {
                s.game->skipStepByOne();
            }
            ASSERT_EQ(s.view->shownText(), s.board()) << "seed " << seed << " action " << action;
            if (s.game->getGameStatus() != GAME_STATUS_ENDING) {
                EXPECT_EQ(store.raw("KEY_BOARD_CURR_DATA_STRING"), s.board()) << action;
            }
            expectSameAfterRestart(s, store, action);
            if (HasFailure()) return;
        }
        EXPECT_EQ(s.game->getGameStatus(), GAME_STATUS_OVER) << seed;
        EXPECT_EQ(s.game->getPlayerLevelManager()->getTotalScore(), s.game->getScore()) << seed;
        EXPECT_GT(combinations, 10) << seed;
        EXPECT_EQ(bonuses, 1) << seed;
        EXPECT_GT(undos + items, 0) << seed;
    }
}
