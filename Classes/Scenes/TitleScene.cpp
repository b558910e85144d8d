/*
 * Builds the title menu and runs what the player can do from it. init() creates every node with
 * the menu parked off screen, then slides it in; the buttons call handlers that open a dialog or
 * slide the menu out and replace the scene once the slide time has passed. Timed steps are actions
 * on the layer, while a transparent cover holds off touches during a slide. One dialog serves the
 * questions and the loading page in turn, so each must finish hiding before the next is shown. The
 * enter and exit hooks connect the layer to the facade and the ads hub and disconnect it again.
 */
#include "Scenes/TitleScene.h"

#include "Game.h"
#include "GameEngine/AudioManager.h"
#include "GameEngine/DataManager.h"
#include "GameEngine/NotificationManager.h"
#include "Rules/GameConstant.h"
#include "Rules/GameManager.h"
#include "Rules/PlayerLevelManager.h"
#include "Scenes/AlbumScene.h"
#include "Scenes/GameScene.h"
#include "Scenes/StoryTimeline.h"
#include "Scenes/TutorialScene.h"
#include "UI/PlayerLevelBarImage.h"
#include "UI/UIDialogNode.h"
#include "UI/UIHelpers.h"
#include "UI/UIIAPNode.h"
#include "UI/UIPlayerLevelInformNode.h"

#include "Engine/Actions/Action.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Scene/Director.h"

#include <string>

namespace {

// Heights of the layer's children: the menu lies under the dialogs, the notice lies over them, and
// the covers top everything. Inside the menu the same values put labels (2005) over frames and
// buttons (2000).
constexpr int MENU_Z = 2000;
constexpr int MENU_LABEL_Z = 2005;
constexpr int DIALOG_Z = 2050;
constexpr int NOTICE_Z = 3050;
constexpr int COVER_Z = 6000;
// Counts inside the free-coin group only, where it puts the hit button over the character at 2000.
constexpr int FREE_COIN_HIT_Z = 3000;
// The loading page: shown this long, then the menu leaves and the game follows.
constexpr float LOADING_TIME = 6.2f;
// Half a second for 180 degrees makes one full turn a second, about six turns over the loading
// time.
constexpr float SPINNER_HALF_TURN = 0.5f;
constexpr float BUTTON_GAP = 8;
const eng::Color3B COIN_GOLD{255, 190, 64};

// The anchor lets a button be placed by a corner: with {0, 1} its position is its top left corner,
// with {1, 1} its top right.
std::shared_ptr<eng::Button> menuButton(const char* normal, const char* pressed, eng::Vec2 anchor,
                                        std::function<void(eng::Node*)> handler) {
    auto button = UIHelper::frameButton(normal, pressed);
    button->setAnchorPoint(anchor);
    button->addClickEventListener(std::move(handler));
    return button;
}

} // namespace

std::shared_ptr<eng::Scene> TitleScene::scene() {
    auto scene = eng::Scene::create();
    if (auto layer = create()) scene->addChild(layer);
    return scene;
}

std::shared_ptr<TitleScene> TitleScene::create() {
    auto layer = std::make_shared<TitleScene>();
    if (!layer->init()) return nullptr;
    return layer;
}

TitleScene::TitleScene() {
    setName("title");
}

TitleScene::~TitleScene() = default;

