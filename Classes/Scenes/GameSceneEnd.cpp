// The end of the steps on the game scene: the notices, the bonus offer and its block marking,
// the result popup, the level popup and the hand-off to the ending story.
#include "Scenes/GameScene.h"

#include "Game.h"
#include "GameEngine/AudioManager.h"
#include "GameEngine/DataManager.h"
#include "GameEngine/LocalizationManager.h"
#include "GameEngine/Settings.h"
#include "Rules/GameConstant.h"
#include "Rules/GameManager.h"
#include "Rules/PlayerLevelManager.h"
#include "Scenes/EndingScene.h"
#include "UI/UIDialogNode.h"
#include "UI/UIHelpers.h"
#include "UI/UIMenuInGameNode.h"
#include "UI/UIMenuItemNode.h"
#include "UI/UIPlayerLevelUpNode.h"

#include "Engine/Actions/Action.h"
#include "Engine/Base/TextFormat.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Scene/Director.h"

namespace {

// The bonus lets the player clear up to this many blocks.
constexpr int MAX_MARKS = 10;
// Seconds after the block marking opens before its confirm button takes touches.
constexpr float MARK_CONFIRM_DELAY = 0.4f;
constexpr float ENDING_FADE = 0.5f;
// The marks are children of the layer, so 2050 puts them over the bonus panel at 2010 and under
// the dialogs. The panel's items use 2005 within the panel, just over its frame at 2000.
constexpr int BONUS_PANEL_Z = 2010;
constexpr int MARK_Z = 2050;
constexpr int PANEL_ITEM_Z = 2005;
// An interstitial follows every third result.
constexpr int RESULTS_PER_INTERSTITIAL = 3;
constexpr int MAX_PLAYER_LEVEL = 10;
const eng::Color3B RESULT_GOLD{255, 190, 64};

// "popup_nostep" becomes "popup_nostep_jp" in Japanese, so each name passed here needs both
// movements in the armature.
std::string localMovement(const char* name) {
    return Game::isJapanese() ? std::string(name) + "_jp" : name;
}

} // namespace

// Only two statuses open something here. The refresh follows `showFinalScore()`, which has by then
// switched the top bar to its end-of-game menu.
void GameScene::changeGameStatusCallback(eng::Node*) {
    switch (gameManager->getGameStatus()) {
    case GameConstant::GAME_STATUS_OUT_OF_MOVES:
        showBounsStep();
        break;
    case GameConstant::GAME_STATUS_OVER:
        showFinalScore();
        topBar->refresh();
        break;
    default:
        break;
    }
}

void GameScene::stepPopupNoticeCallback(eng::Node*) {
    showStepNotice();
}

// The wait and the movement run as an action of the armature itself, which is why its raw pointer
// can be captured. Nothing follows the closing hold, unlike in `showBounsStep()`.
void GameScene::showStepNotice() {
    eng::Armature* effect = effectArmature.get();
    const std::string movement = localMovement("popup_20_step");
    effect->runAction(
        eng::Sequence::create(eng::DelayTime::create(BoardStage::NOTICE_DELAY),
                              eng::CallFunc::create([effect, movement] { effect->getAnimation()->play(movement); }),
                              eng::DelayTime::create(BoardStage::NOTICE_HOLD)));
}

// The dim cover goes up first, so the board and bars are out of reach while the notice plays.
void GameScene::showBounsStep() {
    dimCover->setVisible(true);
    // A bar still on its way in leaves as a bar in place does.
    if (itemBarOpen) menuItemCloseBtnCallback(nullptr);
    eng::Armature* effect = effectArmature.get();
    const std::string movement = localMovement("popup_nostep");
    effect->runAction(
        eng::Sequence::create(eng::DelayTime::create(BoardStage::NOTICE_DELAY),
                              eng::CallFunc::create([effect, movement] { effect->getAnimation()->play(movement); }),
                              eng::DelayTime::create(BoardStage::NOTICE_HOLD), eng::CallFunc::create([this] {
                                  // This is decided after the notice, not before it: either the
                                  // video offer opens or the game goes on to its end.
                                  if (gameManager->canShowBonus())
                                      showBounsVideoPage();
                                  else
                                      gameManager->endGame();
                              })));
}

