// What the game and tutorial scenes share around the board: where the board and its top bar
// stand, the board grid's drop-in and exit, the bars that slide in and out above the board, and
// the timing of the notices shown over the board.
#pragma once

#include "Engine/Math/Geometry.h"
#include "Engine/Scene/Node.h"
#include "Engine/Widgets/Widget.h"

#include <functional>
#include <memory>

/// The board's stage on a scene: the 48 grid cells that drop in and fall away, and the two
/// positions the bars slide between.
class BoardStage {
public:
    /// Seconds between one grid cell's start and the next one's in the drop-in.
    static constexpr float GRID_DROP_STEP = 0.05f;
    /// Seconds a grid cell or a bar takes to arrive.
    static constexpr float GRID_DROP_TIME = 2.0f;
    /// Seconds a bar takes to slide in or out.
    static constexpr float BAR_SLIDE_TIME = 0.25f;
    /// The top bar's place from the screen's centre until placeBars() moves it, and where it stays
    /// when the screen cannot hold the place computed from the board.
    static constexpr eng::Vec2 TOP_BAR_DEFAULT_OFFSET{0, 415};
    /// Seconds before a notice on the board plays, and how long it stays after.
    static constexpr float NOTICE_DELAY = 0.5f;
    static constexpr float NOTICE_HOLD = 2.3f;

    struct Board {
        std::function<eng::Vec2(int row, int col)> gridPosition;
        std::function<void(bool visible)> setVisible;
        std::function<void()> showPiecesScale;
    };

    /// `layer` holds everything; `touchCover` blocks touches while the board moves.
    BoardStage(eng::Node* layer, eng::Node* touchCover, Board board);

    /// Where the board's centre stands: a little below the screen's.
    static eng::Vec2 boardCenter();
    /// Puts `topBar` halfway between the board's top edge and the space above it, when the screen
    /// is tall enough to hold it there, and takes its place and `itemBar`'s (out of sight) as the
    /// two positions the bars slide between.
    void placeBars(eng::Node& topBar, const eng::Node& itemBar);
    eng::Vec2 getBarShownPosition() const { return barShown; }
    eng::Vec2 getBarHiddenPosition() const { return barHidden; }

    /// The grid drops in row by row, the top bar follows, the board shows at 4.4 s (then
    /// `boardShown` runs, then the pieces scale in) and the touch cover lifts at 5.4 s, when
    /// `finished` runs.
    void playStartAnimation(eng::Widget& topBar, std::function<void()> boardShown = {},
                            std::function<void()> finished = {});
    /// The board hides, a copy of the grid falls away and the top bar leaves; after 1 s
    /// `whenGone` runs (the next scene).
    void playExitAnimation(eng::Widget& topBar, std::function<void()> whenGone);
    /// Slides a bar (a widget whose touch switch blocks its own buttons) out (`show` false) or in
    /// after `delay` s, in place of any slide it was making; its touch is off during the slide
    /// and on again once it has come in, when `arrived` runs.
    void playMoveMenuAnimation(eng::Widget& bar, bool show, float delay, std::function<void()> arrived = {});

private:
    eng::Node* layer;
    eng::Node* touchCover;
    Board board;
    eng::Vec2 barShown;
    eng::Vec2 barHidden;
};
