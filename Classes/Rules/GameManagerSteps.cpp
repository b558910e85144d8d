// The game in progress: the step cycle, drops, history, status, paid actions, bonus and end of game.
#include "Rules/GameManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

using namespace GameConstant;

namespace {

/// Steps of a new game before the player-level bonuses.
constexpr int NEW_GAME_STEPS = 50;
/// Aliens dealt on a new board.
constexpr int NEW_GAME_ALIENS = 20;
/// Warnings announced on the fifth step of the cycle; the sixth drops on them.
constexpr int WARNING_COUNT = 6;
constexpr int WARNING_STEP = 5;
constexpr int DROP_STEP = 6;
// The step notice fires when the steps left equal exactly 20, so a reward that carries the count
// from 20 back to 21 lets it fire again later.
constexpr int NOTICE_STEPS = 20;

} // namespace

// The new status is in place and saved before the callback runs, so a listener that reads it sees
// the new value. The callback runs even when the status is the same as before, as when endGame
// restarts the scoring.
void GameManager::setGameStatus(GameStatus status) {
    const auto batch = actionBatch(); // what the scene saves on hearing of it goes with the status
    gameStatus = status;
    saveData();
    if (statusChangedCallback) statusChangedCallback();
}

// Closes one move: combineOnBoard and applyItem call it after they have changed the board and
// added any reward. It pays the step, moves the drop cycle on, files the state before the move for
// undo, and then looks for the end of the steps.
void GameManager::reduceTotalStepByOne(bool combined) {
    // Only a game in play has a step to spend: whatever reaches here after the steps ran out,
    // while the board is scored or once the game is over changes nothing.
    if (gameStatus != GAME_STATUS_PLAYING || totalStep <= 0) return;
    const auto batch = actionBatch();
    totalStep -= 1;
    // combineOnBoard has already paid its reward for comboCount + 1, and this stores that number.
    // A first merge is paid as combo 1 and leaves 1 here; a move with an item sets the count back
    // to 0.
    comboCount = combined ? saturatingAdd(comboCount, 1) : 0;
    // The drop comes before the history call, so the state remembered there already holds the new
    // warnings or aliens.
    addDropBlockStepCountByOne();
    addCurrBoardToHistory();
    // The drop may just have ended play because no move was left. Without this second test, a last
    // step that also fills the board would raise bonusCount twice.
    if (gameStatus == GAME_STATUS_PLAYING) {
        if (totalStep <= 0) {
            comboCount = 0;
            bonusCount = saturatingAdd(bonusCount, 1);
            setGameStatus(GAME_STATUS_OUT_OF_MOVES);
        } else if (totalStep == NOTICE_STEPS && stepNoticeCallback) {
            stepNoticeCallback();
        }
    }
    saveData();
}

// Counts moves in a cycle of six: the first four only count, the fifth places warnings, and the
// sixth turns them into aliens and sets the count back to 0.
void GameManager::addDropBlockStepCountByOne() {
    dropStepCount += 1;
    if (dropStepCount == WARNING_STEP) {
        const CellList empty = boardManager->getEmptyBoardIndexList(true);
        // A nearly full board gets fewer warnings: with four empty cells, four are placed.
        const size_t count = std::min<size_t>(WARNING_COUNT, empty.size());
        for (size_t i = 0; i < count; ++i)
            putPieceInBoard(empty[i].row, empty[i].col, Piece::createWarningPiece());
        return;
    }
    if (dropStepCount < DROP_STEP) return;

    dropStepCount = 0;
    CellList warnings = boardManager->getPieceIndexList(PIECE_TYPE_WARNING);
    // The level-3 bonus is tested first, so it wins when the player holds both.
    const int maxLevel = playerLevelManager->canGetBonus(LEVEL_BONUS_DROP_LEVEL_3)   ? 3
                         : playerLevelManager->canGetBonus(LEVEL_BONUS_DROP_LEVEL_2) ? 2
                                                                                     : 1;
    const std::vector<PiecePtr> kinds = boardManager->getExistingAlienPieceList(maxLevel);
    // One random warning cell gets a copy of the colour and level of an alien from the list, and
    // the others get random colours. Six warnings give one copy and five random aliens. With no
    // alien to copy, all the warning cells are left to the random fill.
    if (!kinds.empty() && !warnings.empty()) {
        const auto w = static_cast<unsigned long>(lrand48()) % warnings.size();
        const auto k = static_cast<unsigned long>(lrand48()) % kinds.size();
        const Cell cell = warnings[w];
        putPieceInBoard(cell.row, cell.col, Piece::createAlienPiece(kinds[k]->getPieceColor(), kinds[k]->getLevel()));
        // The filled cell leaves the list, otherwise the random fill below would overwrite the
        // copy.
        warnings.erase(warnings.begin() + static_cast<long>(w));
    }
    putRandomAlienPieceInBoard(warnings);
    // The drop is what can fill the last cells, so the board is tested for a remaining move here.
    if (!hasValidMove()) {
        bonusCount = saturatingAdd(bonusCount, 1);
        setGameStatus(GAME_STATUS_OUT_OF_MOVES);
    }
}

