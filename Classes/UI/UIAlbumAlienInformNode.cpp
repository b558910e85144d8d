/*
 * Builds one colour's album page as two layouts and keeps the left one in step with the level
 * picked on the right. setup() creates everything once and ends with changeLevel(1), so the
 * picture, labels and marker have to exist by then. A press goes through alienBtnCallback() to
 * changeLevel() and then to the owner's callback, with the button's tag carrying the level. Levels
 * count from 1 but the arrays from 0, hence the level - 1 in the lookups.
 */
#include "UI/UIAlbumAlienInformNode.h"

#include "Engine/Actions/Action.h"
#include "Engine/Base/TextFormat.h"
#include "Game.h"
#include "GameEngine/LocalizationManager.h"
#include "Rules/GameManager.h"
#include "UI/UIHelpers.h"

#include <string>

using namespace GameConstant;

namespace {

/// The lowest level button's y and the distance between two buttons.
constexpr float BUTTON_BOTTOM_Y = -280;
constexpr float BUTTON_SPACING = 93;
/// The "new" mark's place on its button.
const eng::Vec2 NEW_ICON_OFFSET{30, 30};
/// How far the left half starts back from where it is when it slides in.
constexpr float LEFT_ENTER_DISTANCE = 160;

} // namespace

std::shared_ptr<UIAlbumAlienInformNode> UIAlbumAlienInformNode::create(PieceColor color, Callback alienCallback) {
    auto page = std::make_shared<UIAlbumAlienInformNode>();
    page->setup(color, std::move(alienCallback));
    return page;
}

UIAlbumAlienInformNode::~UIAlbumAlienInformNode() = default;

void UIAlbumAlienInformNode::setup(PieceColor pageColor, Callback callback) {
    alienCallback = std::move(callback);
    game = Game::getInstance();
    gameManager = game->getGameManager();
    color = pageColor;
    selectedLevel = 1;
    const char* word = GAME_PIECE_COLOR_TXT_ARRAY[color];
    const bool japanese = Game::isJapanese();
    const char* headingFont = japanese ? "fonts/logotypejp_mp_b.ttf" : "fonts/Neoterique.ttf";
    const char* textFont = japanese ? "fonts/logotypejp_mp_m.ttf" : "fonts/ARLRDBD.TTF";

    leftHalf = eng::Layout::create();
    leftHalf->setPosition(LEFT_HOME_X, 0);
    addChild(leftHalf, 2000);

    auto frame = eng::Sprite::createWithSpriteFrameName("frame_main.png");
    leftHalf->addChild(frame, 0);
    const eng::Vec2 framePosition = frame->position();

    picture = eng::Sprite::createWithSpriteFrameName("enc_lv05_green.png");
    picture->setPosition(framePosition);
    leftHalf->addChild(picture, 2000);

    // This text and "NAME" below are placeholders that changeLevel(1) replaces before setup()
    // returns.
    levelLabel = UIHelper::label("LV. ?", headingFont, 27, UIHelper::CAPTION_GREY, {0, 0.5f});
    levelLabel->setPosition(framePosition - eng::Vec2{180, 155});
    leftHalf->addChild(levelLabel, 2000);

    nameLabel = UIHelper::label("NAME", headingFont, 27, UIHelper::CAPTION_GREY, {0, 0.5f});
    nameLabel->setPosition(levelLabel->position() + eng::Vec2{82, 0});
    leftHalf->addChild(nameLabel, 2000);

    textLabel = eng::Label::createWithTTF("", textFont, 22, {365, 125}, eng::TextHAlign::Left, eng::TextVAlign::Top);
    textLabel->setColor(UIHelper::CAPTION_GREY);
    textLabel->setPosition(framePosition - eng::Vec2{0, 240});
    leftHalf->addChild(textLabel, 2000);

    rightHalf = eng::Layout::create();
    rightHalf->setPosition(RIGHT_HOME_X, 0);
    addChild(rightHalf, 2000);

    for (int l = 1; l <= LEVEL_COUNT; ++l) {
        // Level 1 sits at y -280 and level 7 at -280 + 93 * 6 = 278. The position is kept in
        // btnPositions because changeLevel() moves the marker there.
        const eng::Vec2 at{0, BUTTON_BOTTOM_Y + BUTTON_SPACING * (l - 1)};
        btnPositions[l - 1] = at;
        auto button = UIHelper::frameButton("chessboard_grid.png", "chessboard_grid.png");
        button->setPosition(at);
        button->setTag(l);
        // The handler holds a plain pointer to the page, so a button must not be kept and pressed
        // after the page is gone.
        button->addClickEventListener([this](eng::Node* sender) { alienBtnCallback(sender); });
        rightHalf->addChild(button, 2000);
        levelBtns[l - 1] = button;

        // An undiscovered level ends its round here, so its newIcons entry stays null.
        // setVisibleNewIcon() checks for that null before it touches the mark.
        if (!gameManager->isDiscoveredAlien(color, l)) {
            button->setTouchEnabled(false);
            auto unknown = eng::Sprite::createWithSpriteFrameName("icon_not_discovered.png");
            unknown->setPosition(at);
            rightHalf->addChild(unknown, 2005);
            continue;
        }
        // The level is padded to two digits: level 3 plays "lv03_", then the colour's word, then
        // "_idle".
        auto alien = UIHelper::playing("char_ani", eng::formatText("lv%02d_%s_idle", l, word));
        alien->setPosition(at);
        rightHalf->addChild(alien, 2010);
        if (gameManager->isNewAlien(color, l)) {
            auto mark = UIHelper::playing("effect_library", "icon_new");
            mark->setPosition(at + NEW_ICON_OFFSET);
            rightHalf->addChild(mark, 2025);
            newIcons[l - 1] = mark;
        }
    }

    marker = UIHelper::playing("effect_library", "grid_marker");
    rightHalf->addChild(marker, 2020);

    changeLevel(1);
}

