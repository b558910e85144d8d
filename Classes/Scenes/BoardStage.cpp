/*
 * Stages the board's entrance and exit, and the slides of the bars above it. placeBars() has to
 * run first, as it records the shown and hidden positions that the animations read. The start and
 * exit hide the real board and move sprite copies of its grid instead. Timed hand-overs run as
 * actions on the layer, which show the board, return touches and call the caller's functions. The
 * board itself is reached only through the three functions in Board.
 */
#include "Scenes/BoardStage.h"

#include "Game.h"

#include "Engine/Actions/Action.h"
#include "Engine/Nodes/Sprite.h"

namespace {

constexpr int GRID_ROWS = 8;
constexpr int GRID_COLS = 6;
constexpr int GRID_Z = 2000;
constexpr const char* GRID_FRAME = "chessboard_grid.png";
// Seconds after the pieces appear before the scene takes touches again.
constexpr float TOUCH_RETURN_DELAY = 1.0f;
// Seconds into the exit before the next scene takes over.
constexpr float EXIT_HAND_OFF = 1.0f;
// The board's centre lies this far below the screen's.
constexpr float BOARD_CENTER_DROP = 20;
// Half the height of the eight rows of 90 points.
constexpr float BOARD_HALF_HEIGHT = GRID_ROWS * 90 / 2.0f;
// The top bar's gap above the board is half of the room below the board once this much is set aside.
constexpr float BOARD_BOTTOM_ROOM = 100;

} // namespace

// The layer and the cover are held as bare pointers and not owned, so both must outlive the calls
// made on this stage.
BoardStage::BoardStage(eng::Node* layer, eng::Node* touchCover, Board board)
    : layer(layer), touchCover(touchCover), board(std::move(board)) {}

eng::Vec2 BoardStage::boardCenter() {
    return Game::SCREEN_CENTER - eng::Vec2(0, BOARD_CENTER_DROP);
}

void BoardStage::placeBars(eng::Node& topBar, const eng::Node& itemBar) {
    const eng::Vec2 center = boardCenter();
    const float h = topBar.contentSize().height;
    // Example: on a screen 1000 high the centre is at 480 and the board spans 120 to 840. The gap
    // is (120 - 100) / 2 = 10, so a bar 100 high is centred at 900 and fits. One 160 high would
    // reach 1010, and it keeps the position it had.
    const eng::Vec2 candidate =
        center + eng::Vec2(0, BOARD_HALF_HEIGHT + h / 2 + (center.y - BOARD_HALF_HEIGHT - BOARD_BOTTOM_ROOM) / 2);
    if (candidate.y + h / 2 <= Game::SCREEN_SIZE.y) topBar.setPosition(candidate);
    barShown = topBar.position();
    // The item bar's position becomes the hidden place for the top bar too.
    barHidden = itemBar.position();
}

