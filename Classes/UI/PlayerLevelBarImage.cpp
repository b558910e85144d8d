/*
 * Builds the short level bar: caption, remaining score, progress fill and one invisible button
 * over it all. The setup reads the level manager once and keeps the fill as a percentage; update()
 * is what hands that percentage to the bar. A press goes through pressBtnCallback to the callback
 * given at creation.
 */
#include "UI/PlayerLevelBarImage.h"

#include "Game.h"
#include "Rules/GameManager.h"
#include "UI/UIHelpers.h"

#include <cstdio>

using namespace GameConstant;

namespace {

const eng::Vec2 BACK_POSITION{0, -10};

} // namespace

std::shared_ptr<PlayerLevelBarImage> PlayerLevelBarImage::create(Callback press) {
    auto bar = std::make_shared<PlayerLevelBarImage>();
    bar->setup(std::move(press));
    return bar;
}

PlayerLevelBarImage::~PlayerLevelBarImage() = default;

void PlayerLevelBarImage::setup(Callback press) {
    pressCallback = std::move(press);
    game = Game::getInstance();
    gameManager = game->getGameManager();
    // The game manager is used unchecked, so a game must exist before the bar is created.
    playerLevelManager = gameManager->getPlayerLevelManager();
    const int level = playerLevelManager->getLevel();

    // The whole bar is one invisible button.
    pressButton = UIHelper::coverButton(225, 90, false, UIHelper::COVER_IMAGE_BLACK);
    pressButton->setPosition(0, 0);
    pressButton->addClickEventListener([this](eng::Node* sender) { pressBtnCallback(sender); });
    // Above all the bar's art, whose highest z is 2005, so the button covers every part.
    addChild(pressButton, 3000);

    auto back = eng::Sprite::createWithSpriteFrameName("xp_bar_short_back.png");
    back->setPosition(BACK_POSITION);
    addChild(back, 0);

    char text[32];
    std::snprintf(text, sizeof text, "LV. %d", level);
    levelLabel = UIHelper::label(text, "fonts/Neoterique.ttf", 25, UIHelper::CAPTION_GREY, {0, 0.5f});
    levelLabel->setPosition(BACK_POSITION + eng::Vec2{-100, 36});
    addChild(levelLabel, 2000);

    auto next = UIHelper::label("Next", "fonts/AGENCYR.TTF", 22, UIHelper::CAPTION_GREY, {0, 0.5f});
    next->setPosition(BACK_POSITION + eng::Vec2{-85, 7});
    addChild(next, 2000);

    remainLabel = UIHelper::label(UIHelper::commaNumber(playerLevelManager->getNextLevelRemainScore()),
                                  "fonts/AGENCYR.TTF", 22, UIHelper::CAPTION_GREY, {1, 0.5f});
    // Anchored at its right edge, at x = -85 + 175 = 90, so longer numbers grow to the left.
    remainLabel->setPosition(next->position() + eng::Vec2{175, 0});
    addChild(remainLabel, 2000);

    progressBar = UIHelper::leftFillingBar("xp_bar_short.png");
    progressBar->setPosition(BACK_POSITION + eng::Vec2{1, -10});
    addChild(progressBar, 2005);

    // At the top level there is no next one: the bar is full and "MAX" replaces the number set
    // above.
    if (level >= PLAYER_MAX_LEVEL) {
        percentage = 100;
        remainLabel->setString("MAX");
        remainLabel->setColor(UIHelper::LEVEL_ORANGE);
    } else {
        const int span = playerLevelManager->getCurrLevelRequiredScore();
        // A score of 300 in a span of 1200 gives 25. Multiplying by 100.0 keeps the division from
        // being cut to whole numbers, and a span of 0 gives 0 instead of dividing by it.
        percentage = span > 0 ? static_cast<float>(playerLevelManager->getCurrLevelScore() * 100.0 / span) : 0;
    }
}

void PlayerLevelBarImage::pressBtnCallback(eng::Node*) {
    // The callback may be empty, and it receives null rather than the button.
    if (pressCallback) pressCallback(nullptr);
}

void PlayerLevelBarImage::update(float) {
    progressBar->setPercentage(percentage);
}
