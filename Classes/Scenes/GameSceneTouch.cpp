// The game scene's touches: a board drag goes to the game in progress; an item dragged from the
// item bar is followed, shown on its target and applied here; during the bonus a touch marks a
// block. One finger at a time: while a drag runs, other touches reach nothing, buttons included.
#include "Scenes/GameScene.h"

#include "GameEngine/AudioManager.h"
#include "Rules/GameConstant.h"
#include "Rules/GameManager.h"
#include "UI/UIMenuInGameNode.h"
#include "UI/UIMenuItemNode.h"

namespace {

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
    if (!boardTouch) {
        PiecePtr item = itemBar->getTouchItemPiece(itemBar->convertToNodeSpace(point));
        if (itemBar->isVisible() && item) {
            const int index = item->getItemIndex();
            const int limit = GAME_ITEM_MAX_USE_COUNT_ARRAY[index];
            if (limit == -1 || gameManager->getItemUseCount(index) < limit) itemDrag->begin(std::move(item));
        }
    }
    if (!boardTouch && !itemDrag->isActive()) return false;

    playSfx(GameConstant::PICK_UP_SOUND);
    activeTouch = touch.id;
    // Other fingers land on the cover until this one lifts, so no button reacts meanwhile; the
    // cover opening over a finger already on a button ends that press without pressing it.
    touchCover->setVisible(true);
    return true;
}

void GameScene::onTouchMoved(const eng::Touch& touch) {
    if (activeTouch != touch.id) return;
    const eng::Vec2 point = touch.location;
    if (boardTouch) {
        boardTouch = gameManager->onTouchMoved(point);
        if (!boardTouch) {
            playSfx(GameConstant::COMBINE_SOUND);
            topBar->refresh();
        }
        return;
    }
    itemDrag->move(point);
}

void GameScene::onTouchEnded(const eng::Touch& touch) {
    if (activeTouch != touch.id) return;
    activeTouch.reset();
    touchCover->setVisible(false);
    const eng::Vec2 point = touch.location;

    if (boardTouch) {
        playSfx(GameConstant::PUT_DOWN_SOUND);
        gameManager->onTouchEnded(point);
    } else if (itemDrag->isActive()) {
        const CellList cells = itemDrag->drop(point);
        const PiecePtr& item = itemDrag->getItem();
        if (!cells.empty()) {
            const int price = GAME_ITEM_COST_ARRAY[item->getItemIndex()];
            if (gameManager->getCoin() < price) {
                shopBtnCallback(nullptr);
            } else {
                // The item's effect and its price are saved together or not at all.
                const auto batch = gameManager->actionBatch();
                bool first = true;
                for (const Cell& cell : cells) {
                    gameManager->putItemInBoard(cell.row, cell.col, item, first);
                    first = false;
                }
                playSfx(GameConstant::COMBINE_SOUND);
                menuItemCloseBtnCallback(nullptr);
                gameManager->addCoin(-price);
            }
        }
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
    itemDrag->cancel();
    boardTouch = false;
}
