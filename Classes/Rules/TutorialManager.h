// The scripted tutorial: a small game on its own boards with the combining, item and scoring
// rules of the real game, but no drops, history, bonus, validity test or saving.
//
// Every scripted piece also goes on an invisible mask board, as a copy when the player may use it
// or as a stone when it is masked. The mask board combines from 2 aliens and decides every drag;
// the visible board mirrors the drag and applies the real combination. Each script step lets
// exactly one piece be lifted and, on some steps, only one cell keep it.
#pragma once

#include "Rules/PuzzleGame.h"

#include <vector>

namespace eng {
class Node;
}

class GameManager;

/// What the finger shows the player at a script step.
struct TutorialHint {
    enum Kind {
        NONE,        ///< no finger
        DRAG,        ///< drag from cells[0] to cells[1]
        TRACED_PATH, ///< drag along every cell of `cells`, in order
        ITEM,        ///< open the item bar, then drag the item of `item` and `color` onto cells[0]
        SKIP,        ///< press the skip-step button, then confirm
    };
    Kind kind = NONE;
    std::vector<Cell> cells;
    GameConstant::ItemType item = GameConstant::ITEM_TYPE_NONE;
    GameConstant::PieceColor color = GameConstant::PIECE_COLOR_NONE;
};

class TutorialManager : public PuzzleGame {
public:
    /// Steps and coins of a tutorial game.
    static constexpr int START_STEPS = 6;
    static constexpr int START_COINS = 100;

    /// `gameManager` (the player's real game, whose levels grant the final-coin bonuses) must
    /// outlive the tutorial. Call init() once before use.
    explicit TutorialManager(GameManager& gameManager);

    /// Once only: creates both boards (the mask board combines from 2) and resets everything.
    void init();
    /// Shows the tutorial on `view` (built over getBoard()) and `hiddenView` (built over
    /// getHiddenBoard(), at the same place; it is hidden here and never shown), replacing any
    /// earlier pair, and keeps the two callbacks.
    void addBoardView(std::shared_ptr<BoardViewPort> view, std::shared_ptr<BoardViewPort> hiddenView,
                      Callback statusCallback, Callback noticeCallback);
    /// Builds the visible view over getBoard() and the hidden one over getHiddenBoard(), both at
    /// `position` of `parent` (z 2005), and hands them to addBoardView().
    void addBoardToNode(eng::Node* parent, eng::Vec2 position, Callback statusCallback, Callback noticeCallback);
    /// Detaches the visible view from its parent.
    void removeBoard();
    /// A new tutorial game: 100 tutorial coins, 6 steps, playing.
    void startGame();
    /// Makes `step` the current script step and lays out its pieces.
    void setupTutorial(int step);
    /// The finger hint of a script step (0 to 11); NONE for any other.
    static const TutorialHint& getTutorialHint(int step);
    /// Puts a piece on the visible board and view; on the mask board as a copy, or as a stone
    /// when `masked`.
    void putPieceInBoard(int row, int col, const PiecePtr& piece, bool masked);

    bool onTouchBegan(eng::Vec2 world);
    bool onTouchMoved(eng::Vec2 world);
    void onTouchEnded(eng::Vec2 world);
    /// The touch was taken away: the lifted piece goes back, nothing is spent.
    void onTouchCancelled();
    /// One board's combination; `visible` pays and spends the step.
    void combinePieces(BoardManager& board, BoardViewPort* view, int r1, int c1, int r2, int c2, bool visible);

    void reduceTotalStepByOne(bool combined) override;
    void skipStepByOne() { reduceTotalStepByOne(false); }
    void setGameStatus(GameConstant::GameStatus status);
    /// Final scoring of the visible board; the real player's coin bonuses apply, nothing else of
    /// the player's changes.
    void endGame();
    /// Tutorial coins, never below 0.
    void addCoin(int n);
    void buyStep();
    void resetData();
    void resetBoard();
    void resetHiddenBoard();

    int getTutorialCoin() const { return coin; }
    int getTutorialScore() const { return score; }
    int getTutorialStep() const { return tutorialStep; }
    bool isAlienPiece(int row, int col) const override { return board->isAlien(row, col); }
    bool isTouchPiece(eng::Vec2 world, int& row, int& col) const;

    BoardManager& getBoard() { return *board; }
    BoardManager& getHiddenBoard() { return *hiddenBoard; }

protected:
    BoardManager& itemRulesBoard() override { return *hiddenBoard; }
    BoardManager& playBoard() override { return *board; }
    BoardViewPort* playView() override { return boardView.get(); }
    int finalCoinFor(int level) const override;
    void closeFinalScoring() override;

private:
    GameManager& gameManager;
    std::unique_ptr<BoardManager> board;
    std::unique_ptr<BoardManager> hiddenBoard;
    std::shared_ptr<BoardViewPort> hiddenBoardView;
    int tutorialStep = -1;
    bool initialised = false;
};
