// The tutorial's touches, bars and dialogs. The scripted game decides which drags are allowed;
// the scene only lets the step's own item be picked up and advances the script on each success.
#include "Scenes/TutorialScene.h"

#include "GameEngine/AudioManager.h"
#include "Rules/GameConstant.h"
#include "Rules/TutorialManager.h"
#include "UI/UIDialogNode.h"
#include "UI/UIMenuInGameNode.h"
#include "UI/UIMenuItemNode.h"

#include "Engine/Actions/Action.h"

namespace {

// These three steps are one unbroken run: onTouchBegan tests the range from the first to the last,
// so renumbering one of them moves the point where the board stops taking touches.
constexpr int LEVEL_UP_ITEM_STEP = 7;
constexpr int COLOUR_ITEM_STEP = 8;
constexpr int SKIP_STEP = 9;

void playSfx(const char* file) {
    AudioManager::getInstance()->playSfx(file, false);
}

/// The one item that a script step lets the player pick up.
bool isStepItem(int step, const Piece& item) {
    if (step == LEVEL_UP_ITEM_STEP) return item.getItemType() == GameConstant::ITEM_TYPE_LEVEL_UP;
    if (step == COLOUR_ITEM_STEP)
        return item.getItemType() == GameConstant::ITEM_TYPE_DNA &&
               item.getPieceColor() == GameConstant::PIECE_COLOR_GREEN;
    return true;
}

} // namespace

// Returns true only when a board piece or an item was really picked up. A touch that misses leaves
// activeTouch empty, so the next finger can still start a drag.
bool TutorialScene::onTouchBegan(const eng::Touch& touch) {
    if (activeTouch) return false;
    if (tutorial->getGameStatus() == GameConstant::GAME_STATUS_OVER) return false;
    const eng::Vec2 point = touch.location;
    const bool itemStep = step >= LEVEL_UP_ITEM_STEP && step <= SKIP_STEP;
    boardTouch = itemStep ? false : tutorial->onTouchBegan(point);
    if (boardTouch) {
        stepsAtTouchDown = tutorial->getTotalStep();
    } else {
        PiecePtr item = itemBar->getTouchItemPiece(itemBar->convertToNodeSpace(point));
        // The bar must be visible as well as hit, so a point over a hidden bar picks nothing up.
        if (itemBar->isVisible() && item && isStepItem(step, *item)) itemDrag->begin(std::move(item));
    }
    if (!boardTouch && !itemDrag->isActive()) return false;
    playSfx(GameConstant::PICK_UP_SOUND);
    activeTouch = touch.id;
    return true;
}

void TutorialScene::onTouchMoved(const eng::Touch& touch) {
    if (activeTouch != touch.id) return;
    const eng::Vec2 point = touch.location;
    if (boardTouch) {
        // A false result means that the drag ended by itself in a combination. activeTouch stays
        // set until the finger lifts, so that finger's later moves go to itemDrag, and lifting it
        // does not advance the script a second time.
        boardTouch = tutorial->onTouchMoved(point);
        if (!boardTouch) {
            playSfx(GameConstant::COMBINE_SOUND);
            refreshMenuBar();
            goToNextTutorialStep();
        }
        return;
    }
    itemDrag->move(point);
}

void TutorialScene::onTouchEnded(const eng::Touch& touch) {
    if (activeTouch != touch.id) return;
    activeTouch.reset();
    const eng::Vec2 point = touch.location;
    if (boardTouch) {
        playSfx(GameConstant::PUT_DOWN_SOUND);
        tutorial->onTouchEnded(point);
        // A drop counts as a move when it used up exactly one step: 10 at touch down and 9 now
        // advances the script, while a piece put back where it was leaves 10 and the same script
        // step.
        if (tutorial->getTotalStep() == stepsAtTouchDown - 1) {
            refreshMenuBar();
            goToNextTutorialStep();
        }
        return;
    }
    if (!itemDrag->isActive()) return;
    const CellList cells = itemDrag->drop(point);
    // The item is read after the drop, so the drag has to keep its piece until this method is done
    // with it.
    const PiecePtr& item = itemDrag->getItem();
    const int price = GAME_ITEM_COST_ARRAY[item->getItemIndex()];
    // Only the item steps open the item bar, and each lets only its own item be picked up (a
    // level-up, then a colour changer), never a break item: the item goes to one cell.
    if (!cells.empty() && tutorial->getTutorialCoin() >= price) {
        tutorial->putItemInBoard(cells.front().row, cells.front().col, item, true);
        playSfx(GameConstant::COMBINE_SOUND);
        // The null sender closes the bar without the button sound, as no button was pressed.
        menuItemCloseBtnCallback(nullptr);
        tutorial->addCoin(-price);
        refreshMenuBar();
        itemBar->setCoin(tutorial->getTutorialCoin());
        goToNextTutorialStep();
    }
}

void TutorialScene::onTouchCancelled(const eng::Touch& touch) {
    if (activeTouch != touch.id) return;
    abandonTouch();
}

// Does nothing without a running drag. The board game is told only if it holds the piece, and the
// flags are cleared so that the next touch starts afresh.
void TutorialScene::abandonTouch() {
    if (!activeTouch) return;
    activeTouch.reset();
    if (boardTouch) tutorial->onTouchCancelled();
    itemDrag->cancel();
    boardTouch = false;
}

void TutorialScene::itemMenuBtnCallback(eng::Node*) {
    playSfx(GameConstant::BUTTON_SOUND);
    itemBar->setCoin(tutorial->getTutorialCoin());
    playMoveMenuAnimation(menuBar.get(), false, 0);
    // The incoming bar waits a quarter of a second while the other one leaves; closing uses the
    // same delay the other way round.
    playMoveMenuAnimation(itemBar.get(), true, 0.25f);
    itemBarOpen = true;
}

void TutorialScene::menuItemCloseBtnCallback(eng::Node* sender) {
    if (sender) playSfx(GameConstant::BUTTON_SOUND);
    playMoveMenuAnimation(menuBar.get(), true, 0.25f);
    playMoveMenuAnimation(itemBar.get(), false, 0);
    itemBarOpen = false;
}

void TutorialScene::skipStepBtnCallback(eng::Node*) {
    playSfx(GameConstant::BUTTON_SOUND);
    confirmDialog->show(GameConstant::POPUP_CONFIRM_SKIP_STEP);
    refreshTapImg();
}

void TutorialScene::dialogConfirmBtnCallback(eng::Node*) {
    // A confirm that arrives without the skip question on show must not advance the script.
    if (!confirmDialog->isShowing() || confirmDialog->getPopupType() != GameConstant::POPUP_CONFIRM_SKIP_STEP) return;
    goToNextTutorialStep();
    tutorial->skipStepByOne();
    confirmDialog->hide();
    // Read after skipStepByOne, so the bar shows the count with the skipped step already taken
    // off.
    menuBar->setTotalStep(tutorial->getTotalStep());
}

void TutorialScene::dialogCloseBtnCallback(eng::Node*) {
    if (confirmDialog->isShowing()) {
        confirmDialog->hide();
    } else {
        // Closing this page ends the tutorial: the blocker goes up at once, and the exit starts
        // after the time the dialog takes to close.
        if (pageDialog->getTag() == GameConstant::POPUP_TUTORIAL06) {
            blocker->setVisible(true);
            runLater(UIDialogNode::ANIMATION_TIME, [this] { playExitAnimation(); });
        }
        pageDialog->hide();
    }
    runLater(UIDialogNode::ANIMATION_TIME, [this] { refreshTapImg(); });
}