bool TitleScene::init() {
    AudioManager::getInstance()->playBgm(GameConstant::MENU_MUSIC, true);
    adsManager = AdsManager::getInstance();
    game = Game::getInstance();
    gameManager = game->getGameManager();
    levels = gameManager->getPlayerLevelManager();

    // Binds a member handler to this layer as a plain callback. The layer holds the nodes that
    // keep these callbacks, so the bare pointer serves for as long as they do.
    auto call = [this](void (TitleScene::*handler)(eng::Node*)) {
        return [this, handler](eng::Node* sender) { (this->*handler)(sender); };
    };

    mainDialog = UIDialogNode::createDialog(call(&TitleScene::dialogConfirmBtnCallback),
                                            call(&TitleScene::dialogCloseBtnCallback));
    mainDialog->setPosition(Game::SCREEN_CENTER);
    addChild(mainDialog, DIALOG_Z);
    // Has only a close handler, as a notice asks nothing. It shares that handler with the main
    // dialog, which is why the handler checks which of the two is showing.
    noticeDialog = UIDialogNode::createDialog(call(&TitleScene::dialogCloseBtnCallback));
    noticeDialog->setPosition(Game::SCREEN_CENTER);
    addChild(noticeDialog, NOTICE_Z);

    // One screen height above the centre, where both panels wait hidden.
    const eng::Vec2 panelAway = Game::SCREEN_CENTER + eng::Vec2(0, Game::SCREEN_SIZE.y);
    shopPanel = UIIAPNode::create(call(&TitleScene::closeIAPBtnCallback), call(&TitleScene::restoreIAPBtnCallback),
                                  call(&TitleScene::buySpecialIAPBtnCallback),
                                  [this](int pack) { buyCoinIAPBtnCallback(pack); });
    shopPanel->setPosition(panelAway);
    shopPanel->setEnabledHomeBtn(true);
    shopPanel->setVisible(false);
    addChild(shopPanel, DIALOG_Z);

    levelPage = UIPlayerLevelInformNode::create(call(&TitleScene::closePlayerLevelBtnCallback),
                                                call(&TitleScene::playOpeningBtnCallback),
                                                call(&TitleScene::playEndingBtnCallback));
    levelPage->setPosition(panelAway);
    levelPage->setVisible(false);
    addChild(levelPage, DIALOG_Z);

    blocker = UIHelper::fullScreenCover(UIHelper::COVER_IMAGE_BLACK, 0);
    addChild(blocker, COVER_Z);
    whiteCover = UIHelper::fullScreenCover(UIHelper::COVER_IMAGE, 255);
    addChild(whiteCover, COVER_Z);

    titleArmature = UIHelper::playing("effect_library", "title");
    titleArmature->setPosition(Game::SCREEN_CENTER.x, Game::SCREEN_SIZE.y + 120);
    addChild(titleArmature, MENU_Z);

    // Parked one screen height down. Its children are placed in screen coordinates, which hold
    // once the menu has slid to (0, 0).
    menu = eng::Node::create();
    menu->setName("menu");
    menu->setPosition(0, -Game::SCREEN_SIZE.y);
    addChild(menu, MENU_Z);

    auto rankingFrame = eng::Sprite::createWithSpriteFrameName("frame_ranking.png");
    rankingFrame->setPosition(Game::SCREEN_CENTER + eng::Vec2(0, 80));
    menu->addChild(rankingFrame, MENU_Z);
    // Caption and rank sit 15 points inside the frame's ends, the one anchored left and the other
    // right. A frame 400 points wide puts them 185 points either side of its middle.
    const float frameHalf = rankingFrame->contentSize().width / 2 - 15;
    auto caption = UIHelper::label("World Ranking", "fonts/Neoterique.ttf", 20, {255, 255, 255}, {0, 0.5f});
    caption->setPosition(rankingFrame->position() - eng::Vec2(frameHalf, 0));
    menu->addChild(caption, MENU_LABEL_Z);
    rankingLabel = UIHelper::label("???", "fonts/Neoterique.ttf", 20, {255, 255, 255}, {1, 0.5f});
    rankingLabel->setName("ranking");
    rankingLabel->setPosition(rankingFrame->position() + eng::Vec2(frameHalf, 0));
    menu->addChild(rankingLabel, MENU_LABEL_Z);

    auto play =
        menuButton("btn_play_large.png", "btn_play_large_press.png", {0.5f, 0.5f}, call(&TitleScene::playBtnCallback));
    play->setName("play");
    play->setPosition(Game::SCREEN_CENTER.x, Game::SCREEN_CENTER.y - 45);
    menu->addChild(play, MENU_Z);
    const eng::Size playSize = play->contentSize();

    auto leaderboard = menuButton("btn_leaderboard.png", "btn_leaderboard_press.png", {0, 1},
                                  call(&TitleScene::leaderboardBtnCallback));
    leaderboard->setName("leaderboard");
    // From here each button hangs from an earlier one, so moving play moves the whole column. With
    // play 200 by 100 at (320, 435), this button's top left corner lands at (220, 377): half the
    // size away, then the gap of 8.
    leaderboard->setPosition(play->position() - eng::Vec2(playSize.width / 2, playSize.height / 2) -
                             eng::Vec2(0, BUTTON_GAP));
    menu->addChild(leaderboard, MENU_Z);

    const bool audioOn = AudioManager::getInstance()->getAudio();
    soundOnBtn = menuButton("btn_sound_on.png", "btn_sound_on_press.png", {1, 1}, call(&TitleScene::soundBtnCallback));
    soundOnBtn->setName("sound_on");
    soundOnBtn->setPosition(play->position().x + playSize.width / 2, leaderboard->position().y);
    soundOnBtn->setVisible(audioOn);
    menu->addChild(soundOnBtn, MENU_Z);
    soundOffBtn =
        menuButton("btn_sound_off.png", "btn_sound_off_press.png", {1, 1}, call(&TitleScene::soundBtnCallback));
    soundOffBtn->setName("sound_off");
    // Both sound buttons share one place, and exactly one of them is visible at a time.
    soundOffBtn->setPosition(soundOnBtn->position());
    soundOffBtn->setVisible(!audioOn);
    menu->addChild(soundOffBtn, MENU_Z);

    auto album =
        menuButton("btn_collection.png", "btn_collection_press.png", {0, 1}, call(&TitleScene::albumBtnCallback));
    album->setName("album");
    album->setPosition(leaderboard->position() - eng::Vec2(0, leaderboard->contentSize().height + BUTTON_GAP));
    menu->addChild(album, MENU_Z);
    if (gameManager->hasNewAlien()) {
        auto mark = UIHelper::playing("effect_library", "icon_new");
        mark->setPosition(album->position() - eng::Vec2(0, 10));
        menu->addChild(mark, MENU_LABEL_Z);
    }

    auto help = menuButton("btn_help.png", "btn_help_press.png", {1, 1}, call(&TitleScene::helpBtnCallback));
    help->setName("help");
    help->setPosition(soundOnBtn->position() - eng::Vec2(0, soundOnBtn->contentSize().height + BUTTON_GAP));
    menu->addChild(help, MENU_Z);

    auto shop = menuButton("btn_shop.png", "btn_shop_press.png", {0, 1}, call(&TitleScene::shopBtnCallback));
    shop->setName("shop");
    shop->setPosition(album->position() - eng::Vec2(0, album->contentSize().height + BUTTON_GAP));
    menu->addChild(shop, MENU_Z);

    levelBar = PlayerLevelBarImage::create(call(&TitleScene::openPlayerLevelBtnCallback));
    levelBar->setName("level_bar");
    levelBar->setPosition(shop->position() + eng::Vec2(280, -90));
    menu->addChild(levelBar, MENU_Z);

    auto coinFrame = eng::Sprite::createWithSpriteFrameName("frame_coins.png");
    coinFrame->setName("coin_frame");
    coinFrame->setAnchorPoint({0, 0});
    coinFrame->setPosition(shop->position() + eng::Vec2(-200, -125));
    menu->addChild(coinFrame, MENU_Z);

    // This shift has to come before the coin label and the new-level mark are placed, since both
    // take their positions from the two nodes moved here.
    if (!Game::isTallScreenSize()) {
        levelBar->setPosition(levelBar->position() + eng::Vec2(0, 20));
        coinFrame->setPosition(coinFrame->position() + eng::Vec2(0, 20));
    }

    const eng::Size coinSize = coinFrame->contentSize();
    coinLabel = UIHelper::label("", "fonts/Neoterique.ttf", 35, COIN_GOLD, {1, 0.5f});
    UIHelper::setFittedString(*coinLabel, std::to_string(gameManager->getCoin()), UIHelper::COIN_FRAME_ROOM);
    coinLabel->setName("coins");
    // The frame is anchored at its lower left corner and the label at its right edge, so the
    // number grows leftwards. In a frame 200 by 60 the label ends 180 points in, at height 27.
    coinLabel->setPosition(coinFrame->position() + eng::Vec2(coinSize.width - 20, coinSize.height / 2 - 3));
    menu->addChild(coinLabel, MENU_LABEL_Z);

    if (levels->hasNewLevel()) {
        newLevelMark = UIHelper::playing("effect_library", "icon_new");
        newLevelMark->setPosition(levelBar->position() + eng::Vec2(65, 35));
        menu->addChild(newLevelMark, MENU_LABEL_Z);
    }

    // A child of the layer, not of the menu, so the menu's slide does not carry it; it has to be
    // sent away separately.
    freeCoinGroup = eng::Node::create();
    freeCoinGroup->setName("free_coin");
    freeCoinGroup->setVisible(false);
    addChild(freeCoinGroup, MENU_Z);
    auto character = UIHelper::playing("char_ani", "item_video");
    freeCoinGroup->addChild(character, MENU_Z);
    freeCoinHitBtn = eng::Button::create(UIHelper::COVER_IMAGE_BLACK, UIHelper::COVER_IMAGE_BLACK);
    freeCoinHitBtn->setName("free_coin_hit");
    freeCoinHitBtn->addClickEventListener(call(&TitleScene::freeCoinBtnCallback));
    // The button is stretched over the character with 20 points added to its height. Moving it up
    // by 10, half of that, puts the added room above the character.
    freeCoinHitBtn->setScale(character->contentSize().width, character->contentSize().height + 20);
    freeCoinHitBtn->setPosition(character->position() + eng::Vec2(0, 10));
    // Transparent, but not hidden, so it can take touches once they are enabled. Until then a tap
    // here does nothing.
    freeCoinHitBtn->setOpacity(0);
    freeCoinHitBtn->setTouchEnabled(false);
    freeCoinGroup->addChild(freeCoinHitBtn, FREE_COIN_HIT_Z);

    // Plain pointers to buttons that the menu's nodes hold. The list is what setMenuTouchEnabled()
    // walks, so a new menu button must be added here or it stays live during slides and loading.
    menuButtons = {play.get(),  leaderboard.get(), soundOnBtn.get(), soundOffBtn.get(),
                   album.get(), help.get(),        shop.get(),       levelBar->getPressButton()};
    // Must come after the button list and the free-coin button exist, because the slide switches
    // both through setMenuTouchEnabled().
    playMoveTitleMenuAnimation(true);
    // The back key keeps the layer's default handler, which does nothing.
    addKeyboardListener();
    scheduleUpdate();
    return true;
}

