/*
 * Builds the whole level page in one pass and afterwards only reacts to it. Setup stores the three
 * callbacks, reads the player's level once and lays out ten rows whose look depends on whether the
 * row lies below that level; the first and last rows also get a replay button. Button presses go
 * through small handlers that skip an empty callback. A level gained later does not show until a
 * new page is built.
 */
#include "UI/UIPlayerLevelInformNode.h"

#include "Game.h"
#include "GameEngine/LocalizationManager.h"
#include "Rules/GameManager.h"
#include "UI/PlayerLevelBarImage.h"
#include "UI/UIHelpers.h"

#include <string>

using namespace GameConstant;

namespace {

/// How a row looks when its level is reached or not.
struct RowStyle {
    const char* frame;
    // Each level's entry holds two pairs of strings: 0 and 1 are the title and text once it is
    // reached, 2 and 3 the ones shown while it is locked.
    int titleIndex; // into the level's entry of "PLAYER_LEVEL_INFORM"
    int textIndex;
    eng::Color3B color;
    const char* titleFont;
    float titleSize;
    const char* textFont;
    float textSize;
};

const RowStyle UNLOCKED{"btn_level_unlock.png", 0, 1, {255, 191, 65}, "fonts/AGENCYR.TTF", 23, "fonts/ARLRDBD.TTF", 22};
const RowStyle UNLOCKED_JAPANESE{"btn_level_unlock.png",      0, 1, {255, 191, 65}, "fonts/logotypejp_mp_m.ttf", 20,
                                 "fonts/logotypejp_mp_b.ttf", 25};
// Used in every language, Japanese included, because the language is only asked about for unlocked
// rows.
const RowStyle LOCKED{"btn_level_lock.png",    2, 3, {255, 255, 255}, "fonts/Zarathustra.otf", 23,
                      "fonts/Zarathustra.otf", 22};

/// The "new" mark's place beside its row.
const eng::Vec2 NEW_ICON_OFFSET{190, 22};
/// The replay buttons' distance from the right end of their row.
constexpr float REPLAY_GAP = 50;

} // namespace

std::shared_ptr<UIPlayerLevelInformNode> UIPlayerLevelInformNode::create(Callback close, Callback opening,
                                                                         Callback ending) {
    auto page = std::make_shared<UIPlayerLevelInformNode>();
    page->setup(std::move(close), std::move(opening), std::move(ending));
    return page;
}

UIPlayerLevelInformNode::~UIPlayerLevelInformNode() = default;

