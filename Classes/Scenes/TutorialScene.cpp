/*
 * Leads a new player through numbered steps on a board of its own, with a moving finger and pages
 * of explanation. The scene is built first and then set up: the board is dealt, the entry
 * animation plays, and its end starts the next step. Each step prepares the tutorial game, then
 * either shows the finger at once or blocks touches until its page opens. The game reports its
 * state through a callback, and a finished game moves the steps on. The step number is the shared
 * state that selects the page, the hint and the usable buttons, so these must be changed together.
 */
#include "Scenes/TutorialScene.h"

#include "Game.h"
#include "GameEngine/Ads/AdsManager.h"
#include "GameEngine/AudioManager.h"
#include "GameEngine/DataManager.h"
#include "Rules/GameConstant.h"
#include "Rules/GameManager.h"
#include "Rules/TutorialManager.h"
#include "Scenes/StoryTimeline.h"
#include "Scenes/TitleScene.h"
#include "UI/UIDialogNode.h"
#include "UI/UIHelpers.h"
#include "UI/UIMenuInGameNode.h"
#include "UI/UIMenuItemNode.h"

#include "Engine/Actions/Action.h"
#include "Engine/Scene/Director.h"

#include <array>

using GameConstant::DialogPopupType;

namespace {

// The layers from back to front are bars, effects, dialogs, finger, white cover and blocker; the
// constants are not listed in that order.
constexpr int BAR_Z = 2000;
constexpr int DIALOG_Z = 3010;
constexpr int EFFECT_Z = 3005;
// In front of everything else here, so that it also keeps touches from the dialogs.
constexpr int BLOCKER_Z = 3050;
// In front of the dialogs, because at the skip step the finger points at the confirm dialog's
// button.
constexpr int FINGER_Z = 3015;
constexpr int WHITE_Z = 3020;
// The finger's movements.
constexpr float DRAG_HINT_TIME = 1.0f;
// Rest at the end of a drag or a traced path before it starts over.
constexpr float HINT_PAUSE = 0.5f;
constexpr float TAP_HINT_TIME = 0.5f;
// A tap hint starts 15 right of and 15 below its target and moves onto it.
const eng::Vec2 TAP_HINT_OFFSET(15, -15);
// Seconds for each leg of a traced path; legs beyond the third reuse the last value. A path of
// four cells takes 0.3 + 0.45 + 0.45 = 1.2 s, and with the pause it repeats every 1.7 s.
const std::array<float, 3> TRACED_PATH_TIMES = {0.3f, 0.45f, 0.45f};

/// The tutorial page that opens at a step, and how long after the step begins.
struct StepPage {
    // A negative kind means that the step has no page.
    int kind = -1;
    float delay = 0;
};
// Indexed by step, starting at step 0, so adding or removing an entry shifts all that follow. Step
// 5, for example, opens the second page 2.5 s after it begins, while step 6 has an empty entry and
// goes straight to the finger.
constexpr std::array<StepPage, TutorialScene::LAST_STEP + 1> STEP_PAGES = {{
    {},
    {},
    {GameConstant::POPUP_TUTORIAL01, 1.0f},
    {},
    {},
    {GameConstant::POPUP_TUTORIAL02, 2.5f},
    {},
    {GameConstant::POPUP_TUTORIAL03, 2.5f},
    {GameConstant::POPUP_TUTORIAL04, 1.0f},
    {GameConstant::POPUP_TUTORIAL05, 1.0f},
    {},
    {GameConstant::POPUP_TUTORIAL06, 0.5f},
}};

/// Lets the item button react only at the two item steps and the skip-step button only at the
/// skip step; at every other step each looks as out of use as the bar's dead buttons.
void showUsableButtons(UIMenuInGameNode& bar, int step) {
    // These numbers go with STEP_PAGES: steps 7 and 8 open the third and fourth pages, step 9 the
    // fifth. Renumbering the steps means changing both places.
    const bool item = step == 7 || step == 8;
    const bool skip = step == 9;
    bar.setEnableItemBtn(item);
    bar.setEnableSkipStepBtn(skip);
    for (const auto& [button, live] : {std::pair{bar.getItemBtn(), item}, std::pair{bar.getSkipStepBtn(), skip}}) {
        button->setEnabled(live); // the skip button's disabled image, as on the other step buttons
        UIHelper::setOutOfUseLook(*button, !live);
    }
}

} // namespace

