// The game in progress: the board model, the player levels, score, coins, steps, combo, the
// warning and drop cycle, items, undo history, the once-per-game bonus, final scoring, saving,
// discoveries for the album, the free-coin timer and the leaderboard side.
//
// Every player action is one saved batch: a kill at any instant leaves the saved state as it
// was before the action or after it. The saved board is always the board on screen.
#pragma once

#include "Rules/GameCenterListener.h"
#include "Rules/PlayerLevelManager.h"
#include "Rules/PuzzleGame.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// The services outside the rules that the game in progress calls. An empty function does nothing.
struct GameServices {
    /// Sends a score to a leaderboard.
    std::function<void(const std::string& leaderboard, long score)> submitScore;
    /// Asks for the player's rank on a leaderboard; the answer arrives as onGameCenterRankRetrieved.
    std::function<void(const std::string& leaderboard)> retrieveRanking;
    /// Registers the listener for game-service results.
    std::function<void(GameCenterListener* listener)> setGameCenterListener;
    /// Whole seconds of the host's clock; the engine clock when empty.
    std::function<long()> currentTime;
};

namespace eng {
class Node;
}

class GameManager : public PuzzleGame, public GameCenterListener {
public:
    static constexpr const char* LEADERBOARD_HIGHEST_SCORE = "qorvane_highest_score";
    static constexpr const char* LEADERBOARD_LEVEL_7 = "qorvane_level_7_combined";
    /// Seconds between two free-coin claims.
    static constexpr int FREE_COIN_INTERVAL = 1800;
    /// Coins per step pack or undo, and steps per pack and per bonus.
    static constexpr int STEP_PACK_PRICE = 10;
    static constexpr int UNDO_PRICE = 10;
    static constexpr int STEP_PACK_SIZE = 30;
    static constexpr int BONUS_STEPS = 30;
    static constexpr int MAX_HISTORY = 10;

    /// `storage` must outlive the manager. Call init() once before use.
    explicit GameManager(GameStorage& storage, GameServices services = {});

    /// Once only: creates the board and the player levels, registers for game-service results,
    /// recomputes the free-coin timer, resets the game and loads the saved state.
    void init();

    // The board view -------------------------------------------------------------------------
    /// Shows the game on `view` (a view built over getBoardManager(), already placed in the
    /// scene), replacing and detaching any earlier one, and keeps the two callbacks: the status
    /// callback after every status change, the notice callback when 20 steps are left.
    void addBoardView(std::shared_ptr<BoardViewPort> view, Callback statusCallback, Callback noticeCallback);
    /// Builds a board view over the board model at `position` of `parent` (z 2005), replacing
    /// any earlier one, and keeps the two callbacks.
    void addBoardToNode(eng::Node* parent, eng::Vec2 position, Callback statusCallback, Callback noticeCallback);
    /// Detaches the view from its parent and forgets it. A final scoring in progress stops with
    /// its view and starts again when the game is resumed.
    void removeBoard();
    /// isTouchBoard, and the cell holds a piece the player may pick up.
    bool isTouchPiece(eng::Vec2 world, int& row, int& col) const;
    bool isAlienPiece(int row, int col) const override;

    // The touch path (world points) ---------------------------------------------------------
    /// True when a piece was lifted.
    bool onTouchBegan(eng::Vec2 world);
    /// False once the drag ended in a combination, true while it goes on.
    bool onTouchMoved(eng::Vec2 world);
    /// Drops the lifted piece; a step is spent when an alien changed cells.
    void onTouchEnded(eng::Vec2 world);
    /// The touch was taken away (a cancelled touch, the game sent to the background): the lifted
    /// piece goes back to its cell, at no cost.
    void onTouchCancelled();
    /// Applies a combination of two aliens, or an item dragged onto an alien or the reverse.
    void combinePieces(int r1, int c1, int r2, int c2);
    /// Uses an item on the cell; the game scene charges its price inside the same action batch.
    bool putItemInBoard(int row, int col, const PiecePtr& item, bool consumeStep) override;
    /// Places a piece on the model and the view.
    void putPieceInBoard(int row, int col, const PiecePtr& piece);

    /// Coins earned from a final score (x 1.5 with the coin-rate bonus).
    int calculateCoin(int finalScore) const;
    using PuzzleGame::calculateCoin;
    /// Coins of one alien in final scoring: 2 for level 5 or more with the final-coin bonus.
    int calculateFinalCoin(int level) const;