// Starts the block afresh, dropping the Hide still waiting from an earlier call. With a 2 s block
// at 0 s and another at 1 s, touches return at 3 s; without the stop, the first Hide would end the
// block at 2 s.
void TitleScene::blockTouches(float seconds) {
    blocker->stopAllActions();
    blocker->setVisible(true);
    blocker->runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::Hide::create()));
}

std::shared_ptr<eng::Ease> TitleScene::slideTo(eng::Vec2 to) {
    return eng::EaseExponentialOut(eng::MoveTo::create(SLIDE_TIME, to));
}

// Works one way for the free-coin button: it goes off with the menu, but turning the menu on
// leaves it as it was, since it may not be on show.
void TitleScene::setMenuTouchEnabled(bool on) {
    for (eng::Button* button : menuButtons)
        button->setTouchEnabled(on);
    if (!on) freeCoinHitBtn->setTouchEnabled(false);
}

// Slides the title and the menu in from opposite sides, or out again. Stopping the menu's actions
// also cancels a waiting arrival call, so a menu sent away early does not report that it has
// arrived.
void TitleScene::playMoveTitleMenuAnimation(bool moveIn) {
    menuInPlace = false;
    setMenuTouchEnabled(moveIn);
    titleArmature->stopAllActions();
    menu->stopAllActions();
    blockTouches(SLIDE_BLOCK);
    if (!moveIn) {
        titleArmature->runAction(slideTo(eng::Vec2(Game::SCREEN_CENTER.x, 2 * Game::SCREEN_SIZE.y)));
        menu->runAction(slideTo(eng::Vec2(0, -Game::SCREEN_SIZE.y)));
        if (freeCoinGroup->isVisible()) sendFreeCoinAway();
        return;
    }
    titleArmature->runAction(slideTo(Game::SCREEN_CENTER + eng::Vec2(0, 250)));
    menu->runAction(slideTo(eng::Vec2(0, 0)));
    // Runs beside the slide as a second action on the menu, and reports the arrival when the touch
    // block ends.
    menu->runAction(eng::Sequence::create(eng::DelayTime::create(SLIDE_BLOCK),
                                          eng::CallFunc::create([this] { onTitleMenuArrived(); })));
}