// The layer joins the scene before it is set up. If it cannot be created, the caller still gets a
// scene, but an empty one.
std::shared_ptr<eng::Scene> TutorialScene::scene(bool fromOpening) {
    auto scene = eng::Scene::create();
    auto layer = create();
    if (!layer) return scene;
    scene->addChild(layer);
    layer->setup(fromOpening);
    return scene;
}

std::shared_ptr<TutorialScene> TutorialScene::create() {
    auto layer = std::make_shared<TutorialScene>();
    if (!layer->init()) return nullptr;
    return layer;
}

TutorialScene::TutorialScene() {
    setName("tutorial");
}

TutorialScene::~TutorialScene() {
    // The board views belong to this layer's tree; the tutorial game lets go of them first.
    if (tutorial) tutorial->removeBoard();
}

// Builds what lasts as long as the scene but starts no game; that is left to setup(). The tutorial
// game comes before the item drag and the stage, which work on it, and the blocker before the
// stage, which takes a pointer to it.
bool TutorialScene::init() {
    AudioManager::getInstance()->playBgm(GameConstant::MENU_MUSIC, true);
    adsManager = AdsManager::getInstance();
    game = Game::getInstance();
    gameManager = game->getGameManager();
    tutorial = std::make_unique<TutorialManager>(*gameManager);
    tutorial->init();

    // Turns a member function into a button callback. The result holds a plain pointer to this
    // layer, so it must not be used after the layer is gone.
    auto call = [this](void (TutorialScene::*handler)(eng::Node*)) {
        return [this, handler](eng::Node* sender) { (this->*handler)(sender); };
    };
    // Only the item and skip-step buttons react; the others have no callback.
    menuBar = UIMenuInGameNode::create({}, {}, call(&TutorialScene::itemMenuBtnCallback), {}, {}, {},
                                       call(&TutorialScene::skipStepBtnCallback), {});
    menuBar->setPosition(Game::SCREEN_CENTER + BoardStage::TOP_BAR_DEFAULT_OFFSET);
    showUsableButtons(*menuBar, step);
    addChild(menuBar, BAR_Z);
    // The item bar closes only after an item has been used, never by its own button.
    itemBar = UIMenuItemNode::create({});
    // Starts out of sight above the top edge, by one and a half times its own height: a bar 100
    // high is placed 150 above the screen.
    itemBar->setPosition(menuBar->position().x, Game::SCREEN_SIZE.y + 1.5f * itemBar->contentSize().height);
    addChild(itemBar, BAR_Z);

    confirmDialog = UIDialogNode::createDialog(call(&TutorialScene::dialogConfirmBtnCallback),
                                               call(&TutorialScene::dialogCloseBtnCallback));
    confirmDialog->setPosition(Game::SCREEN_CENTER);
    // The confirm dialog can only be accepted here, not cancelled.
    confirmDialog->setTouchEnabledCancelBtn(false);
    addChild(confirmDialog, DIALOG_Z);
    pageDialog = UIDialogNode::createDialog(call(&TutorialScene::dialogCloseBtnCallback));
    pageDialog->setPosition(Game::SCREEN_CENTER);
    addChild(pageDialog, DIALOG_Z);

    effectArmature = eng::Armature::create("effect_library");
    effectArmature->setPosition(Game::SCREEN_CENTER);
    addChild(effectArmature, EFFECT_Z);

    // Opacity 0 makes this cover invisible: it is there to hold back touches, not to darken the
    // screen.
    blocker = UIHelper::fullScreenCover(UIHelper::COVER_IMAGE, 0);
    addChild(blocker, BLOCKER_Z);

    finger = eng::Sprite::createWithSpriteFrameName("tap_finger.png");
    // The anchor is the image's top left corner, so positions given to the finger are where that
    // corner lands.
    finger->setAnchorPoint({0, 1});
    finger->setPosition(Game::SCREEN_CENTER);
    finger->setVisible(false);
    addChild(finger, FINGER_Z);

    itemDrag = std::make_unique<ItemDrag>(*this, *tutorial);

    addKeyboardListener();
    addTouchListener(false);
    scheduleUpdate();

    // The stage's callbacks keep this plain pointer, so the tutorial object must not be replaced
    // once the stage exists.
    TutorialManager* manager = tutorial.get();
    stage = std::make_unique<BoardStage>(
        this, blocker.get(),
        BoardStage::Board{[manager](int r, int c) { return manager->getGridPosition(r, c); },
                          [manager](bool visible) { manager->setUIBoardVisible(visible); },
                          [manager] { manager->showPiecesScaleAnimation(); }});
    return true;
}

