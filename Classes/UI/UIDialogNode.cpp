/*
 * Runs one reusable popup as a small open-or-closed state machine around an armature movement.
 * setup() builds either a confirm and cancel pair or a single close button, and show() and hide()
 * then switch `showing` and `popupType` and start delayed steps for the buttons, the content and
 * the blocker. These steps share one tag, so a new show() or hide() can cancel them without
 * touching other actions. Button presses end in press(), which leaves the dialog open unless the
 * callback calls hide().
 */
#include "UI/UIDialogNode.h"

#include "Engine/Actions/Action.h"
#include "Game.h"
#include "GameEngine/AudioManager.h"
#include "GameEngine/DataManager.h"
#include "UI/UIHelpers.h"

#include <array>
#include <cstdio>

using namespace GameConstant;

namespace {

/// Tag of the 0.4 s steps that the dialog starts and cancels itself: the reveal of the buttons
/// and the content after opening, and the lift of the blocker after closing.
constexpr int PENDING_STEP_TAG = 0x5D1A;

/// The movement of each popup kind, by kind; "%s" takes "open" or "close".
constexpr std::array<const char*, 21> MOVEMENT_FORMATS = {
    "popup_confirm_add_step_%s",
    "popup_confirm_restore_step_%s",
    "popup_confirm_home_%s",
    "popup_loading_%s",
    "popup_level_%s",
    "popup_confirm_remove_block_%s",
    "popup_result_%s",
    "popup_confirm_newgame_%s",
    "popup_review_%s",
    "popup_confirm_skip_step_%s",
    "popup_confirm_continue_%s",
    "popup_confirm_newgame_%s",
    "popup_confirm_tutorial_%s",
    "popup_tutorial01_%s",
    "popup_tutorial02_%s",
    "popup_tutorial03_%s",
    "popup_tutorial05_%s",
    "popup_tutorial04_%s",
    "popup_tutorial06_%s",
    "popup_video_step_%s",
    "popup_video_coin_%s",
};

/// Where the panel opens: above the banner unless the remove-ads purchase is saved.
constexpr float PANEL_RAISE_WITH_ADS = 180;

// Returns the same action, so that it can be tagged inside the runAction() call. An untagged step
// would escape cancelPendingSteps().
std::shared_ptr<eng::Action> tagged(std::shared_ptr<eng::Action> action) {
    action->setTag(PENDING_STEP_TAG);
    return action;
}

} // namespace

// The empty confirm callback is what makes setup() take its close-only branch.
std::shared_ptr<UIDialogNode> UIDialogNode::createDialog(Callback close) {
    return createDialog(Callback{}, std::move(close));
}

std::shared_ptr<UIDialogNode> UIDialogNode::createDialog(Callback confirm, Callback close) {
    auto dialog = std::make_shared<UIDialogNode>();
    dialog->setup(std::move(confirm), std::move(close));
    return dialog;
}

void UIDialogNode::setup(Callback confirm, Callback close) {
    confirmCallback = std::move(confirm);
    closeCallback = std::move(close);
    dialogTag = NO_TAG;
    showing = false;
    backgroundTouch = false;
    // -1 stands for "no popup"; getImageName() answers it with an empty name.
    popupType = static_cast<DialogPopupType>(-1);
    closeBtn = nullptr;
    confirmBtn = nullptr;
    cancelBtn = nullptr;

    backgroundBlocker = UIHelper::coverButton(Game::SCREEN_SIZE.x, Game::SCREEN_SIZE.y, true);
    backgroundBlocker->setPosition(0, 0);
    addChild(backgroundBlocker, 0);

    // The picture, the buttons and the content all hang under the panel, so show() can raise the
    // whole popup by moving this one node. The blocker stays outside it and does not move.
    panel = eng::Node::create();
    addChild(panel, 2000);
    popupArmature = eng::Armature::create("effect_library");
    panel->addChild(popupArmature, 2000);

    buttonsNode = eng::Node::create();
    buttonsNode->setVisible(false);
    panel->addChild(buttonsNode, 3000);
    contentNode = eng::Node::create();
    contentNode->setVisible(false);
    panel->addChild(contentNode, 3000);

    // The handlers hold the dialog weakly: the buttons belong to the dialog.
    auto bind = [this](void (UIDialogNode::*handler)(eng::Node*)) {
        // weak_from_this() gives a usable pointer only once a shared_ptr owns the dialog, which is
        // why createDialog() calls make_shared before setup(). Without an owner, the handlers
        // would ignore every press.
        std::weak_ptr<eng::Node> weak = weak_from_this();
        return [weak, this, handler](eng::Node* sender) {
            if (weak.lock()) (this->*handler)(sender);
        };
    };
    if (confirmCallback) {
        confirmBtn = UIHelper::frameButton("btn_confirm.png", "btn_confirm_press.png");
        confirmBtn->setPosition(-60, -70);
        confirmBtn->addClickEventListener(bind(&UIDialogNode::confirmBtnCallback));
        buttonsNode->addChild(confirmBtn, 3000);
        cancelBtn = UIHelper::frameButton("btn_item_bar_close.png", "btn_item_bar_close_press.png");
        cancelBtn->setPosition(60, confirmBtn->position().y);
        cancelBtn->addClickEventListener(bind(&UIDialogNode::cancelBtnCallback));
        buttonsNode->addChild(cancelBtn, 3000);
    } else {
        closeBtn = UIHelper::frameButton("btn_popup_close.png", "btn_popup_close_press.png");
        closeBtn->setPosition(240, 90);
        closeBtn->addClickEventListener(bind(&UIDialogNode::closeBtnCallback));
        buttonsNode->addChild(closeBtn, 3000);
    }
}

