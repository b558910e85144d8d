/*
 * Makes the preset buttons, labels, armatures and bars that the UI nodes share, and adjusts the
 * look of existing labels and buttons.
 */
#include "UI/UIHelpers.h"

#include "Game.h"

#include <cstdint>

std::shared_ptr<eng::Button> UIHelper::frameButton(const std::string& normal, const std::string& pressed,
                                                   const std::string& disabled) {
    return eng::Button::create(normal, pressed, disabled, eng::TextureType::Frame);
}

// Width and height are scale factors, so the cover measures that many points only when the image
// is 1 by 1. Opacity 0 keeps it unseen even while it is visible to the engine.
std::shared_ptr<eng::Button> UIHelper::coverButton(float width, float height, bool hidden, const char* file) {
    auto cover = eng::Button::create(file, file, "", eng::TextureType::File);
    cover->setScale(width, height);
    cover->setOpacity(0);
    cover->setVisible(!hidden);
    return cover;
}

// Starts hidden, so the caller has to show it. The opacity is set after coverButton(), which
// leaves it at 0.
std::shared_ptr<eng::Button> UIHelper::fullScreenCover(const char* file, uint8_t opacity) {
    auto cover = coverButton(Game::SCREEN_SIZE.x, Game::SCREEN_SIZE.y, true, file);
    cover->setPosition(Game::SCREEN_CENTER);
    cover->setOpacity(opacity);
    return cover;
}

std::shared_ptr<eng::Label> UIHelper::label(const std::string& text, const std::string& font, float size,
                                            eng::Color3B color, eng::Vec2 anchor) {
    auto l = eng::Label::createWithTTF(text, font, size);
    l->setColor(color);
    l->setAnchorPoint(anchor);
    return l;
}

std::shared_ptr<eng::Armature> UIHelper::playing(const std::string& armature, const std::string& movement) {
    auto a = eng::Armature::create(armature);
    a->getAnimation()->play(movement);
    return a;
}

std::string UIHelper::commaNumber(long long value) {
    // Adding 1 before negating keeps the smallest long long from overflowing: -1234 becomes 1233,
    // then 1234.
    if (value < 0) return "-" + Game::getNumToCommaString(static_cast<uint64_t>(-(value + 1)) + 1, 3, ",");
    return Game::getNumToCommaString(static_cast<uint64_t>(value), 3, ",");
}

std::shared_ptr<eng::ProgressTimer> UIHelper::leftFillingBar(const std::string& frame) {
    auto bar = eng::ProgressTimer::create(eng::Sprite::createWithSpriteFrameName(frame));
    // The midpoint fixes the left edge, and the change rate lets only the width grow.
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(0);
    return bar;
}

void UIHelper::setFittedString(eng::Label& label, const std::string& text, float room) {
    label.setString(text);
    const float width = label.contentSize().width;
    // Text 300 wide in a room of 240 is scaled to 0.8. Text that fits gets 1, which undoes an
    // earlier shrink.
    label.setScale(width > room ? room / width : 1);
}

void UIHelper::setOutOfUseLook(eng::Button& button, bool outOfUse) {
    // White is the neutral tint and restores the image's own colours.
    button.setColor(outOfUse ? OUT_OF_USE_TINT : eng::Color3B{255, 255, 255});
}