// Needs a finished init(). The board and its status callback are in place before the game starts,
// and the bars are filled only afterwards, since their numbers come from the started game.
void TutorialScene::setup(bool fromOpening) {
    if (fromOpening) {
        auto white = UIHelper::fullScreenCover(UIHelper::COVER_IMAGE, 255);
        white->setVisible(true);
        addChild(white, WHITE_Z);
        // Starts fully white and clears; the final hide takes the cover off the screen altogether.
        white->runAction(eng::Sequence::create(eng::FadeOut::create(story::WHITE_FADE_TIME), eng::Hide::create()));
    }
    tutorial->addBoardToNode(this, BoardStage::boardCenter(), [this] { changeGameStatusCallback(nullptr); }, {});
    tutorial->startGame();
    menuBar->setScore(tutorial->getTutorialScore());
    menuBar->setCoin(tutorial->getTutorialCoin());
    menuBar->setTotalStep(tutorial->getTotalStep());
    stage->placeBars(*menuBar, *itemBar);
    playStartAnimation();
}

void TutorialScene::playStartAnimation() {
    // The next step begins only when the entry animation has ended, so no hint or page appears
    // over moving bars.
    stage->playStartAnimation(*menuBar, [this] { goToNextTutorialStep(); });
}

void TutorialScene::playExitAnimation() {
    stage->playExitAnimation(*menuBar, [] { eng::Director::instance().replaceScene(TitleScene::scene()); });
}

// A null bar is ignored. After the slide the hint is worked out again, because the item hint
// depends on where the bar has come to rest. While the blocker is up the finger is left alone, as
// a page may be about to open.
void TutorialScene::playMoveMenuAnimation(eng::Widget* bar, bool show, float delay) {
    if (!bar) return;
    stage->playMoveMenuAnimation(*bar, show, delay, [this] {
        if (!blocker->isVisible()) refreshTapImg();
    });
}

void TutorialScene::goToNextTutorialStep() {
    ++step;
    // The game is prepared first, since the hint below takes its positions from the board.
    tutorial->setupTutorial(step);
    showUsableButtons(*menuBar, step);

    // A step outside the table counts as one without a page, which keeps the index in range.
    const StepPage page = step >= 0 && step <= LAST_STEP ? STEP_PAGES[step] : StepPage{};
    if (page.kind < 0) {
        refreshTapImg();
        return;
    }
    finger->setVisible(false);
    // Holds touches back until the page opens, so the player cannot move on the board during the
    // delay.
    blocker->setVisible(true);
    // The tag carries the page's kind across the delay; showPendingTutorialPage() reads it back.
    pageDialog->setTag(page.kind);
    runLater(page.delay, [this] { showPendingTutorialPage(); });
}

void TutorialScene::showPendingTutorialPage() {
    pageDialog->show(static_cast<DialogPopupType>(pageDialog->getTag()));
    blocker->setVisible(false);
}

eng::Vec2 TutorialScene::cellPosition(const Cell& cell) const {
    return tutorial->getGridPosition(cell.row, cell.col);
}

// Works out the hint afresh from the current step and from what is open, so it has to be called
// again whenever a bar or dialog that it points at changes.
void TutorialScene::refreshTapImg() {
    // The hints repeat forever, so the old one must be stopped or it would go on moving the finger
    // along with the new one.
    finger->stopAllActions();
    finger->setVisible(true);
    const TutorialHint& hint = TutorialManager::getTutorialHint(step);

    auto dragHint = [this](eng::Vec2 from, eng::Vec2 to) {
        finger->setPosition(from);
        // The move of zero length puts the finger back at the start of each round; a round lasts 1
        // + 0.5 = 1.5 s.
        finger->runAction(eng::RepeatForever::create(eng::Sequence::create(eng::MoveTo::create(0, from),
                                                                           eng::MoveTo::create(DRAG_HINT_TIME, to),
                                                                           eng::DelayTime::create(HINT_PAUSE))));
    };
    auto tapHint = [this](eng::Vec2 at) {
        finger->setPosition(at + TAP_HINT_OFFSET);
        // Half a second onto the target and half a second back, so one tap a second.
        finger->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::MoveTo::create(TAP_HINT_TIME, at), eng::MoveTo::create(TAP_HINT_TIME, at + TAP_HINT_OFFSET))));
    };

    switch (hint.kind) {
    case TutorialHint::DRAG:
        dragHint(cellPosition(hint.cells[0]), cellPosition(hint.cells[1]));
        break;
    case TutorialHint::TRACED_PATH: {
        const eng::Vec2 start = cellPosition(hint.cells[0]);
        finger->setPosition(start);
        std::vector<eng::ActionPtr> path{eng::MoveTo::create(0, start)};
        // Leg i uses time i - 1, held at the last entry: the first leg takes 0.3 s, and a fourth
        // would take 0.45 s like the third.
        for (size_t i = 1; i < hint.cells.size(); ++i)
            path.push_back(eng::MoveTo::create(TRACED_PATH_TIMES[std::min(i - 1, TRACED_PATH_TIMES.size() - 1)],
                                               cellPosition(hint.cells[i])));
        path.push_back(eng::DelayTime::create(HINT_PAUSE));
        finger->runAction(eng::RepeatForever::create(eng::Sequence::create(std::move(path))));
        break;
    }
    case TutorialHint::ITEM:
        // The exact comparison holds only when the bar has arrived. Until then the finger stays on
        // the item button, and the refresh at the end of the slide changes it to a drag from the
        // item to its cell.
        if (itemBarOpen && itemBar->position() == stage->getBarShownPosition())
            dragHint(itemBar->getItemPosition(hint.item, hint.color), cellPosition(hint.cells[0]));
        else
            tapHint(menuBar->getItemBtnPosition());
        break;
    case TutorialHint::SKIP:
        // Skipping takes two taps: first the skip button, then the dialog's confirm button once it
        // shows.
        if (confirmDialog->isShowing())
            tapHint(confirmDialog->getConfirmBtnPosition());
        else
            tapHint(menuBar->getSkipStepBtnPosition());
        break;
    case TutorialHint::NONE:
        finger->setVisible(false);
        break;
    }
}

