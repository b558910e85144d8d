// The tutorial scene played by touch alone, in a real offscreen GL context on the virtual clock:
// every step from the drop-in to the title, the refusals on the way, the player's own game left
// as it was, the finger on each step's target, and a picture of every step in three languages.
#include "Scenes/TutorialScene.h"
#include "Scenes/OpeningScene.h"
#include "Scenes/SplashScene.h"
#include "Scenes/TitleScene.h"

#include "Classes/UI/UIGameFixture.h"
#include "Engine/Base/Missing.h"
#include "GameEngine/DataManager.h"
#include "Rules/GameConstant.h"
#include "Rules/TutorialManager.h"
#include "UI/Board/UIBoardNode.h"
#include "UI/UIDialogNode.h"
#include "UI/UIHelpers.h"
#include "UI/UIMenuInGameNode.h"
#include "UI/UIMenuItemNode.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

using namespace GameConstant;

namespace {

/// Seconds from the scene's start until the board can be touched.
constexpr double DROP_IN = 5.4;

class Tutorial : public uitest::GameUITest {
protected:
    void TearDown() override {
        layer = nullptr;
        GameUITest::TearDown();
    }

    /// Runs a new tutorial scene in place of the test's scene.
    void start(bool fromOpening = false) {
        eng::Director::instance().replaceScene(TutorialScene::scene(fromOpening));
        frame(0);
        eng::Scene* running = eng::Director::instance().runningScene();
        ASSERT_NE(running, nullptr);
        layer = dynamic_cast<TutorialScene*>(running->childByName("tutorial").get());
        ASSERT_NE(layer, nullptr);
    }
    TutorialManager& tutorial() const { return *layer->getTutorialManager(); }
    UIMenuInGameNode& menuBar() const { return *layer->getMenuBar(); }
    UIMenuItemNode& itemBar() const { return *layer->getItemBar(); }
    eng::Node& finger() const { return *layer->getFinger(); }
    eng::Vec2 cell(int row, int col) const { return tutorial().getGridPosition(row, col); }

    void down(eng::Vec2 p, int id = 1) { eng::EventDispatcher::instance().touchBegan(id, p); }
    void move(eng::Vec2 p, int id = 1) { eng::EventDispatcher::instance().touchMoved(id, p); }
    void up(eng::Vec2 p, int id = 1) { eng::EventDispatcher::instance().touchEnded(id, p); }
    /// The finger moves from `from` through `to` in moves of about 8 points, one frame each.
    void slide(eng::Vec2 from, eng::Vec2 to, int id = 1) {
        const int moves = std::max(1, static_cast<int>(from.distance(to) / 8));
        for (int m = 1; m <= moves; ++m) {
            move(from + (to - from) * (static_cast<float>(m) / static_cast<float>(moves)), id);
            frame(1.0 / 60);
        }
    }
    /// Down at the first point, along every later one, up at the last.
    void drag(const std::vector<eng::Vec2>& path, int id = 1) {
        down(path.front(), id);
        frame(1.0 / 60);
        for (size_t i = 1; i < path.size(); ++i)
            slide(path[i - 1], path[i], id);
        up(path.back(), id);
        frame(1.0 / 60);
    }
    void drag(eng::Vec2 from, eng::Vec2 to) { drag(std::vector<eng::Vec2>{from, to}); }

    /// Taps a button and lets its follow-ups play.
    void press(eng::Button* button, double after = 0.6) {
        ASSERT_NE(button, nullptr);
        tap(*button);
        run(after);
    }
    /// The moves of a drag along the points with no frame between them, for moments that
    /// last less than a drag by hand.
    void quickDrag(const std::vector<eng::Vec2>& path) {
        down(path.front());
        for (size_t i = 1; i < path.size(); ++i) {
            const int moves = std::max(1, static_cast<int>(path[i - 1].distance(path[i]) / 8));
            for (int m = 1; m <= moves; ++m)
                move(path[i - 1] + (path[i] - path[i - 1]) * (static_cast<float>(m) / static_cast<float>(moves)));
        }
        up(path.back());
    }
    /// Waits for the step's page, due in `delay` s, checks that it is `kind` and closes it by
    /// its button.
    void closePage(int kind, double delay) {
        // While the page is pending, the board and the bar are covered.
        run(std::max(0.0, delay - 0.3));
        EXPECT_FALSE(layer->getPageDialog()->isShowing());
        // The step's own move, as its finger will show it, and the item and skip buttons.
        const std::string board = tutorial().getBoard().getDataString();
        std::vector<eng::Vec2> path;
        for (const Cell& c : TutorialManager::getTutorialHint(layer->getStep()).cells)
            path.push_back(cell(c.row, c.col));
        if (path.size() > 1) quickDrag(path);
        tap(*menuBar().getItemBtn());
        tap(*menuBar().getSkipStepBtn());
        EXPECT_EQ(tutorial().getBoard().getDataString(), board);
        EXPECT_FALSE(layer->getConfirmDialog()->isShowing());
        run(0.3);
        EXPECT_NE(itemBar().position(), layer->getBarShownPosition());
        run(0.1);
        ASSERT_TRUE(layer->getPageDialog()->isShowing()) << "page " << kind;
        EXPECT_EQ(layer->getPageDialog()->getPopupType(), kind);
        EXPECT_FALSE(finger().isVisible()) << "no finger over a page";
        run(0.5); // the page's opening
        press(layer->getPageDialog()->getCloseBtn());
        EXPECT_FALSE(layer->getPageDialog()->isShowing());
    }

