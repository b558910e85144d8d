/*
 * Plays a fixed lesson from tables keyed by the script step: the pieces to lay out, the cell that
 * may be lifted, the cell where a plain move may end and the finger hint. During a drag the mask
 * board's view decides how far the piece gets and the visible view copies it. A combination is
 * then applied to both boards, but only the visible one pays. init() must come before anything
 * that uses the boards, and setupTutorial() after startGame(), which sets the step back to -1.
 */
#include "Rules/TutorialManager.h"

#include "Rules/GameManager.h"

#include <algorithm>
#include <iterator>
#include <vector>

using namespace GameConstant;

namespace {

/// One scripted piece: colour letter G, R, Y or B with its level, or W for a warning marker.
/// Open pieces may be used by the player; the others are masked.
struct ScriptPiece {
    int row;
    int col;
    char kind;
    // Unused for a warning marker, which the table gives as -1.
    int level;
    bool open;
};

struct ScriptStep {
    // Clears the mask board, never the visible one, before the pieces are laid out.
    bool resetHidden;
    std::vector<ScriptPiece> pieces;
};

constexpr bool OPEN = true;
constexpr bool MASK = false;

// The index is the step number. The table is built on the first call and then shared, so the
// references taken from it stay valid.
const std::vector<ScriptStep>& script() {
    static const std::vector<ScriptStep> steps = {
        /* 0 */ {false,
                 {{0, 1, 'Y', 1, MASK},
                  {1, 3, 'B', 1, MASK},
                  {2, 0, 'Y', 1, MASK},
                  {2, 4, 'B', 1, MASK},
                  {3, 5, 'G', 1, OPEN},
                  {4, 0, 'G', 1, MASK},
                  {4, 2, 'B', 1, MASK},
                  {5, 5, 'R', 1, MASK},
                  {6, 0, 'G', 1, MASK},
                  {6, 4, 'R', 1, MASK},
                  {7, 2, 'B', 1, MASK}}},
        /* 1 */ {false, {{4, 0, 'G', 1, OPEN}}},
        /* 2 */
        {true,
         {{0, 1, 'Y', 1, MASK},
          {1, 3, 'B', 1, MASK},
          {2, 0, 'Y', 1, MASK},
          {2, 4, 'B', 1, MASK},
          {4, 2, 'B', 1, MASK},
          {5, 0, 'G', 2, MASK},
          {5, 5, 'R', 1, MASK},
          {6, 4, 'R', 1, MASK},
          {7, 2, 'B', 1, OPEN}}},
        /* 3 */ {false, {{2, 4, 'B', 1, OPEN}, {4, 3, 'B', 1, MASK}}},
        /* 4 */
        {false,
         {{1, 0, 'W', -1, OPEN},
          {1, 3, 'B', 1, OPEN},
          {2, 1, 'W', -1, OPEN},
          {2, 2, 'W', -1, OPEN},
          {2, 4, 'W', -1, OPEN},
          {3, 0, 'W', -1, OPEN},
          {4, 3, 'B', 1, OPEN},
          {4, 4, 'B', 1, MASK},
          {6, 5, 'W', -1, OPEN}}},
        /* 5 */
        {true,
         {{0, 1, 'Y', 1, OPEN},
          {1, 0, 'B', 1, MASK},
          {2, 0, 'Y', 1, MASK},
          {2, 1, 'G', 1, MASK},
          {2, 2, 'G', 1, MASK},
          {2, 4, 'B', 1, MASK},
          {3, 0, 'Y', 1, OPEN},
          {4, 3, 'B', 2, MASK},
          {5, 0, 'G', 2, MASK},
          {5, 5, 'R', 1, MASK},
          {6, 4, 'R', 1, MASK},
          {6, 5, 'R', 1, MASK}}},
        /* 6 */
        {true,
         {{1, 0, 'B', 1, MASK},
          {2, 1, 'G', 1, MASK},
          {2, 2, 'G', 1, MASK},
          {2, 4, 'B', 1, MASK},
          {3, 0, 'Y', 2, MASK},
          {4, 3, 'B', 2, MASK},
          {5, 0, 'G', 2, MASK},
          {5, 5, 'R', 1, MASK},
          {6, 4, 'R', 1, OPEN},
          {6, 5, 'R', 1, OPEN}}},
        /* 7 */
        {true,
         {{1, 0, 'B', 1, MASK},
          {2, 1, 'G', 1, MASK},
          {2, 2, 'G', 1, OPEN},
          {2, 4, 'B', 1, MASK},
          {3, 0, 'Y', 2, MASK},
          {4, 3, 'B', 2, MASK},
          {5, 0, 'G', 2, MASK},
          {6, 5, 'R', 2, MASK}}},
        /* 8 */
        {true,
         {{1, 0, 'B', 1, MASK},
          {2, 2, 'G', 2, MASK},
          {2, 4, 'B', 1, MASK},
          {3, 0, 'Y', 2, MASK},
          {4, 3, 'B', 2, MASK},
          {5, 0, 'G', 2, MASK},
          {6, 5, 'R', 2, OPEN}}},
        /* 9 */
        {true,
         {{1, 0, 'B', 1, OPEN},
          {2, 2, 'G', 2, OPEN},
          {2, 4, 'B', 1, OPEN},
          {3, 0, 'Y', 2, OPEN},
          {4, 3, 'B', 2, OPEN},
          {5, 0, 'G', 2, OPEN},
          {6, 5, 'G', 2, OPEN},
          {1, 2, 'W', -1, OPEN},
          {1, 4, 'W', -1, OPEN},
          {3, 3, 'W', -1, OPEN},
          {4, 2, 'W', -1, OPEN},
          {5, 3, 'W', -1, OPEN},
          {6, 1, 'W', -1, OPEN}}},
        /* 10 */
        {false,
         {{1, 2, 'G', 1, OPEN},
          {1, 4, 'R', 1, OPEN},
          {3, 3, 'G', 1, OPEN},
          {4, 2, 'R', 1, OPEN},
          {5, 3, 'B', 1, OPEN},
          {6, 1, 'G', 1, OPEN}}},
    };
    return steps;
}

/// The one cell whose piece may be lifted at script steps 0 to 6.
const Cell PICK_UP_CELLS[] = {{3, 5}, {4, 0}, {7, 2}, {2, 4}, {1, 3}, {0, 1}, {6, 4}};

/// Where a plain move must end at the steps that teach moving; dropped anywhere else the piece
/// returns. At the other steps up to 10 every drag that does not combine returns.
struct DropRule {
    int step;
    Cell target;
};
// Step 0, for example, takes the green alien from (3,5) to (5,0), between the greens at (4,0) and
// (6,0). Steps 1, 4, 5 and 6 have no entry because their drag ends on an alien of the same colour
// and combines in onTouchMoved().
const DropRule DROP_TARGETS[] = {{0, {5, 0}}, {2, {4, 3}}, {3, {4, 4}}};
// Must stay the last index of script(): onTouchEnded() sends pieces home only from step 0 up to
// this one.
constexpr int LAST_SCRIPT_STEP = 10;

/// The finger hint of each step; the moves it shows are the ones the tables above admit.
const std::vector<TutorialHint>& hints() {
    using H = TutorialHint;
    // One entry longer than the script, for step 11. The path of step 5 runs along row 0, down
    // column 3 and back along row 3, because (1,0), (2,0), (2,1) and (2,2) are masked and stand in
    // the direct way.
    static const std::vector<TutorialHint> table = {
        /* 0 */ {H::DRAG, {{3, 5}, {5, 0}}},
        /* 1 */ {H::DRAG, {{4, 0}, {5, 0}}},
        /* 2 */ {H::DRAG, {{7, 2}, {4, 3}}},
        /* 3 */ {H::DRAG, {{2, 4}, {4, 4}}},
        /* 4 */ {H::DRAG, {{1, 3}, {4, 3}}},
        /* 5 */ {H::TRACED_PATH, {{0, 1}, {0, 3}, {3, 3}, {3, 0}}},
        /* 6 */ {H::DRAG, {{6, 4}, {6, 5}}},
        /* 7 */ {H::ITEM, {{2, 2}}, ITEM_TYPE_LEVEL_UP, PIECE_COLOR_NONE},
        /* 8 */ {H::ITEM, {{6, 5}}, ITEM_TYPE_DNA, PIECE_COLOR_GREEN},
        /* 9 */ {H::SKIP, {}},
        /* 10 */ {H::NONE, {}},
        /* 11 */ {H::NONE, {}},
    };
    return table;
}

// Any letter other than the four colours gives a warning marker, so 'W' needs no case of its own.
PiecePtr makeScriptPiece(const ScriptPiece& entry) {
    switch (entry.kind) {
    case 'G':
        return Piece::createAlienPiece(PIECE_COLOR_GREEN, entry.level);
    case 'R':
        return Piece::createAlienPiece(PIECE_COLOR_RED, entry.level);
    case 'Y':
        return Piece::createAlienPiece(PIECE_COLOR_YELLOW, entry.level);
    case 'B':
        return Piece::createAlienPiece(PIECE_COLOR_BLUE, entry.level);
    default:
        return Piece::createWarningPiece();
    }
}

} // namespace

