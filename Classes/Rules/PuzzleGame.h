// What the game in progress and the tutorial game share: the score, coin and step arithmetic,
// one combination, one item use, and the piece-by-piece final scoring with its timed steps.
//
// Timed steps run on the frame clock: update(dt) must be called once a frame with the elapsed
// seconds. Steps that fall due within one frame run in order of due time, then of scheduling.
#pragma once

#include "Rules/BoardManager.h"
#include "Rules/BoardViewPort.h"
#include "Rules/GameStorage.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class PuzzleGame {
public:
    /// Status-changed and 20-steps-left notices.
    using Callback = std::function<void()>;

    /// Seconds between one alien's final score and the next.
    static constexpr float FINAL_SCORE_INTERVAL = 0.15f;

    virtual ~PuzzleGame() = default;

    /// Score multiplier of a combo (1 for the first combination); 11 and above use the last entry.
    static float calculateComboMultiplier(int combo);
    /// Points of one combination of aliens of `level`, or of one alien scored alone (chain 1, combo 1).
    static int calculatePieceScore(int level, int chain, int combo);
    /// Coins of a combination: by its chain, plus by its combo.
    static int calculateCoin(int chain, int combo);
    /// Extra steps of a combination: by its chain, plus by its combo.
    static int calculateStep(int chain, int combo);
    /// a + b, held to the int range.
    static int saturatingAdd(int a, int b);

    /// Runs the timed steps that fall due within the next `dt` seconds.
    virtual void update(float dt);

    int getCoin() const { return coin; }
    int getScore() const { return score; }
    int getTotalStep() const { return totalStep; }
    int getComboCount() const { return comboCount; }
    int getBuyStepCount() const { return buyStepCount; }
    GameConstant::GameStatus getGameStatus() const { return gameStatus; }
    int getItemUseCount(int itemIndex) const;

    /// Spends one step; `combined` counts the combo up, otherwise it breaks.
    virtual void reduceTotalStepByOne(bool combined) = 0;
    /// Uses an item on the cell; false, and no change, when it may not be used there.
    virtual bool putItemInBoard(int row, int col, const PiecePtr& item, bool consumeStep);

    // The board view that shows the play board; each does nothing (or answers false or the
    // origin) while no view is installed.
    void setUIBoardVisible(bool visible);
    /// Centre of a cell in world coordinates.
    eng::Vec2 getGridPosition(int row, int col) const;
    /// Every piece of the play board scales in.
    void showPiecesScaleAnimation();
    /// Marks where an item can and cannot be used, as the board that decides item legality says.
    void showItemGridArea(const Piece& item);
    /// Marks a break item's 3 by 3 area around the cell, clipped to the board.
    void showItemBreakGridArea(int row, int col);
    void hideItemGridArea();
    /// The cell under a world point; false outside the board.
    bool isTouchBoard(eng::Vec2 world, int& row, int& col) const;
    /// Whether the item may be used on the cell, as the board that decides item legality says.
    bool canPutItemInBoard(int row, int col, GameConstant::ItemType item, GameConstant::PieceColor color);
    /// The play board's cell holds an alien.
    virtual bool isAlienPiece(int row, int col) const = 0;

protected:
    /// One combination (two aliens) or item drag on the given board and view. `visible` pays the
    /// points, coins and steps and spends the step; the tutorial's mask board runs it without.
    void combineOnBoard(BoardManager& board, BoardViewPort* view, int r1, int c1, int r2, int c2, bool visible);
    /// Applies an item that `rules` allows to `board` and `view`, scoring a break.
    bool applyItem(BoardManager& rules, BoardManager& board, BoardViewPort* view, int row, int col,
                   const PiecePtr& item, bool consumeStep);
    /// Starts final scoring of `board`: each alien, rows 7 to 0 and columns 0 to 5, is counted
    /// FINAL_SCORE_INTERVAL after the one before, then closeFinalScoring runs. Restarting it first
    /// takes back what an interrupted run had counted.
    void scoreBoardPieceByPiece(const BoardManager& board, BoardViewPort* view);
    /// Stops a running final scoring and takes back what it had counted.
    void cancelFinalScoring();
    bool finalScoringRunning() const { return finalScoringActive; }
    /// Points and coins final scoring has counted so far in this run.
    int finalScoreCounted() const { return finalScoreAdded; }
    int finalCoinCounted() const { return finalCoinAdded; }

    /// Runs `step` after `delay` seconds of update().
    void schedule(float delay, std::function<void()> step);
    void cancelScheduled();

    /// The board that decides item legality (the tutorial asks its mask board).
    virtual BoardManager& itemRulesBoard() = 0;
    /// The board and view that items and final scoring act on.
    virtual BoardManager& playBoard() = 0;
    virtual BoardViewPort* playView() = 0;
    /// A new or changed alien was made on the visible board.
    virtual void onPieceMade(const PiecePtr& piece) {}
    /// After an item was used (counters already counted).
    virtual void onItemUsed() {}
    /// Coins of one alien in final scoring.
    virtual int finalCoinFor(int level) const = 0;
    /// Runs when every alien has been counted.
    virtual void closeFinalScoring() = 0;
    /// Saved-value store, or null when nothing is saved.
    virtual GameStorage* storage() { return nullptr; }

    Callback statusChangedCallback;
    Callback stepNoticeCallback;
    std::shared_ptr<BoardViewPort> boardView;
    int buyStepCount = 0;
    int comboCount = 0;
    int score = 0;
    int totalStep = 0;
    int coin = 0;
    std::array<int, GameConstant::ITEM_INDEX_COUNT> itemUseCount{};
    GameConstant::GameStatus gameStatus = GameConstant::GAME_STATUS_OVER;
    int selectedRow = -1;
    int selectedCol = -1;

private:
    struct TimedStep {
        double due;
        long order;
        std::function<void()> step;
    };
    std::vector<TimedStep> timedSteps;
    double clockSeconds = 0;
    long nextOrder = 0;
    bool finalScoringActive = false;
    int finalScoreAdded = 0;
    int finalCoinAdded = 0;
};
