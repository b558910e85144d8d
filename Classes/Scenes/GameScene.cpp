/*
 * Builds the layer on which a game is played and carries it through its life on the director's
 * stack. `init()` makes the bars, dialogs, covers and helpers, and `setup()` must come after it,
 * because it places those parts and starts or resumes play. Button presses and status changes come
 * back as calls to the layer's handlers, while `update()` passes the frame time on to the ads, the
 * game, its manager and the top bar. Entering attaches the layer to the shared game and ads
 * objects and leaving detaches it; `endingPushed` marks a return from the ending story.
 */
#include "Scenes/GameScene.h"

#include "Game.h"
#include "GameEngine/AudioManager.h"
#include "Rules/GameManager.h"
#include "Rules/PlayerLevelManager.h"
#include "Scenes/StoryTimeline.h"
#include "Scenes/TitleScene.h"
#include "UI/Board/PieceImage.h"
#include "UI/UIDialogNode.h"
#include "UI/UIHelpers.h"
#include "UI/UIIAPNode.h"
#include "UI/UIMenuInGameNode.h"
#include "UI/UIMenuItemNode.h"
#include "UI/UIPlayerLevelUpNode.h"

#include "Engine/Actions/Action.h"
#include "Engine/Scene/Director.h"

#include <cstdio>

namespace {

// Draw order on this layer, from the back: bars 2000, effects 3005, dialogs 3010, dim cover 3012,
// shop 3015, touch cover 3050, black and white covers 6000. The dim cover lies over the dialogs
// but under the shop, so code that shows a dialog has to hide that cover.
constexpr int BAR_Z = 2000;
constexpr int DIALOG_Z = 3010;
constexpr int SHOP_Z = 3015;
constexpr int EFFECT_Z = 3005;
constexpr int COVER_Z = 6000;
constexpr int TOUCH_COVER_Z = 3050;
constexpr int DIM_COVER_Z = 3012;

} // namespace

// When the layer cannot be made the caller still gets a scene, but an empty one, not null.
std::shared_ptr<eng::Scene> GameScene::scene(bool continueSaved, bool dropIn) {
    auto scene = eng::Scene::create();
    auto layer = create();
    if (!layer) return scene;
    scene->addChild(layer);
    layer->setup(continueSaved, dropIn);
    return scene;
}

std::shared_ptr<GameScene> GameScene::create() {
    auto layer = std::make_shared<GameScene>();
    if (!layer->init()) return nullptr;
    return layer;
}

GameScene::GameScene() {
    setName("game");
}

GameScene::~GameScene() = default;

