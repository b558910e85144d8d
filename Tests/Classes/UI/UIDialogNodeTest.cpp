// The popup dialog: its opening and closing steps, the blocker, the buttons and their callbacks,
// the movement names and the panel's place, on a running scene with the packaged art.
#include "UI/UIDialogNode.h"

#include "Engine/Actions/Action.h"
#include "GameEngine/DataManager.h"
#include "UITestFixture.h"

using namespace GameConstant;

namespace {

// Builds dialogs of both kinds and records each callback with its sender. Tests drive them with
// `show`, `hide` and `run`, since opening and closing finish only after some time has passed.
class Dialog : public uitest::UITest {
protected:
    /// A dialog of either kind at the screen centre, recording who called back with what.
    std::shared_ptr<UIDialogNode> make(bool withConfirm) {
        auto onConfirm = [this](eng::Node* sender) { calls.push_back({"confirm", sender}); };
        auto onClose = [this](eng::Node* sender) { calls.push_back({"close", sender}); };
        // Two callbacks make a dialog with confirm and cancel buttons, one makes a dialog with a
        // close button only. Cancel is recorded as "close" too.
        auto d = withConfirm ? UIDialogNode::createDialog(onConfirm, onClose) : UIDialogNode::createDialog(onClose);
        d->setPosition(Game::SCREEN_CENTER);
        scene->addChild(d, 5000);
        return d;
    }
    /// True when the buttons can be seen and pressed.
    static bool buttonsShown(const UIDialogNode& d) {
        // The two nodes are switched separately, so both have to be visible.
        return d.getButtonsNode()->isVisible() && d.getContentNode()->isVisible();
    }
    struct Call {
        std::string which;
        eng::Node* sender;
    };
    std::vector<Call> calls;
};

TEST_F(Dialog, OpeningRevealsTheButtonsAfterTheMovementAndClosingKeepsTheBlockerAsLong) {
    listenBehind();
    auto d = make(true);
    auto content = eng::Node::create();
    d->addContent(content);
    EXPECT_FALSE(d->getBackgroundBlocker()->isVisible());
    // A dialog that was never shown must let touches through to what lies behind it.
    tap({320, 100});
    EXPECT_EQ(touchesBehind, 1);

    d->show(POPUP_CONFIRM_HOME);
    EXPECT_TRUE(d->isShowing());
    EXPECT_EQ(d->getPopupType(), POPUP_CONFIRM_HOME);
    EXPECT_TRUE(d->getBackgroundBlocker()->isVisible());
    EXPECT_EQ(d->getPopupArmature()->getAnimation()->currentMovementID(), "popup_confirm_home_open");
    // The buttons appear between 0.35 and 0.45 seconds after `show`; this wait and the next 0.1
    // stand on either side of that moment.
    run(0.35);
    EXPECT_FALSE(buttonsShown(*d));
    tap(*d->getConfirmBtn()); // hidden: the blocker takes the touch
    tap({320, 100});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(touchesBehind, 1);
    run(0.1);
    EXPECT_TRUE(buttonsShown(*d));
    EXPECT_TRUE(content->isVisibleWithAncestors());

    d->hide();
    // `hide` clears the state, the type and the buttons at once. Only the blocker stays, so that
    // touches do not reach the scene while the closing movement plays.
    EXPECT_FALSE(d->isShowing());
    EXPECT_EQ(d->getPopupType(), -1);
    EXPECT_FALSE(buttonsShown(*d));
    EXPECT_EQ(d->getPopupArmature()->getAnimation()->currentMovementID(), "popup_confirm_home_close");
    // The blocker is still up at 0.35 seconds and gone by 0.45, the same time as for opening.
    run(0.35);
    tap({320, 100});
    EXPECT_EQ(touchesBehind, 1);
    run(0.1);
    tap({320, 100});
    EXPECT_EQ(touchesBehind, 2);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Dialog, ALeftOverStepNeitherRevealsAClosedPopupNorLiftsAnOpenOnesBlocker) {
    auto d = make(true);
    // The scenes' own follow-ups run on the dialog and must survive the dialog's cancelling.
    bool followUp = false;
    // Due at 0.5 seconds, after several `show` and `hide` calls. It would be lost if the dialog
    // cancelled its own steps by stopping every action on the node.
    d->runAction(eng::Sequence::create(eng::DelayTime::create(0.5f), eng::CallFunc::create([&] { followUp = true; })));

    d->show(POPUP_LOADING);
    run(0.1);
    d->hide(); // the reveal of this show would fall at 0.4
    run(0.1);
    // This second show comes at 0.2 seconds, so its own reveal is still ahead at 0.45 and done by
    // 0.65. That separates it from the cancelled first one.
    d->show(POPUP_CONFIRM_CONTINUE); // the lift of that hide would fall at 0.6
    run(0.25);                       // 0.45: past the first reveal
    EXPECT_FALSE(buttonsShown(*d));
    run(0.2); // 0.65: past the first lift
    EXPECT_TRUE(d->getBackgroundBlocker()->isVisible());
    EXPECT_TRUE(buttonsShown(*d));
    EXPECT_TRUE(followUp);

    // With no time between the three calls, only the last may count; one second is enough for any
    // step left behind to show itself.
    d->hide();
    d->show(POPUP_RESULT);
    d->hide();
    run(1.0);
    EXPECT_FALSE(buttonsShown(*d));
    EXPECT_FALSE(d->getBackgroundBlocker()->isVisible());
}

TEST_F(Dialog, ButtonsCallBackWithTheDialogAfterTheClickSound) {
    auto both = make(true);
    // Both dialogs stand in the same place, but only one is open at a time, so the closed one does
    // not take the other's taps.
    auto closeOnly = make(false);
    EXPECT_EQ(both->getCloseBtn(), nullptr);
    // Getters return null for a button the dialog's kind does not have.
    EXPECT_EQ(closeOnly->getConfirmBtn(), nullptr);
    EXPECT_EQ(closeOnly->getCancelBtn(), nullptr);

    both->show(POPUP_CONFIRM_ADD_STEP);
    run(0.5);
    tap(*both->getConfirmBtn());
    // The confirm press did not close the dialog, so cancel can be pressed right after it. Closing
    // is left to the receiver of the callback.
    tap(*both->getCancelBtn());
    both->hide();
    run(0.5);
    closeOnly->show(POPUP_RESULT);
    run(0.5);
    tap(*closeOnly->getCloseBtn());
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].which, "confirm");
    EXPECT_EQ(calls[1].which, "close");
    EXPECT_EQ(calls[2].which, "close");
    // The sender is the dialog and not the pressed button, which lets one handler tell several
    // dialogs apart.
    EXPECT_EQ(calls[0].sender, both.get());
    EXPECT_EQ(calls[1].sender, both.get());
    EXPECT_EQ(calls[2].sender, closeOnly.get());
    EXPECT_FALSE(AudioManager::getInstance()->playingSfx().empty());
    EXPECT_EQ(AudioManager::getInstance()->playingSfx().back().second, "sounds/sfx/btn_press.mp3");
    EXPECT_TRUE(closeOnly->isShowing()) << "the dialog never closes itself";

    // The buttons that a dialog lacks are ignored; those it has switch.
    closeOnly->setVisibleConfirmBtn(false);
    closeOnly->setTouchEnabledCancelBtn(false);
    closeOnly->setVisibleCloseBtn(false);
    // The panel's centre is at (320, 512 + 180) and the close button 240 right and 90 up from it.
    // The tap at (560, 782) meets a hidden button and adds no call.
    tap({320 + 240, 512 + 180 + 90});
    EXPECT_EQ(calls.size(), 3u);
    both->setTouchEnabledCancelBtn(false);
    EXPECT_FALSE(both->getCancelBtn()->isTouchEnabled());
}

