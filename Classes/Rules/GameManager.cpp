// The game in progress: construction, the board view and the touch path of a move.
#include "Rules/GameManager.h"

#include "Engine/Base/Clock.h"

#include <cmath>

using namespace GameConstant;

GameManager::GameManager(GameStorage& storage, GameServices services) : store(storage), services(std::move(services)) {}

void GameManager::init() {
    if (initialised) return;
    boardManager = std::make_unique<BoardManager>();
    boardManager->setMinCombineCount(3);
    playerLevelManager = std::make_unique<PlayerLevelManager>(store);
    coin = 0;
    highestScore = 0;
    scoreRanking = -1;
    freeCoinTimer = 0;
    for (int color = 0; color < COLOR_COUNT; ++color)
        for (int level = 0; level < MAX_ALIEN_LEVEL; ++level) {
            discoveredAlien[color][level] = level == 0;
            newAlien[color][level] = false;
        }
    selectedRow = -1;
    selectedCol = -1;
    if (services.setGameCenterListener) services.setGameCenterListener(this);
    refreshFreeCoinTimer();
    resetBoard();
    loadData();
    initialised = true;
}

long GameManager::currentTime() const {
    if (services.currentTime) return services.currentTime();
    return static_cast<long>(eng::Clock::current().epochSeconds());
}

void GameManager::addBoardView(std::shared_ptr<BoardViewPort> view, Callback statusCallback, Callback noticeCallback) {
    if (boardView && boardView != view) removeBoard();
    boardView = std::move(view);
    statusChangedCallback = std::move(statusCallback);
    stepNoticeCallback = std::move(noticeCallback);
}

void GameManager::removeBoard() {
    if (!boardView) return;
    // Final scoring is timed on the view that shows it; without the view it starts over when
    // the game is resumed, from the score and coins it began with.
    cancelFinalScoring();
    boardView->removeFromParent();
    boardView.reset();
}

bool GameManager::isTouchPiece(eng::Vec2 world, int& row, int& col) const {
    return isTouchBoard(world, row, col) && boardManager->isPiece(row, col);
}

bool GameManager::isAlienPiece(int row, int col) const {
    return boardManager->isAlien(row, col);
}

bool GameManager::onTouchBegan(eng::Vec2 world) {
    if (gameStatus != GAME_STATUS_PLAYING) return false; // pieces move only in a game in play
    int row = -1;
    int col = -1;
    if (!isTouchBoard(world, row, col)) return false;
    selectedRow = row;
    selectedCol = col;
    if (!boardManager->isPiece(row, col)) return false;
    boardView->pickUpPiece(row, col);
    return true;
}

bool GameManager::onTouchMoved(eng::Vec2 world) {
    if (!boardView || selectedRow < 0) return true;
    int row = -1;
    int col = -1;
    if (!boardView->movePiece(selectedRow, selectedCol, boardView->convertToNodeSpace(world), row, col)) return true;
    combinePieces(selectedRow, selectedCol, row, col);
    return false;
}

void GameManager::onTouchEnded(eng::Vec2 /*world*/) {
    if (!boardView || selectedRow < 0) return;
    const auto batch = actionBatch();
    int row = selectedRow;
    int col = selectedCol;
    boardView->dropOffPiece(selectedRow, selectedCol, row, col);
    boardManager->changePiecePos(selectedRow, selectedCol, row, col);
    const bool moved = row != selectedRow || col != selectedCol;
    if (moved && boardManager->isAlien(row, col)) {
        reduceTotalStepByOne(false);
    } else if (moved) {
        // An item moved for free; the saved board still follows it.
        rememberStateForUndo();
        saveData();
    }
}

void GameManager::onTouchCancelled() {
    if (boardView && selectedRow >= 0) boardView->resetSelectedPiece(selectedRow, selectedCol);
    selectedRow = selectedCol = -1;
}

void GameManager::combinePieces(int r1, int c1, int r2, int c2) {
    const auto batch = actionBatch();
    combineOnBoard(*boardManager, boardView.get(), r1, c1, r2, c2, true);
    // An alien dropped on an item it cannot use has still moved and the item is gone.
    rememberStateForUndo();
    saveData();
}

bool GameManager::putItemInBoard(int row, int col, const PiecePtr& item, bool consumeStep) {
    if (gameStatus != GAME_STATUS_PLAYING) return false;
    return PuzzleGame::putItemInBoard(row, col, item, consumeStep);
}

void GameManager::onItemUsed() {
    // A break changes board and score outside a step; the next undo record must start from here.
    rememberStateForUndo();
    saveData();
}

void GameManager::putPieceInBoard(int row, int col, const PiecePtr& piece) {
    boardManager->putPiece(row, col, piece);
    if (boardView) boardView->putPiece(row, col, piece, false);
}

int GameManager::calculateCoin(int finalScore) const {
    int coins = static_cast<int>(std::trunc(static_cast<double>(finalScore) * 0.000005));
    if (playerLevelManager && playerLevelManager->canGetBonus(LEVEL_BONUS_COIN_RATE))
        coins = static_cast<int>(std::trunc(coins * 1.5));
    return coins;
}

int GameManager::calculateFinalCoin(int level) const {
    return playerLevelManager && playerLevelManager->canGetBonus(LEVEL_BONUS_FINAL_COIN) && level > 4 ? 2 : 0;
}

void GameManager::redrawBoardView() {
    if (!boardView) return;
    boardView->reset();
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int col = 0; col < BOARD_COLS; ++col)
            if (const auto& piece = boardManager->getPiece(row, col)) boardView->putPiece(row, col, piece, false);
}