// Gives every listed cell an alien of a random colour, all at the one level the player's bonuses
// allow. Both the drop and the opening deal use it; an empty list changes nothing.
void GameManager::putRandomAlienPieceInBoard(const CellList& cells) {
    const int level = playerLevelManager->canGetBonus(LEVEL_BONUS_NEW_LEVEL_3)   ? 3
                      : playerLevelManager->canGetBonus(LEVEL_BONUS_NEW_LEVEL_2) ? 2
                                                                                 : 1;
    for (const Cell& cell : cells) {
        const auto color = static_cast<PieceColor>(static_cast<unsigned long>(lrand48()) % COLOR_COUNT);
        putPieceInBoard(cell.row, cell.col, Piece::createAlienPiece(color, level));
    }
}

// A single empty cell is enough for a move. The second pass runs only when the first found none,
// which is why it can use each piece without a null test.
bool GameManager::hasValidMove() {
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int col = 0; col < BOARD_COLS; ++col)
            if (!boardManager->getPiece(row, col)) return true;
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int col = 0; col < BOARD_COLS; ++col) {
            const PiecePtr piece = boardManager->getPiece(row, col);
            // Level 7 is the highest level, so such an alien cannot be the start of a further
            // merge.
            if (!piece->isAlien() || piece->getLevel() > 6) continue;
            if (boardManager->getNearSameAlienPieceIndexList(row, col, piece.get()).size() >= 3) return true;
        }
    return false;
}

// Files the state from before the move, which was remembered earlier, and then remembers the
// present one for the next move. The three lists run in parallel: one index is one past state, so
// they must grow and shrink together.
void GameManager::addCurrBoardToHistory() {
    historyScore.push_back(scorePrev);
    historyTotalStep.push_back(totalStepPrev);
    historyData.push_back(boardDataString);
    // The oldest entries go first, from all three lists.
    while (historyScore.size() > static_cast<size_t>(MAX_HISTORY)) {
        historyScore.erase(historyScore.begin());
        historyTotalStep.erase(historyTotalStep.begin());
        historyData.erase(historyData.begin());
    }
    rememberStateForUndo();
}

// Besides each move, a step purchase and the bonus call this, so undoing the move that follows
// returns to a state with their effect still in it.
void GameManager::rememberStateForUndo() {
    scorePrev = score;
    totalStepPrev = totalStep;
    boardDataString = boardManager->getDataString();
}

// Returns score, steps and board to the newest history entry. The remembered values are set to the
// same state, so the next move files the restored one. Coins and item counts stay as they are, and
// nothing is saved here: buyUndo does that.
void GameManager::undo() {
    if (gameStatus != GAME_STATUS_PLAYING || historyScore.empty()) return;
    score = scorePrev = historyScore.back();
    totalStep = totalStepPrev = historyTotalStep.back();
    boardDataString = historyData.back();
    boardManager->loadData(boardDataString);
    historyScore.pop_back();
    historyTotalStep.pop_back();
    historyData.pop_back();
    redrawBoardView();
    comboCount = 0;
    dropStepCount -= 1;
    // Undoing a drop takes the count from 0 to -1, which becomes 5, so the next move is the drop
    // again. Undoing the fifth step simply goes from 5 to 4.
    if (dropStepCount < 0) dropStepCount = DROP_STEP - 1;
}

// Takes a negative n for a charge and holds the balance at zero or above: 30 coins and a charge of
// 50 leave 0.
void GameManager::addCoin(int n) {
    const auto batch = actionBatch();
    coin = std::max(0, saturatingAdd(coin, n));
    saveData();
}

void GameManager::buyStep() {
    // Steps are sold to a game in play only.
    if (gameStatus != GAME_STATUS_PLAYING) return;
    const auto batch = actionBatch(); // the coins and the steps are saved together or not at all
    addCoin(-STEP_PACK_PRICE);
    totalStep = saturatingAdd(totalStep, STEP_PACK_SIZE);
    buyStepCount = saturatingAdd(buyStepCount, 1);
    rememberStateForUndo();
    saveData();
}

void GameManager::buyUndo() {
    if (gameStatus != GAME_STATUS_PLAYING || !canUndo()) return; // nothing to take back is not charged
    const auto batch = actionBatch();
    addCoin(-UNDO_PRICE);
    undo();
    saveData();
}

// A game that is out of moves or being scored still counts as a record, even with no steps left,
// because resumeStatus can carry on from both.
bool GameManager::hasSavedRecord() const {
    if (gameStatus == GAME_STATUS_OVER) return false;
    if (gameStatus == GAME_STATUS_PLAYING && totalStep <= 0) return false;
    return true;
}