TEST_F(Dialog, MovementNamesFollowTheKindAndTheLanguage) {
    EXPECT_EQ(UIDialogNode::getImageName(POPUP_CONFIRM_NEW_GAME, true), "popup_confirm_newgame_open");
    // Both new-game kinds share one movement, so a movement name does not always tell which kind
    // is open.
    EXPECT_EQ(UIDialogNode::getImageName(POPUP_CONFIRM_NEW_GAME_OVER_SAVE, false), "popup_confirm_newgame_close");
    EXPECT_EQ(UIDialogNode::getImageName(POPUP_TUTORIAL05, true), "popup_tutorial05_open");
    EXPECT_EQ(UIDialogNode::getImageName(POPUP_VIDEO_COIN, false), "popup_video_coin_close");
    // Numbers on either side of the known kinds give an empty name.
    EXPECT_EQ(UIDialogNode::getImageName(static_cast<DialogPopupType>(21), true), "");
    EXPECT_EQ(UIDialogNode::getImageName(static_cast<DialogPopupType>(-1), true), "");
    app.setLanguageCode(eng::Language::Japanese);
    // In Japanese some names gain "_jp" and others do not: the home popup does, the level popup
    // stays the same.
    EXPECT_EQ(UIDialogNode::getImageName(POPUP_CONFIRM_HOME, true), "popup_confirm_home_open_jp");
    EXPECT_EQ(UIDialogNode::getImageName(POPUP_LEVEL, true), "popup_level_open");
    EXPECT_EQ(UIDialogNode::getImageName(POPUP_LEVEL, false), "popup_level_close");
}