void GameScene::showBounsVideoPage() {
    // The cover is drawn over the dialogs and would lie on top of the offer.
    dimCover->setVisible(false);
    auto content = eng::Node::create();
    auto play = UIHelper::frameButton("btn_video_play.png", "btn_video_play_press.png");
    play->addClickEventListener([this](eng::Node* sender) { videoBtnCallback(sender); });
    play->setPosition(0, -75);
    content->addChild(play);
    noticeDialog->clearContent();
    noticeDialog->addContent(content);
    noticeDialog->show(GameConstant::POPUP_VIDEO_STEP);
}

// Runs once, when the bonus is first opened; the panel and its ten marks are then kept and reused.
// `blockMarks` always holds all ten, with those in use at the front, and `markedCount` says how
// many that is.
void GameScene::setupBounsNode() {
    bonusPanel = eng::Layout::create();
    bonusPanel->setPosition(stage->getBarShownPosition());
    bonusPanel->setVisible(false);
    addChild(bonusPanel, BONUS_PANEL_Z);

    auto frame = eng::Sprite::createWithSpriteFrameName("frame_remove_block.png");
    frame->setPosition(-55, 0);
    bonusPanel->addChild(frame, 2000);

    remainingMarksLabel = UIHelper::label("99", "fonts/Neoterique.ttf", 73, {255, 255, 255});
    remainingMarksLabel->setPosition(0, -5);
    bonusPanel->addChild(remainingMarksLabel, PANEL_ITEM_Z);

    bonusConfirmBtn = UIHelper::frameButton("btn_confirm.png", "btn_confirm_press.png", "btn_confirm_press.png");
    bonusConfirmBtn->addClickEventListener([this](eng::Node* sender) { bonusRemoveBlockConfirmBtnCallback(sender); });
    bonusConfirmBtn->setPosition(220, -25);
    bonusPanel->addChild(bonusConfirmBtn, PANEL_ITEM_Z);

    const bool japanese = Game::isJapanese();
    bonusHintLabel =
        eng::Label::createWithTTF(LocalizationManager::getInstance()->getString("IN_GAME_BONUS_SELECT_BLOCK_TXT", ""),
                                  japanese ? "fonts/logotypejp_mp_m.ttf" : "fonts/AGENCYR.TTF", japanese ? 20 : 22, {},
                                  eng::TextHAlign::Center, eng::TextVAlign::Center);
    bonusHintLabel->setLineHeight(18);
    bonusHintLabel->setColor({211, 211, 211});
    const float offset = japanese ? 0 : 8;
    // Lines the hint up with the top of the frame. With the frame at y 0 and 120 high and a hint
    // 20 high, y is 60 - 10 + 8 = 58, so the hint rises 8 above the frame's edge; in Japanese the
    // offset is 0 and the edges meet.
    bonusHintLabel->setPosition(bonusConfirmBtn->position().x, frame->position().y + frame->contentSize().height / 2 -
                                                                   bonusHintLabel->contentSize().height / 2 + offset);
    bonusPanel->addChild(bonusHintLabel, PANEL_ITEM_Z);

    for (int i = 0; i < MAX_MARKS; ++i) {
        auto mark = UIHelper::playing("effect_library", "grid_marker");
        mark->setTag(-1);
        mark->setVisible(false);
        addChild(mark, MARK_Z);
        blockMarks.push_back(mark);
    }
}

void GameScene::showBonusSelectBlockPage() {
    if (!bonusPanel) setupBounsNode();
    dimCover->setVisible(false);
    markedCount = 0;
    remainingMarksLabel->setString(eng::formatText("%d", MAX_MARKS));
    // The hint's visibility doubles as a rule: while it shows, the player may confirm with no
    // block marked. Without a valid move the button stays disabled until at least one block is
    // marked.
    bonusHintLabel->setVisible(gameManager->hasValidMove());
    bonusConfirmBtn->setEnabled(bonusHintLabel->isVisible());
    bonusConfirmBtn->setTouchEnabled(false);
    bonusPanel->setVisible(true);
    markingBlocks = true;
    // The panel takes the top bar's place, so it waits one slide time for the bar to leave.
    playMoveMenuAnimation(topBar.get(), false, 0);
    playMoveMenuAnimation(bonusPanel.get(), true, BoardStage::BAR_SLIDE_TIME);
    std::weak_ptr<eng::Node> confirm = bonusConfirmBtn;
    runLater(this, MARK_CONFIRM_DELAY, [confirm] {
        if (auto button = std::dynamic_pointer_cast<eng::Button>(confirm.lock())) button->setTouchEnabled(true);
    });
}

