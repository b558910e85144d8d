// The game scene's touches: a board drag goes to the game in progress; an item dragged from the
// item bar is followed, shown on its target and applied here; during the bonus a touch marks a
// block. One finger at a time: while a drag runs, other touches reach nothing, buttons included.
#include "Scenes/GameScene.h"

#include "GameEngine/AudioManager.h"
#include "Rules/GameConstant.h"
#include "Rules/GameManager.h"
#include "UI/Board/PieceImage.h"
#include "UI/UIMenuInGameNode.h"
#include "UI/UIMenuItemNode.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int DRAG_IMAGE_Z = 2055;
constexpr const char* PICK_UP_SOUND = "sounds/sfx/pick_up.mp3";
constexpr const char* PUT_DOWN_SOUND = "sounds/sfx/put_down.mp3";
constexpr const char* COMBINE_SOUND = "sounds/sfx/combine_success_normal.mp3";

void playSfx(const char* file) {
    AudioManager::getInstance()->playSfx(file, false);
}

} // namespace

bool GameScene::onTouchBegan(const eng::Touch& touch) {
    if (activeTouch) return false;
    const eng::Vec2 point = touch.location;
    const GameConstant::GameStatus status = gameManager->getGameStatus();
    // Nothing moves once the board is being scored or the game is over.
    if (status == GameConstant::GAME_STATUS_OVER || status == GameConstant::GAME_STATUS_ENDING) return false;
    if (markingBlocks) {
        markBlock(point);
        return false;
    }

    boardTouch = gameManager->onTouchBegan(point);
    if (boardTouch) {
        itemDrag = false;
        draggedItem = nullptr;
    } else {
        draggedItem = itemBar->getTouchItemPiece(itemBar->convertToNodeSpace(point));
        itemDrag = false;
        if (itemBar->isVisible() && draggedItem) {
            const int index = draggedItem->getItemIndex();
            const int limit = GAME_ITEM_MAX_USE_COUNT_ARRAY[index];
            itemDrag = limit == -1 || gameManager->getItemUseCount(index) < limit;
        }
        if (itemDrag) gameManager->showItemGridArea(*draggedItem);
    }
    if (!boardTouch && !itemDrag) return false;

    playSfx(PICK_UP_SOUND);
    activeTouch = touch.id;
    // Other fingers land on the cover until this one lifts, so no button reacts meanwhile.
    touchCover->setVisible(true);
    return true;
}

void GameScene::onTouchMoved(const eng::Touch& touch) {
    if (activeTouch != touch.id) return;
    const eng::Vec2 point = touch.location;
    if (boardTouch) {
        boardTouch = gameManager->onTouchMoved(point);
        if (!boardTouch) {
            playSfx(COMBINE_SOUND);
            topBar->refresh();
        }
        return;
    }
    if (!itemDrag) return;

    if (!dragImage) {
        dragImage = PieceImage::create(draggedItem);
        addChild(dragImage, DRAG_IMAGE_Z);
    }
    dragImage->setPosition(point);
    int row = -1;
    int col = -1;
    if (gameManager->isTouchBoard(point, row, col)) {
        targetMark->setPosition(gameManager->getGridPosition(row, col));
        targetMark->setVisible(true);
    } else {
        targetMark->setVisible(false);
    }
    if (draggedItem->getItemType() == GameConstant::ITEM_TYPE_BREAK) {
        // A break item shows its whole area, never the single-cell mark.
        if (targetMark->isVisible())
            gameManager->showItemBreakGridArea(row, col);
        else
            gameManager->hideItemGridArea();
        targetMark->setVisible(false);
    }
}

void GameScene::onTouchEnded(const eng::Touch& touch) {
    if (activeTouch != touch.id) return;
    activeTouch.reset();
    touchCover->setVisible(false);
    const eng::Vec2 point = touch.location;

    if (boardTouch) {
        playSfx(PUT_DOWN_SOUND);
        gameManager->onTouchEnded(point);
    } else if (itemDrag) {
        gameManager->hideItemGridArea();
        if (dragImage) {
            dragImage->removeFromParent();
            dragImage = nullptr;
            int row = -1;
            int col = -1;
            if (gameManager->isTouchBoard(point, row, col)) {
                std::vector<std::pair<int, int>> cells;
                bool usable = false;
                if (draggedItem->getItemType() == GameConstant::ITEM_TYPE_BREAK) {
                    for (int r = std::max(row - 1, 0); r <= std::min(row + 1, 7); ++r)
                        for (int c = std::max(col - 1, 0); c <= std::min(col + 1, 5); ++c)
                            if (gameManager->isAlienPiece(r, c)) cells.emplace_back(r, c);
                    usable = !cells.empty();
                } else {
                    cells.emplace_back(row, col);
                    usable = gameManager->canPutItemInBoard(row, col, draggedItem->getItemType(),
                                                            draggedItem->getPieceColor());
                }
                if (usable) {
                    const int price = GAME_ITEM_COST_ARRAY[draggedItem->getItemIndex()];
                    if (gameManager->getCoin() < price) {
                        shopBtnCallback(nullptr);
                    } else {
                        // The item's effect and its price are saved together or not at all.
                        const auto batch = gameManager->actionBatch();
                        bool first = true;
                        for (const auto& [r, c] : cells) {
                            gameManager->putItemInBoard(r, c, draggedItem, first);
                            first = false;
                        }
                        playSfx(COMBINE_SOUND);
                        menuItemCloseBtnCallback(nullptr);
                        gameManager->addCoin(-price);
                    }
                }
            }
        }
        targetMark->setVisible(false);
    }
    topBar->refresh();
}

void GameScene::onTouchCancelled(const eng::Touch& touch) {
    if (activeTouch != touch.id) return;
    abandonTouch();
    topBar->refresh();
}

void GameScene::abandonTouch() {
    if (!activeTouch) return;
    activeTouch.reset();
    touchCover->setVisible(false);
    if (boardTouch) gameManager->onTouchCancelled();
    if (itemDrag) {
        gameManager->hideItemGridArea();
        if (dragImage) {
            dragImage->removeFromParent();
            dragImage = nullptr;
        }
        targetMark->setVisible(false);
    }
    boardTouch = false;
    itemDrag = false;
}