void UIDialogNode::cancelPendingSteps() {
    buttonsNode->stopActionByTag(PENDING_STEP_TAG);
    contentNode->stopActionByTag(PENDING_STEP_TAG);
    backgroundBlocker->stopActionByTag(PENDING_STEP_TAG);
}

void UIDialogNode::show(DialogPopupType kind) {
    // To change from one kind to another, call hide() first; a second show() changes neither the
    // picture nor the kind.
    if (showing) return;
    showing = true;
    popupType = kind;
    cancelPendingSteps();
    // The saved purchase is read on each opening, so a change to it moves the panel from the next
    // show() on, not while a popup is open.
    const bool adsRemoved = DataManager::getInstance()->loadData("KEY_IAP_REMOVE_ADS", false, true);
    panel->setPosition(0, adsRemoved ? 0 : PANEL_RAISE_WITH_ADS);
    popupArmature->getAnimation()->play(getImageName(kind, true), -1, -1);
    // Hidden again at once, because the cancelled steps may have left either node in any state;
    // the two sequences below reveal them after 0.4 s.
    buttonsNode->setVisible(false);
    contentNode->setVisible(false);
    buttonsNode->runAction(tagged(eng::Sequence::create(eng::DelayTime::create(ANIMATION_TIME), eng::Show::create())));
    contentNode->runAction(tagged(eng::Sequence::create(eng::DelayTime::create(ANIMATION_TIME), eng::Show::create())));
    if (!backgroundTouch) backgroundBlocker->setVisible(true);
}

void UIDialogNode::hide() {
    if (!showing) return;
    // The closing name has to be taken before popupType is reset, since kind -1 would give an
    // empty name.
    const std::string name = getImageName(popupType, false);
    showing = false;
    popupType = static_cast<DialogPopupType>(-1);
    cancelPendingSteps();
    popupArmature->getAnimation()->play(name, -1, -1);
    buttonsNode->setVisible(false);
    contentNode->setVisible(false);
    // With background touch on, the blocker is already hidden and needs no delayed lift.
    if (!backgroundTouch)
        backgroundBlocker->runAction(
            tagged(eng::Sequence::create(eng::DelayTime::create(ANIMATION_TIME), eng::Hide::create())));
}

std::string UIDialogNode::getImageName(DialogPopupType kind, bool open) {
    // The kind is used directly as an index, so the order of MOVEMENT_FORMATS must match the
    // values of DialogPopupType, and a new kind needs its own entry. Kind 2 opened gives
    // "popup_confirm_home_open", with "_jp" added on a Japanese device.
    if (kind < 0 || static_cast<size_t>(kind) >= MOVEMENT_FORMATS.size()) return "";
    // The longest names in the table come to 32 characters, so they fit; snprintf would cut a name
    // longer than 63.
    char name[64];
    std::snprintf(name, sizeof name, MOVEMENT_FORMATS[static_cast<size_t>(kind)], open ? "open" : "close");
    std::string result = name;
    if (Game::isJapanese() && kind != POPUP_LEVEL) result += "_jp";
    return result;
}

void UIDialogNode::addContent(std::shared_ptr<eng::Node> node) {
    if (node) contentNode->addChild(std::move(node));
}

void UIDialogNode::clearContent() {
    contentNode->removeAllChildren(false);
}

void UIDialogNode::setEnabledBackgroudTouch(bool enabled) {
    backgroundTouch = enabled;
    // The blocker takes its new state at once, so a lift still pending from hide() is dropped.
    // Calling this with false during the closing movement therefore hides the blocker early, as
    // `showing` is already false.
    backgroundBlocker->stopActionByTag(PENDING_STEP_TAG);
    backgroundBlocker->setVisible(!enabled && showing);
}

void UIDialogNode::setVisibleCloseBtn(bool visible) {
    if (closeBtn) closeBtn->setVisible(visible);
}

void UIDialogNode::setVisibleConfirmBtn(bool visible) {
    if (confirmBtn) confirmBtn->setVisible(visible);
}

void UIDialogNode::setVisibleCancelBtn(bool visible) {
    if (cancelBtn) cancelBtn->setVisible(visible);
}

void UIDialogNode::setTouchEnabledCancelBtn(bool enabled) {
    if (!cancelBtn) return;
    cancelBtn->setTouchEnabled(enabled);
    // A cancel that does not react is greyed, so that it does not invite a press.
    UIHelper::setOutOfUseLook(*cancelBtn, !enabled);
}

eng::Vec2 UIDialogNode::getConfirmBtnPosition() const {
    if (!confirmBtn) return {0, 0};
    // The button's position is relative to buttonsNode but is converted through the panel. The two
    // agree as long as buttonsNode stays unmoved inside the panel.
    return panel->convertToWorldSpace(confirmBtn->position());
}

// The click sound plays even when no callback is set.
void UIDialogNode::press(const Callback& callback) {
    AudioManager::getInstance()->playSfx(GameConstant::BUTTON_SOUND, false);
    if (callback) {
        // The handler may replace the callbacks (a new setup) while it runs.
        const Callback call = callback;
        call(this);
    }
}

void UIDialogNode::confirmBtnCallback(eng::Node*) {
    press(confirmCallback);
}

// Cancel and close share closeCallback, as setup() builds only one of the two buttons.
void UIDialogNode::cancelBtnCallback(eng::Node*) {
    press(closeCallback);
}

void UIDialogNode::closeBtnCallback(eng::Node*) {
    press(closeCallback);
}