TEST_F(Dialog, ASecondShowKeepsTheFirstKindAndTheTagOutlivesHide) {
    auto d = make(true);
    EXPECT_EQ(d->getTag(), UIDialogNode::NO_TAG);
    d->setTag(7);
    d->show(POPUP_CONFIRM_NEW_GAME);
    // A show while another popup is open is ignored. The two kinds share their movement name, so
    // only `getPopupType` can tell that the first was kept.
    d->show(POPUP_CONFIRM_NEW_GAME_OVER_SAVE);
    EXPECT_EQ(d->getPopupType(), POPUP_CONFIRM_NEW_GAME);
    EXPECT_EQ(d->getPopupArmature()->getAnimation()->currentMovementID(), "popup_confirm_newgame_open");
    d->hide();
    // A second hide must change nothing.
    d->hide();
    EXPECT_EQ(d->getPopupArmature()->getAnimation()->currentMovementID(), "popup_confirm_newgame_close");
    d->show(POPUP_CONFIRM_NEW_GAME_OVER_SAVE);
    EXPECT_EQ(d->getPopupType(), POPUP_CONFIRM_NEW_GAME_OVER_SAVE);
    // The tag was set before the first show and is never reset by showing or hiding; an owner who
    // reuses the dialog has to set it anew.
    EXPECT_EQ(d->getTag(), 7);
}

TEST_F(Dialog, ThePanelSitsHigherUnlessTheAdsAreRemoved) {
    auto d = make(true);
    d->show(POPUP_CONFIRM_HOME);
    EXPECT_EQ(d->getPanel()->position(), (eng::Vec2{0, 180}));
    // The button lies 60 left and 70 below the panel's centre, so the raised panel puts it at
    // (260, 622) on the screen.
    EXPECT_EQ(d->getConfirmBtnPosition(), (eng::Vec2{320 - 60, 512 + 180 - 70}));
    d->hide();
    // Saved while the dialog is closed. The next `show` reads it again, so the same dialog drops
    // to the centre without being rebuilt.
    DataManager::getInstance()->saveData("KEY_IAP_REMOVE_ADS", true, true);
    d->show(POPUP_CONFIRM_HOME);
    EXPECT_EQ(d->getPanel()->position(), (eng::Vec2{0, 0}));
    EXPECT_EQ(d->getConfirmBtnPosition(), (eng::Vec2{320 - 60, 512 - 70}));
    // A dialog without a confirm button reports the origin, which callers must not take for a real
    // place.
    EXPECT_EQ(make(false)->getConfirmBtnPosition(), (eng::Vec2{0, 0}));
}

TEST_F(Dialog, BackgroundTouchLetsTouchesThroughWhileOpen) {
    listenBehind();
    auto d = make(false);
    d->show(POPUP_LOADING);
    // Lets touches through while the popup stays open; turning it off again brings the blocker
    // back.
    d->setEnabledBackgroudTouch(true);
    tap({320, 100});
    EXPECT_EQ(touchesBehind, 1);
    d->setEnabledBackgroudTouch(false);
    tap({320, 100});
    EXPECT_EQ(touchesBehind, 1);
    d->hide();
    d->setEnabledBackgroudTouch(true);
    d->setEnabledBackgroudTouch(false); // closed: the blocker stays down
    EXPECT_FALSE(d->getBackgroundBlocker()->isVisible());
}

TEST_F(Dialog, TheOpenPopupDrawsItsPictureAndItsButtons) {
    auto d = make(true);
    // Taken with the dialog already in the scene but closed, so the popup is what differs between
    // the two pictures.
    const eng::Image before = draw();
    d->show(POPUP_CONFIRM_HOME);
    run(1.0);
    const eng::Image after = draw();
    // The confirm button's centre changes from the empty scene's colour once the popup is open.
    const eng::Vec2 p = d->getConfirmBtnPosition();
    // Picture rows run from the top and scene heights from the bottom, so y is turned over. For a
    // button at (260, 622) the row is 401 and the index (401 * 640 + 260) * 4 = 1,027,600.
    const size_t i = (static_cast<size_t>(1024 - 1 - static_cast<int>(p.y)) * 640 + static_cast<int>(p.x)) * 4;
    // Must stop the test on different sizes, since the same index is then used in both pictures.
    ASSERT_EQ(before.pixels.size(), after.pixels.size());
    // Compares the three colour bytes and leaves out the fourth, the alpha.
    EXPECT_NE(std::vector<uint8_t>(before.pixels.begin() + i, before.pixels.begin() + i + 3),
              std::vector<uint8_t>(after.pixels.begin() + i, after.pixels.begin() + i + 3));
    d->clearContent();
    EXPECT_EQ(d->getContentNode()->childCount(), 0u);
}

} // namespace