void GameManager::bounsRemoveBlock(const std::vector<int>& cellIndexes) {
    // The one offer, once: a second confirmation, or one after the scoring has begun, gives nothing.
    if (gameStatus != GAME_STATUS_OUT_OF_MOVES || !canShowBonus()) return;
    const auto batch = actionBatch();
    totalStep = saturatingAdd(totalStep, BONUS_STEPS);
    for (const int i : cellIndexes) {
        // A cell index is row times columns plus column; one outside the board is skipped and the
        // rest still count.
        if (i < 0 || i >= BOARD_CELLS) continue;
        // The breaks are the bonus's own, placed before the game is in play again.
        PuzzleGame::putItemInBoard(i / BOARD_COLS, i % BOARD_COLS, Piece::createItemPiece(ITEM_TYPE_BREAK), false);
        if (boardView) boardView->showStarEffect(i / BOARD_COLS, i % BOARD_COLS);
    }
    // Taken after the breaks and the extra steps, so undoing the next move does not take the bonus
    // back.
    rememberStateForUndo();
    setGameStatus(GAME_STATUS_PLAYING);
    saveData();
}

// Starts the timed count of the board. The pieces are added by later update calls, and the last
// timed step calls closeFinalScoring, which ends the game.
void GameManager::endGame() {
    // A second start (the game resumed during final scoring) first takes back what was counted.
    cancelFinalScoring();
    if (gameStatus != GAME_STATUS_ENDING) boardDataString = boardManager->getDataString();
    // This saves before any piece is counted, so a scoring that is broken off can start over
    // without adding the same points twice.
    setGameStatus(GAME_STATUS_ENDING);
    scoreBoardPieceByPiece(*boardManager, boardView.get());
}

// The order matters: the bonus raises the score first, and both the coins and the player total are
// then worked out from the raised score.
void GameManager::closeFinalScoring() {
    const auto batch = actionBatch(); // coins, status and player total land together
    if (playerLevelManager->canGetBonus(LEVEL_BONUS_FINAL_SCORE))
        score = static_cast<int>(std::clamp(std::trunc(score * 1.1), 0.0, static_cast<double>(INT_MAX)));
    addCoin(calculateCoin(score));
    setGameStatus(GAME_STATUS_OVER);
    playerLevelManager->addScore(score);
}

// Clears the game but keeps the coins, apart from those of an unfinished final count, which are
// taken back first.
void GameManager::resetBoard() {
    cancelFinalScoring();
    // cancelFinalScoring returns early when no scoring is running, so other waiting steps are
    // dropped here.
    cancelScheduled();
    bonusCount = 0;
    buyStepCount = 0;
    comboCount = 0;
    dropStepCount = 0;
    score = 0;
    scorePrev = 0;
    totalStep = 0;
    totalStepPrev = 0;
    itemUseCount.fill(0);
    boardDataString.clear();
    // Set directly, without a save or callback; startGame announces the new game once it is
    // complete.
    gameStatus = GAME_STATUS_OVER;
    historyScore.clear();
    historyTotalStep.clear();
    historyData.clear();
    if (boardManager) boardManager->reset();
    if (boardView) boardView->reset();
}

void GameManager::resumeBoard() {
    cancelFinalScoring();
    boardManager->loadData(boardDataString);
    redrawBoardView();
}

// A scoring in progress starts again from the first piece, and a game in play that has no step or
// move left goes to the out-of-moves state. Otherwise the status stands and the listener is simply
// told of it.
void GameManager::resumeStatus() {
    if (gameStatus == GAME_STATUS_ENDING) {
        endGame();
        return;
    }
    if (gameStatus == GAME_STATUS_PLAYING && (!hasValidMove() || totalStep < 1)) {
        const auto batch = actionBatch();
        bonusCount = saturatingAdd(bonusCount, 1);
        setGameStatus(GAME_STATUS_OUT_OF_MOVES);
        return;
    }
    if (statusChangedCallback) statusChangedCallback();
}

void GameManager::startGame(bool resume) {
    if (resume) {
        resumeBoard();
        resumeStatus();
        return;
    }
    const auto batch = actionBatch();
    resetBoard();
    totalStep = NEW_GAME_STEPS;
    // The bonuses add up: a player with all three starts with 50 + 10 + 10 + 20 = 90 steps.
    if (playerLevelManager->canGetBonus(LEVEL_BONUS_START_STEPS_1)) totalStep += 10;
    if (playerLevelManager->canGetBonus(LEVEL_BONUS_START_STEPS_2)) totalStep += 10;
    if (playerLevelManager->canGetBonus(LEVEL_BONUS_START_STEPS_3)) totalStep += 20;
    // The first move files this value in the history, so undoing it gives back the full starting
    // count.
    totalStepPrev = totalStep;
    const CellList empty = boardManager->getEmptyBoardIndexList(true);
    // The end of the range is held to the list's size, since fewer than 20 empty cells would
    // otherwise be read past the end.
    putRandomAlienPieceInBoard(CellList(empty.begin(), empty.begin() + std::min<long>(NEW_GAME_ALIENS, empty.size())));
    boardDataString = boardManager->getDataString();
    setGameStatus(GAME_STATUS_PLAYING);
}