// Only the reference is kept here. The boards are null until init(), so getBoard() and
// getHiddenBoard() must not be called earlier.
TutorialManager::TutorialManager(GameManager& gameManager) : gameManager(gameManager) {}

void TutorialManager::init() {
    // A second call must not replace the boards, since views may already be built over them.
    if (initialised) return;
    board = std::make_unique<BoardManager>();
    hiddenBoard = std::make_unique<BoardManager>();
    // Masked neighbours are stones here, so a group can shrink to the dragged alien and its
    // target. At step 1 the greens at (4,0) and (5,0) are copies but (6,0) is a stone, which
    // leaves two.
    hiddenBoard->setMinCombineCount(2);
    selectedRow = -1;
    selectedCol = -1;
    resetData();
    resetBoard();
    resetHiddenBoard();
    initialised = true;
}

void TutorialManager::addBoardView(std::shared_ptr<BoardViewPort> view, std::shared_ptr<BoardViewPort> hiddenView,
                                   Callback statusCallback, Callback noticeCallback) {
    // The old views are detached before the pointers below are replaced, because afterwards
    // nothing here could reach them.
    if (boardView) {
        boardView->removeFromParent();
        if (hiddenBoardView) hiddenBoardView->removeFromParent();
    }
    boardView = std::move(view);
    hiddenBoardView = std::move(hiddenView);
    if (hiddenBoardView) hiddenBoardView->setVisible(false);
    statusChangedCallback = std::move(statusCallback);
    stepNoticeCallback = std::move(noticeCallback);
}