    /// Over two seconds of its loop the finger's tip (the sprite's top-left corner) comes to
    /// every one of `points`, within a frame's travel.
    void expectFingerVisits(const std::vector<eng::Vec2>& points, const char* what) {
        std::vector<float> nearest(points.size(), 1e9f);
        for (int i = 0; i < 120; ++i) {
            EXPECT_TRUE(finger().isVisible()) << what;
            for (size_t k = 0; k < points.size(); ++k)
                nearest[k] = std::min(nearest[k], finger().position().distance(points[k]));
            frame(1.0 / 60);
        }
        for (size_t k = 0; k < points.size(); ++k)
            EXPECT_LT(nearest[k], 12.0f) << what << ", point " << k << " (" << points[k].x << ", " << points[k].y
                                         << ")";
    }
    /// The finger's loop of a board step: from its hint's first cell through all the others.
    void expectBoardHint(const char* what) {
        std::vector<eng::Vec2> points;
        for (const Cell& c : TutorialManager::getTutorialHint(layer->getStep()).cells)
            points.push_back(cell(c.row, c.col));
        expectFingerVisits(points, what);
    }
    /// A tap hint: the finger rocks between the point and 15 points right of and below it.
    void expectTapHint(eng::Vec2 p, const char* what) { expectFingerVisits({p, p + eng::Vec2(15, -15)}, what); }

    /// The page that opens at a step, or -1.
    static int pageOf(int step) {
        switch (step) {
        case 2:
            return POPUP_TUTORIAL01;
        case 5:
            return POPUP_TUTORIAL02;
        case 7:
            return POPUP_TUTORIAL03;
        case 8:
            return POPUP_TUTORIAL04;
        case 9:
            return POPUP_TUTORIAL05;
        case 11:
            return POPUP_TUTORIAL06;
        default:
            return -1;
        }
    }
    /// Plays the current step as its finger shows, and `look`s at each moment a player sees:
    /// the open page, the hint, the item bar and the skip question.
    void playStep(const std::function<void(const std::string& moment)>& look = {}) {
        auto see = [&](const std::string& moment) {
            if (look) look(std::to_string(layer->getStep()) + "-" + moment);
        };
        const int step = layer->getStep();
        if (pageOf(step) >= 0) {
            for (int i = 0; i < 4 * 60 && !layer->getPageDialog()->isShowing(); ++i)
                frame(1.0 / 60);
            ASSERT_TRUE(layer->getPageDialog()->isShowing()) << "page of step " << step;
            run(0.6);
            see("page");
            if (step == TutorialScene::LAST_STEP) {
                press(layer->getPageDialog()->getCloseBtn(), 0.4 + 1.0 + 0.1);
                return;
            }
            press(layer->getPageDialog()->getCloseBtn(), 0.4);
        }
        const TutorialHint& hint = TutorialManager::getTutorialHint(step);
        run(0.5);
        see("hint");
        switch (hint.kind) {
        case TutorialHint::DRAG:
        case TutorialHint::TRACED_PATH: {
            std::vector<eng::Vec2> path;
            for (const Cell& c : hint.cells)
                path.push_back(cell(c.row, c.col));
            drag(path);
            break;
        }
        case TutorialHint::ITEM:
            press(menuBar().getItemBtn());
            run(0.5);
            see("item");
            drag(itemBar().getItemPosition(hint.item, hint.color), cell(hint.cells[0].row, hint.cells[0].col));
            run(0.6);
            break;
        case TutorialHint::SKIP:
            press(menuBar().getSkipStepBtn());
            see("confirm");
            press(layer->getConfirmDialog()->getConfirmBtn(), 0.1);
            break;
        case TutorialHint::NONE:
            for (int i = 0; i < 8 * 60 && layer->getStep() == step; ++i) {
                frame(1.0 / 60);
                if (i == 60) see("notice");
                if (i == 4 * 60) see("scoring");
            }
            break;
        }
        ASSERT_EQ(layer->getStep(), step + 1) << "step " << step << " played as its hint shows";
    }
    /// Closes the running game as a killed process would, and starts it again from the splash.
    void restartFromSplash() {
        layer = nullptr;
        eng::Director::instance().reset();
        Game::destroyInstance();
        const std::string path = eng::SettingsStore::instance().path();
        eng::SettingsStore::setInstance(nullptr);
        eng::SettingsStore::setInstance(eng::SettingsStore::open(path));
        game = Game::getInstance();
        manager = game->getGameManager();
        eng::Director::instance().runWithScene(SplashScene::scene());
        frame(0);
        run(3.0 + 0.3 + 0.1);
    }
    eng::Node* runningLayer(const char* name) const {
        return eng::Director::instance().runningScene()->childByName(name).get();
    }
    /// After a restart, the tutorial that the splash opened.
    void adoptRunningTutorial() {
        layer = dynamic_cast<TutorialScene*>(runningLayer("tutorial"));
        ASSERT_NE(layer, nullptr);
    }