bool GameScene::init() {
    adsManager = AdsManager::getInstance();
    game = Game::getInstance();
    gameManager = game->getGameManager();
    markingBlocks = false;
    markedCount = 0;
    endingPushed = false;
    boardTouch = false;
    rewarded = false;

    auto call = [this](void (GameScene::*handler)(eng::Node*)) {
        return [this, handler](eng::Node* sender) { (this->*handler)(sender); };
    };

    topBar = UIMenuInGameNode::create(call(&GameScene::homeBtnCallback), call(&GameScene::shareBtnCallback),
                                      call(&GameScene::itemMenuBtnCallback), call(&GameScene::shopBtnCallback),
                                      call(&GameScene::addStepBtnCallback), call(&GameScene::undoBtnCallback),
                                      call(&GameScene::skipStepBtnCallback), call(&GameScene::retryBtnCallback));
    topBar->setPosition(Game::SCREEN_CENTER + BoardStage::TOP_BAR_DEFAULT_OFFSET);
    addChild(topBar, BAR_Z);

    itemBar = UIMenuItemNode::create(call(&GameScene::menuItemCloseBtnCallback));
    // The item bar waits outside the screen, 1.5 of its own heights past the screen's height: with
    // a height of 100 on a screen 1000 high, y is 1150.
    itemBar->setPosition(topBar->position().x, Game::SCREEN_SIZE.y + 1.5f * itemBar->contentSize().height);
    addChild(itemBar, BAR_Z);

    mainDialog = UIDialogNode::createDialog(call(&GameScene::dialogConfirmBtnCallback),
                                            call(&GameScene::dialogCloseBtnCallback));
    mainDialog->setPosition(Game::SCREEN_CENTER);
    addChild(mainDialog, DIALOG_Z);
    noticeDialog = UIDialogNode::createDialog(call(&GameScene::dialogCloseBtnCallback));
    noticeDialog->setPosition(Game::SCREEN_CENTER);
    addChild(noticeDialog, DIALOG_Z);

    shopPanel = UIIAPNode::create(call(&GameScene::closeIAPBtnCallback), call(&GameScene::restoreIAPBtnCallback),
                                  call(&GameScene::buySpecialIAPBtnCallback),
                                  [this](int pack) { buyCoinIAPBtnCallback(pack); });
    shopPanel->setPosition(Game::SCREEN_CENTER);
    shopPanel->setVisible(false);
    addChild(shopPanel, SHOP_Z);

    PlayerLevelManager* levels = gameManager->getPlayerLevelManager();
    // The panel takes the level and level score as they stand before this game's score is added.
    // It is not a child of the layer: `showPlayerLevelup()` later puts it inside the notice
    // dialog.
    levelUpPanel = UIPlayerLevelUpNode::create(levels->getLevel(), levels->getCurrLevelScore());
    levelUpPanel->setVisible(false);

    blackCover = UIHelper::fullScreenCover(UIHelper::COVER_IMAGE_BLACK, 0);
    addChild(blackCover, COVER_Z);
    whiteCover = UIHelper::fullScreenCover(UIHelper::COVER_IMAGE, 255);
    addChild(whiteCover, COVER_Z);
    touchCover = UIHelper::fullScreenCover(UIHelper::COVER_IMAGE, 0);
    addChild(touchCover, TOUCH_COVER_Z);
    dimCover = UIHelper::fullScreenCover(UIHelper::COVER_IMAGE_BLACK, 0);
    addChild(dimCover, DIM_COVER_Z);

    effectArmature = eng::Armature::create("effect_library");
    effectArmature->setPosition(Game::SCREEN_CENTER);
    addChild(effectArmature, EFFECT_Z);

    itemDrag = std::make_unique<ItemDrag>(*this, *gameManager);

    // The back key keeps the layer's default handler, which does nothing.
    addKeyboardListener();
    addTouchListener(false);
    scheduleUpdate();

    // The board functions capture this local pointer and not the layer, so they depend only on the
    // manager. The stage also takes the touch cover, which must therefore exist by now.
    GameManager* manager = gameManager;
    stage = std::make_unique<BoardStage>(
        this, touchCover.get(),
        BoardStage::Board{[manager](int r, int c) { return manager->getGridPosition(r, c); },
                          [manager](bool visible) { manager->setUIBoardVisible(visible); },
                          [manager] { manager->showPiecesScaleAnimation(); }});
    return true;
}

void GameScene::setup(bool continueSaved, bool dropIn) {
    // The game outlives this scene: a status change after the scene has gone reaches no one.
    std::weak_ptr<eng::Node> weak = self();
    const auto call = [weak](void (GameScene::*handler)(eng::Node*)) {
        return [weak, handler] {
            if (auto layer = std::static_pointer_cast<GameScene>(weak.lock())) ((*layer).*handler)(nullptr);
        };
    };
    gameManager->addBoardToNode(this, BoardStage::boardCenter(), call(&GameScene::changeGameStatusCallback),
                                call(&GameScene::stepPopupNoticeCallback));
    // A resumed game shows what its status calls for (the no-step notice and the offer, or the
    // final scoring and the result) once its board has dropped in, where it can be seen and
    // touched.
    statusHeld = continueSaved && dropIn;
    // Only a resumed game that drops in is split in two: `resumeBoard()` now and `resumeStatus()`
    // after the drop-in. A resumed game shown at once goes through `startGame(true)`, and a new
    // one through `startGame(false)`.
    if (statusHeld)
        gameManager->resumeBoard();
    else
        gameManager->startGame(continueSaved);
    topBar->refresh();
    topBar->setScore(gameManager->getScore());
    stage->placeBars(*topBar, *itemBar);

    if (dropIn)
        playStartAnimation();
    else
        gameManager->showPiecesScaleAnimation();
    // A game resumed during its final scoring goes on scoring: nothing may move its pieces or
    // buy steps meanwhile. The result popup lifts the cover.
    if (gameManager->getGameStatus() == GameConstant::GAME_STATUS_ENDING) dimCover->setVisible(true);
}