// Called by the tutorial game through the callback given in setup(); states not listed need
// nothing from this scene.
void TutorialScene::changeGameStatusCallback(eng::Node*) {
    switch (tutorial->getGameStatus()) {
    case GameConstant::GAME_STATUS_OUT_OF_MOVES: {
        eng::Armature* effect = effectArmature.get();
        const std::string movement = Game::isJapanese() ? "popup_nostep_jp" : "popup_nostep";
        TutorialManager* manager = tutorial.get();
        // The notice and the end of the game form one sequence, so the game ends only after the
        // notice has been held: NOTICE_DELAY plus NOTICE_HOLD after the moves ran out.
        effect->runAction(eng::Sequence::create(
            eng::DelayTime::create(BoardStage::NOTICE_DELAY),
            eng::CallFunc::create([effect, movement] { effect->getAnimation()->play(movement); }),
            eng::DelayTime::create(BoardStage::NOTICE_HOLD), eng::CallFunc::create([manager] { manager->endGame(); })));
        break;
    }
    case GameConstant::GAME_STATUS_OVER:
        goToNextTutorialStep();
        // Recorded only when the tutorial game is over, so leaving earlier does not set the mark
        // here.
        DataManager::getInstance()->saveData("KEY_IS_SHOWN_TUTORIAL", true, true);
        break;
    default:
        break;
    }
}

// The bar shows copies of the game's numbers, so this must be called after a change to the steps,
// score or coins.
void TutorialScene::refreshMenuBar() {
    menuBar->setTotalStep(tutorial->getTotalStep());
    menuBar->setScore(tutorial->getTutorialScore());
    menuBar->setCoin(tutorial->getTutorialCoin());
}

// The wait is an action of this layer, tying the callback to the node whose members it uses.
void TutorialScene::runLater(float delay, std::function<void()> callback) {
    runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create(std::move(callback))));
}

// Besides its own game, the scene passes the frame time on to the ads, the main game and its
// manager.
void TutorialScene::update(float dt) {
    adsManager->update(dt, this);
    game->update(dt);
    gameManager->update(dt);
    tutorial->update(dt); // the final scoring runs on the tutorial game's own frame clock
    menuBar->update(dt);
    // The score goes on changing during the final scoring, so it is copied in every frame of that
    // state.
    if (tutorial->getGameStatus() == GameConstant::GAME_STATUS_ENDING) menuBar->setScore(tutorial->getTutorialScore());
}

void TutorialScene::onEnter() {
    eng::Layer::onEnter();
    game->setParentNode(this);
}

void TutorialScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    game->showAdsBanner();
}

void TutorialScene::onExitTransitionDidStart() {
    // Makes the game let go of this layer as soon as the exit begins, undoing what onEnter() set.
    game->setParentNode(nullptr);
    // A touch in progress is dropped and the scheduled callbacks are stopped, so neither acts on
    // the board while the scene is leaving.
    abandonTouch();
    unscheduleAllCallbacks();
    eng::Layer::onExitTransitionDidStart();
}

void TutorialScene::onExit() {
    eng::Layer::onExit();
}