    /// True when the middle of a drawn frame is white.
    static bool whiteAtCentre(const eng::Image& image) {
        const size_t i = (static_cast<size_t>(image.height / 2) * image.width + image.width / 2) * 4;
        return image.pixels[i] > 240 && image.pixels[i + 1] > 240 && image.pixels[i + 2] > 240;
    }
    /// Every saved value of the player's own game, encrypted as stored.
    static std::map<std::string, std::string> playerSave() {
        std::vector<std::string> keys = {"KEY_COIN",
                                         "KEY_RANK_SCORE",
                                         "KEY_BOARD_BONUS_COUNT",
                                         "KEY_BOARD_BUY_STEP_COUNT",
                                         "KEY_BOARD_COMBO_COUNT",
                                         "KEY_BOARD_DROP_STEP_COUNT",
                                         "KEY_BOARD_SCORE_CURR",
                                         "KEY_BOARD_SCORE_PREV",
                                         "KEY_BOARD_TOTAL_STEP",
                                         "KEY_BOARD_TOTAL_STEP_PREV",
                                         "KEY_BOARD_CURR_DATA_STRING",
                                         "KEY_BOARD_GAME_STATUS",
                                         "KEY_BOARD_HISTORY_RECORD_COUNT",
                                         "KEY_PLAYER_TOTAL_SCORE"};
        for (int i = 0; i < 6; ++i)
            keys.push_back("KEY_BOARD_ITEM_USE_COUNT_" + std::to_string(i));
        for (int c = 0; c < 4; ++c)
            for (int l = 1; l <= 7; ++l) {
                keys.push_back("KEY_IS_DISCOVERED_ALIEN_" + std::to_string(c) + "_" + std::to_string(l));
                keys.push_back("KEY_IS_NEW_ALIEN_" + std::to_string(c) + "_" + std::to_string(l));
            }
        std::map<std::string, std::string> saved;
        for (const std::string& key : keys)
            saved[key] = eng::SettingsStore::instance().has(key) ? eng::SettingsStore::instance().getString(key) : "-";
        return saved;
    }
    /// A player with a game in progress, some coins and one discovery.
    void givePlayerAGame() {
        manager->startGame(false);
        manager->addCoin(250 - manager->getCoin());
        manager->saveAlienPieceDataIfNecessary(Piece::createAlienPiece(PIECE_COLOR_RED, 2));
        manager->saveData();
    }
    bool tutorialShown() { return DataManager::getInstance()->loadData("KEY_IS_SHOWN_TUTORIAL", false, true); }