void TitleScene::onTitleMenuArrived() {
    menuInPlace = true;
    DataManager* data = DataManager::getInstance();
    // The flag is saved right after the request, whatever the player answers, so the question is
    // put only once.
    if (!data->loadData("KEY_IS_SHOWN_PERMISSION_DIALOG", false, true)) {
        NotificationManager::getInstance()->grantPermission();
        data->saveData("KEY_IS_SHOWN_PERMISSION_DIALOG", true, true);
    }
}

// The wait is an action on this layer, so the callback may use the layer and the nodes it holds.
void TitleScene::runLater(float delay, std::function<void()> callback) {
    runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create(std::move(callback))));
}

void TitleScene::playButtonSound() {
    AudioManager::getInstance()->playSfx(GameConstant::BUTTON_SOUND, false);
}

void TitleScene::playBtnCallback(eng::Node*) {
    playButtonSound();
    if (gameManager->hasSavedRecord())
        mainDialog->show(GameConstant::POPUP_CONFIRM_CONTINUE);
    else
        showLoadingPageAndStartGame(false);
}

// Each case reads the popup type before the dialog hides. Continue and new game wait for the
// hiding to finish, because the loading page is shown in this same dialog; without the wait, the
// hide() below would close it.
void TitleScene::dialogConfirmBtnCallback(eng::Node*) {
    switch (mainDialog->getPopupType()) {
    case GameConstant::POPUP_REVIEW:
        game->review();
        break;
    case GameConstant::POPUP_CONFIRM_CONTINUE:
        runLater(UIDialogNode::ANIMATION_TIME, [this] { showLoadingPageAndStartGame(true); });
        break;
    case GameConstant::POPUP_CONFIRM_NEW_GAME_OVER_SAVE:
        runLater(UIDialogNode::ANIMATION_TIME, [this] { showLoadingPageAndStartGame(false); });
        break;
    case GameConstant::POPUP_CONFIRM_TUTORIAL:
        playMoveTitleMenuAnimation(false);
        runLater(SLIDE_BLOCK, [] { eng::Director::instance().replaceScene(TutorialScene::scene(false)); });
        break;
    default:
        break;
    }
    mainDialog->hide();
}

