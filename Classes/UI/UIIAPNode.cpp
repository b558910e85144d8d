/*
 * Builds the coin shop panel and passes its presses on to four callbacks. The setup stores the
 * callbacks, creates the cover, frame, labels and buttons, and ends in refresh, which can run
 * again whenever the saved purchase or the balance may have changed. Each press goes through a
 * member handler to a copy of the stored callback, and the pack buttons share one handler that
 * tells them apart by tag. The packs' places depend on whether the special offer is visible, so
 * its visibility must be settled before packPosition is asked.
 */
#include "UI/UIIAPNode.h"

#include "Game.h"
#include "GameEngine/DataManager.h"
#include "GameEngine/LocalizationManager.h"
#include "Rules/GameManager.h"
#include "UI/UIHelpers.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* FONT_JAPANESE = "fonts/logotypejp_mp_b.ttf";
constexpr eng::Color3B WHITE{255, 255, 255};
constexpr eng::Vec2 RIGHT_MIDDLE{1, 0.5f};
// Drawing order of the panel's own children: the cover at 0, then frames, labels and buttons.
constexpr int FRAME_Z = 2000;
constexpr int LABEL_Z = 2005;
constexpr int BUTTON_Z = 3000;
/// The special offer's place above the frame's centre.
constexpr float SPECIAL_OFFER_Y = 195;
/// Pack 1's place above the frame's centre below the offer, and without it; packs are 95 apart.
constexpr float FIRST_PACK_Y = 55;
// Without the offer the four packs lie 140, 45, -50 and -145 from the frame's centre; with it, 55,
// -40, -135 and -230.
constexpr float FIRST_PACK_Y_WITHOUT_OFFER = 140;
constexpr float PACK_SPACING = 95;

} // namespace

std::shared_ptr<UIIAPNode> UIIAPNode::create(Callback close, Callback restore, Callback buySpecial,
                                             PackCallback buyCoin) {
    auto panel = std::make_shared<UIIAPNode>();
    panel->setup(std::move(close), std::move(restore), std::move(buySpecial), std::move(buyCoin));
    return panel;
}

std::shared_ptr<eng::Button> UIIAPNode::makeButton(const char* normal, const char* pressed, eng::Vec2 position,
                                                   void (UIIAPNode::*handler)(eng::Node*)) {
    auto button = UIHelper::frameButton(normal, pressed);
    button->setPosition(position);
    // The buttons are the panel's own children, so they never outlive it.
    button->addClickEventListener([this, handler](eng::Node* sender) { (this->*handler)(sender); });
    addChild(button, BUTTON_Z);
    return button;
}