// A touch on a marked block unmarks it and a touch on another block marks it; a touch that meets
// no piece does nothing. The mark's tag holds the cell as row * 6 + col, so row 2, column 3 is 15.
void GameScene::markBlock(eng::Vec2 point) {
    int row = -1;
    int col = -1;
    if (!gameManager->isTouchPiece(point, row, col)) return;
    const int index = row * 6 + col;

    for (int i = 0; i < markedCount; ++i) {
        if (blockMarks[i]->tag() != index) continue;
        playButtonSound();
        // The pointer is copied because `erase` drops the vector's own. The freed mark goes to the
        // back: with cells 15, 4 and 22 marked, unmarking 4 leaves 15 and 22 in front and the
        // count at 2. Its old tag does no harm, as the search stops at `markedCount`.
        auto mark = blockMarks[i];
        mark->setVisible(false);
        blockMarks.erase(blockMarks.begin() + i);
        blockMarks.push_back(mark);
        --markedCount;
        remainingMarksLabel->setString(eng::formatText("%d", MAX_MARKS - markedCount));
        if (markedCount == 0) bonusConfirmBtn->setEnabled(bonusHintLabel->isVisible());
        return;
    }
    // With ten blocks marked a further one is ignored without a sound. The check comes after the
    // search, so unmarking still works at the limit.
    if (markedCount > MAX_MARKS - 1) return;
    playButtonSound();
    auto& mark = blockMarks[markedCount];
    mark->setPosition(gameManager->getGridPosition(row, col));
    mark->setVisible(true);
    mark->setTag(index);
    ++markedCount;
    remainingMarksLabel->setString(eng::formatText("%d", MAX_MARKS - markedCount));
    bonusConfirmBtn->setEnabled(true);
}

void GameScene::bonusRemoveBlockConfirmBtnCallback(eng::Node*) {
    playButtonSound();
    mainDialog->show(GameConstant::POPUP_CONFIRM_REMOVE_BLOCK);
}

void GameScene::applyBonus() {
    mainDialog->hide();
    std::vector<int> cells;
    // The cells must be read before the loop below resets the tags.
    for (int i = 0; i < markedCount; ++i)
        cells.push_back(blockMarks[i]->tag());
    for (auto& mark : blockMarks) {
        mark->setVisible(false);
        mark->setTag(-1);
    }
    markedCount = 0;
    bonusPanel->setVisible(false);
    markingBlocks = false;
    // Confirming with no marks is allowed while a move is left: there is no sound, but the bonus
    // is still applied with an empty list.
    if (!cells.empty()) AudioManager::getInstance()->playSfx(GameConstant::COMBINE_SOUND, false);
    gameManager->bounsRemoveBlock(cells);
    topBar->refresh();
    bonusConfirmBtn->setTouchEnabled(false);
    playMoveMenuAnimation(bonusPanel.get(), false, 0);
    playMoveMenuAnimation(topBar.get(), true, BoardStage::BAR_SLIDE_TIME);
}