void TutorialManager::removeBoard() {
    if (boardView) boardView->removeFromParent();
}

void TutorialManager::startGame() {
    // Comes before the coins and steps are set, because it zeroes both.
    resetData();
    resetBoard();
    resetHiddenBoard();
    coin = START_COINS;
    totalStep = START_STEPS;
    // Set last, so that the status callback already sees the starting coins, steps and empty
    // boards.
    setGameStatus(GAME_STATUS_PLAYING);
}

void TutorialManager::setupTutorial(int step) {
    tutorialStep = step;
    // A step outside the script is still recorded but lays out nothing; step 11 relies on this.
    if (step < 0 || step >= static_cast<int>(script().size())) return;
    const ScriptStep& layout = script()[step];
    // Needed after a combination, when the mask board still holds stones for aliens that are gone.
    // Step 1 merges three greens into one of level 2 at (5,0), but the stone at (6,0) would
    // remain, so step 2 clears the mask board and lists every piece again.
    if (layout.resetHidden) resetHiddenBoard();
    for (const ScriptPiece& entry : layout.pieces)
        putPieceInBoard(entry.row, entry.col, makeScriptPiece(entry), !entry.open);
}

void TutorialManager::putPieceInBoard(int row, int col, const PiecePtr& piece, bool masked) {
    board->putPiece(row, col, piece);
    if (boardView) boardView->putPiece(row, col, piece, false);
    if (masked) {
        hiddenBoard->putPiece(row, col, Piece::createStonePiece());
        if (hiddenBoardView) hiddenBoardView->putPiece(row, col, Piece::createStonePiece(), false);
    } else {
        // The mask board needs its own object, so that a change to the alien on one board does not
        // show on the other.
        const PiecePtr copy = piece->clone();
        hiddenBoard->putPiece(row, col, copy);
        if (hiddenBoardView) hiddenBoardView->putPiece(row, col, copy, false);
    }
}