// Refusing to continue does not end the matter: once the dialog has hidden, it returns to ask
// whether a new game may replace the save. Refusing that second question only hides it, as the
// type no longer matches.
void TitleScene::dialogCloseBtnCallback(eng::Node*) {
    if (mainDialog->isShowing()) {
        if (mainDialog->getPopupType() == GameConstant::POPUP_CONFIRM_CONTINUE) {
            UIDialogNode* dialog = mainDialog.get();
            runLater(UIDialogNode::ANIMATION_TIME,
                     [dialog] { dialog->show(GameConstant::POPUP_CONFIRM_NEW_GAME_OVER_SAVE); });
        }
        mainDialog->hide();
    } else if (noticeDialog->isShowing()) {
        noticeDialog->hide();
    }
}

// Shows the loading page, then leaves in three timed steps: the page hides after 6.2 s, the menu
// slides out after the dialog's animation time, and the game scene follows after the slide block.
// The choice is kept in a member because it is read only in the last step.
void TitleScene::showLoadingPageAndStartGame(bool continueSaved) {
    continueSavedGame = continueSaved;
    setMenuTouchEnabled(false);
    auto spinner = eng::Sprite::createWithSpriteFrameName("icon_loading.png");
    spinner->setPosition(0, -20);
    spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(SPINNER_HALF_TURN, 180)));
    // With both buttons gone the player cannot answer or close the page while the sequence runs.
    mainDialog->setVisibleConfirmBtn(false);
    mainDialog->setVisibleCancelBtn(false);
    mainDialog->clearContent();
    mainDialog->addContent(spinner);
    mainDialog->show(GameConstant::POPUP_LOADING);
    game->showAdsIABBanner();

    UIDialogNode* dialog = mainDialog.get();
    runAction(
        eng::Sequence::create(eng::DelayTime::create(LOADING_TIME), eng::CallFunc::create([dialog] { dialog->hide(); }),
                              eng::DelayTime::create(UIDialogNode::ANIMATION_TIME), eng::CallFunc::create([this] {
                                  // Brings the usual banner back in place of the one shown during
                                  // loading.
                                  game->showAdsBanner();
                                  playMoveTitleMenuAnimation(false);
                              }),
                              eng::DelayTime::create(SLIDE_BLOCK), eng::CallFunc::create([this] {
                                  eng::Director::instance().replaceScene(GameScene::scene(continueSavedGame, true));
                              })));
}

