// The game in progress: saving and loading, discoveries, the free-coin timer and the leaderboards.
#include "Rules/GameManager.h"

#include "Engine/Base/Log.h"
#include "Engine/Base/TextFormat.h"
#include "GameEngine/StoredTime.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace GameConstant;

namespace {

const char* const KEY_COIN = "KEY_COIN";
const char* const KEY_RANK_SCORE = "KEY_RANK_SCORE";
const char* const KEY_BONUS_COUNT = "KEY_BOARD_BONUS_COUNT";
const char* const KEY_BUY_STEP_COUNT = "KEY_BOARD_BUY_STEP_COUNT";
const char* const KEY_COMBO_COUNT = "KEY_BOARD_COMBO_COUNT";
const char* const KEY_DROP_STEP_COUNT = "KEY_BOARD_DROP_STEP_COUNT";
const char* const KEY_SCORE_CURR = "KEY_BOARD_SCORE_CURR";
const char* const KEY_SCORE_PREV = "KEY_BOARD_SCORE_PREV";
const char* const KEY_TOTAL_STEP = "KEY_BOARD_TOTAL_STEP";
const char* const KEY_TOTAL_STEP_PREV = "KEY_BOARD_TOTAL_STEP_PREV";
const char* const KEY_ITEM_USE_COUNT = "KEY_BOARD_ITEM_USE_COUNT_%d";
const char* const KEY_DATA_STRING = "KEY_BOARD_CURR_DATA_STRING";
const char* const KEY_GAME_STATUS = "KEY_BOARD_GAME_STATUS";
const char* const KEY_HISTORY_COUNT = "KEY_BOARD_HISTORY_RECORD_COUNT";
const char* const KEY_HISTORY_SCORE = "KEY_BOARD_HISTORY_SCORE_%d";
const char* const KEY_HISTORY_TOTAL_STEP = "KEY_BOARD_HISTORY_TOTAL_STEP_%d";
const char* const KEY_HISTORY_DATA = "KEY_BOARD_HISTORY_DATA_STRING_%d";
const char* const KEY_DISCOVERED = "KEY_IS_DISCOVERED_ALIEN_%d_%d";
const char* const KEY_NEW = "KEY_IS_NEW_ALIEN_%d_%d";
const char* const KEY_LAST_FREE_COIN_TIME = "KEY_LAST_FREE_COIN_TIME";

/// The saved game as read, before any of it is believed.
struct SavedGame {
    int bonusCount = 0;
    int buyStepCount = 0;
    int comboCount = 0;
    int dropStepCount = 0;
    int scorePrev = 0;
    int score = 0;
    int totalStep = 0;
    int totalStepPrev = 0;
    std::array<int, ITEM_INDEX_COUNT> itemUseCount{};
    std::string board;
    int status = GAME_STATUS_OVER;
    std::vector<int> historyScore;
    std::vector<int> historyTotalStep;
    std::vector<std::string> historyData;
};

bool isKnownStatus(int status) {
    return status == GAME_STATUS_PLAYING || status == GAME_STATUS_OUT_OF_MOVES || status == GAME_STATUS_ENDING ||
           status == GAME_STATUS_OVER;
}

bool isReadableBoard(const std::string& text) {
    BoardManager::Cells cells;
    return BoardManager::parseDataString(text, cells);
}

/// Holds what was read to what a game can be in. False when nothing of it can be resumed.
bool checkSavedGame(SavedGame& saved) {
    for (int* value : {&saved.bonusCount, &saved.buyStepCount, &saved.comboCount, &saved.scorePrev, &saved.score,
                       &saved.totalStep, &saved.totalStepPrev})
        *value = std::max(0, *value);
    for (int& count : saved.itemUseCount)
        count = std::max(0, count);
    saved.dropStepCount = std::clamp(saved.dropStepCount, 0, 5);
    // No steps left is a game out of steps, which the resume turns into the bonus offer.
    if (!isKnownStatus(saved.status)) return false;
    // A board that cannot be read costs the board alone: the game, and each undo record, comes
    // back with an empty board and keeps its score and steps.
    if (!isReadableBoard(saved.board)) saved.board.clear();
    for (size_t j = 0; j < saved.historyData.size(); ++j) {
        if (!isReadableBoard(saved.historyData[j])) saved.historyData[j].clear();
        saved.historyScore[j] = std::max(0, saved.historyScore[j]);
        saved.historyTotalStep[j] = std::max(0, saved.historyTotalStep[j]);
    }
    return true;
}

bool validAlien(PieceColor color, int level) {
    return color >= 0 && color < COLOR_COUNT && level >= 1 && level <= MAX_ALIEN_LEVEL;
}

/// The saved time of the last free-coin claim; 0 when there is none.
long lastFreeCoinClaim(GameStorage& store) {
    return std::strtol(store.loadText(KEY_LAST_FREE_COIN_TIME, "").c_str(), nullptr, 10);
}

} // namespace

