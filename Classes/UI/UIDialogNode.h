// The one popup of the game: confirmations, the loading page, the level-up and result screens,
// the review request, the tutorial pages and the video offers are all this node showing another
// popup kind.
//
// The picture (frame, title and message) is an opening or closing movement of the
// "effect_library" armature; the buttons are real buttons. A close-only dialog has a close
// button; a confirm-and-cancel dialog has a confirm and a cancel button. Every button plays the
// click sound and calls the dialog's callback with the dialog itself, so one handler can read
// getPopupType() and getTag() to decide what the press meant. The dialog never closes itself:
// the handler calls hide().
//
// Opening takes 0.4 s: the buttons and the content appear only then. Closing takes 0.4 s too:
// the blocker behind the popup stays that long. A later show() or hide() cancels whatever is
// left of those two steps, so a quick close and reopen never shows a closed popup's buttons or
// lifts an open popup's blocker early. Actions the scenes run on the dialog itself go on.
#pragma once

#include "Engine/Armature/Armature.h"
#include "Engine/Widgets/Button.h"
#include "Engine/Widgets/Layout.h"
#include "Rules/GameConstant.h"

#include <functional>
#include <memory>
#include <string>

class UIDialogNode : public eng::Layout {
public:
    /// Receives the dialog whose button was pressed.
    using Callback = std::function<void(eng::Node* dialog)>;

    /// Seconds that the opening and the closing movements take; what a scene does after a popup
    /// opens or closes waits this long.
    static constexpr float ANIMATION_TIME = 0.4f;
    /// The tag of a dialog that no scene has given one.
    static constexpr int NO_TAG = -100000000;

    /// A dialog with only a close button, which calls `close`.
    static std::shared_ptr<UIDialogNode> createDialog(Callback close);
    /// A dialog with a confirm button (calls `confirm`) and a cancel button (calls `close`).
    static std::shared_ptr<UIDialogNode> createDialog(Callback confirm, Callback close);

    /// Stores the callbacks, resets the state and builds the children; an empty `confirm` makes
    /// a close-only dialog.
    void setup(Callback confirm, Callback close);

    /// Opens the popup of `kind`; ignored while a popup is open.
    void show(GameConstant::DialogPopupType kind);
    /// Closes the open popup; ignored while closed.
    void hide();
    bool isShowing() const { return showing; }
    /// The kind of the open popup, or -1 while closed.
    GameConstant::DialogPopupType getPopupType() const { return popupType; }

    /// The scenes' own value, kept across show() and hide(); NO_TAG after creation. This is the
    /// dialog's field, not the node tag.
    void setTag(int value) override { dialogTag = value; }
    int getTag() const { return dialogTag; }

    /// Adds a node (result numbers, a spinner, a panel) to the content, which shows with the buttons.
    void addContent(std::shared_ptr<eng::Node> node);
    /// Removes every node of the content; their running actions are left as they are.
    void clearContent();

    /// True lets touches reach the scene behind the open popup; false (the default) blocks them.
    void setEnabledBackgroudTouch(bool enabled);
    /// Show or hide a button; nothing when the dialog lacks it.
    void setVisibleCloseBtn(bool visible);
    void setVisibleConfirmBtn(bool visible);
    void setVisibleCancelBtn(bool visible);
    /// Switches the cancel button's touch, greying it while off; nothing when the dialog lacks it.
    void setTouchEnabledCancelBtn(bool enabled);
    /// The confirm button's position in world points, or (0, 0) without a confirm button.
    eng::Vec2 getConfirmBtnPosition() const;

    /// The movement that opens (`open`) or closes the popup of `kind`, with the Japanese suffix on
    /// a Japanese device (the level popup has no Japanese variant); "" for an unknown kind.
    static std::string getImageName(GameConstant::DialogPopupType kind, bool open);

    /// Button handlers: the click sound, then the confirm or the close callback with the dialog.
    void confirmBtnCallback(eng::Node* sender);
    void cancelBtnCallback(eng::Node* sender);
    void closeBtnCallback(eng::Node* sender);

    /// The children, for the scenes that place things by them and for tests.
    eng::Armature* getPopupArmature() const { return popupArmature.get(); }
    eng::Node* getPanel() const { return panel.get(); }
    eng::Node* getButtonsNode() const { return buttonsNode.get(); }
    eng::Node* getContentNode() const { return contentNode.get(); }
    eng::Button* getBackgroundBlocker() const { return backgroundBlocker.get(); }
    eng::Button* getCloseBtn() const { return closeBtn.get(); }
    eng::Button* getConfirmBtn() const { return confirmBtn.get(); }
    eng::Button* getCancelBtn() const { return cancelBtn.get(); }

private:
    /// Plays the click sound and calls `callback` with the dialog, if there is one.
    void press(const Callback& callback);
    /// Ends the pending reveal of the buttons and the content and the pending lift of the blocker.
    void cancelPendingSteps();

    Callback confirmCallback;
    Callback closeCallback;
    std::shared_ptr<eng::Button> backgroundBlocker;
    std::shared_ptr<eng::Armature> popupArmature;
    std::shared_ptr<eng::Node> panel;
    std::shared_ptr<eng::Node> buttonsNode;
    std::shared_ptr<eng::Node> contentNode;
    std::shared_ptr<eng::Button> closeBtn;
    std::shared_ptr<eng::Button> confirmBtn;
    std::shared_ptr<eng::Button> cancelBtn;
    int dialogTag = NO_TAG;
    bool showing = false;
    bool backgroundTouch = false;
    GameConstant::DialogPopupType popupType = static_cast<GameConstant::DialogPopupType>(-1);
};