void UIIAPNode::setup(Callback close, Callback restore, Callback buySpecial, PackCallback buyCoin) {
    closeCallback = std::move(close);
    restoreCallback = std::move(restore);
    buySpecialCallback = std::move(buySpecial);
    buyCoinCallback = std::move(buyCoin);
    facade = Game::getInstance();
    // May be null, in which case refresh shows a balance of 0.
    game = facade->getGameManager();
    setContentSize({Game::SCREEN_SIZE.x, Game::SCREEN_SIZE.y});
    setCascadeOpacityEnabled(true);

    // Visible but transparent: being a button it takes every touch behind the panel.
    background = UIHelper::coverButton(contentSize().width, contentSize().height, false, UIHelper::COVER_IMAGE_BLACK);
    background->setPosition(0, 0);
    addChild(background, 0);

    frame = eng::Sprite::createWithSpriteFrameName("frame_iap.png");
    frame->setPosition(0, 20);
    addChild(frame, FRAME_Z);
    const eng::Vec2 f = frame->position();
    const eng::Size fs = frame->contentSize();

    heading = eng::Sprite::createWithSpriteFrameName("btn_shop.png");
    heading->setAnchorPoint({0, 0});
    heading->setPosition(f.x - fs.width / 2, f.y + fs.height / 2 + 10);
    addChild(heading, BUTTON_Z);

    auto coinFrame = eng::Sprite::createWithSpriteFrameName("frame_coins.png");
    coinFrame->setAnchorPoint({0, 0});
    coinFrame->setPosition(heading->position().x + heading->contentSize().width + 10, heading->position().y);
    addChild(coinFrame, FRAME_Z);
    // The text is a placeholder until refresh writes the balance. Anchored at its right middle,
    // the label keeps its right end in place and grows toward the icon.
    coinLabel = UIHelper::label("9999", UIHelper::NUMBER_FONT, 35, UIHelper::COIN_COLOR, RIGHT_MIDDLE);
    coinLabel->setPosition(coinFrame->position().x + coinFrame->contentSize().width - 20,
                           coinFrame->position().y + coinFrame->contentSize().height / 2 - 3);
    addChild(coinLabel, LABEL_Z);

    // The close and home buttons share this point and one handler, and only one of them is visible
    // at a time. Their anchor, set after makeButton, puts their lower right corners here, 10
    // points above the frame.
    const eng::Vec2 corner{f.x + fs.width / 2, f.y + fs.height / 2 + 10};
    closeBtn =
        makeButton("btn_item_bar_close.png", "btn_item_bar_close_press.png", corner, &UIIAPNode::closeBtnCallback);
    closeBtn->setAnchorPoint({1, 0});
    homeBtn = makeButton("btn_home.png", "btn_home_press.png", corner, &UIIAPNode::closeBtnCallback);
    homeBtn->setAnchorPoint({1, 0});
    homeBtn->setVisible(false);

    restoreBtn = makeButton("btn_restore_purchase.png", "btn_restore_purchase_press.png",
                            {f.x + fs.width / 2, f.y - fs.height / 2 - 10}, &UIIAPNode::restoreBtnCallback);
    restoreBtn->setAnchorPoint({1, 1});

    LocalizationManager& texts = *LocalizationManager::getInstance();
    const char* priceFont = Game::isJapanese() ? FONT_JAPANESE : UIHelper::NUMBER_FONT;

    // Must exist before the packs are made, because packPosition looks at its visibility.
    specialBtn = makeButton("btn_iap_special.png", "btn_iap_special.png", {f.x, f.y + SPECIAL_OFFER_Y},
                            &UIIAPNode::buySpecialBtnCallback);
    specialBtn->setCascadeOpacityEnabled(true);
    {
        const eng::Size s = specialBtn->contentSize();
        auto price = UIHelper::label(texts.getString("IAP_SP_PRICE", ""), priceFont, 45, WHITE, RIGHT_MIDDLE);
        price->setPosition(s.width / 2 + 190, s.height / 2 - 55);
        specialBtn->addChild(price, LABEL_Z);
        auto only = UIHelper::label("ONLY", UIHelper::NUMBER_FONT, 30, WHITE, RIGHT_MIDDLE);
        only->setPosition(price->position().x, price->position().y + 35);
        specialBtn->addChild(only, LABEL_Z);
    }

    for (int i = 0; i < int(coinPackBtns.size()); ++i) {
        char name[32];
        // The image names count from 1 while packs count from 0: pack 0 uses btn_iap01.png and
        // pack 3 uses btn_iap04.png.
        std::snprintf(name, sizeof name, "btn_iap%02d.png", i + 1);
        auto pack = makeButton(name, name, packPosition(i), &UIIAPNode::buyCoinBtnCallback);
        // The tag is how buyCoinBtnCallback learns which pack was pressed, so it must stay equal
        // to the array index.
        pack->setTag(i);
        pack->setCascadeOpacityEnabled(true);
        const eng::Size s = pack->contentSize();
        auto price =
            UIHelper::label(texts.getString("IAP_COIN_PRICE_ARRAY", {i}, ""), priceFont, 45, WHITE, RIGHT_MIDDLE);
        price->setPosition(s.width / 2 + 190, s.height / 2 - 10);
        pack->addChild(price, LABEL_Z);
        coinPackBtns[size_t(i)] = pack;
    }

    // Comes last because refresh uses the special button, the coin label and all pack buttons
    // without null checks.
    refresh();
}

eng::Vec2 UIIAPNode::packPosition(int pack) const {
    const bool offerShown = specialBtn && specialBtn->isVisible();
    // With the frame at y = 20, pack 2 lies at 20 + 55 - 190 = -115 below the offer, and at 20 +
    // 140 - 190 = -30 without it.
    const float first = offerShown ? FIRST_PACK_Y : FIRST_PACK_Y_WITHOUT_OFFER;
    return {frame->position().x, frame->position().y + first - PACK_SPACING * float(pack)};
}

void UIIAPNode::setEnabledHomeBtn(bool home) {
    closeBtn->setVisible(!home);
    homeBtn->setVisible(home);
}

void UIIAPNode::setBgOpacity(int opacity) {
    // Clamped before narrowing, since a uint8_t would wrap: 300 would become 44.
    background->setOpacity(static_cast<uint8_t>(std::clamp(opacity, 0, 255)));
}

void UIIAPNode::refresh() {
    // Only ever hides the offer, never shows it again. Once it is hidden, the saved flag is no
    // longer read.
    if (specialBtn->isVisible() && DataManager::getInstance()->loadData("KEY_IAP_REMOVE_ADS", false, true))
        specialBtn->setVisible(false);
    char text[16];
    std::snprintf(text, sizeof text, "%d", game ? game->getCoin() : 0);
    UIHelper::setFittedString(*coinLabel, text, UIHelper::COIN_FRAME_ROOM);
    // Runs after the offer's visibility is decided, so the packs move up in the same call that
    // hides it.
    for (int i = 0; i < int(coinPackBtns.size()); ++i)
        coinPackBtns[size_t(i)]->setPosition(packPosition(i));
}

void UIIAPNode::closeBtnCallback(eng::Node*) {
    // The local copy keeps the function alive while it runs, even if the call replaces the stored
    // callback or destroys the panel. The other handlers do the same.
    if (const Callback call = closeCallback) call(nullptr);
}

void UIIAPNode::restoreBtnCallback(eng::Node*) {
    if (const Callback call = restoreCallback) call(nullptr);
}

void UIIAPNode::buySpecialBtnCallback(eng::Node*) {
    if (const Callback call = buySpecialCallback) call(nullptr);
}

void UIIAPNode::buyCoinBtnCallback(eng::Node* sender) {
    // Without a sender there is no tag and so no pack to report.
    if (!sender) return;
    if (const PackCallback call = buyCoinCallback) call(sender->tag());
}