void GameManager::saveData() {
    const auto batch = actionBatch();
    // During final scoring what has been counted so far is not saved: a resumed game counts the
    // whole board again from the score and coins that final scoring started with.
    store.saveInt(KEY_COIN, std::max(0, saturatingAdd(coin, -finalCoinCounted())));
    store.saveInt(KEY_RANK_SCORE, highestScore);
    if (!boardView) return;
    store.saveInt(KEY_BONUS_COUNT, bonusCount);
    store.saveInt(KEY_BUY_STEP_COUNT, buyStepCount);
    store.saveInt(KEY_COMBO_COUNT, comboCount);
    store.saveInt(KEY_DROP_STEP_COUNT, dropStepCount);
    store.saveInt(KEY_SCORE_CURR, saturatingAdd(score, -finalScoreCounted()));
    store.saveInt(KEY_SCORE_PREV, scorePrev);
    store.saveInt(KEY_TOTAL_STEP, totalStep);
    store.saveInt(KEY_TOTAL_STEP_PREV, totalStepPrev);
    for (int i = 0; i < ITEM_INDEX_COUNT; ++i)
        store.saveInt(eng::formatText(KEY_ITEM_USE_COUNT, i), itemUseCount[i]);
    store.saveText(KEY_DATA_STRING, boardDataString);
    store.saveInt(KEY_GAME_STATUS, gameStatus);
    store.saveInt(KEY_HISTORY_COUNT, static_cast<int>(historyScore.size()));
    for (size_t j = 0; j < historyScore.size(); ++j) {
        const int at = static_cast<int>(j);
        store.saveInt(eng::formatText(KEY_HISTORY_SCORE, at), historyScore[j]);
        store.saveInt(eng::formatText(KEY_HISTORY_TOTAL_STEP, at), historyTotalStep[j]);
        store.saveText(eng::formatText(KEY_HISTORY_DATA, at), historyData[j]);
    }
}

void GameManager::loadData() {
    // Coins, best score and discoveries stand on their own: damage to the saved game never costs them.
    coin = std::max(0, store.loadInt(KEY_COIN, coin));
    highestScore = std::max(0, store.loadInt(KEY_RANK_SCORE, highestScore));
    for (int color = 0; color < COLOR_COUNT; ++color)
        for (int level = 0; level < MAX_ALIEN_LEVEL; ++level) {
            discoveredAlien[color][level] =
                store.loadBool(eng::formatText(KEY_DISCOVERED, color, level), discoveredAlien[color][level]);
            newAlien[color][level] = store.loadBool(eng::formatText(KEY_NEW, color, level), newAlien[color][level]);
        }
    for (int color = 0; color < COLOR_COUNT; ++color) {
        discoveredAlien[color][0] = true;
        newAlien[color][0] = false;
    }

    SavedGame saved;
    saved.bonusCount = store.loadInt(KEY_BONUS_COUNT, bonusCount);
    saved.buyStepCount = store.loadInt(KEY_BUY_STEP_COUNT, buyStepCount);
    saved.comboCount = store.loadInt(KEY_COMBO_COUNT, comboCount);
    saved.dropStepCount = store.loadInt(KEY_DROP_STEP_COUNT, dropStepCount);
    saved.scorePrev = store.loadInt(KEY_SCORE_PREV, scorePrev);
    saved.score = store.loadInt(KEY_SCORE_CURR, score);
    saved.totalStep = store.loadInt(KEY_TOTAL_STEP, totalStep);
    saved.totalStepPrev = store.loadInt(KEY_TOTAL_STEP_PREV, totalStepPrev);
    for (int i = 0; i < ITEM_INDEX_COUNT; ++i)
        saved.itemUseCount[i] = store.loadInt(eng::formatText(KEY_ITEM_USE_COUNT, i), itemUseCount[i]);
    saved.board = store.loadText(KEY_DATA_STRING, "");
    saved.status = store.loadInt(KEY_GAME_STATUS, GAME_STATUS_OVER);
    const int count = std::clamp(store.loadInt(KEY_HISTORY_COUNT, 0), 0, MAX_HISTORY);
    for (int j = 0; j < count; ++j) {
        saved.historyScore.push_back(store.loadInt(eng::formatText(KEY_HISTORY_SCORE, j), 0));
        saved.historyTotalStep.push_back(store.loadInt(eng::formatText(KEY_HISTORY_TOTAL_STEP, j), 0));
        saved.historyData.push_back(store.loadText(eng::formatText(KEY_HISTORY_DATA, j), ""));
    }
    if (!checkSavedGame(saved)) return; // no game to resume: the reset state stands

    bonusCount = saved.bonusCount;
    buyStepCount = saved.buyStepCount;
    comboCount = saved.comboCount;
    dropStepCount = saved.dropStepCount;
    scorePrev = saved.scorePrev;
    score = saved.score;
    totalStep = saved.totalStep;
    totalStepPrev = saved.totalStepPrev;
    itemUseCount = saved.itemUseCount;
    boardDataString = saved.board;
    gameStatus = static_cast<GameStatus>(saved.status);
    historyScore = std::move(saved.historyScore);
    historyTotalStep = std::move(saved.historyTotalStep);
    historyData = std::move(saved.historyData);
}