// A sender whose tag is outside 1 to 7 leaves the selection alone, yet the callback still hears of
// it.
void UIAlbumAlienInformNode::alienBtnCallback(eng::Node* sender) {
    if (!sender) return;
    changeLevel(sender->tag());
    if (alienCallback) alienCallback(sender);
}

void UIAlbumAlienInformNode::changeLevel(int level) {
    if (!validLevel(level)) return;
    selectedLevel = level;
    marker->setPosition(btnPositions[level - 1]);
    picture->setSpriteFrame(eng::formatText("enc_lv%02d_%s.png", level, GAME_PIECE_COLOR_TXT_ARRAY[color]));
    levelLabel->setString(eng::formatText("LV. %d", level));
    // The key is chosen by the colour's number, and the index pair by level and column: column 0
    // is the name and column 1 the description. Level 3 therefore reads {2, 0} and {2, 1}.
    const std::string key = eng::formatText("ALIEN_INFORM_%d", color);
    LocalizationManager& texts = *LocalizationManager::getInstance();
    nameLabel->setString(texts.getString(key, {level - 1, 0}, ""));
    textLabel->setString(texts.getString(key, {level - 1, 1}, ""));
}

void UIAlbumAlienInformNode::setVisibleNewIcon(int level, bool visible) {
    if (!validLevel(level) || !newIcons[level - 1]) return;
    newIcons[level - 1]->setVisible(visible);
}

void UIAlbumAlienInformNode::playMoveUIAnimation(bool in) {
    // Both halves drop their running slide first; otherwise two MoveTo actions would set the same
    // position every frame.
    leftHalf->stopAllActions();
    rightHalf->stopAllActions();
    const auto slide = [](eng::Vec2 to) { return eng::EaseExponentialOut(eng::MoveTo::create(SLIDE_TIME, to)); };
    const float width = Game::SCREEN_SIZE.x;
    if (!in) {
        // Sliding out is relative to the present position, so calling it twice in a row sends the
        // halves farther still. The left half travels two screen widths in the same time as the
        // right half travels one.
        leftHalf->runAction(slide(leftHalf->position() - eng::Vec2{2 * width, 0}));
        rightHalf->runAction(slide(rightHalf->position() + eng::Vec2{width, 0}));
        return;
    }
    // Only the left half starts from where it is: at rest it jumps from -60 to -220 and slides
    // back. The right half starts from the screen centre wherever it was. Both targets are the
    // fixed home positions, so an interrupted slide leaves no lasting offset.
    leftHalf->setPosition(leftHalf->position() - eng::Vec2{LEFT_ENTER_DISTANCE, 0});
    leftHalf->runAction(slide({LEFT_HOME_X, 0}));
    rightHalf->setPosition(Game::SCREEN_CENTER.x, 0);
    rightHalf->runAction(slide({RIGHT_HOME_X, 0}));
}

eng::Button* UIAlbumAlienInformNode::getLevelBtn(int level) const {
    return validLevel(level) ? levelBtns[level - 1].get() : nullptr;
}

eng::Armature* UIAlbumAlienInformNode::getNewIcon(int level) const {
    return validLevel(level) ? newIcons[level - 1].get() : nullptr;
}
