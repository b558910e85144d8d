/*
 * Animates the score bar after a game from a small state: the level, the span it requires, the
 * score shown, the target and a speed. Setup makes shown and target equal, so the bar rests until
 * addScore moves the target; each update then advances the shown score, turns full spans into
 * levels and redraws. Shown and target are both counted within the current level and must be
 * lowered together at each boundary.
 */
#include "UI/UIPlayerLevelUpNode.h"

#include "Game.h"
#include "GameEngine/LocalizationManager.h"
#include "Rules/GameManager.h"
#include "UI/UIHelpers.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace GameConstant;

namespace {

const eng::Vec2 BACK_POSITION{0, -33};

} // namespace

std::shared_ptr<UIPlayerLevelUpNode> UIPlayerLevelUpNode::create(int level, int score) {
    auto panel = std::make_shared<UIPlayerLevelUpNode>();
    panel->setup(level, score);
    return panel;
}

UIPlayerLevelUpNode::~UIPlayerLevelUpNode() = default;

// Entry lv is the score that leads from level lv to lv + 1, so there is none for the top level.
int UIPlayerLevelUpNode::levelSpan(int lv) {
    // From the table itself: the manager answers 0 for every level once it stands at level 10,
    // which it does while this panel is still counting toward it.
    return lv >= 0 && lv < PLAYER_MAX_LEVEL ? GAME_PLAYER_LEVEL_SCORE_ARRAY[lv] : 0;
}

void UIPlayerLevelUpNode::setup(int startLevel, int score) {
    game = Game::getInstance();
    gameManager = game->getGameManager();
    playerLevelManager = gameManager->getPlayerLevelManager();
    level = std::clamp(startLevel, 0, PLAYER_MAX_LEVEL);
    required = levelSpan(level);
    // At the top level the score is dropped, and a negative one counts as 0.
    shown = target = level < PLAYER_MAX_LEVEL ? std::max(score, 0) : 0;
    speed = 0;
    levelUpShown = false;

    levelLabel = UIHelper::label(std::to_string(level), "fonts/Neoterique.ttf", 60, UIHelper::LEVEL_ORANGE);
    levelLabel->setPosition(0, 40);
    addChild(levelLabel);

    titleLabel = UIHelper::label("", Game::isJapanese() ? "fonts/logotypejp_mp_m.ttf" : "fonts/AGENCYR.TTF", 22,
                                 UIHelper::CAPTION_GREY);
    titleLabel->setPosition(0, -85);
    addChild(titleLabel);
    showTitle();

    auto back = eng::Sprite::createWithSpriteFrameName("xp_bar_long_back.png");
    back->setPosition(BACK_POSITION);
    addChild(back, 2000);

    progressBar = UIHelper::leftFillingBar("xp_bar_long.png");
    progressBar->setPosition(BACK_POSITION);
    addChild(progressBar, 2005);

    auto next = UIHelper::label("Next", "fonts/AGENCYR.TTF", 23, UIHelper::CAPTION_GREY, {0, 0.5f});
    // "Next" is anchored at its left end and the remaining score at its right end, 125 points
    // either side of the middle, so both grow inward.
    next->setPosition(BACK_POSITION + eng::Vec2{-125, 18});
    addChild(next, 2000);

    remainLabel = UIHelper::label(UIHelper::commaNumber(static_cast<long long>(required - shown)), "fonts/AGENCYR.TTF",
                                  23, UIHelper::CAPTION_GREY, {1, 0.5f});
    remainLabel->setPosition(BACK_POSITION + eng::Vec2{125, 18});
    addChild(remainLabel, 2000);
}

void UIPlayerLevelUpNode::addScore(int score) {
    if (level >= PLAYER_MAX_LEVEL) return;
    target += score;
    // The speed is the whole distance left per second. With 200 points still to run, adding 100
    // gives 300 per second, so the run takes a second from the latest call.
    speed = std::fabs(target - shown);
}

void UIPlayerLevelUpNode::update(float dt) {
    if (target > shown) {
        // The minimum makes the last step land exactly on the target, which isMovingProgressBar
        // compares for equality.
        shown = std::min(shown + speed * dt, target);
        // A long frame may carry the bar over several levels: pass each of them, so the bar never
        // rests beyond a boundary.
        bool passed = false;
        // With a span of 100, 130 shown and a target of 330 become 30 and 230 one level up: the
        // distance stays 200, so the speed still fits. The level test must stay, because the span
        // of 0 at the top would always count as reached.
        while (level < PLAYER_MAX_LEVEL && shown >= required) {
            ++level;
            shown -= required;
            target -= required;
            required = levelSpan(level);
            passed = true;
        }
        // Surplus score is discarded at the top, which also ends the movement.
        if (level >= PLAYER_MAX_LEVEL) shown = target = 0;
        if (passed) {
            showTitle();
            levelLabel->setString(std::to_string(level));
            showLevelUpImg();
        }
    }
    showProgress();
}

void UIPlayerLevelUpNode::showTitle() {
    titleLabel->setString(
        level > 0 ? LocalizationManager::getInstance()->getString("PLAYER_LEVEL_INFORM", {level - 1, 0}, "") : "");
}

void UIPlayerLevelUpNode::showProgress() {
    // Returning here also keeps the division below away from the span of 0.
    if (level >= PLAYER_MAX_LEVEL) {
        progressBar->setPercentage(100);
        remainLabel->setString("MAX");
        remainLabel->setColor(UIHelper::LEVEL_ORANGE);
        return;
    }
    progressBar->setPercentage(static_cast<float>(shown * 100.0 / required));
    // The cast drops the fraction: 169.5 points left read as 169.
    remainLabel->setString(UIHelper::commaNumber(static_cast<long long>(required - shown)));
}

void UIPlayerLevelUpNode::showLevelUpImg() {
    if (levelUpShown) return;
    levelUpShown = true;
    levelUpImg = UIHelper::playing("effect_library", "level_up");
    levelUpImg->setPosition(0, 30);
    addChild(levelUpImg, 2050);
}