const TutorialHint& TutorialManager::getTutorialHint(int step) {
    // Static, because the caller receives a reference that must outlive this call.
    static const TutorialHint none;
    if (step < 0 || step >= static_cast<int>(hints().size())) return none;
    return hints()[step];
}

bool TutorialManager::onTouchBegan(eng::Vec2 world) {
    int row = -1;
    int col = -1;
    // Also false while no view is installed, so boardView can be used without a test below.
    if (!isTouchBoard(world, row, col)) return false;
    selectedRow = row;
    selectedCol = col;
    if (!hiddenBoard->isPiece(row, col)) return false;
    // The array ends at step 6, so nothing can be lifted from step 7 on or before the first setup.
    // This test must precede the indexing.
    if (tutorialStep < 0 || tutorialStep >= static_cast<int>(std::size(PICK_UP_CELLS))) return false;
    if (!(PICK_UP_CELLS[tutorialStep] == Cell{row, col})) return false;
    boardView->pickUpPiece(row, col);
    if (hiddenBoardView) hiddenBoardView->pickUpPiece(row, col);
    return true;
}

// Returns true while the drag goes on and false once it has ended in a combination.
bool TutorialManager::onTouchMoved(eng::Vec2 world) {
    if (!boardView || !hiddenBoardView || selectedRow < 0) return true;
    const eng::Vec2 point = hiddenBoardView->convertToNodeSpace(world);
    int row = -1;
    int col = -1;
    const bool reached = hiddenBoardView->movePiece(selectedRow, selectedCol, point, row, col);
    // Copied because onTouchEnded() compares the visible view's marker with the permitted cell.
    boardView->setSelectedMarkerPosition(hiddenBoardView->getSelectedMarkerPosition());
    if (reached) {
        boardView->setPieceImagePosition(selectedRow, selectedCol, boardView->getGridPosition(row, col));
        // The visible board pays for the combination; the mask board repeats it with `visible`
        // false, so that points, coins and the step are counted once.
        combinePieces(*board, boardView.get(), selectedRow, selectedCol, row, col, true);
        combinePieces(*hiddenBoard, hiddenBoardView.get(), selectedRow, selectedCol, row, col, false);
        return false;
    }
    // Follows the mask view's image and not the finger, so the visible piece stops wherever the
    // mask board stops its copy.
    boardView->setPieceImagePosition(selectedRow, selectedCol,
                                     hiddenBoardView->getPieceImagePosition(selectedRow, selectedCol));
    return true;
}

void TutorialManager::onTouchCancelled() {
    if (boardView && selectedRow >= 0) boardView->resetSelectedPiece(selectedRow, selectedCol);
    if (hiddenBoardView && selectedRow >= 0) hiddenBoardView->resetSelectedPiece(selectedRow, selectedCol);
    // With no selection, a later move or end of the same touch returns at its first test.
    selectedRow = selectedCol = -1;
}

void TutorialManager::onTouchEnded(eng::Vec2 /*world*/) {
    if (!boardView || !hiddenBoardView || selectedRow < 0) return;
    bool snapBack = false;
    if (tutorialStep >= 0 && tutorialStep <= LAST_SCRIPT_STEP) {
        // Stays true when the step has no drop rule. At step 2 it turns false only if the marker
        // stands on the centre of (4,3).
        snapBack = true;
        for (const DropRule& rule : DROP_TARGETS)
            if (rule.step == tutorialStep)
                snapBack = !(boardView->getSelectedMarkerPosition() ==
                             boardView->getGridPosition(rule.target.row, rule.target.col));
    }
    // Images and markers of both views go home before the drop below, so that the piece ends in
    // its starting cell and no step is spent.
    if (snapBack) {
        const eng::Vec2 home = boardView->getGridPosition(selectedRow, selectedCol);
        boardView->setPieceImagePosition(selectedRow, selectedCol, home);
        hiddenBoardView->setPieceImagePosition(selectedRow, selectedCol, home);
        boardView->setSelectedMarkerPosition(home);
        hiddenBoardView->setSelectedMarkerPosition(home);
    }
    // Preset to the starting cell, which stands unless the drop reports another.
    int row = selectedRow;
    int col = selectedCol;
    boardView->dropOffPiece(selectedRow, selectedCol, row, col);
    board->changePiecePos(selectedRow, selectedCol, row, col);
    int hiddenRow = selectedRow;
    int hiddenCol = selectedCol;
    hiddenBoardView->dropOffPiece(selectedRow, selectedCol, hiddenRow, hiddenCol);
    hiddenBoard->changePiecePos(selectedRow, selectedCol, hiddenRow, hiddenCol);
    // Tested after both boards have moved the piece, so the alien is looked up in its new cell. A
    // plain move breaks the combo.
    if ((row != selectedRow || col != selectedCol) && board->isAlien(row, col)) reduceTotalStepByOne(false);
}