    TutorialScene* layer = nullptr;
};

TEST_F(Tutorial, EveryStepByTouchFromTheDropInToTheTitleRefusingWrongMovesAndItems) {
    givePlayerAGame();
    const auto saved = playerSave();
    const int coins = manager->getCoin();
    const std::string board = manager->getBoardManager().getDataString();
    start();

    // Dropping in: nothing takes a touch until the board has landed.
    run(DROP_IN - 0.1);
    EXPECT_EQ(layer->getStep(), 0);
    EXPECT_TRUE(tutorial().getBoard().isAlien(3, 5));
    down(cell(3, 5));
    up(cell(5, 0));
    EXPECT_EQ(tutorial().getTotalStep(), TutorialManager::START_STEPS) << "the cover is still up";
    run(0.1);

    // Step 0: only the green at (3,5) lifts, and only (5,0) keeps it.
    expectBoardHint("step 0");
    // The bar's other buttons are there but do nothing here, nor does the back key.
    const size_t hostCalls = host->calls.size();
    for (eng::Button* inert :
         {menuBar().getHomeBtn(), menuBar().getShareBtn(), menuBar().getShopBtn(), menuBar().getAddStepBtn(),
          menuBar().getUndoBtn(), menuBar().getItemBtn(), menuBar().getSkipStepBtn()})
        press(inert, 0.5);
    eng::EventDispatcher::instance().keyPressed(static_cast<int>(eng::KeyCode::Back));
    eng::EventDispatcher::instance().keyReleased(static_cast<int>(eng::KeyCode::Back));
    run(0.5);
    EXPECT_EQ(runningLayer("tutorial"), layer);
    EXPECT_FALSE(layer->getConfirmDialog()->isShowing());
    EXPECT_FALSE(layer->getPageDialog()->isShowing());
    EXPECT_EQ(menuBar().position(), layer->getBarShownPosition());
    draw(); // a screenshot to share would be taken here
    frame(1.0 / 60);
    for (size_t i = hostCalls; i < host->calls.size(); ++i)
        EXPECT_NE(host->calls[i].name, "setGameShareInfo") << "the share button shares nothing here";
    drag(cell(4, 0), cell(4, 1)); // a masked alien
    drag(cell(3, 5), cell(3, 3)); // the right alien, the wrong cell
    EXPECT_EQ(layer->getStep(), 0);
    EXPECT_EQ(tutorial().getTotalStep(), TutorialManager::START_STEPS);
    EXPECT_TRUE(tutorial().getBoard().isAlien(3, 5));
    drag(cell(3, 5), cell(5, 0));
    EXPECT_EQ(layer->getStep(), 1);
    EXPECT_EQ(menuBar().getStepLabel()->getString(), std::to_string(tutorial().getTotalStep()));

    // Step 1: the combination ends the drag and advances the script at once.
    expectBoardHint("step 1");
    drag(cell(4, 0), cell(4, 1)); // a plain move is refused here
    EXPECT_EQ(layer->getStep(), 1);
    drag(cell(4, 0), cell(5, 0));
    EXPECT_EQ(layer->getStep(), 2);
    EXPECT_EQ(tutorial().getBoard().getPiece(5, 0)->getLevel(), 2);

    closePage(POPUP_TUTORIAL01, 1.0);
    run(0.4);
    expectBoardHint("step 2");
    drag(cell(7, 2), cell(4, 3));
    EXPECT_EQ(layer->getStep(), 3);
    expectBoardHint("step 3");
    drag(cell(2, 4), cell(4, 4));
    EXPECT_EQ(layer->getStep(), 4);
    expectBoardHint("step 4");
    drag(cell(1, 3), cell(4, 3));
    EXPECT_EQ(layer->getStep(), 5);

    closePage(POPUP_TUTORIAL02, 2.5);
    run(0.4);
    expectBoardHint("step 5");
    drag({cell(0, 1), cell(0, 3), cell(3, 3), cell(3, 0)});
    EXPECT_EQ(layer->getStep(), 6);
    expectBoardHint("step 6");
    drag(cell(6, 4), cell(6, 5));
    EXPECT_EQ(layer->getStep(), 7);

    // Step 7: the level-up item, and nothing on the board.
    closePage(POPUP_TUTORIAL03, 2.5);
    run(0.4);
    expectTapHint(menuBar().getItemBtnPosition(), "step 7, the item button");
    EXPECT_TRUE(menuBar().getItemBtn()->isTouchEnabled());
    EXPECT_FALSE(menuBar().getSkipStepBtn()->isTouchEnabled());
    const std::string before7 = tutorial().getBoard().getDataString();
    const int coins7 = tutorial().getTutorialCoin();
    drag(cell(2, 2), cell(3, 2));
    EXPECT_EQ(tutorial().getBoard().getDataString(), before7) << "no board cell lifts at the item steps";
    press(menuBar().getItemBtn());
    EXPECT_EQ(itemBar().position(), layer->getBarShownPosition());
    const eng::Vec2 levelUp = itemBar().getItemPosition(ITEM_TYPE_LEVEL_UP, PIECE_COLOR_NONE);
    expectFingerVisits({levelUp, cell(2, 2)}, "step 7, the level-up item");
    drag(itemBar().getItemPosition(ITEM_TYPE_BREAK, PIECE_COLOR_NONE), cell(2, 2)); // the wrong item
    drag(itemBar().getItemPosition(ITEM_TYPE_DNA, PIECE_COLOR_GREEN), cell(2, 2));  // and another
    drag(levelUp, cell(6, 0));                                                      // an empty cell
    drag(levelUp, eng::Vec2(320, 60));                                              // off the board
    tap(levelUp);                                                                   // no drag at all
    run(0.1);
    EXPECT_EQ(layer->getStep(), 7);
    EXPECT_EQ(tutorial().getBoard().getDataString(), before7);
    EXPECT_EQ(tutorial().getTutorialCoin(), coins7);
    EXPECT_TRUE(itemBar().isVisible()) << "a drop elsewhere leaves the item bar open";
    press(itemBar().getCloseBtn());
    EXPECT_EQ(itemBar().position(), layer->getBarShownPosition()) << "the item bar closes only after a use";
    drag(levelUp, cell(2, 2));
    EXPECT_EQ(layer->getStep(), 8);
    EXPECT_EQ(tutorial().getBoard().getPiece(2, 2)->getLevel(), 2);
    const int afterLevelUp = coins7 - GAME_ITEM_COST_ARRAY[ITEM_TYPE_LEVEL_UP];
    EXPECT_EQ(tutorial().getTutorialCoin(), afterLevelUp);
    run(0.6); // the item bar leaves and the top bar returns
    EXPECT_FALSE(itemBar().isVisible());
    EXPECT_EQ(menuBar().position(), layer->getBarShownPosition());

    // Step 8: only the green colour changer.
    closePage(POPUP_TUTORIAL04, 1.0 - 0.6);
    run(0.4);
    expectTapHint(menuBar().getItemBtnPosition(), "step 8, the item button");
    press(menuBar().getItemBtn());
    const eng::Vec2 green = itemBar().getItemPosition(ITEM_TYPE_DNA, PIECE_COLOR_GREEN);
    expectFingerVisits({green, cell(6, 5)}, "step 8, the green colour changer");
    drag(itemBar().getItemPosition(ITEM_TYPE_LEVEL_UP, PIECE_COLOR_NONE), cell(6, 5));
    drag(itemBar().getItemPosition(ITEM_TYPE_DNA, PIECE_COLOR_RED), cell(6, 5));
    EXPECT_EQ(layer->getStep(), 8);
    EXPECT_EQ(tutorial().getBoard().getPiece(6, 5)->getPieceColor(), PIECE_COLOR_RED);
    drag(green, cell(6, 5));
    EXPECT_EQ(layer->getStep(), 9);
    EXPECT_EQ(tutorial().getBoard().getPiece(6, 5)->getPieceColor(), PIECE_COLOR_GREEN);
    EXPECT_EQ(tutorial().getTutorialCoin(),
              afterLevelUp -
                  GAME_ITEM_COST_ARRAY[static_cast<int>(ITEM_TYPE_DNA) + static_cast<int>(PIECE_COLOR_GREEN)]);
    run(0.6);

    // Step 9: skip a step; the question cannot be declined.
    closePage(POPUP_TUTORIAL05, 1.0 - 0.6);
    run(0.4);
    expectTapHint(menuBar().getSkipStepBtnPosition(), "step 9, the skip button");
    EXPECT_FALSE(menuBar().getItemBtn()->isTouchEnabled());
    press(menuBar().getSkipStepBtn());
    ASSERT_TRUE(layer->getConfirmDialog()->isShowing());
    EXPECT_EQ(layer->getConfirmDialog()->getPopupType(), POPUP_CONFIRM_SKIP_STEP);
    expectTapHint(layer->getConfirmDialog()->getConfirmBtnPosition(), "step 9, confirm");
    press(layer->getConfirmDialog()->getCancelBtn());
    EXPECT_TRUE(layer->getConfirmDialog()->isShowing()) << "cancel does not react";
    EXPECT_EQ(layer->getStep(), 9);
    EXPECT_EQ(tutorial().getTotalStep(), 1);
    press(layer->getConfirmDialog()->getConfirmBtn(), 0.1);
    EXPECT_EQ(layer->getStep(), 10);
    EXPECT_EQ(tutorial().getTotalStep(), 0);
    EXPECT_EQ(tutorial().getGameStatus(), GAME_STATUS_OUT_OF_MOVES);
    EXPECT_FALSE(finger().isVisible());

    // Step 10: the out-of-steps notice, then the final scoring that the bar follows.
    run(2.9);
    EXPECT_EQ(tutorial().getGameStatus(), GAME_STATUS_ENDING);
    EXPECT_FALSE(tutorialShown());
    for (int i = 0; i < 60 * 5 && tutorial().getGameStatus() != GAME_STATUS_OVER; ++i) {
        frame(1.0 / 60);
        EXPECT_EQ(menuBar().getScoreLabel()->getString(), UIHelper::commaNumber(tutorial().getTutorialScore()));
    }
    ASSERT_EQ(tutorial().getGameStatus(), GAME_STATUS_OVER);
    EXPECT_GT(tutorial().getTutorialScore(), 0);

    // Step 11: finished is saved before the last page; then no touch is taken.
    EXPECT_EQ(layer->getStep(), 11);
    EXPECT_TRUE(tutorialShown());
    run(0.6);
    ASSERT_TRUE(layer->getPageDialog()->isShowing());
    EXPECT_EQ(layer->getPageDialog()->getPopupType(), POPUP_TUTORIAL06);
    run(0.5);
    press(layer->getPageDialog()->getCloseBtn(), 0.1);
    EXPECT_EQ(eng::Director::instance().runningScene()->childByName("tutorial").get(), layer) << "exit plays first";
    run(0.4 + 1.0 + 0.1);
    eng::Scene* title = eng::Director::instance().runningScene();
    ASSERT_NE(title, nullptr);
    EXPECT_NE(title->childByName("title"), nullptr);
    layer = nullptr;

    // The player's own game, coins and discoveries are as they were.
    EXPECT_EQ(playerSave(), saved);
    EXPECT_EQ(manager->getCoin(), coins);
    EXPECT_EQ(manager->getBoardManager().getDataString(), board);
    EXPECT_TRUE(manager->isNewAlien(PIECE_COLOR_RED, 2));
    EXPECT_FALSE(manager->isDiscoveredAlien(PIECE_COLOR_GREEN, 2));
}

TEST_F(Tutorial, ARunClosedDuringTheTutorialStartsItAgainUntilItsLastPageWasReached) {
    DataManager::getInstance()->saveData("KEY_IS_SHOWN_OPENING", true, true);
    restartFromSplash();
    adoptRunningTutorial();
    run(DROP_IN);
    for (int step = 0; step < 5; ++step)
        playStep();
    ASSERT_EQ(layer->getStep(), 5);

    // Closed half way: the tutorial starts again from its drop-in.
    restartFromSplash();
    adoptRunningTutorial();
    EXPECT_EQ(layer->getStep(), -1);
    EXPECT_EQ(tutorial().getTotalStep(), TutorialManager::START_STEPS);
    run(DROP_IN);
    while (layer->getStep() < TutorialScene::LAST_STEP && !HasFatalFailure())
        playStep();
    ASSERT_EQ(layer->getStep(), TutorialScene::LAST_STEP);
    for (int i = 0; i < 60 && !layer->getPageDialog()->isShowing(); ++i)
        frame(1.0 / 60);
    ASSERT_TRUE(layer->getPageDialog()->isShowing());

    // Closed on the last page: the next run goes to the title.
    restartFromSplash();
    EXPECT_EQ(runningLayer("tutorial"), nullptr);
    EXPECT_NE(runningLayer("title"), nullptr);
}

TEST_F(Tutorial, AfterTheFirstOpeningTheScreenStartsWhiteAndClearsInHalfASecond) {
    // From the title or the splash it starts as it is.
    start(false);
    EXPECT_FALSE(whiteAtCentre(draw()));

    // The first run's opening ends on white and hands over to the tutorial.
    ASSERT_TRUE(eng::ArmatureDataManager::instance().addArmatureFileInfo("opening_eff/opening_eff.ExportJson"));
    eng::Director::instance().replaceScene(OpeningScene::scene());
    frame(0);
    run(OpeningScene::LENGTH - 0.1);
    for (int i = 0; i < 30 && !runningLayer("tutorial"); ++i)
        frame(1.0 / 60);
    adoptRunningTutorial();
    EXPECT_TRUE(whiteAtCentre(draw()));
    run(0.55);
    EXPECT_FALSE(whiteAtCentre(draw()));
    run(DROP_IN);
    EXPECT_EQ(layer->getStep(), 0);
}

TEST_F(Tutorial, CancelledAndSecondTouchesLeaveTheStepAsItWas) {
    start();
    run(DROP_IN);
    // A lifted piece whose touch is cancelled goes home at no cost.
    down(cell(3, 5));
    frame(1.0 / 60);
    slide(cell(3, 5), cell(5, 0));
    eng::EventDispatcher::instance().touchCancelled(1, cell(5, 0));
    run(0.5);
    EXPECT_EQ(layer->getStep(), 0);
    EXPECT_EQ(tutorial().getTotalStep(), TutorialManager::START_STEPS);
    EXPECT_TRUE(tutorial().getBoard().isAlien(3, 5));
    EXPECT_FALSE(tutorial().getBoard().isAlien(5, 0));

    // While one finger drags, a second one reaches nothing; the first still finishes the move.
    down(cell(3, 5), 1);
    frame(1.0 / 60);
    slide(cell(3, 5), cell(4, 3), 1);
    down(cell(3, 5), 2);
    move(cell(2, 0), 2);
    up(cell(2, 0), 2);
    EXPECT_EQ(layer->getStep(), 0);
    slide(cell(4, 3), cell(5, 0), 1);
    up(cell(5, 0), 1);
    frame(1.0 / 60);
    EXPECT_EQ(layer->getStep(), 1);
    EXPECT_EQ(tutorial().getTotalStep(), TutorialManager::START_STEPS - 1);

    // An item drag that is cancelled uses nothing and leaves the bar open.
    while (layer->getStep() < 7 && !HasFatalFailure())
        playStep();
    playStep(); // step 7 as shown
    ASSERT_EQ(layer->getStep(), 8);
    for (int i = 0; i < 3 * 60 && !layer->getPageDialog()->isShowing(); ++i)
        frame(1.0 / 60);
    run(0.6);
    press(layer->getPageDialog()->getCloseBtn(), 0.4);
    press(menuBar().getItemBtn());
    const int coins = tutorial().getTutorialCoin();
    const eng::Vec2 green = itemBar().getItemPosition(ITEM_TYPE_DNA, PIECE_COLOR_GREEN);
    down(green);
    frame(1.0 / 60);
    slide(green, cell(6, 5));
    eng::EventDispatcher::instance().touchCancelled(1, cell(6, 5));
    frame(1.0 / 60);
    EXPECT_EQ(layer->getStep(), 8);
    EXPECT_EQ(tutorial().getTutorialCoin(), coins);
    EXPECT_EQ(tutorial().getBoard().getPiece(6, 5)->getPieceColor(), PIECE_COLOR_RED);
    drag(green, cell(6, 5));
    EXPECT_EQ(layer->getStep(), 9) << "the bar is still open after a cancelled drag";
}

TEST_F(Tutorial, TheButtonsThatDoNothingHereLookOutOfUse) {
    start();
    const auto greyed = [](const eng::Button* button) { return button->displayedColor().g < 160; };
    // The item button works at the two item steps and skip at the skip step alone: before and
    // between those they look as dead as they are, from the drop-in on.
    const auto expectItemAndSkipLookAsTheyWork = [&] {
        const int step = layer->getStep();
        const bool item = step == 7 || step == 8;
        EXPECT_EQ(greyed(menuBar().getItemBtn()), !item) << "item button at step " << step;
        EXPECT_EQ(menuBar().getItemBtn()->isEnabled(), item) << "item button at step " << step;
        EXPECT_EQ(greyed(menuBar().getSkipStepBtn()), step != 9) << "skip button at step " << step;
        EXPECT_EQ(menuBar().getSkipStepBtn()->isEnabled(), step == 9) << "skip button at step " << step;
    };
    expectItemAndSkipLookAsTheyWork();
    run(DROP_IN);
    for (const eng::Button* dead :
         {menuBar().getHomeBtn(), menuBar().getShareBtn(), menuBar().getShopBtn(), menuBar().getAddStepBtn(),
          menuBar().getUndoBtn(), itemBar().getCloseBtn(), layer->getConfirmDialog()->getCancelBtn()}) {
        ASSERT_NE(dead, nullptr);
        EXPECT_TRUE(dead->isVisible()) << dead->normalImageName();
        EXPECT_TRUE(greyed(dead)) << dead->normalImageName() << " looks as live as a working button";
    }
    for (const eng::Button* live : {layer->getConfirmDialog()->getConfirmBtn(), layer->getPageDialog()->getCloseBtn()})
        EXPECT_FALSE(greyed(live)) << live->normalImageName();
    shoot("tutorial-out-of-use");
    while (layer->getStep() < TutorialScene::LAST_STEP && !HasFatalFailure()) {
        expectItemAndSkipLookAsTheyWork();
        if (layer->getStep() == 7 || layer->getStep() == 9) {
            run(0.5);
            shoot("tutorial-out-of-use-" + std::to_string(layer->getStep()));
        }
        playStep();
    }
    expectItemAndSkipLookAsTheyWork();
}

TEST_F(Tutorial, AnItemMarksOnlyTheCellsWhereTheTutorialTakesIt) {
    start();
    run(DROP_IN);
    while (layer->getStep() < 7 && !HasFatalFailure())
        playStep();
    // The board the player sees, not the hidden one that decides the moves.
    UIBoardNode* view = nullptr;
    for (const auto& child : layer->children())
        if (auto* board = dynamic_cast<UIBoardNode*>(child.get()); board && board->isVisible()) view = board;
    ASSERT_NE(view, nullptr);

    const struct {
        int step;
        ItemType item;
        PieceColor color;
        Cell target;
    } steps[] = {{7, ITEM_TYPE_LEVEL_UP, PIECE_COLOR_NONE, {2, 2}}, {8, ITEM_TYPE_DNA, PIECE_COLOR_GREEN, {6, 5}}};
    for (const auto& s : steps) {
        ASSERT_EQ(layer->getStep(), s.step);
        for (int i = 0; i < 4 * 60 && !layer->getPageDialog()->isShowing(); ++i)
            frame(1.0 / 60);
        run(0.6);
        press(layer->getPageDialog()->getCloseBtn(), 0.9);
        press(menuBar().getItemBtn());
        const eng::Vec2 from = itemBar().getItemPosition(s.item, s.color);
        down(from);
        frame(1.0 / 60);
        // Only the step's own cell is offered: a star marks it alone, and a capsule finds every
        // other alien blocked.
        for (int row = 0; row < BOARD_ROWS; ++row)
            for (int col = 0; col < BOARD_COLS; ++col) {
                const bool target = row == s.target.row && col == s.target.col;
                if (s.item == ITEM_TYPE_LEVEL_UP) {
                    EXPECT_EQ(view->getCellMark(row, col)->isVisible(), target) << row << "," << col;
                } else if (tutorial().isAlienPiece(row, col)) {
                    EXPECT_EQ(view->getCellBlock(row, col)->isVisible(), !target) << row << "," << col;
                }
            }
        slide(from, cell(s.target.row, s.target.col));
        shoot("tutorial-" + std::to_string(s.step) + "-item-marks");
        up(cell(s.target.row, s.target.col));
        run(0.6);
        EXPECT_EQ(layer->getStep(), s.step + 1);
    }
}

TEST_F(Tutorial, EveryStepFitsAndShowsItsFingerInEnglishJapaneseAndChinese) {
    eng::Missing::clear();
    const std::string out = std::string(QORVANE_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(out);
    const std::pair<int, const char*> languages[] = {
        {eng::Language::English, "en"}, {eng::Language::Japanese, "ja"}, {eng::Language::ChineseTraditional, "zh"}};
    game->setupUIClassObject(); // the scrolling background, as the splash leaves it
    for (const auto& entry : languages) {
        // Not a structured binding: clang 14 cannot capture one in the lambdas below.
        const int language = entry.first;
        const char* const code = entry.second;
        useLanguage(language == eng::Language::Japanese);
        app.setLanguageCode(language);
        start();
        run(DROP_IN);
        const std::string prefix = out + "/tutorial-" + code + "-";
        while (layer->getStep() <= TutorialScene::LAST_STEP && !HasFatalFailure()) {
            const bool last = layer->getStep() == TutorialScene::LAST_STEP;
            playStep([&](const std::string& moment) {
                shoot("tutorial-" + std::string(code) + "-" + moment);
                // Every line on the screen lies wholly on it, clear of the banner's strip (a bar
                // parked above the screen is wholly off it).
                layer->walkVisible([&](eng::Node& node, const eng::Affine&, const eng::DrawContext& context) {
                    auto* label = dynamic_cast<eng::Label*>(&node);
                    if (!label || context.opacity == 0 || label->getString().empty()) return;
                    const eng::Rect box = worldBox(*label);
                    if (!box.intersects({0, 0, 640, 1024})) return;
                    EXPECT_GE(box.minX(), 0) << prefix << moment << ": " << label->getString();
                    EXPECT_LE(box.maxX(), 640) << prefix << moment << ": " << label->getString();
                    EXPECT_GE(box.minY(), 100) << prefix << moment << ": " << label->getString();
                    EXPECT_LE(box.maxY(), 1024) << prefix << moment << ": " << label->getString();
                });
                // The finger, when it shows, is on the screen.
                if (finger().isVisible()) {
                    EXPECT_TRUE(inside(worldBox(finger()), {0, 0, 640, 1024})) << moment;
                }
            });
            if (last) break;
        }
        ASSERT_NE(runningLayer("title"), nullptr) << code;
        layer = nullptr;
    }
    for (const auto& miss : eng::Missing::all())
        ADD_FAILURE() << "missing " << miss.kind << " " << miss.name;
}

} // namespace