void UIPlayerLevelInformNode::setup(Callback close, Callback opening, Callback ending) {
    closeCallback = std::move(close);
    openingCallback = std::move(opening);
    endingCallback = std::move(ending);
    game = Game::getInstance();
    gameManager = game->getGameManager();
    playerLevelManager = gameManager->getPlayerLevelManager();

    // The page's own bar only shows the level: pressing it does nothing.
    levelBar = PlayerLevelBarImage::create(nullptr);
    levelBar->setPosition(-105, 460);
    addChild(levelBar, 2000);

    homeBtn = UIHelper::frameButton("btn_home.png", "btn_home_press.png");
    homeBtn->setPosition(170, 455);
    // The listeners hold the page as a raw pointer, so no button may be pressed after the page is
    // destroyed.
    homeBtn->addClickEventListener([this](eng::Node* sender) { closeBtnCallback(sender); });
    addChild(homeBtn);

    const int level = playerLevelManager->getLevel();
    LocalizationManager& texts = *LocalizationManager::getInstance();
    for (int i = 0; i < PLAYER_MAX_LEVEL; ++i) {
        // Rows count from 0 and levels from 1: at level 3 rows 0, 1 and 2 are unlocked, at level 0
        // none is.
        const bool unlocked = i < level;
        const RowStyle& style = !unlocked ? LOCKED : Game::isJapanese() ? UNLOCKED_JAPANESE : UNLOCKED;

        auto row = eng::Sprite::createWithSpriteFrameName(style.frame);
        // The rows step down by 80 from 365, so the tenth (i = 9) sits at 365 - 720 = -355.
        const eng::Vec2 rowPosition{0, ROW_TOP_Y - ROW_SPACING * i};
        row->setPosition(rowPosition);
        addChild(row, 2000);
        rows.push_back(row);

        const eng::Size rowSize = row->contentSize();
        // A child's position counts from the row's lower left corner, so half the row's size is
        // its middle. The title goes 18 above that and the text 27 below the title, 9 under the
        // middle.
        const eng::Vec2 centre{rowSize.width / 2, rowSize.height / 2};
        auto title = UIHelper::label(texts.getString("PLAYER_LEVEL_INFORM", {i, style.titleIndex}, ""), style.titleFont,
                                     style.titleSize, style.color);
        title->setPosition(centre + eng::Vec2{0, 18});
        // The title must be added before the text, since getRow promises callers that order of
        // children.
        row->addChild(title);
        auto text = UIHelper::label(texts.getString("PLAYER_LEVEL_INFORM", {i, style.textIndex}, ""), style.textFont,
                                    style.textSize, style.color);
        text->setPosition(title->position() - eng::Vec2{0, 27});
        // Shrinks but never enlarges: a text 500 wide is scaled by 400 / 500 = 0.8, one of 400 or
        // less keeps its size.
        if (text->contentSize().width > TEXT_MAX_WIDTH) text->setScale(TEXT_MAX_WIDTH / text->contentSize().width);
        row->addChild(text);

        // isNewLevel takes the level number, hence i + 1. The mark is a child of the page, not of
        // the row, so its place is worked out from the row's position and its order, 2005, puts it
        // above the rows at 2000.
        if (unlocked && playerLevelManager->isNewLevel(i + 1)) {
            auto mark = UIHelper::playing("effect_library", "icon_new");
            mark->setPosition(rowPosition + NEW_ICON_OFFSET);
            addChild(mark, 2005);
            newIcons.push_back(mark);
        }

        if (i == 0 || i == PLAYER_MAX_LEVEL - 1) {
            auto replay = UIHelper::frameButton("btn_video_play.png", "btn_video_play_press.png");
            replay->setPosition(rowPosition + eng::Vec2{rowSize.width / 2 + REPLAY_GAP, 0});
            addChild(replay, 2000);
            if (i == 0) {
                // The opening can be replayed at every level, even before level 1 is reached.
                replay->addClickEventListener([this](eng::Node* sender) { openingBtnCallback(sender); });
                openingBtn = replay;
            } else {
                replay->addClickEventListener([this](eng::Node* sender) { endingBtnCallback(sender); });
                // Below the top level the ending button stays in sight but is faded and takes no
                // touches. Its listener is set all the same.
                if (level < PLAYER_MAX_LEVEL) {
                    replay->setTouchEnabled(false);
                    replay->setOpacity(100);
                }
                endingBtn = replay;
            }
        }
    }
}

void UIPlayerLevelInformNode::closeBtnCallback(eng::Node*) {
    if (closeCallback) closeCallback(nullptr);
}

void UIPlayerLevelInformNode::openingBtnCallback(eng::Node*) {
    if (openingCallback) openingCallback(nullptr);
}

void UIPlayerLevelInformNode::endingBtnCallback(eng::Node*) {
    if (endingCallback) endingCallback(nullptr);
}

void UIPlayerLevelInformNode::update(float dt) {
    levelBar->update(dt);
}

void UIPlayerLevelInformNode::clearNewIcon() {
    // The list still holds each mark while it is taken off the page, and lets go of them only in
    // the final clear. The level manager is not told, so this alone does not make a level count as
    // seen.
    for (const auto& mark : newIcons) {
        mark->setVisible(false);
        mark->removeFromParent();
    }
    newIcons.clear();
}

eng::Sprite* UIPlayerLevelInformNode::getRow(int i) const {
    // The sign is tested first, so a negative index never reaches the vector.
    return i >= 0 && i < static_cast<int>(rows.size()) ? rows[i].get() : nullptr;
}