void TutorialManager::combinePieces(BoardManager& target, BoardViewPort* view, int r1, int c1, int r2, int c2,
                                    bool visible) {
    combineOnBoard(target, view, r1, c1, r2, c2, visible);
}

void TutorialManager::reduceTotalStepByOne(bool combined) {
    // As in the real game, only a game in play has a step to spend.
    if (gameStatus != GAME_STATUS_PLAYING || totalStep <= 0) return;
    totalStep -= 1;
    comboCount = combined ? comboCount + 1 : 0;
    if (totalStep <= 0) {
        // The combo ends with the last step, even if that step combined.
        comboCount = 0;
        setGameStatus(GAME_STATUS_OUT_OF_MOVES);
    } else if (totalStep == 20 && stepNoticeCallback) {
        stepNoticeCallback();
    }
}

void TutorialManager::setGameStatus(GameStatus status) {
    gameStatus = status;
    // Runs after the field is written, and also when the status is unchanged.
    if (statusChangedCallback) statusChangedCallback();
}

void TutorialManager::endGame() {
    // Leaving the playing status first stops reduceTotalStepByOne() from spending steps during the
    // scoring, which goes on over later update() calls.
    setGameStatus(GAME_STATUS_ENDING);
    scoreBoardPieceByPiece(*board, boardView.get());
}

int TutorialManager::finalCoinFor(int level) const {
    return gameManager.calculateFinalCoin(level);
}

void TutorialManager::closeFinalScoring() {
    // The score is complete by now, so its coins can be worked out, and they are added before the
    // callback hears that the game is over.
    addCoin(gameManager.calculateCoin(score));
    setGameStatus(GAME_STATUS_OVER);
}

void TutorialManager::addCoin(int n) {
    // With 4 coins, adding -10 gives -6, which is raised to 0.
    coin = std::max(0, saturatingAdd(coin, n));
}

void TutorialManager::buyStep() {
    addCoin(-10);
    // The status is not touched. After running out of moves it must be set to playing again before
    // steps can be spent.
    totalStep = saturatingAdd(totalStep, 30);
    ++buyStepCount;
}

void TutorialManager::resetData() {
    // Must come before the zeroing below: it takes back what a running scoring has counted, which
    // would otherwise be subtracted from values already at 0.
    cancelFinalScoring();
    cancelScheduled();
    buyStepCount = 0;
    comboCount = 0;
    totalStep = 0;
    coin = 0;
    score = 0;
    itemUseCount.fill(0);
    tutorialStep = -1;
    // Written directly, so a reset does not run the status callback.
    gameStatus = GAME_STATUS_OVER;
}

void TutorialManager::resetBoard() {
    // The boards are missing before init() and the views before addBoardView(), so each is tested
    // separately.
    if (board) board->reset();
    if (boardView) boardView->reset();
}

void TutorialManager::resetHiddenBoard() {
    if (hiddenBoard) hiddenBoard->reset();
    if (hiddenBoardView) hiddenBoardView->reset();
}

bool TutorialManager::isTouchPiece(eng::Vec2 world, int& row, int& col) const {
    // The board is asked only once the point is known to lie on it. For an empty cell the answer
    // is false, though `row` and `col` are already filled in.
    return isTouchBoard(world, row, col) && board->isPiece(row, col);
}