void BoardStage::playStartAnimation(eng::Widget& topBar, std::function<void()> boardShown,
                                    std::function<void()> finished) {
    touchCover->setVisible(true);
    board.setVisible(false);

    const float cells = static_cast<float>(GRID_ROWS * GRID_COLS);
    // 48 × 0.05 + 2 = 4.4 s. The last cell, number 47, starts at 2.35 s and lands at 4.35 s, just
    // before the board is shown.
    const float arrival = cells * GRID_DROP_STEP + GRID_DROP_TIME;
    const float top = Game::SCREEN_SIZE.y;
    for (int r = 0; r < GRID_ROWS; ++r) {
        for (int c = 0; c < GRID_COLS; ++c) {
            auto grid = eng::Sprite::createWithSpriteFrameName(GRID_FRAME);
            const eng::Vec2 target = board.gridPosition(r, c);
            // Each cell waits one cell height above the top edge, straight over its target.
            grid->setPosition(target.x, top + grid->contentSize().height);
            layer->addChild(grid, GRID_Z);
            // Cells start one after another along each row: row 3, column 2 is number 20, so it
            // starts at 1 s and lands at 3 s.
            const float wait = static_cast<float>(r * GRID_COLS + c) * GRID_DROP_STEP;
            grid->runAction(eng::Sequence::create(
                eng::DelayTime::create(wait), eng::EaseExponentialOut(eng::MoveTo::create(GRID_DROP_TIME, target))));
            // A second action on the same cell, counted from the start, removes all 48 at the
            // moment the real board appears.
            grid->runAction(eng::Sequence::create(eng::DelayTime::create(arrival), eng::RemoveSelf::create()));
        }
    }

    topBar.setTouchEnabled(false);
    topBar.setPosition(barHidden);
    // The bar sets off at 2.4 s, after the last cell has started, and arrives at 4.4 s together
    // with the board.
    topBar.runAction(eng::Sequence::create(eng::DelayTime::create(cells * GRID_DROP_STEP),
                                           eng::EaseExponentialOut(eng::MoveTo::create(GRID_DROP_TIME, barShown))));

    // The layer runs the two hand-overs, so they keep their times whatever the bar does meanwhile.
    std::weak_ptr<eng::Node> bar = topBar.self();
    std::weak_ptr<eng::Node> cover = touchCover->self();
    // A copy of the board's functions, so the delayed call does not depend on this stage still
    // existing.
    Board shown = board;
    layer->runAction(eng::Sequence::create(
        eng::DelayTime::create(arrival), eng::CallFunc::create([shown, boardShown = std::move(boardShown)] {
            shown.setVisible(true);
            if (boardShown) boardShown();
            shown.showPiecesScale();
        }),
        eng::DelayTime::create(TOUCH_RETURN_DELAY), eng::CallFunc::create([bar, cover, finished = std::move(finished)] {
            if (auto b = std::dynamic_pointer_cast<eng::Widget>(bar.lock())) b->setTouchEnabled(true);
            if (auto c = cover.lock()) c->setVisible(false);
            if (finished) finished();
        })));
}

void BoardStage::playExitAnimation(eng::Widget& topBar, std::function<void()> whenGone) {
    board.setVisible(false);
    touchCover->setVisible(true);

    // All the cells hang under one node, so a single move drops the whole grid and keeps its
    // shape.
    auto grid = eng::Node::create();
    for (int r = 0; r < GRID_ROWS; ++r) {
        for (int c = 0; c < GRID_COLS; ++c) {
            auto cell = eng::Sprite::createWithSpriteFrameName(GRID_FRAME);
            cell->setPosition(board.gridPosition(r, c));
            grid->addChild(cell, GRID_Z);
        }
    }
    layer->addChild(grid, GRID_Z);

    topBar.setTouchEnabled(false);
    topBar.runAction(eng::EaseExponentialOut(eng::MoveTo::create(GRID_DROP_TIME, barHidden)));
    grid->runAction(eng::EaseExponentialOut(eng::MoveTo::create(GRID_DROP_TIME, eng::Vec2(0, -Game::SCREEN_SIZE.y))));
    // The caller's function runs halfway through the 2 s moves, when the ease-out has covered
    // about 97% of the way.
    layer->runAction(
        eng::Sequence::create(eng::DelayTime::create(EXIT_HAND_OFF), eng::CallFunc::create(std::move(whenGone))));
}

// Each slide starts from its fixed end position, not from where the bar happens to be. Since the
// old actions are stopped, the `arrived` of a replaced slide is never called.
void BoardStage::playMoveMenuAnimation(eng::Widget& bar, bool show, float delay, std::function<void()> arrived) {
    // A new slide replaces one under way, which would otherwise still show the bar or move it.
    bar.stopAllActions();
    bar.setTouchEnabled(false);
    // On the way out touch stays off, the bar is hidden at the end and `arrived` is not called.
    if (!show) {
        bar.setPosition(barShown);
        bar.runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                            eng::MoveTo::create(BAR_SLIDE_TIME, barHidden), eng::Hide::create()));
        return;
    }
    bar.setPosition(barHidden);
    std::weak_ptr<eng::Node> weak = bar.self();
    // The bar is made visible only after the delay, so a hidden bar stays unseen while it waits at
    // its start position.
    bar.runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::Show::create(),
                                        eng::EaseExponentialOut(eng::MoveTo::create(BAR_SLIDE_TIME, barShown)),
                                        eng::CallFunc::create([weak, arrived = std::move(arrived)] {
                                            auto b = std::dynamic_pointer_cast<eng::Widget>(weak.lock());
                                            // With the bar gone, `arrived` is dropped as well.
                                            if (!b) return;
                                            b->setTouchEnabled(true);
                                            if (arrived) arrived();
                                        })));
}