void GameScene::showFinalScore() {
    game->showAdsIABBanner();
    auto content = eng::Node::create();
    const int score = gameManager->getScore();
    // A score that only equals the best one gets no "new" mark.
    if (score > gameManager->getHighestScore()) {
        auto mark = UIHelper::playing("effect_library", "icon_new");
        mark->setPosition(115, 95);
        content->addChild(mark);
    }
    gameManager->updateRanking();
    game->retrieveRanking("qorvane_highest_score");

    auto scoreLabel = UIHelper::label(Game::getNumToCommaString(static_cast<uint64_t>(score), 3, ","),
                                      "fonts/Neoterique.ttf", 55, RESULT_GOLD);
    scoreLabel->setPosition(0, 45);
    content->addChild(scoreLabel);

    rankingLabel = UIHelper::label("World Ranking   ???", "fonts/AGENCYR.TTF", 30, {255, 255, 255});
    rankingLabel->setPosition(0, 0);
    content->addChild(rankingLabel);

    auto coinIcon = eng::Sprite::createWithSpriteFrameName("icon_coins.png");
    coinIcon->setAnchorPoint({0, 0.5f});
    const int coins = gameManager->calculateCoin(score);
    resultCoinLabel = UIHelper::label(eng::formatText("+%d", coins), "fonts/Neoterique.ttf", 55, RESULT_GOLD);
    resultCoinLabel->setAnchorPoint({0, 0.5f});
    // Icon and amount form one centred row.
    const int width = static_cast<int>(coinIcon->contentSize().width + resultCoinLabel->contentSize().width + 10);
    // Both parts are anchored at their left edge. With an icon 50 wide and an amount 120 wide, the
    // width is 180 and half is 90: the icon spans -90 to -40 and the amount -30 to 90, with the
    // gap of 10 between them.
    const int half = width / 2;
    coinIcon->setPosition(static_cast<float>(-half), -70);
    resultCoinLabel->setPosition(static_cast<float>(half) - resultCoinLabel->contentSize().width,
                                 coinIcon->position().y - 5);
    content->addChild(coinIcon);
    content->addChild(resultCoinLabel);

    // The button of an earlier result must not linger: with no coins won there is nothing to
    // double, and the pointer stays null.
    doubleCoinsBtn = nullptr;
    coinsDoubled = false;
    if (coins > 0) {
        doubleCoinsBtn = UIHelper::frameButton("btn_video_play_2x_coin.png", "btn_video_play_2x_coin.png");
        doubleCoinsBtn->addClickEventListener([this](eng::Node* sender) { videoBtnCallback(sender); });
        doubleCoinsBtn->setPosition(resultCoinLabel->position() +
                                    eng::Vec2(resultCoinLabel->contentSize().width + 55, 30));
        doubleCoinsBtn->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::ScaleTo::create(0.5f, 1.3f), eng::ScaleTo::create(0.5f, 1.0f), eng::DelayTime::create(1.0f))));
        content->addChild(doubleCoinsBtn);
    }

    noticeDialog->clearContent();
    noticeDialog->addContent(content);
    noticeDialog->show(GameConstant::POPUP_RESULT);
    dimCover->setVisible(false);
    topBar->changeToEndGameShareMenu();

    game->setGameResultCount(PuzzleGame::saturatingAdd(game->getGameResultCount(), 1));
    DataManager::getInstance()->saveData("KEY_GAME_RESULT_COUNT", game->getGameResultCount(), true);
    if (game->getGameResultCount() % RESULTS_PER_INTERSTITIAL == 0) {
        // Waits until the popup has finished opening, so the advertisement does not cut into its
        // animation.
        runLater(this, UIDialogNode::ANIMATION_TIME, [this] {
            if (Game::isJapanese())
                adsManager->showImobile(Settings::get("IMOBILE_SPOT_RESULT"));
            else
                adsManager->showChartboost("Static-Interstitial");
        });
    }
    UIDialogNode* notice = noticeDialog.get();
    runLater(this, UIDialogNode::ANIMATION_TIME, [notice] { notice->setEnabledBackgroudTouch(true); });
}

// Needs `levelUpPanel`, which is released when the scene is left for anything but the ending
// story. The score is added only after the dialog has opened, so the player sees the bar move from
// its start.
void GameScene::showPlayerLevelup() {
    levelUpPanel->setVisible(true);
    noticeDialog->clearContent();
    noticeDialog->addContent(levelUpPanel);
    noticeDialog->setVisibleCloseBtn(false);
    noticeDialog->show(GameConstant::POPUP_LEVEL);
    runLater(this, UIDialogNode::ANIMATION_TIME, [this] {
        levelUpPanel->addScore(gameManager->getScore());
        dimCover->setVisible(false);
    });
}

void GameScene::afterPlayerLevelup() {
    game->showAdsBanner();
    topBar->changeToEndGameFinalMenu();
    DataManager* data = DataManager::getInstance();
    if (gameManager->getPlayerLevelManager()->getLevel() == MAX_PLAYER_LEVEL &&
        !data->loadData("KEY_IS_SHOWN_ENDING", false, true)) {
        // Saved before the story begins, so it is not offered again even if the app is closed
        // halfway through.
        data->saveData("KEY_IS_SHOWN_ENDING", true, true);
        showEndingScene();
    }
}

void GameScene::showEndingScene() {
    // Must be set before the push: leaving the scene then keeps the level-up panel, and coming
    // back starts the white fade and the update again.
    endingPushed = true;
    blackCover->setVisible(true);
    eng::Button* cover = blackCover.get();
    blackCover->runAction(eng::Sequence::create(eng::FadeIn::create(ENDING_FADE), eng::CallFunc::create([cover] {
                                                    // The cover is cleared before the push; otherwise
                                                    // this scene would still be black when the story
                                                    // pops itself.
                                                    cover->setOpacity(0);
                                                    cover->setVisible(false);
                                                    eng::Director::instance().pushScene(EndingScene::scene());
                                                })));
}