void TitleScene::helpBtnCallback(eng::Node*) {
    playButtonSound();
    mainDialog->show(GameConstant::POPUP_CONFIRM_TUTORIAL);
}

void TitleScene::albumBtnCallback(eng::Node*) {
    playButtonSound();
    playMoveTitleMenuAnimation(false);
    runLater(SLIDE_BLOCK, [] { eng::Director::instance().replaceScene(AlbumScene::scene()); });
}

void TitleScene::leaderboardBtnCallback(eng::Node*) {
    playButtonSound();
    // The same board that onEnter() asks for the player's ranking.
    game->showLeaderboard("qorvane_highest_score", true);
}

void TitleScene::soundBtnCallback(eng::Node*) {
    AudioManager* audio = AudioManager::getInstance();
    if (!audio->getAudio()) {
        soundOnBtn->setVisible(true);
        soundOffBtn->setVisible(false);
        // Audio goes on before the click and the music are started, so that both play. The other
        // branch has no click, and it stops what is playing before the switch goes off.
        audio->setAudio(true);
        playButtonSound();
        audio->playBgm(GameConstant::MENU_MUSIC, true);
    } else {
        soundOnBtn->setVisible(false);
        soundOffBtn->setVisible(true);
        audio->stopAll();
        audio->setAudio(false);
    }
}

void TitleScene::update(float dt) {
    adsManager->update(dt, this);
    game->update(dt);
    gameManager->update(dt);
    levelPage->update(dt);
    levelBar->update(dt);

    const int rank = gameManager->getScoreRanking();
    if (rank != lastRankShown) {
        lastRankShown = rank;
        rankingLabel->setString(rank == -1 ? "???" : std::to_string(rank));
    }
    updateFreeCoinArrival();
    refreshFreeCoinWait();
}

// Runs again when the title comes back after a story replay, without init() having run again. The
// cover then starts fully white and fades over 0.5 s, carrying on from the white that the story
// ended on.
void TitleScene::onEnter() {
    eng::Layer::onEnter();
    game->setParentNode(this);
    adsManager->setAdsVideoListener(this);
    game->retrieveRanking("qorvane_highest_score");
    if (backFromReplay) {
        backFromReplay = false;
        whiteCover->setVisible(true);
        whiteCover->setOpacity(255);
        whiteCover->runAction(eng::Sequence::create(eng::FadeOut::create(story::WHITE_FADE_TIME), eng::Hide::create()));
        // Needed on this path because onExitTransitionDidStart() stopped the frame update when the
        // title left; on a first entry init() has already started it.
        scheduleUpdate();
    }
}

void TitleScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    adsManager->showDialogAds(true);
    game->showAdsBanner();
    // Waits for the transition to end before asking. The flag is set in the facade for this run
    // and saved for later ones, and both happen on showing the popup, not on the player's answer.
    if (game->canShowReview()) {
        mainDialog->show(GameConstant::POPUP_REVIEW);
        game->setIsShownReview(true);
        DataManager::getInstance()->saveData("KEY_IS_SHOWN_REVIEW", true, true);
    }
}

// Undoes the hooks of onEnter(), so that neither the facade nor the ads hub keeps a pointer to the
// departing layer. It also stops the frame update, which a return to this scene has to start
// again.
void TitleScene::onExitTransitionDidStart() {
    game->setParentNode(nullptr);
    adsManager->setAdsVideoListener(nullptr);
    unscheduleAllCallbacks();
    adsManager->showDialogAds(false);
    eng::Layer::onExitTransitionDidStart();
}

void TitleScene::onExit() {
    eng::Layer::onExit();
}