    // Steps, history, status, bonus, end of game ---------------------------------------------
    /// Resumes the saved game (true: resumeBoard(), then resumeStatus()) or deals a new one.
    void startGame(bool resume);
    /// Puts the saved game on the board without acting on its status yet, so that a scene can
    /// hold that back until its board has come in.
    void resumeBoard();
    /// What the resumed game's status calls for: the final scoring starts again, a game without
    /// a step or a move runs out of them, otherwise the status callback shows the game as it is.
    void resumeStatus();
    void resetBoard();
    void reduceTotalStepByOne(bool combined) override;
    void skipStepByOne() { reduceTotalStepByOne(false); }
    void addDropBlockStepCountByOne();
    void putRandomAlienPieceInBoard(const CellList& cells);
    bool hasValidMove();
    void addCurrBoardToHistory();
    bool canUndo() const { return !historyScore.empty(); }
    void undo();
    void buyUndo();
    void buyStep();
    /// Adds coins (negative to charge); the balance never goes below 0 and stops at the largest int.
    void addCoin(int n);
    void setGameStatus(GameConstant::GameStatus status);
    bool hasSavedRecord() const;
    bool canShowBonus() const { return bonusCount <= 1; }
    /// The bonus: 30 more steps and the aliens on the given cell indexes broken and scored.
    void bounsRemoveBlock(const std::vector<int>& cellIndexes);
    void endGame();
    /// Opens one action batch for a caller that combines several operations (an item and its price).
    GameStorage::Batch actionBatch() { return GameStorage::Batch(store); }

    // Saving, discoveries, free coins, rankings ----------------------------------------------
    void saveData();
    void loadData();
    void saveAlienPieceDataIfNecessary(const PiecePtr& piece);
    bool isDiscoveredAlien(GameConstant::PieceColor color, int level) const;
    bool isNewAlien(GameConstant::PieceColor color, int level) const;
    bool hasNewAlien() const;
    void setIsNewAlien(GameConstant::PieceColor color, int level, bool value);
    /// Counts the free-coin timer down and runs the timed steps of final scoring.
    void update(float dt) override;
    float getFreeCoinTimer() const { return freeCoinTimer; }
    void resetFreeCoinTimer();
    void refreshFreeCoinTimer();
    /// Raises and saves the best score at once, and submits the score and the level-7 count.
    void updateRanking();
    /// The world rank, at most 9999; -1 when not known.
    int getScoreRanking() const;
    int getHighestScore() const { return highestScore; }

    BoardManager& getBoardManager() { return *boardManager; }
    PlayerLevelManager* getPlayerLevelManager() { return playerLevelManager.get(); }
    int getDropStepCount() const { return dropStepCount; }
    int getBonusCount() const { return bonusCount; }
    int getHistoryCount() const { return static_cast<int>(historyScore.size()); }

    // Game-service results ------------------------------------------------------------------
    void onGameCenterConnectionStatusChanged(int status) override;
    void onGameCenterScoreSubmitted(const std::string& name, long score, bool today, bool week, bool allTime) override;
    void onGameCenterScoreRetrieved(const std::string& name, int timeSpan, int type, long score) override;
    void onGameCenterRankRetrieved(const std::string& name, int rank) override;
    void onGameCenterIncrementalAchievementUnlocked(const std::string& name) override;
    void onGameCenterIncrementalAchievementStep(const std::string& name, int step) override;
    void onGameCenterAchievementUnlocked(const std::string& name, bool newlyUnlocked) override;

protected:
    BoardManager& itemRulesBoard() override { return *boardManager; }
    BoardManager& playBoard() override { return *boardManager; }
    BoardViewPort* playView() override { return boardView.get(); }
    void onPieceMade(const PiecePtr& piece) override { saveAlienPieceDataIfNecessary(piece); }
    void onItemUsed() override;
    int finalCoinFor(int level) const override { return calculateFinalCoin(level); }
    void closeFinalScoring() override;
    GameStorage* storage() override { return &store; }

private:
    /// Makes the values that the next undo record keeps those of the board on screen now.
    void rememberStateForUndo();
    /// Shows every piece of the board model on the view.
    void redrawBoardView();
    long currentTime() const;

    GameStorage& store;
    GameServices services;
    std::unique_ptr<PlayerLevelManager> playerLevelManager;
    std::unique_ptr<BoardManager> boardManager;
    int bonusCount = 0;
    int dropStepCount = 0;
    int scorePrev = 0;
    int totalStepPrev = 0;
    std::string boardDataString;
    std::vector<int> historyScore;
    std::vector<int> historyTotalStep;
    std::vector<std::string> historyData;
    int highestScore = 0;
    int scoreRanking = -1;
    float freeCoinTimer = 0;
    bool discoveredAlien[GameConstant::COLOR_COUNT][GameConstant::MAX_ALIEN_LEVEL] = {};
    bool newAlien[GameConstant::COLOR_COUNT][GameConstant::MAX_ALIEN_LEVEL] = {};
    bool initialised = false;
};
