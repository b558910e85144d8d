// Where the two game managers build their board views: the one place in the rules that knows
// the view's class, so that the rest of the rules see only the view's interface.
#include "Rules/GameManager.h"
#include "Rules/TutorialManager.h"
#include "UI/Board/UIBoardNode.h"

namespace {

// Above the scene's background and grid, below its bars and popups.
constexpr int BOARD_Z = 2005;

std::shared_ptr<UIBoardNode> placedView(BoardManager& board, eng::Node* parent, eng::Vec2 position) {
    auto view = UIBoardNode::create(&board);
    view->setPosition(position);
    if (parent) parent->addChild(view, BOARD_Z);
    return view;
}

} // namespace

void GameManager::addBoardToNode(eng::Node* parent, eng::Vec2 position, Callback statusCallback,
                                 Callback noticeCallback) {
    removeBoard();
    addBoardView(placedView(*boardManager, parent, position), std::move(statusCallback), std::move(noticeCallback));
}

void TutorialManager::addBoardToNode(eng::Node* parent, eng::Vec2 position, Callback statusCallback,
                                     Callback noticeCallback) {
    addBoardView(placedView(*board, parent, position), placedView(*hiddenBoard, parent, position),
                 std::move(statusCallback), std::move(noticeCallback));
}
