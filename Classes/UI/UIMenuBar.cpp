/*
 * Gives the bars their shared parts: a touch blocker, a coin label that shrinks to fit, and
 * buttons that depend on their callbacks. A derived bar calls setupBar first, since
 * setTouchEnabled needs the blocker, and addCoinLabel before showCoins.
 */
#include "UI/UIMenuBar.h"

#include "Game.h"
#include "UI/UIHelpers.h"

void UIMenuBar::setupBar() {
    facade = Game::getInstance();
    game = facade->getGameManager();
    setContentSize({Game::SCREEN_SIZE.x, BAR_HEIGHT});
    setCascadeOpacityEnabled(true);

    touchBlocker = UIHelper::coverButton(contentSize().width, contentSize().height, true);
    touchBlocker->setPosition(0, 0);
    addChild(touchBlocker, UIHelper::COVER_Z);
}

void UIMenuBar::setTouchEnabled(bool enabled) {
    // The buttons' own touch settings stay as they are, so uncovering the bar brings back exactly
    // the earlier state.
    touchBlocker->setVisible(!enabled);
}

void UIMenuBar::addCoinLabel(float size, eng::Vec2 at, float room) {
    coinRoom = room;
    coinLabel = UIHelper::label("9999", UIHelper::NUMBER_FONT, size, UIHelper::COIN_COLOR, {1, 0.5f});
    coinLabel->setPosition(at);
    addChild(coinLabel, LABEL_Z);
}

void UIMenuBar::showCoins(const std::string& text) {
    UIHelper::setFittedString(*coinLabel, text, coinRoom);
}

std::shared_ptr<eng::Button> UIMenuBar::addButton(const std::string& normal, const std::string& pressed,
                                                  const std::string& disabled, eng::Vec2 anchor, eng::Vec2 at,
                                                  const Callback& callback, Callback click) {
    auto button = UIHelper::frameButton(normal, pressed, disabled);
    button->setAnchorPoint(anchor);
    button->setPosition(at);
    const bool live = static_cast<bool>(callback);
    // Decided once, when the button is built: a callback that is set later does not switch the
    // touch on by itself.
    button->setTouchEnabled(live);
    if (!live) {
        // Its disabled image, where it has one, and the grey of a button out of use.
        button->setEnabled(false);
        UIHelper::setOutOfUseLook(*button, true);
    }
    // The buttons are the bar's own children, so they never outlive it.
    button->addClickEventListener(std::move(click));
    addChild(button, FRAME_Z);
    return button;
}

void UIMenuBar::call(const Callback& callback, eng::Node* sender) {
    if (!callback) return;
    const Callback copy = callback;
    copy(sender);
}