void GameManager::saveAlienPieceDataIfNecessary(const PiecePtr& piece) {
    if (!piece || !piece->isAlien() || !validAlien(piece->getPieceColor(), piece->getLevel())) return;
    const int color = piece->getPieceColor();
    const int level = piece->getLevel() - 1;
    if (discoveredAlien[color][level]) return;
    const auto batch = actionBatch();
    discoveredAlien[color][level] = true;
    store.saveBool(eng::formatText(KEY_DISCOVERED, color, level), true);
    newAlien[color][level] = true;
    store.saveBool(eng::formatText(KEY_NEW, color, level), true);
}

bool GameManager::isDiscoveredAlien(PieceColor color, int level) const {
    return validAlien(color, level) && discoveredAlien[color][level - 1];
}

bool GameManager::isNewAlien(PieceColor color, int level) const {
    return validAlien(color, level) && newAlien[color][level - 1];
}

bool GameManager::hasNewAlien() const {
    for (const auto& colour : newAlien)
        for (const bool flag : colour)
            if (flag) return true;
    return false;
}

void GameManager::setIsNewAlien(PieceColor color, int level, bool value) {
    if (!validAlien(color, level) || newAlien[color][level - 1] == value) return;
    newAlien[color][level - 1] = value;
    store.saveBool(eng::formatText(KEY_NEW, color, level - 1), value);
}

void GameManager::update(float dt) {
    if (freeCoinTimer > 0) freeCoinTimer = std::max(0.0f, freeCoinTimer - dt);
    PuzzleGame::update(dt);
}

void GameManager::resetFreeCoinTimer() {
    freeCoinTimer = static_cast<float>(FREE_COIN_INTERVAL);
    long claimed = currentTime();
    // A claim comes a full interval after the one before, in play if not on the clock: after a
    // clock that went back it is stamped no earlier than that, so that when the clock is put
    // right the next interval does not count the same time again.
    const long last = lastFreeCoinClaim(store);
    if (last != 0 && StoredTime::elapsed(claimed, last + FREE_COIN_INTERVAL) < 0) claimed = last + FREE_COIN_INTERVAL;
    store.saveText(KEY_LAST_FREE_COIN_TIME, std::to_string(claimed));
}

void GameManager::refreshFreeCoinTimer() {
    const long now = currentTime();
    const long last = lastFreeCoinClaim(store);
    if (last == 0) return;
    // A claim made before the 32-bit clock wraps still counts from when it was made.
    const int32_t elapsed = StoredTime::elapsed(now, last);
    const long left = FREE_COIN_INTERVAL - static_cast<long>(elapsed);
    freeCoinTimer = static_cast<float>(std::clamp<long>(left, 0, FREE_COIN_INTERVAL));
}

void GameManager::updateRanking() {
    if (score > highestScore) {
        highestScore = score;
        // Saved at once: the process may end while the result is on screen.
        store.saveInt(KEY_RANK_SCORE, highestScore);
    }
    if (services.submitScore) {
        services.submitScore(LEADERBOARD_HIGHEST_SCORE, score);
        services.submitScore(LEADERBOARD_LEVEL_7, boardManager->getTotalAlienCount(MAX_ALIEN_LEVEL));
    }
}

int GameManager::getScoreRanking() const {
    return scoreRanking < 0 ? -1 : std::min(scoreRanking, 9999);
}

void GameManager::onGameCenterConnectionStatusChanged(int status) {
    if (status == 1001 || status == 1002) {
        scoreRanking = -1;
    } else if (status == 1000 && services.retrieveRanking) {
        services.retrieveRanking(LEADERBOARD_HIGHEST_SCORE);
    }
}

void GameManager::onGameCenterScoreSubmitted(const std::string& name, long submitted, bool, bool, bool) {
    eng::logf("Submitted score %ld to %s", submitted, name.c_str());
    if (name.find(LEADERBOARD_HIGHEST_SCORE) == std::string::npos) return;
    scoreRanking = -1;
    if (services.retrieveRanking) services.retrieveRanking(name);
}

void GameManager::onGameCenterScoreRetrieved(const std::string& name, int timeSpan, int type, long retrieved) {
    eng::logf("Retrieved score %ld from %s with timeSpan %d type %d", retrieved, name.c_str(), timeSpan, type);
}

void GameManager::onGameCenterRankRetrieved(const std::string& name, int rank) {
    eng::logf("Retrieved rank %d from %s", rank, name.c_str());
    if (name.find(LEADERBOARD_HIGHEST_SCORE) != std::string::npos) scoreRanking = rank;
}

void GameManager::onGameCenterIncrementalAchievementUnlocked(const std::string& name) {
    eng::logf("Unlocked incremental achievement %s", name.c_str());
}

void GameManager::onGameCenterIncrementalAchievementStep(const std::string& name, int step) {
    eng::logf("Stepped %d incremental achievement %s", step, name.c_str());
}

void GameManager::onGameCenterAchievementUnlocked(const std::string& name, bool) {
    eng::logf("Unlocked achievement %s", name.c_str());
}
