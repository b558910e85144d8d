/*
 * Carries out the moves of the puzzle and their rewards, and runs a small clock for timed steps. A
 * drag enters at combineOnBoard, which either merges aliens or passes an item on to applyItem;
 * both finish through reduceTotalStepByOne, where the derived game does its step accounting.
 * Score, coins, steps and the combo count are shared by these paths. Final scoring uses the same
 * clock: it queues one step per alien and a closing step, so it moves forward only while update is
 * called.
 */
#include "Rules/PuzzleGame.h"

#include <algorithm>
#include <climits>

using namespace GameConstant;

namespace {

/// Holds a batch open when the game saves at all.
class ActionBatch {
public:
    explicit ActionBatch(GameStorage* storage) : storage_(storage) {
        // A null storage makes the whole object do nothing, which lets callers switch the batch
        // off.
        if (storage_) storage_->beginBatch();
    }
    ~ActionBatch() {
        if (storage_) storage_->endBatch();
    }
    // A copy would end the same batch a second time.
    ActionBatch(const ActionBatch&) = delete;
    ActionBatch& operator=(const ActionBatch&) = delete;

private:
    GameStorage* storage_;
};

/// Due times are single-precision multiples of the interval; a frame clock that sums to the same
/// instant in double precision must still reach them.
constexpr double DUE_TOLERANCE = 1e-5;

} // namespace

float PuzzleGame::calculateComboMultiplier(int combo) {
    // Combos 0 and 1 both read the first entry, and anything above 11 reads the eleventh.
    return GAME_COMBO_BONUS_SCORE_ARRAY[std::clamp(combo, 1, 11) - 1];
}

int PuzzleGame::calculatePieceScore(int level, int chain, int combo) {
    const int at = std::clamp(level, 1, MAX_ALIEN_LEVEL) - 1;
    const int base = GAME_SCORE_COMBINE_BASE_ARRAY[at];
    // The first three aliens are covered by the base; a chain of 5 adds the extra twice, and a
    // chain of 2 adds nothing.
    const int extra = chain >= 3 ? GAME_SCORE_COMBINE_EXTRA_ARRAY[at] * (chain - 3) : 0;
    // Single precision on purpose: four level-1 aliens at combo 3 give 1949, not 1950.
    const float points = static_cast<float>(base + extra) * calculateComboMultiplier(combo);
    // The cast drops the fraction, so points are rounded down.
    return static_cast<int>(points);
}

// Adds one entry for the chain and one for the combo. A chain of 12 is paid as 10, and a combo of
// 0 as 1.
int PuzzleGame::calculateCoin(int chain, int combo) {
    return GAME_CHAIN_BONUS_COIN_ARRAY[std::clamp(chain, 1, 10) - 1] +
           GAME_COMBO_BONUS_COIN_ARRAY[std::clamp(combo, 1, 11) - 1];
}

int PuzzleGame::calculateStep(int chain, int combo) {
    return GAME_CHAIN_BONUS_STEP_ARRAY[std::clamp(chain, 1, 10) - 1] +
           GAME_COMBO_BONUS_STEP_ARRAY[std::clamp(combo, 1, 11) - 1];
}

// Adds in 64 bits and then clamps: the largest int plus 1 stays the largest int instead of
// overflowing.
int PuzzleGame::saturatingAdd(int a, int b) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + b, INT_MIN, INT_MAX));
}

int PuzzleGame::getItemUseCount(int itemIndex) const {
    if (itemIndex < 0 || itemIndex >= ITEM_INDEX_COUNT) return 0;
    return itemUseCount[itemIndex];
}

// The delay counts from the clock of the latest update. A step queued by another step therefore
// starts from that frame's time, not from the other step's due time.
void PuzzleGame::schedule(float delay, std::function<void()> step) {
    timedSteps.push_back({clockSeconds + delay, nextOrder++, std::move(step)});
}

void PuzzleGame::cancelScheduled() {
    timedSteps.clear();
}