// The flag is cleared before `resumeStatus()`, so a held status is released once; for other games
// the end of the entry does nothing more.
void GameScene::playStartAnimation() {
    stage->playStartAnimation(*topBar, {}, [this] {
        if (!statusHeld) return;
        statusHeld = false;
        gameManager->resumeStatus();
    });
}

void GameScene::playExitAnimation() {
    // The callback captures nothing, so it does not depend on this layer when the title takes
    // over.
    stage->playExitAnimation(*topBar, [] { eng::Director::instance().replaceScene(TitleScene::scene()); });
}

// A null `layout` is ignored; `bonusPanel` is null until the bonus is first opened.
void GameScene::playMoveMenuAnimation(eng::Widget* layout, bool show, float delay) {
    if (layout) stage->playMoveMenuAnimation(*layout, show, delay);
}

void GameScene::update(float dt) {
    adsManager->update(dt, this);
    game->update(dt);
    gameManager->update(dt);
    topBar->update(dt);

    // While the dim cover is up the level bar stands still. `showPlayerLevelup()` lowers the cover
    // as it adds the score, and the close button that it hid comes back here once the bar has
    // stopped moving.
    if (levelUpPanel && levelUpPanel->isVisible() && !dimCover->isVisible()) {
        levelUpPanel->update(dt);
        if (noticeDialog->isShowing() && !levelUpPanel->isMovingProgressBar()) noticeDialog->setVisibleCloseBtn(true);
    }
    const GameConstant::GameStatus status = gameManager->getGameStatus();
    if (status == GameConstant::GAME_STATUS_ENDING) topBar->refresh();
    // The label is null until the first result popup. The ranking is read again each frame, so a
    // value that comes in after the popup opens replaces the question marks; -1 means there is
    // none to show.
    if (status == GameConstant::GAME_STATUS_OVER && rankingLabel) {
        const int ranking = gameManager->getScoreRanking();
        char text[64];
        if (ranking == -1)
            std::snprintf(text, sizeof text, "World Ranking   ???");
        else
            std::snprintf(text, sizeof text, "World Ranking   %d", ranking);
        rankingLabel->setString(text);
    }
}

void GameScene::onEnter() {
    eng::Layer::onEnter();
    AudioManager::getInstance()->playBgm(GameConstant::INGAME_MUSIC, true);
    game->setParentNode(this);
    adsManager->setAdsVideoListener(this);
    // Set only when the ending story was pushed over this scene. The per-frame update was stopped
    // on the way out, so it has to be scheduled again here; on a first entry `init()` has already
    // done so.
    if (endingPushed) {
        endingPushed = false;
        whiteCover->setVisible(true);
        whiteCover->setOpacity(255);
        whiteCover->runAction(eng::Sequence::create(eng::FadeOut::create(story::WHITE_FADE_TIME), eng::Hide::create()));
        scheduleUpdate();
    }
}

void GameScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
}

void GameScene::onExit() {
    eng::Layer::onExit();
}

void GameScene::onExitTransitionDidStart() {
    // The panel stays while the ending story is pushed over this scene: it is shown again after.
    if (levelUpPanel && !endingPushed) levelUpPanel.reset();
    // The game and the ads manager outlast this layer, so both must let go of it here. `onEnter()`
    // attaches them again if the scene comes back.
    game->setParentNode(nullptr);
    adsManager->setAdsVideoListener(nullptr);
    abandonTouch();
    unscheduleAllCallbacks();
    eng::Layer::onExitTransitionDidStart();
}

void GameScene::runLater(eng::Node* node, float delay, std::function<void()> callback) {
    node->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create(std::move(callback))));
}

void GameScene::playButtonSound() {
    AudioManager::getInstance()->playSfx(GameConstant::BUTTON_SOUND, false);
}