void PuzzleGame::update(float dt) {
    clockSeconds += dt;
    // A step may schedule or cancel others, so the earliest due one is taken afresh each time.
    while (true) {
        auto next = std::min_element(timedSteps.begin(), timedSteps.end(), [](const TimedStep& a, const TimedStep& b) {
            // Steps due at the same moment run in the order they were queued.
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == timedSteps.end() || next->due > clockSeconds + DUE_TOLERANCE) break;
        // The step is moved out and erased before it runs, because it may itself queue or cancel
        // steps, which would leave the iterator invalid.
        auto step = std::move(next->step);
        timedSteps.erase(next);
        step();
    }
}

// Handles a piece dragged from (r1, c1) to (r2, c2). For two aliens, visible decides whether the
// game is paid and a step is spent; without it the board and view still change. If either cell is
// empty, nothing happens.
void PuzzleGame::combineOnBoard(BoardManager& board, BoardViewPort* view, int r1, int c1, int r2, int c2,
                                bool visible) {
    const PiecePtr a = board.getPiece(r1, c1);
    const PiecePtr b = board.getPiece(r2, c2);
    if (!a || !b) return;
    const ActionBatch batch(visible ? storage() : nullptr);

    if (a->isAlien() && b->isAlien()) {
        // Read before the merge, because points go by the level of the aliens that were combined,
        // not by the piece they make.
        const int level = a->getLevel();
        board.changePiecePos(r1, c1, r2, c2);
        const CellList group = board.combineAlienPiece(r2, c2);
        const PiecePtr made = board.getPiece(r2, c2);
        if (visible) onPieceMade(made);
        // comboCount goes up only in reduceTotalStepByOne at the end, so the merge being paid
        // counts itself here.
        const int combo = saturatingAdd(comboCount, 1);
        const int chain = static_cast<int>(group.size()) + 1; // the group holds the dragged alien; +1 for the target
        const int coins = calculateCoin(chain, combo);
        const int steps = calculateStep(chain, combo);
        const int points = calculatePieceScore(level, chain, combo);
        const float multiplier = calculateComboMultiplier(combo);
        if (visible) {
            coin = saturatingAdd(coin, coins);
            // The reward comes before the step is charged. With one step left and a reward of one,
            // the total goes to 2 and then 1, and the game goes on.
            totalStep = saturatingAdd(totalStep, steps);
            score = saturatingAdd(score, points);
        }
        if (view) {
            view->dropOffPiece(r1, c1, r2, c2);
            view->showCombineEffect(r2, c2, BoardManager::toPoints(group));
            view->showCombineTxt(r2, c2, chain, combo, coins, steps, multiplier, points);
            view->putPiece(r2, c2, made, true);
        }
        if (visible) reduceTotalStepByOne(true);
        return;
    }

    PiecePtr item;
    if (a->isItem()) {
        item = a;
        board.removePiece(selectedRow, selectedCol);
        if (view) {
            view->resetSelectedPiece(selectedRow, selectedCol);
            view->removePiece(selectedRow, selectedCol);
        }
    } else {
        item = b;
        // applyItem works on the alien in the target cell, so the dragged piece has to stand there
        // first. The local pointer keeps the item alive after its cell is taken over.
        board.changePiecePos(r1, c1, r2, c2);
        if (view) view->dropOffPiece(r1, c1, r2, c2);
    }
    putItemInBoard(r2, c2, item, true);
}

bool PuzzleGame::putItemInBoard(int row, int col, const PiecePtr& item, bool consumeStep) {
    return applyItem(itemRulesBoard(), playBoard(), playView(), row, col, item, consumeStep);
}

// Puts an item on an alien and returns false, with nothing changed, when there is no item, the
// rules board refuses it or the cell holds no alien. Permission is asked of one board and the
// change made on another, so the two may differ.
bool PuzzleGame::applyItem(BoardManager& rules, BoardManager& board, BoardViewPort* view, int row, int col,
                           const PiecePtr& item, bool consumeStep) {
    if (!item || !item->isItem()) return false;
    if (!rules.canPutItemInBoard(row, col, item->getItemType(), item->getPieceColor())) return false;
    const PiecePtr target = board.getPiece(row, col);
    if (!target || !target->isAlien()) return false;
    const ActionBatch batch(storage());

    // Collected before the item is placed, while the target still has its old colour and level.
    // The list feeds the effect in the view and does not decide the result.
    const CellList effect = item->getItemType() == ITEM_TYPE_LEVEL_UP
                                ? board.getNearSameAlienPieceIndexList(row, col, target.get())
                                : CellList{{row, col}};
    // Copied now because pieces are shared objects and placing the item may change or remove this
    // one.
    const int level = target->getLevel();
    board.putPiece(row, col, item);
    const PiecePtr result = board.getPiece(row, col);
    if (view) view->showCombineEffect(row, col, BoardManager::toPoints(effect));
    // An empty cell means the alien was broken. It is paid as a chain of 1 at combo 1, which is
    // its level's base without any extra.
    if (!result) {
        const int points = calculatePieceScore(level, 1, 1);
        score = saturatingAdd(score, points);
        if (view) view->showCombineTxt(row, col, points);
    } else {
        onPieceMade(result);
        if (view) view->putPiece(row, col, result, true);
    }
    if (consumeStep) reduceTotalStepByOne(false);
    const int index = item->getItemIndex();
    if (index >= 0 && index < ITEM_INDEX_COUNT) itemUseCount[index] = saturatingAdd(itemUseCount[index], 1);
    // Called after the step and the use count, so the hook finds both up to date.
    onItemUsed();
    return true;
}

// Takes back exactly what the running count has added so far: after 300 points and 5 coins, those
// amounts come off again. With no count running it leaves everything alone, including the queue.
void PuzzleGame::cancelFinalScoring() {
    if (!finalScoringActive) return;
    // This empties the whole queue, so other timed steps waiting at that moment go as well.
    cancelScheduled();
    score = saturatingAdd(score, -finalScoreAdded);
    coin = std::max(0, saturatingAdd(coin, -finalCoinAdded));
    finalScoreAdded = 0;
    finalCoinAdded = 0;
    finalScoringActive = false;
}

// Queues the aliens from the bottom row up, left to right, one interval apart. With three aliens
// they are counted at 0, 1 and 2 intervals and the close follows at 3; with none, the close runs
// at the next update.
void PuzzleGame::scoreBoardPieceByPiece(const BoardManager& board, BoardViewPort* view) {
    cancelFinalScoring();
    finalScoringActive = true;
    int n = 0;
    for (int row = BOARD_ROWS - 1; row >= 0; --row)
        for (int col = 0; col < BOARD_COLS; ++col) {
            const PiecePtr& piece = board.getPiece(row, col);
            if (!piece || !piece->isAlien()) continue;
            const float delay = static_cast<float>(n) * FINAL_SCORE_INTERVAL;
            if (view)
                view->showFinalScoreTxt(row, col, calculatePieceScore(piece->getLevel(), 1, 1),
                                        finalCoinFor(piece->getLevel()), delay);
            // The lambda holds its own shared pointer, so the piece lives until it is counted even
            // if the board lets go of it.
            schedule(delay, [this, piece] {
                const int points = calculatePieceScore(piece->getLevel(), 1, 1);
                const int coins = finalCoinFor(piece->getLevel());
                score = saturatingAdd(score, points);
                coin = saturatingAdd(coin, coins);
                // The running sums are what cancelFinalScoring subtracts, so they must grow along
                // with score and coin.
                finalScoreAdded = saturatingAdd(finalScoreAdded, points);
                finalCoinAdded = saturatingAdd(finalCoinAdded, coins);
            });
            ++n;
        }
    schedule(static_cast<float>(n) * FINAL_SCORE_INTERVAL, [this] {
        // From here on the counted points are the game's own; the close saves them whole.
        finalScoringActive = false;
        finalScoreAdded = 0;
        finalCoinAdded = 0;
        closeFinalScoring();
    });
}

void PuzzleGame::setUIBoardVisible(bool visible) {
    if (boardView) boardView->setVisible(visible);
}

eng::Vec2 PuzzleGame::getGridPosition(int row, int col) const {
    if (!boardView) return {};
    // The view gives the cell in its own coordinates, and the second call turns that into world
    // space.
    return boardView->convertToWorldSpace(boardView->getGridPosition(row, col));
}

void PuzzleGame::showPiecesScaleAnimation() {
    if (!boardView) return;
    const BoardManager& board = playBoard();
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int col = 0; col < BOARD_COLS; ++col)
            if (board.getPiece(row, col)) boardView->showScaleEffect(row, col);
}

void PuzzleGame::showItemGridArea(const Piece& item) {
    if (boardView) boardView->showItemGridArea(item, itemRulesBoard());
}

void PuzzleGame::showItemBreakGridArea(int row, int col) {
    if (boardView) boardView->showItemBreakGridArea(row, col);
}

void PuzzleGame::hideItemGridArea() {
    if (boardView) boardView->hideItemGridArea();
}

// Without a view the answer is false and row and col keep the values the caller gave them.
bool PuzzleGame::isTouchBoard(eng::Vec2 world, int& row, int& col) const {
    if (!boardView) return false;
    return boardView->isTouchBoard(boardView->convertToNodeSpace(world), row, col);
}

bool PuzzleGame::canPutItemInBoard(int row, int col, ItemType item, PieceColor color) {
    // Asks the same board as applyItem does. applyItem also requires an alien in the cell, so a
    // true here is not yet a promise that the item will be placed.
    return itemRulesBoard().canPutItemInBoard(row, col, item, color);
}
