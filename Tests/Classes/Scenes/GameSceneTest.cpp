// The game scene played by touch in a real offscreen GL context on the virtual clock, over the
// facade's real game in progress, the settings store and the plugin interstitial network of the
// tests: the drop-in, moves and combinations, items and their prices, steps and undo for coins,
// one finger at a time, cancelled drags, the bonus, the result, the level popup, the ending,
// home and retry. Every state is also drawn in English and Japanese for looking at.
#include "Scenes/GameScene.h"

#include "Classes/GameEngine/Ads/FakeAdNetworks.h"
#include "Classes/UI/UIGameFixture.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Missing.h"
#include "Engine/Nodes/Sprite.h"
#include "GameEngine/Ads/AdsManager.h"
#include "GameEngine/AudioManager.h"
#include "GameEngine/DataManager.h"
#include "Rules/GameConstant.h"
#include "Rules/PlayerLevelManager.h"
#include "Scenes/EndingScene.h"
#include "Scenes/TitleScene.h"
#include "UI/Board/PieceImage.h"
#include "UI/Board/UIBoardNode.h"
#include "UI/IAPNode.h"
#include "UI/UIDialogNode.h"
#include "UI/UIIAPNode.h"
#include "UI/UIMenuInGameNode.h"
#include "UI/UIMenuItemNode.h"
#include "UI/UIPlayerLevelUpNode.h"

#include <algorithm>
#include <climits>
#include <sstream>

namespace {

using namespace GameConstant;

/// A saved game to resume: the board drawn as eight lines from the top row (7) down to row 0,
/// six cells a line: "." empty, "g1".."b7" an alien of a colour and level, "S" a stone,
/// "B" a break item.
struct SavedBoard {
    // Exactly eight strings with the top row first, so rows[0] is board row 7 and rows[7] is row
    // 0. The tests fill this struct by position, so the order of the fields matters: {SMALL_BOARD,
    // 1, 0, 400000, 2} is one step, no coins, a score of 400000 and two bonuses used.
    std::vector<std::string> rows;
    int steps = 30;
    int coins = 0;
    int score = 0;
    // How many thirty-step bonuses the game has already used. With 2 the last step leads straight
    // to the scoring; with 0 or 1 the video offer still comes.
    int bonusCount = 0;
    // Written as it stands, so a case can resume a game that has already run out of steps or is in
    // the middle of its final scoring.
    GameStatus status = GAME_STATUS_PLAYING;
};

// Writes the board in the game's own save format: 48 entries joined by semicolons, row 0 first. An
// entry is "row,col" for an empty cell, followed by four more numbers when the cell holds
// something. A green level 1 alien in the bottom left corner becomes "0,0,0,0,-1,1".
std::string boardText(const std::vector<std::string>& rows) {
    std::string text;
    for (int row = 0; row < 8; ++row) {
        // The drawing has the top row first and the save has row 0 first, so the index is turned
        // round: row 0 reads rows[7], row 7 reads rows[0]. Fewer than eight rows would read past
        // the end of the vector.
        std::istringstream line(rows[size_t(7 - row)]);
        for (int col = 0; col < 6; ++col) {
            std::string cell;
            line >> cell;
            if (!text.empty()) text += ';';
            text += std::to_string(row) + "," + std::to_string(col);
            if (cell == "S")
                text += ",2,-1,-1,-1";
            else if (cell == "B")
                text += ",1,-1,5,-1";
            else if (cell != ".") {
                // The place of the letter in "gryb" is the saved colour number: g is 0, r is 1, y
                // is 2 and b is 3. What follows the letter is copied unparsed as the level, so
                // "r2" gives ",0,1,-1,2".
                const int color = std::string("gryb").find(cell[0]);
                text += ",0," + std::to_string(color) + ",-1," + cell.substr(1);
            }
        }
    }
    // The separator goes in front of each entry but the first, so the text ends without a trailing
    // semicolon.
    return text;
}

// A board with a few aliens: three green ones in row 0 combine, the rest can still move.
const std::vector<std::string> SMALL_BOARD = {
    ".  .  .  .  .  .", //
    ".  .  .  .  .  .", //
    ".  .  .  .  .  .", //
    ".  .  .  .  .  .", //
    ".  .  .  .  .  .", //
    "r1 .  .  .  .  .", //
    "y1 b1 .  .  .  .", //
    "g1 g1 .  g1 r2 b1",
};

// Plays GameScene from saved games. A test writes a SavedBoard into the settings store, has the
// game load it, starts a scene over it and then sends touches and runs frames on the virtual
// clock. Each start() puts the new scene's layer into `layer`, so pointers taken from the layer of
// an earlier round must be fetched again. Rewarded videos are answered by hand through the fake
// network's listener.
class GameSceneTest : public uitest::GameUITest {
protected:
    // The fake network has to be installed before the base class builds the facade, because the
    // facade's set-up connects the ad hub to whatever network is installed by then.
    void SetUp() override {
        // The hub and the networks are made afresh, before the facade sets them up.
        AdsManager::destroyInstance();
        // The ownership moves into the plugin registry, so the raw pointer is taken first. It lets
        // the tests read the recorded calls and fire the callbacks for as long as the fake stays
        // installed.
        auto i = std::make_unique<adstest::FakeInterstitials>();
        interstitials = i.get();
        plugins::install(std::move(i));
        GameUITest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function. Without this check
        // the lines below would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        // What the splash does at start: the shared nodes, and the armature the ending shares.
        game->setupUIClassObject();
        ASSERT_TRUE(eng::ArmatureDataManager::instance().addArmatureFileInfo("opening_eff/opening_eff.ExportJson"));
    }
    // Takes things down in the reverse order of use: the scenes go while the facade and the hub
    // still exist, then the hub, then the facade's fixture, and the fake network is replaced last,
    // when its users have gone.
    void TearDown() override {
        layer = nullptr;
        eng::Director::instance().reset();
        AdsManager::destroyInstance();
        GameUITest::TearDown();
        plugins::install(std::unique_ptr<plugins::AdInterstitialService>());
    }

    /// Saves `saved` as the game in progress and loads it into the facade's game.
    void saveGame(const SavedBoard& saved) {
        // These are the keys the game itself saves under. Every field is written each time, since
        // several tests call this in a loop and a value from the round before would otherwise
        // remain in the store.
        DataManager* data = DataManager::getInstance();
        data->saveData("KEY_BOARD_CURR_DATA_STRING", boardText(saved.rows), true);
        // The current and the previous step count get the same number, and so do the two scores
        // below, so the game resumes with no difference between now and the last move.
        data->saveData("KEY_BOARD_TOTAL_STEP", saved.steps, true);
        data->saveData("KEY_BOARD_TOTAL_STEP_PREV", saved.steps, true);
        data->saveData("KEY_BOARD_SCORE_CURR", saved.score, true);
        data->saveData("KEY_BOARD_SCORE_PREV", saved.score, true);
        data->saveData("KEY_BOARD_BONUS_COUNT", saved.bonusCount, true);
        data->saveData("KEY_BOARD_GAME_STATUS", static_cast<int>(saved.status), true);
        data->saveData("KEY_COIN", saved.coins, true);
        // Must come after the last key is written: this is what carries the stored values into the
        // running game, and the scene is built over the game as it stands then.
        manager->loadData();
    }
    /// Runs a game scene in place of the test's scene, as the title does.
    void start(bool continueSaved, bool dropIn) {
        // The frame of zero length lets the new scene become the running one without moving the
        // clock, so times measured after this call count from the very start of the scene.
        eng::Director::instance().replaceScene(GameScene::scene(continueSaved, dropIn));
        frame(0);
        layer = runningLayer();
        ASSERT_NE(layer, nullptr);
    }
    /// The saved game shown without the drop-in, ready for touches.
    void play(const SavedBoard& saved) {
        // Continues the saved game with the drop-in switched off, then runs a tenth of a second.
        // Waits in the tests that follow a play() begin after that tenth.
        saveGame(saved);
        start(true, false);
        run(0.1);
    }
    // The layer of the scene in front, or null when that scene has no child called "game". The
    // tests use the null to tell that the ending or the title has taken over.
    static GameScene* runningLayer() {
        eng::Scene* running = eng::Director::instance().runningScene();
        return running ? dynamic_cast<GameScene*>(running->childByName("game").get()) : nullptr;
    }

    // The centre of a board cell as a point to touch. Row 0 is the bottom row and column 0 the
    // left one, as in the save format.
    eng::Vec2 cell(int row, int col) const { return manager->getGridPosition(row, col); }
    // The whole board in the save format, so one string comparison shows whether anything at all
    // has moved, changed or gone.
    std::string board() { return manager->getBoardManager().getDataString(); }

    // Only hands the touch to the dispatcher and runs no frame. A test that expects an effect runs
    // a frame after it.
    void down(eng::Vec2 p, int finger = 1) { eng::EventDispatcher::instance().touchBegan(finger, p); }
    void up(eng::Vec2 p, int finger = 1) { eng::EventDispatcher::instance().touchEnded(finger, p); }
    /// Moves a finger in steps of 10 points, a frame apart, as a hand would.
    void slide(eng::Vec2 from, eng::Vec2 to, int finger = 1) {
        // The count of steps is rounded down and is at least one, so the last move always lands
        // exactly on `to`. A slide of 95 points takes 9 steps of about 10.6 points, and 9 frames
        // or 0.15 s of the virtual clock.
        const float length = std::hypot(to.x - from.x, to.y - from.y);
        const int steps = std::max(1, static_cast<int>(length / 10));
        for (int k = 1; k <= steps; ++k) {
            eng::EventDispatcher::instance().touchMoved(finger, from + (to - from) * (float(k) / steps));
            frame(1.0 / 60);
        }
    }
    /// A whole drag: down, slide, up.
    void drag(eng::Vec2 from, eng::Vec2 to, int finger = 1) {
        // The finger lifts exactly on the target, and one more frame lets the scene act on the
        // drop before the test looks at the result.
        down(from, finger);
        slide(from, to, finger);
        up(to, finger);
        frame(1.0 / 60);
    }
    /// Presses a button by touch and lets the press take effect.
    void press(const eng::Node* button) {
        // Stops a press on a button that the scene does not have at the moment, such as one in a
        // popup whose content has gone, before it is dereferenced.
        ASSERT_NE(button, nullptr);
        tap(*button);
        frame(1.0 / 60);
    }
    /// Presses a button with another finger than the first.
    void pressWith(int finger, const eng::Node* button) {
        ASSERT_NE(button, nullptr);
        const eng::Size size = button->contentSize();
        // The middle of the button in its own coordinates, turned into a point on the screen. It
        // follows the button when its bar has moved.
        const eng::Vec2 p = button->convertToWorldSpace({size.width / 2, size.height / 2});
        down(p, finger);
        up(p, finger);
        frame(1.0 / 60);
    }
    /// Plays a game that ends at its next move (no bonus left) through the result and the level
    /// popup to the end-of-game menu.
    void finishGame() {
        // Needs SMALL_BOARD with one step left and two bonuses used: this move spends the last
        // step, and no offer stands between it and the scoring.
        drag(cell(0, 3), cell(0, 2));
        // The out-of-steps notice runs for 2.8 s before the scoring begins, so after three seconds
        // the scoring is under way.
        run(3);
        runUntilOver();
        run(0.5);
        // Closing the result leads to the level popup, which reuses the same notice dialog. That
        // is why the same close button is fetched twice here.
        press(layer->getNoticeDialog()->getCloseBtn());
        run(0.5);
        // The close button of the level popup stays hidden while the progress bar moves. Eight
        // seconds are enough for the bar to come to rest.
        run(8);
        press(layer->getNoticeDialog()->getCloseBtn());
        run(0.5);
    }
    /// Opens the item bar and waits until it has slid in.
    void openItemBar() {
        // The top bar leaves first and the item bar slides in after it. The touch positions of the
        // items hold only once it has stopped, which 0.6 s allows for.
        press(layer->getTopBar()->getItemBtn());
        run(0.6);
    }
    /// Drags an item from the item bar onto a board cell.
    void dragItem(ItemType item, PieceColor color, int row, int col) {
        // The start point is asked for at the moment of the drag, because it moves with the bar.
        // Items without a colour are named with PIECE_COLOR_NONE.
        drag(layer->getItemBar()->getItemPosition(item, color), cell(row, col));
    }

    /// The plugin network's rewarded video runs to its end (`reward`) or is skipped.
    void watchVideo(bool reward) {
        // The network must have been asked to show a video as its last call. Otherwise the
        // callbacks below would answer a request that was not made.
        ASSERT_FALSE(interstitials->calls.empty());
        EXPECT_EQ(interstitials->calls.back(), "show Rewarded-Video");
        interstitials->listener->onDisplay("Rewarded-Video");
        // The reward comes between the display and the close. A skipped video differs from a
        // watched one only in that this call is left out.
        if (reward) interstitials->listener->onReward("Rewarded-Video", 1);
        interstitials->listener->onClose("Rewarded-Video");
        frame(1.0 / 60);
    }
    // Makes the fake network report a rewarded video as loaded. Before that, a press on a video
    // button is answered with a message and no video starts.
    void videoReady() { interstitials->cached.insert("Rewarded-Video"); }

    /// Runs frames until the game is over, at most `limit` seconds.
    void runUntilOver(double limit = 30) {
        // The limit counts time on the virtual clock in frames of a sixtieth, so 30 s is at most
        // about 1800 frames, however long they take to run.
        for (double t = 0; t < limit && manager->getGameStatus() != GAME_STATUS_OVER; t += 1.0 / 60)
            frame(1.0 / 60);
        // Tells a game that ended from a loop that merely ran out of time.
        ASSERT_EQ(manager->getGameStatus(), GAME_STATUS_OVER);
    }
    /// Plays a game of only a stone and no step left (no bonus left, nothing to score) to its
    /// result.
    void playToAnEmptyResult() {
        // Seven empty rows and a bottom row with a single stone at the left. A stone is no alien,
        // so the scoring has nothing to count and the result is a score of 0.
        std::vector<std::string> stone(7, ".  .  .  .  .  .");
        stone.push_back("S  .  .  .  .  .");
        // No step, no coins, no score and two bonuses used: the game is out of steps as soon as it
        // resumes and goes on to its result without an offer.
        play({stone, 0, 0, 0, 2});
        runUntilOver();
        // The popup opens in answer to the status change, so it gets one frame before it is looked
        // for.
        frame(1.0 / 60);
        ASSERT_TRUE(layer->getNoticeDialog()->isShowing());
    }

    /// The "new best" mark of the result popup, or null when the popup has none.
    eng::Armature* newBestMark() const {
        // Looks two levels down in the popup's content and recognises the mark by the movement it
        // plays. An armature that is there but plays another movement does not count.
        for (const auto& content : layer->getNoticeDialog()->getContentNode()->children())
            for (const auto& child : content->children())
                if (auto* mark = dynamic_cast<eng::Armature*>(child.get());
                    mark && mark->getAnimation()->currentMovementID() == "icon_new")
                    return mark;
        // A null here is an answer the tests check for, not a failure.
        return nullptr;
    }

    // Not owned: the plugin registry holds the object.
    adstest::FakeInterstitials* interstitials = nullptr;
    // The layer of the scene that start() ran last. It is not updated when the game itself changes
    // scene, so a test can compare it with runningLayer() to see that a change has happened.
    GameScene* layer = nullptr;
};

// ---- Construction, layout, drop-in ----------------------------------------------------------

TEST_F(GameSceneTest, TheDropInBlocksEveryTouchUntilFiveAndAHalfSecondsThenTheBoardPlays) {
    // Only the board is given, so the defaults apply: 30 steps, no coins, no score, no bonus used,
    // in play.
    saveGame({SMALL_BOARD});
    start(true, true);
    UIMenuInGameNode* bar = layer->getTopBar();
    const std::string before = board();
    // The start of the scene. The waits below are measured from here, because every press and drag
    // in the loop uses up frames of its own.
    const double t0 = clock->monotonicSeconds();

    // Buttons and moves are tried all through the drop-in (a drag's touch begins one frame on).
    for (double t : {0.5, 2.5, 4.5, 5.35}) {
        // Runs only what is left until the wanted moment: after tries that ended at 0.8 s, the
        // wait for 2.5 s is 1.7 s. Adding up fixed waits would drift past the end of the drop-in,
        // and the last try at 5.35 s lies close to it.
        run(t0 + t - clock->monotonicSeconds());
        press(bar->getHomeBtn());
        drag(cell(0, 3), cell(0, 2));
        EXPECT_FALSE(layer->getMainDialog()->isShowing()) << "at " << t << " s";
        EXPECT_EQ(board(), before) << "at " << t << " s";
    }
    run(0.2);
    EXPECT_FALSE(layer->getTouchCover()->isVisible());
    // 415 points above the centre of the screen is the bar's usual place; later tests compare with
    // the same point after the bar has been away.
    EXPECT_EQ(bar->position(), Game::SCREEN_CENTER + eng::Vec2(0, 415)) << "the rule keeps the bar at the centre";
    drag(cell(0, 3), cell(0, 2));
    EXPECT_NE(board(), before) << "the board takes moves after the drop-in";
    EXPECT_EQ(manager->getTotalStep(), 29);
}

// Checks the drop-in's timetable just before and just after each event. The last cell starts at
// 2.35 s and falls for two seconds, so it lands at 4.35 s, and the board takes the place of the
// grid at 4.4 s.
TEST_F(GameSceneTest, TheGridDropsCellByCellAndTheBoardShowsWhenTheLastHasLanded) {
    saveGame({SMALL_BOARD});
    start(true, true);
    const double t0 = clock->monotonicSeconds();
    const auto until = [&](double t) { run(t0 + t - clock->monotonicSeconds()); };
    const auto grid = [&] {
        // The falling cells are plain sprites directly under the layer, which is how they are told
        // from the other children.
        std::vector<eng::Sprite*> cells;
        for (const auto& child : layer->children())
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child.get())) cells.push_back(sprite);
        return cells;
    };
    // Finds the board's view under the layer. It is there from the start and only hidden, so its
    // visibility can be checked before the grid has gone.
    const auto boardView = [&]() -> UIBoardNode* {
        for (const auto& child : layer->children())
            if (auto* view = dynamic_cast<UIBoardNode*>(child.get())) return view;
        return nullptr;
    };
    ASSERT_NE(boardView(), nullptr);
    // Eight rows of six cells.
    ASSERT_EQ(grid().size(), 48u);
    // The cell added last, which is row 7, column 5. The pointer is good only while the grid is on
    // the layer, so it is not used again after the cells have gone.
    eng::Sprite* last = grid().back();
    const float top = last->position().y;
    // 0.02 s before the cell is due to start, a little more than one frame, so the comparison can
    // be exact.
    until(2.33);
    EXPECT_EQ(last->position().y, top) << "the last cell waits 2.35 s";
    until(2.4);
    EXPECT_LT(last->position().y, top);
    until(4.37);
    // The landing place is the real board position of the top right cell, so the board appears
    // exactly where the grid came down.
    EXPECT_NEAR(last->position().y, cell(7, 5).y, 0.01) << "and lands at 4.35 s";
    EXPECT_FALSE(boardView()->isVisible());
    until(4.42);
    EXPECT_TRUE(boardView()->isVisible()) << "the board shows at 4.4 s";
    EXPECT_TRUE(grid().empty()) << "the grid cells have gone";
}

TEST_F(GameSceneTest, OnAShortScreenTheTopBarKeepsItsPlaceAndWithoutDropInTheBoardTakesTouchesAtOnce) {
    // A tall phone: the bar moves up to half-way between the board and the top edge.
    Game::SCREEN_SIZE = {640, 1300};
    // The centre has to be changed together with the size, since the layout uses both. The scene
    // reads them when it is built, so both are set before start().
    Game::SCREEN_CENTER = {320, 650};
    saveGame({SMALL_BOARD});
    start(true, false);
    const float h = layer->getTopBar()->contentSize().height;
    // The board's centre lies 20 points below the centre of this screen, 650 - 20 = 630.
    const eng::Vec2 boardCenter(320, 630);
    // The lower edge of the bar comes to 630 + 360 + 85 = 1075, where 85 is half of 630 - 460.
    // Half the bar's height is added because its position is its middle.
    EXPECT_NEAR(layer->getTopBar()->position().y, boardCenter.y + 360 + h / 2 + (boardCenter.y - 460) / 2, 0.01);
    drag(cell(0, 3), cell(0, 2));
    EXPECT_EQ(manager->getTotalStep(), 29) << "no drop-in: the first move counts";
}

// ---- Touches and items ----------------------------------------------------------------------

TEST_F(GameSceneTest, AMoveSpendsAStepAndACombinationPaysDuringTheDrag) {
    play({SMALL_BOARD, 30, 0});
    // Moves the lone green alien next to the two at the left. The three now touch but do not
    // combine yet: that takes a drag of one alien onto another.
    drag(cell(0, 3), cell(0, 2));
    EXPECT_EQ(manager->getTotalStep(), 29);
    EXPECT_FALSE(manager->isAlienPiece(0, 3));
    EXPECT_TRUE(manager->isAlienPiece(0, 2));

    // Drags by hand without lifting, so that the score and the board can be read while the finger
    // is still down.
    down(cell(0, 2));
    slide(cell(0, 2), cell(0, 1));
    EXPECT_GT(manager->getScore(), 0) << "the combination is paid before the finger lifts";
    const std::string combined = board();
    // Reads as row 0, column 1, an alien, colour 0 for green, no item, level 2: three green aliens
    // of level 1 have become one of level 2 where the finger met them.
    EXPECT_NE(combined.find("0,1,0,0,-1,2"), std::string::npos) << combined;
    // The same finger goes on to an empty cell far away. The touch has done its work, so the new
    // alien must not be carried along.
    slide(cell(0, 1), cell(3, 3));
    up(cell(3, 3));
    frame(1.0 / 60);
    EXPECT_EQ(board(), combined) << "the rest of a combining touch does nothing";
    // Two touches, two steps: 30 - 2 = 28. The slide after the combination costs nothing.
    EXPECT_EQ(manager->getTotalStep(), 28);
}

TEST_F(GameSceneTest, TwentyStepsLeftAreAnnouncedHalfASecondAfterTheMoveInTheDeviceLanguage) {
    for (const bool japanese : {false, true}) {
        useLanguage(japanese);
        // Twenty-one steps, so that the first move brings the count to exactly 20.
        play({SMALL_BOARD, 21, 0});
        // Belongs to the scene of this round and is fetched again in the next one. A new scene has
        // played no movement yet, which is why the empty name below means that nothing was
        // announced.
        eng::ArmatureAnimation* effect = layer->getEffectArmature()->getAnimation();
        drag(cell(0, 3), cell(0, 2));
        ASSERT_EQ(manager->getTotalStep(), 20);
        // The drag's own last frame is added to this, so the checks fall at about 0.42 s and 0.57
        // s after the move, on either side of the half second.
        run(0.4);
        EXPECT_EQ(effect->currentMovementID(), "");
        run(0.15);
        EXPECT_EQ(effect->currentMovementID(), japanese ? "popup_20_step_jp" : "popup_20_step");
        // A move made while the announcement plays must still count, so the count goes on to 19.
        drag(cell(0, 2), cell(1, 2));
        run(3);
        EXPECT_EQ(manager->getTotalStep(), 19);
    }
}

TEST_F(GameSceneTest, AnItemIsAppliedAndChargedOnceOrSendsThePlayerToTheShopWithoutCharge) {
    play({SMALL_BOARD, 30, 10});
    openItemBar();
    UIMenuItemNode* items = layer->getItemBar();
    ASSERT_TRUE(items->isVisible());

    // The level-up costs 50: the shop opens and nothing changes.
    const std::string before = board();
    // The player has 10 coins and the item costs 50, so it must be refused before anything is
    // applied, charged or saved.
    dragItem(ITEM_TYPE_LEVEL_UP, PIECE_COLOR_NONE, 0, 0);
    run(0.5);
    EXPECT_TRUE(layer->getShopPanel()->isVisible());
    EXPECT_EQ(manager->getCoin(), 10);
    EXPECT_EQ(board(), before);
    EXPECT_EQ(manager->getTotalStep(), 30);
    // Closing the shop has to lift the dim cover too, or the board would stay blocked for the item
    // drags that follow.
    press(layer->getShopPanel()->getCloseBtn());
    run(0.6);
    EXPECT_FALSE(layer->getShopPanel()->isVisible());
    EXPECT_FALSE(layer->getDimCover()->isVisible());

    // A drop outside the board, or a tap on an item, costs nothing and keeps the bar open.
    dragItem(ITEM_TYPE_DNA, PIECE_COLOR_RED, 0, 0);
    // Starts on the same red changer and ends below the board. If this were charged as well, the
    // balance would be 0 and not the 5 checked below.
    drag(items->getItemPosition(ITEM_TYPE_DNA, PIECE_COLOR_RED), {320, 20});
    tap(items->getItemPosition(ITEM_TYPE_BREAK, PIECE_COLOR_NONE));
    frame(1.0 / 60);
    // 10 - 5 = 5: one red changer was paid for.
    EXPECT_EQ(manager->getCoin(), 5) << "the first red changer on the green alien was applied";
    EXPECT_NE(board(), before);
    // A used item spends a step like a move does. The refused item and the drop outside the board
    // spent none.
    EXPECT_EQ(manager->getTotalStep(), 29);
    EXPECT_EQ(layer->getDragImage(), nullptr);
    EXPECT_FALSE(layer->getTargetMark()->isVisible());
    run(0.6);
    EXPECT_FALSE(items->isVisible()) << "a used item closes the bar";
    EXPECT_TRUE(layer->getTopBar()->isVisible());
    // Price and effect were saved together.
    EXPECT_EQ(DataManager::getInstance()->loadData("KEY_COIN", -1, true), 5);
    // Compares the stored text with the live board, so the changed alien would still be there if
    // the game were closed now.
    EXPECT_EQ(DataManager::getInstance()->loadData("KEY_BOARD_CURR_DATA_STRING", std::string(), true), board());
}

TEST_F(GameSceneTest, ABreakOnACornerClearsTheAliensOfItsTwoByTwoAreaForOnePriceAndOneStep) {
    // Twenty coins are the exact price of one break, so the balance must end at 0.
    play({SMALL_BOARD, 30, 20});
    openItemBar();
    // Dropped on the bottom left corner, the area is rows 0 and 1 by columns 0 and 1. In
    // SMALL_BOARD these four cells hold two green aliens, a yellow and a blue one.
    dragItem(ITEM_TYPE_BREAK, PIECE_COLOR_NONE, 0, 0);
    EXPECT_EQ(manager->getCoin(), 0);
    EXPECT_EQ(manager->getTotalStep(), 29);
    // The price and the step are taken at once, as the two checks above show. The aliens get a
    // second to break before the cells are looked at.
    run(1.0);
    for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}})
        EXPECT_FALSE(manager->isAlienPiece(r, c)) << r << "," << c;
    EXPECT_TRUE(manager->isAlienPiece(2, 0)) << "outside the area";
    EXPECT_TRUE(manager->isAlienPiece(0, 3));
}

// Tries both paid actions one coin below the price and exactly at it, so a wrong comparison at the
// limit shows up in either direction.
TEST_F(GameSceneTest, ExtraStepsAndUndoCostTenCoinsAndWithNineTheShopOpensOverTheStillOpenPopup) {
    struct Case {
        const char* name;
        // A pointer to the getter and not to the button, because each case builds a new scene with
        // new buttons.
        eng::Button* (UIMenuInGameNode::*button)() const;
        int coins;
    };
    const Case cases[] = {{"add steps", &UIMenuInGameNode::getAddStepBtn, 9},
                          {"add steps", &UIMenuInGameNode::getAddStepBtn, 10},
                          {"undo", &UIMenuInGameNode::getUndoBtn, 9},
                          {"undo", &UIMenuInGameNode::getUndoBtn, 10}};
    for (const Case& c : cases) {
        play({SMALL_BOARD, 30, c.coins});
        // A move first, so that there is something to undo. It also brings the steps to 29, which
        // the sums below start from.
        drag(cell(0, 3), cell(0, 2));
        const std::string moved = board();
        press((layer->getTopBar()->*c.button)());
        run(0.5);
        ASSERT_TRUE(layer->getMainDialog()->isShowing()) << c.name;
        press(layer->getMainDialog()->getConfirmBtn());
        run(0.5);
        // The shop and the popup are the opposite of each other here: with enough coins the popup
        // closes and no shop comes, with too few the shop opens and the popup stays beneath it.
        const bool enough = c.coins >= 10;
        EXPECT_EQ(layer->getShopPanel()->isVisible(), !enough) << c.name << " " << c.coins;
        EXPECT_EQ(layer->getMainDialog()->isShowing(), !enough) << c.name << " " << c.coins;
        EXPECT_EQ(manager->getCoin(), enough ? c.coins - 10 : c.coins) << c.name;
        const bool undo = c.button == &UIMenuInGameNode::getUndoBtn;
        // With 9 coins the step count stays at 29. With 10, undo gives back the step and the
        // earlier board, and extra steps make 29 + 30 = 59.
        if (!enough)
            EXPECT_EQ(manager->getTotalStep(), 29);
        else if (undo)
            EXPECT_TRUE(manager->getTotalStep() == 30 && board() != moved) << "undo returns to before the move";
        else
            EXPECT_EQ(manager->getTotalStep(), 59);
    }
}

TEST_F(GameSceneTest, WhileADragRunsASecondFingerReachesNeitherTheBoardNorTheButtons) {
    play({SMALL_BOARD, 30, 50});
    // Finger 1 takes a piece and holds it until the end of the test. Whatever the other fingers do
    // happens inside this one drag.
    down(cell(0, 3), 1);
    slide(cell(0, 3), cell(1, 3), 1);
    // Finger 2 tries another piece, then the home and items buttons.
    down(cell(0, 4), 2);
    slide(cell(0, 4), cell(2, 4), 2);
    up(cell(2, 4), 2);
    // A third finger, since finger 2 has already been used on the board. The buttons must refuse a
    // finger that is new to them while a drag runs.
    pressWith(3, layer->getTopBar()->getHomeBtn());
    pressWith(3, layer->getTopBar()->getItemBtn());
    EXPECT_FALSE(layer->getMainDialog()->isShowing());
    // Finger 1 goes on sideways, which shows that the drag survived the other touches and still
    // follows its own finger.
    slide(cell(1, 3), cell(1, 4), 1);
    up(cell(1, 4), 1);
    frame(1.0 / 60);
    EXPECT_TRUE(manager->isAlienPiece(1, 4)) << "finger 1's piece lands where finger 1 let go";
    EXPECT_FALSE(manager->isAlienPiece(0, 3));
    EXPECT_TRUE(manager->isAlienPiece(0, 4)) << "finger 2 moved nothing";
    EXPECT_FALSE(manager->isAlienPiece(2, 4));
    // One step for the whole drag, though the piece passed over more than one cell.
    EXPECT_EQ(manager->getTotalStep(), 29);
    run(0.6);
    // The item bar waits above the top edge of the screen, so its position tells whether it has
    // begun to come in.
    EXPECT_GT(layer->getItemBar()->position().y, Game::SCREEN_SIZE.y) << "the item bar stayed away";
    press(layer->getTopBar()->getHomeBtn());
    EXPECT_TRUE(layer->getMainDialog()->isShowing()) << "the buttons work again once the drag is over";
}

// A finger already resting on a button when another starts a drag: lifted during the drag, it
// presses nothing, and the drag ends as it would alone.
TEST_F(GameSceneTest, AButtonHeldWhenADragStartsDoesNothingWhenItIsLiftedDuringTheDrag) {
    struct Case {
        const char* name;
        // Takes the scene as an argument and finds the button in it, because the scene is built
        // anew for each case.
        eng::Button* (*button)(GameScene&);
        // The top bar is hidden while the item bar is open, so the close button of the item bar
        // can only be tried with an item drag, and the top bar's buttons only with a piece.
        bool itemBar; // the item bar is open and the drag takes an item from it
    };
    const Case cases[] = {
        {"home", [](GameScene& s) { return s.getTopBar()->getHomeBtn(); }, false},
        {"shop", [](GameScene& s) { return s.getTopBar()->getShopBtn(); }, false},
        {"skip", [](GameScene& s) { return s.getTopBar()->getSkipStepBtn(); }, false},
        {"undo", [](GameScene& s) { return s.getTopBar()->getUndoBtn(); }, false},
        {"add steps", [](GameScene& s) { return s.getTopBar()->getAddStepBtn(); }, false},
        {"items", [](GameScene& s) { return s.getTopBar()->getItemBtn(); }, false},
        {"item bar close", [](GameScene& s) { return s.getItemBar()->getCloseBtn(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play({SMALL_BOARD, 30, 50});
        // Leaves 29 steps for every case, which the count at the end of the loop allows for.
        drag(cell(0, 4), cell(1, 4)); // a move, so that undo can be pressed
        if (c.itemBar) openItemBar();
        const eng::Button* button = c.button(*layer);
        // A hidden or disabled button would do nothing anyway, and the case would pass without
        // testing anything.
        ASSERT_TRUE(button->isVisibleWithAncestors() && button->isEnabled());
        const eng::Vec2 held =
            button->convertToWorldSpace({button->contentSize().width / 2, button->contentSize().height / 2});
        // Finger 2 rests on the button before the drag begins, and the frame lets the button take
        // note of it.
        down(held, 2);
        frame(1.0 / 60);
        // A piece moved to an empty cell, or an item dropped below the board.
        const eng::Vec2 from =
            c.itemBar ? layer->getItemBar()->getItemPosition(ITEM_TYPE_DNA, PIECE_COLOR_RED) : cell(0, 3);
        // A piece goes up one cell, which is a real move. An item goes below the board, where a
        // drop costs nothing.
        const eng::Vec2 to = c.itemBar ? eng::Vec2(320, 20) : cell(1, 3);
        down(from, 1);
        slide(from, to, 1);
        // The order matters: finger 2 lifts after finger 1 has started and moved, but before it
        // lets go.
        up(held, 2);
        frame(1.0 / 60);
        EXPECT_FALSE(layer->getMainDialog()->isShowing()) << "no popup opens in the middle of the drag";
        up(to, 1);
        run(0.6);
        EXPECT_FALSE(layer->getMainDialog()->isShowing());
        EXPECT_FALSE(layer->getShopPanel()->isVisible());
        // Being visible is not enough, because the bar may be parked above the screen. It counts
        // as shown only when its position is below the top edge.
        const bool itemBarShown =
            layer->getItemBar()->isVisible() && layer->getItemBar()->position().y < Game::SCREEN_SIZE.y;
        EXPECT_EQ(itemBarShown, c.itemBar) << "the bars stay as they were";
        EXPECT_EQ(layer->getTopBar()->isVisible(), !c.itemBar);
        // The first move left 29. Moving a piece makes that 28, and the item dropped outside the
        // board leaves it at 29.
        EXPECT_EQ(manager->getTotalStep(), c.itemBar ? 29 : 28) << "only the drag's own step is spent";
        EXPECT_EQ(manager->getCoin(), 50);
    }
}

TEST_F(GameSceneTest, ACancelledTouchOrTheBackgroundPutsThePieceBackAndDropsTheItemAtNoCost) {
    // Twenty coins pay for one break, so the cancelled item drag at the end could have been
    // charged and the unchanged balance says something.
    play({SMALL_BOARD, 30, 20});
    const std::string before = board();

    // A cancelled board drag.
    down(cell(0, 3));
    slide(cell(0, 3), cell(3, 3));
    // The finger is over an empty cell, where lifting it would have been a valid move. A cancel
    // must put the piece back instead and keep the step.
    eng::EventDispatcher::instance().touchCancelled(1, cell(3, 3));
    frame(1.0 / 60);
    EXPECT_EQ(board(), before);
    EXPECT_EQ(manager->getTotalStep(), 30);

    // The game goes to the background during a drag; what it saves is the board as it was.
    down(cell(0, 3));
    slide(cell(0, 3), cell(3, 3));
    // Going to the background ends the touch and saves the game. The piece must be back in its
    // cell before the save, or the saved board would hold a half-finished move.
    app.enterBackground();
    app.enterForeground();
    frame(0);
    EXPECT_EQ(board(), before);
    EXPECT_EQ(DataManager::getInstance()->loadData("KEY_BOARD_CURR_DATA_STRING", std::string(), true), before);
    // The finger that was down before the break lifts now. Its drag is over, so this must not be
    // taken as a drop.
    up(cell(3, 3));
    frame(1.0 / 60);
    EXPECT_EQ(manager->getTotalStep(), 30) << "the lifted finger of a cancelled touch does nothing";

    // A cancelled item drag.
    openItemBar();
    const eng::Vec2 from = layer->getItemBar()->getItemPosition(ITEM_TYPE_BREAK, PIECE_COLOR_NONE);
    // The drag ends over an alien, where a normal lift would have applied the break. The cancel
    // has to remove the picture under the finger and the target mark as well.
    down(from);
    slide(from, cell(0, 0));
    EXPECT_NE(layer->getDragImage(), nullptr);
    eng::EventDispatcher::instance().touchCancelled(1, cell(0, 0));
    frame(1.0 / 60);
    EXPECT_EQ(layer->getDragImage(), nullptr);
    EXPECT_FALSE(layer->getTargetMark()->isVisible());
    EXPECT_EQ(manager->getCoin(), 20);
    EXPECT_EQ(board(), before);

    // And the next touch works as ever.
    drag(cell(0, 3), cell(0, 2));
    EXPECT_EQ(manager->getTotalStep(), 29);
}

// ---- Out of steps, bonus, result, level-up --------------------------------------------------

TEST_F(GameSceneTest, TheLastStepOffersTheBonusVideoThenTheMarkedBlocksBreakForThirtyMoreSteps) {
    // Walks through the whole bonus: the notice, the offer, each way a video can fail, the reward,
    // the marking, the confirmation and play going on.
    play({SMALL_BOARD, 1, 0});
    drag(cell(0, 3), cell(0, 2));
    ASSERT_EQ(manager->getGameStatus(), GAME_STATUS_OUT_OF_MOVES);
    EXPECT_TRUE(layer->getDimCover()->isVisible());
    run(0.55);
    EXPECT_EQ(layer->getEffectArmature()->getAnimation()->currentMovementID(), "popup_nostep");
    // The waits add up to just under 2.8 s here and pass it with the next tenth, so the offer is
    // pinned to that moment.
    run(2.2);
    EXPECT_FALSE(layer->getNoticeDialog()->isShowing()) << "the offer waits for 2.8 s";
    run(0.1);
    UIDialogNode* notice = layer->getNoticeDialog();
    ASSERT_TRUE(notice->isShowing());
    EXPECT_EQ(notice->getPopupType(), POPUP_VIDEO_STEP);
    EXPECT_FALSE(layer->getDimCover()->isVisible());
    run(0.5);

    // A video that the network fails to load in the background answers no press of the scene's:
    // a purchase under way and the player's own sound switch stay as they are.
    game->setIsPurchaseOrVideoActive(true);
    // Sets the state of a purchase under way with the effects switched off by the player. A
    // failure that belongs to no press must not clean up either of them.
    AudioManager::getInstance()->setSfx(false, true);
    interstitials->listener->onFailedToLoad("Rewarded-Video", 6);
    EXPECT_TRUE(game->getIsPurchaseOrVideoActive());
    EXPECT_FALSE(AudioManager::getInstance()->getSfx());
    game->setIsPurchaseOrVideoActive(false);
    AudioManager::getInstance()->setSfx(true, true);

    // No video yet: only a message.
    auto* play = notice->getContentNode()->children().front()->children().front().get();
    // Here `play` is the offer's video button, found as the first child of the first content node.
    // It hides the fixture's helper of the same name for the rest of this test.
    press(play);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(notice->isShowing());

    // Skipped before its reward: the offer stays.
    videoReady();
    press(play);
    // Closed without a reward: the offer must stay open for another try, and the flag that blocks
    // other purchases and videos must be cleared.
    watchVideo(false);
    EXPECT_TRUE(notice->isShowing());
    EXPECT_FALSE(game->getIsPurchaseOrVideoActive());

    // A video that cannot play says so and gives the sound back.
    press(play);
    EXPECT_TRUE(game->getIsPurchaseOrVideoActive());
    EXPECT_FALSE(AudioManager::getInstance()->getSfx()) << "effects are quiet during a video";
    // Calls the scene's handler directly. The hub has not heard of this failure and still takes
    // the video for running, which is why it is told separately below.
    layer->onAdsVideoFailed();
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_TRUE(AudioManager::getInstance()->getSfx());
    EXPECT_FALSE(game->getIsPurchaseOrVideoActive());
    AdsManager::onAdsVideoClosed(); // the hub's own word that the video has gone

    std::vector<std::string> videoLog;
    // The sink keeps a reference to the local list, so it has to be taken off again before the
    // test ends.
    eng::setLogSink([&](const std::string& line) {
        // rfind with position 0 matches only at the start of the line, so other log lines are left
        // out.
        if (line.rfind("Ads Video", 0) == 0) videoLog.push_back(line);
    });
    press(play);
    EXPECT_TRUE(game->getIsPurchaseOrVideoActive());
    watchVideo(true);
    layer->onAdsVideoReady();
    eng::setLogSink({});
    // The exact order of the four events, each once. A doubled or swapped callback would change
    // the list.
    EXPECT_EQ(videoLog, (std::vector<std::string>{"Ads Video Started.", "Ads Video Completed.", "Ads Video Closed.",
                                                  "Ads Video Ready."}));
    EXPECT_FALSE(notice->isShowing());
    // The marking begins 0.4 s after the video. The two waits look just before and just after it.
    run(0.35);
    EXPECT_FALSE(layer->isMarkingBlocks());
    run(0.1);
    ASSERT_TRUE(layer->isMarkingBlocks());
    // Gives the panel time to slide in before its label is read and the board is tapped.
    run(0.6);
    EXPECT_EQ(layer->getRemainingMarksLabel()->getString(), "10");

    // Marking twice unmarks; empty cells cannot be marked.
    tap(cell(0, 0));
    // The second tap on the same block takes the mark away. The tap after it is on row 5, which is
    // empty, so the count goes back to 0 and the label to 10.
    tap(cell(0, 0));
    tap(cell(5, 5));
    EXPECT_EQ(layer->getMarkedCount(), 0);
    EXPECT_EQ(layer->getRemainingMarksLabel()->getString(), "10");
    tap(cell(0, 0));
    tap(cell(1, 1));
    EXPECT_EQ(layer->getMarkedCount(), 2);
    EXPECT_EQ(layer->getRemainingMarksLabel()->getString(), "8");
    // The marks are handed out in the order of the taps: the first one lies on the first block,
    // the second on the next.
    EXPECT_EQ(layer->getBlockMarks()[0]->position(), cell(0, 0));
    EXPECT_TRUE(layer->getBlockMarks()[1]->isVisible());

    press(layer->getBonusConfirmBtn());
    run(0.5);
    ASSERT_EQ(layer->getMainDialog()->getPopupType(), POPUP_CONFIRM_REMOVE_BLOCK);
    // Cancelling closes the popup only. The two marks must still be there, since the second
    // confirmation below breaks these blocks without marking them again.
    press(layer->getMainDialog()->getCancelBtn());
    run(0.5);
    EXPECT_TRUE(layer->isMarkingBlocks()) << "cancel goes back to marking";
    press(layer->getBonusConfirmBtn());
    run(0.5);
    press(layer->getMainDialog()->getConfirmBtn());
    run(1.0);
    EXPECT_FALSE(layer->isMarkingBlocks());
    EXPECT_EQ(manager->getGameStatus(), GAME_STATUS_PLAYING);
    // The last step had been spent, so 0 + 30 = 30.
    EXPECT_EQ(manager->getTotalStep(), 30);
    EXPECT_FALSE(manager->isAlienPiece(0, 0));
    EXPECT_FALSE(manager->isAlienPiece(1, 1));
    // The marks are reused and only hidden, so each one has to be out of sight, not just the two
    // that were placed.
    for (const auto& mark : layer->getBlockMarks())
        EXPECT_FALSE(mark->isVisible());
    EXPECT_TRUE(layer->getTopBar()->isVisible());
    drag(cell(0, 4), cell(1, 4));
    EXPECT_EQ(manager->getTotalStep(), 29) << "play goes on";
}

TEST_F(GameSceneTest, WithoutAValidMoveTheBonusNeedsAMarkAndTheSecondTimeTheScoringStartsAtOnce) {
    // A full board of alternating aliens without any move.
    std::vector<std::string> full;
    // The two patterns are shifted by two colours. No alien has a neighbour of its own colour
    // beside, above or below it, and no cell is empty to move into.
    for (int r = 0; r < 8; ++r)
        full.push_back(r % 2 ? "g1 r1 y1 b1 g1 r1" : "y1 b1 g1 r1 y1 b1");
    // Ten steps are left, so the only reason for being out of moves can be the board itself.
    play({full, 10, 0});
    ASSERT_EQ(manager->getGameStatus(), GAME_STATUS_OUT_OF_MOVES) << "a resumed board without a move";
    run(2.9);
    ASSERT_TRUE(layer->getNoticeDialog()->isShowing());
    videoReady();
    run(0.5);
    press(layer->getNoticeDialog()->getContentNode()->children().front()->children().front().get());
    watchVideo(true);
    run(1.5);
    ASSERT_TRUE(layer->isMarkingBlocks());
    // Thirty more steps would be of no use on a board without a move, so at least one block has to
    // be marked first.
    EXPECT_FALSE(layer->getBonusConfirmBtn()->isEnabled()) << "nothing to confirm without a mark";
    tap(cell(4, 4));
    EXPECT_TRUE(layer->getBonusConfirmBtn()->isEnabled());
    tap(cell(4, 4));
    EXPECT_FALSE(layer->getBonusConfirmBtn()->isEnabled()) << "unmarking the only mark";
    // Eleven taps from the left, six to a row: (0,0) to (0,5), then (1,0) to (1,4). Ten are
    // accepted and the last one is refused.
    for (int k = 0; k < 11; ++k)
        tap(cell(k / 6, k % 6));
    EXPECT_EQ(layer->getMarkedCount(), 10) << "the eleventh block cannot be marked";
    EXPECT_EQ(layer->getRemainingMarksLabel()->getString(), "0");
}

TEST_F(GameSceneTest, WithAValidMoveLeftTheBonusMayBeConfirmedWithoutMarksForThirtyStepsAndNoBreak) {
    play({SMALL_BOARD, 1, 0});
    drag(cell(0, 3), cell(0, 2));
    // The board as the last move left it. It must be the same text after the bonus.
    const std::string left = board();
    run(2.9);
    ASSERT_TRUE(layer->getNoticeDialog()->isShowing());
    videoReady();
    run(0.5);
    press(layer->getNoticeDialog()->getContentNode()->children().front()->children().front().get());
    watchVideo(true);
    // Catches the panel while it is still sliding in.
    run(0.45);
    ASSERT_TRUE(layer->isMarkingBlocks());
    EXPECT_TRUE(layer->getBonusConfirmBtn()->isEnabled()) << "a valid move is left";
    // Two separate switches: enabled says that confirming is allowed, touch enabled says that the
    // button can be pressed yet. During the slide the first is on and the second off.
    EXPECT_FALSE(layer->getBonusConfirmBtn()->isTouchEnabled()) << "the button waits while the panel slides in";
    run(0.45);
    EXPECT_TRUE(layer->getBonusConfirmBtn()->isTouchEnabled());
    press(layer->getBonusConfirmBtn());
    run(0.5);
    ASSERT_EQ(layer->getMainDialog()->getPopupType(), POPUP_CONFIRM_REMOVE_BLOCK);
    press(layer->getMainDialog()->getConfirmBtn());
    run(0.6);
    EXPECT_FALSE(layer->isMarkingBlocks());
    EXPECT_EQ(manager->getGameStatus(), GAME_STATUS_PLAYING);
    EXPECT_EQ(manager->getTotalStep(), 30);
    EXPECT_EQ(board(), left) << "nothing breaks";
    EXPECT_FALSE(layer->getBonusPanel()->isVisible());
    // The top bar left for the bonus panel and has to return to exactly the place it had before.
    EXPECT_EQ(layer->getTopBar()->position(), Game::SCREEN_CENTER + eng::Vec2(0, 415));
}

TEST_F(GameSceneTest, RunningOutOfStepsWithTheItemBarOpenOrComingInBringsTheTopBarBack) {
    // The last step is spent this long after the item button: the bar is waiting for the top bar
    // to leave, sliding in, or in place.
    for (const double opened : {0.0, 0.3, 0.6}) {
        SCOPED_TRACE(opened);
        play({SMALL_BOARD, 1, 0, 0, 2});
        // The item button is pressed first and the last step spent afterwards, so the bar's way in
        // and the end of the game overlap in three different ways.
        press(layer->getTopBar()->getItemBtn());
        run(opened);
        drag(cell(0, 3), cell(0, 2));
        ASSERT_EQ(manager->getGameStatus(), GAME_STATUS_OUT_OF_MOVES);
        run(0.6);
        EXPECT_FALSE(layer->getItemBar()->isVisible());
        EXPECT_TRUE(layer->getTopBar()->isVisible());
        EXPECT_EQ(layer->getTopBar()->position(), Game::SCREEN_CENTER + eng::Vec2(0, 415));
        runUntilOver();
        run(0.6);
        // A slide that was still waiting when the game ended must have been called off, or the
        // item bar would appear later over the result.
        EXPECT_FALSE(layer->getItemBar()->isVisible()) << "nor does it come back over the result";
    }
}

TEST_F(GameSceneTest, TheResultShowsTheCoinsDoublesThemOnceByVideoAndLeadsToTheLevelPopup) {
    // A score of 400000 to begin with, so that the result is worth coins and the doubling can be
    // seen. Two used bonuses mean that no offer comes.
    play({SMALL_BOARD, 1, 0, 400000, 2});
    drag(cell(0, 3), cell(0, 2));
    ASSERT_EQ(manager->getGameStatus(), GAME_STATUS_OUT_OF_MOVES);
    // Just before 2.8 s the game is still showing its notice; 0.2 s later the scoring has begun.
    run(2.7);
    EXPECT_NE(manager->getGameStatus(), GAME_STATUS_ENDING);
    run(0.2);
    EXPECT_FALSE(layer->getNoticeDialog()->isShowing()) << "no second offer";
    EXPECT_EQ(manager->getGameStatus(), GAME_STATUS_ENDING);
    // Touches during the scoring do nothing.
    const std::string scoring = board();
    drag(cell(0, 4), cell(2, 4));
    EXPECT_EQ(board(), scoring);
    runUntilOver();
    frame(1.0 / 60);

    UIDialogNode* notice = layer->getNoticeDialog();
    ASSERT_TRUE(notice->isShowing());
    EXPECT_EQ(notice->getPopupType(), POPUP_RESULT);
    const int score = manager->getScore();
    const int coins = manager->calculateCoin(score);
    // With no coins the popup would have no double-coins button, and the checks below would have
    // nothing to work on.
    ASSERT_GT(coins, 0);
    EXPECT_EQ(layer->getResultCoinLabel()->getString(), "+" + std::to_string(coins));
    EXPECT_EQ(layer->getRankingLabel()->getString(), "World Ranking   ???");
    ASSERT_NE(newBestMark(), nullptr) << "the score beats the best of 0";
    EXPECT_EQ(newBestMark()->position(), eng::Vec2(115, 95));
    EXPECT_EQ(DataManager::getInstance()->loadData("KEY_GAME_RESULT_COUNT", 0, true), 1);
    // The rank arrives after the popup has opened.
    manager->onGameCenterRankRetrieved(GameManager::LEADERBOARD_HIGHEST_SCORE, 42);
    frame(1.0 / 60);
    EXPECT_EQ(layer->getRankingLabel()->getString(), "World Ranking   42");
    // Read with the popup already open, so the video is expected to add `coins` exactly once more
    // while the label goes to twice the amount.
    const int balance = manager->getCoin();

    // At the peak of its pulse the double-coins button stays clear of the ranking and the coins.
    eng::Button* twice = layer->getDoubleCoinsBtn();
    // Runs until the pulsing button is near its largest, for at most 120 frames or two seconds.
    // The overlap has to be checked there, where the button takes the most room.
    for (int i = 0; i < 120 && twice->scale() < 1.29f; ++i)
        frame(1.0 / 60);
    ASSERT_GE(twice->scale(), 1.29f);
    EXPECT_FALSE(worldBox(*twice).intersects(worldBox(*layer->getRankingLabel())));
    EXPECT_FALSE(worldBox(*twice).intersects(worldBox(*layer->getResultCoinLabel())));

    videoReady();
    run(0.5);
    press(layer->getDoubleCoinsBtn());
    watchVideo(true);
    EXPECT_EQ(manager->getCoin(), balance + coins);
    EXPECT_EQ(layer->getResultCoinLabel()->getString(), "+" + std::to_string(2 * coins));
    EXPECT_FALSE(layer->getDoubleCoinsBtn()->isVisible());
    // The network reports a close once more without a press before it. The reward of the earlier
    // video must not be paid again.
    interstitials->listener->onClose("Rewarded-Video");
    frame(1.0 / 60);
    EXPECT_EQ(manager->getCoin(), balance + coins) << "a later close without a new press adds nothing";

    press(notice->getCloseBtn());
    // The label belonged to the result's content. The scene has to forget it when that content
    // goes, since a late rank would otherwise be written into it.
    EXPECT_EQ(layer->getRankingLabel(), nullptr);
    run(0.5);
    ASSERT_TRUE(notice->isShowing());
    EXPECT_EQ(notice->getPopupType(), POPUP_LEVEL);
    EXPECT_FALSE(notice->getCloseBtn()->isVisible()) << "the close waits for the bar";
    run(8);
    EXPECT_FALSE(layer->getLevelUpPanel()->isMovingProgressBar());
    EXPECT_TRUE(notice->getCloseBtn()->isVisible());
    press(notice->getCloseBtn());
    run(0.5);
    EXPECT_FALSE(notice->isShowing());
    EXPECT_TRUE(layer->getTopBar()->getRetryBtn()->isVisible());
    // One scene on the stack means that nothing was pushed on top of the game.
    EXPECT_EQ(eng::Director::instance().sceneCount(), 1u) << "no ending below level 10";
}

TEST_F(GameSceneTest, EveryThirdResultShowsAnInterstitialAndAZeroCoinResultHasNoVideoButton) {
    // Two results are already counted, so the one below is the third.
    game->setGameResultCount(2);
    // A fatal failure inside a helper ends only the helper. This wrapper ends the test too, before
    // it uses a popup that did not open.
    ASSERT_NO_FATAL_FAILURE(playToAnEmptyResult());
    EXPECT_EQ(layer->getResultCoinLabel()->getString(), "+0");
    // For 0 coins the button is not created at all, where after a doubling it is only hidden.
    EXPECT_EQ(layer->getDoubleCoinsBtn(), nullptr);
    EXPECT_EQ(newBestMark(), nullptr) << "a score equal to the best is no new best";
    const auto shown = [this] {
        // Counts the calls instead of looking at the last one, so a second interstitial would be
        // noticed as well.
        return std::count(interstitials->calls.begin(), interstitials->calls.end(), "show Static-Interstitial");
    };
    // The interstitial comes 0.4 s after the result. These waits look on either side of it.
    run(0.35);
    EXPECT_EQ(shown(), 0);
    run(0.1);
    EXPECT_EQ(shown(), 1) << "the third result";
    EXPECT_EQ(DataManager::getInstance()->loadData("KEY_GAME_RESULT_COUNT", 0, true), 3);
}

TEST_F(GameSceneTest, AResultCountAtTheLargestValueStaysThere) {
    // One more result would overflow the counter, so it must stay at the largest int both in
    // memory and in the store.
    game->setGameResultCount(INT_MAX);
    ASSERT_NO_FATAL_FAILURE(playToAnEmptyResult());
    EXPECT_EQ(game->getGameResultCount(), INT_MAX);
    EXPECT_EQ(DataManager::getInstance()->loadData("KEY_GAME_RESULT_COUNT", 0, true), INT_MAX);
}

TEST_F(GameSceneTest, LevelTenPushesTheEndingOnceAndItsReturnFadesFromWhite) {
    PlayerLevelManager& levels = *manager->getPlayerLevelManager();
    // One point less than level 10 needs, so whatever the first game scores takes the player over
    // the line.
    levels.addScore(PlayerLevelManager::calculateTotalScore(10) - 1);
    // The first round reaches level 10 and sees the ending. The second plays another game at level
    // 10 and must not see it again.
    for (int round = 0; round < 2; ++round) {
        play({SMALL_BOARD, 1, 0, 5000, 2});
        drag(cell(0, 3), cell(0, 2));
        run(3);
        runUntilOver();
        run(0.5);
        press(layer->getNoticeDialog()->getCloseBtn());
        run(0.5);
        run(8);
        press(layer->getNoticeDialog()->getCloseBtn());
        ASSERT_EQ(levels.getLevel(), 10);
        run(0.45);
        // In the second round an extra second passes, longer than the first round's ending took to
        // come to the front.
        if (round == 1) {
            run(1);
            EXPECT_EQ(runningLayer(), layer) << "the ending is shown once";
            EXPECT_TRUE(layer->getTopBar()->getRetryBtn()->isVisible());
            break;
        }
        EXPECT_TRUE(layer->isEndingPushed());
        EXPECT_TRUE(layer->getBlackCover()->isVisible());
        run(0.6);
        // The ending is pushed on top and not put in place of the game. The game's scene stays on
        // the stack, so `layer` remains valid and the story can return to it.
        EXPECT_EQ(runningLayer(), nullptr) << "the ending is in front";
        EXPECT_EQ(eng::Director::instance().sceneCount(), 2u);
        EXPECT_TRUE(DataManager::getInstance()->loadData("KEY_IS_SHOWN_ENDING", false, true));
        // The story pops itself at its end.
        for (double t = 0; t < EndingScene::LENGTH + 1 && runningLayer() != layer; t += 1.0 / 60)
            frame(1.0 / 60);
        // The loop above allows one second more than the story's length, so this also fails if the
        // story does not end by itself.
        ASSERT_EQ(runningLayer(), layer);
        EXPECT_FALSE(layer->isEndingPushed());
        EXPECT_TRUE(layer->getWhiteCover()->isVisible());
        // The return begins fully white, in the first frame in which the game is back in front.
        EXPECT_EQ(layer->getWhiteCover()->opacity(), 255);
        run(0.6);
        EXPECT_FALSE(layer->getWhiteCover()->isVisible());
        EXPECT_TRUE(layer->getTopBar()->getRetryBtn()->isVisible()) << "the end-of-game menu is where it was";
        EXPECT_EQ(AudioManager::getInstance()->currentBgm().second, "sounds/bgm/ingame_loop.mp3");
        // The per-frame update runs again: the free-coin timer counts down.
        manager->resetFreeCoinTimer();
        // A second of play has to take at least half a second off the timer. If the update had
        // stayed paused after the return, the timer would stand still.
        const float timer = manager->getFreeCoinTimer();
        run(1);
        EXPECT_LT(manager->getFreeCoinTimer(), timer - 0.5f);
        EXPECT_NE(layer->getLevelUpPanel(), nullptr) << "the panel was kept while the story ran";
    }
}

// ---- Home and retry -------------------------------------------------------------------------

TEST_F(GameSceneTest, HomeAsksDuringAGameSavesItAndTheTitleFollowsOneSecondIntoTheExit) {
    play({SMALL_BOARD, 30, 0});
    drag(cell(0, 3), cell(0, 2));
    const std::string moved = board();
    eng::EventDispatcher::instance().keyReleased(static_cast<int>(eng::KeyCode::Back));
    // Longer than the one second the way home takes, so an exit started by the back key would have
    // shown by now.
    run(1.2);
    EXPECT_EQ(runningLayer(), layer) << "the back key does nothing";
    EXPECT_FALSE(layer->getMainDialog()->isShowing());
    press(layer->getTopBar()->getHomeBtn());
    run(0.5);
    ASSERT_EQ(layer->getMainDialog()->getPopupType(), POPUP_CONFIRM_HOME);
    press(layer->getMainDialog()->getConfirmBtn());
    // The game is saved as soon as the player confirms, before the exit has run, so closing the
    // app during the exit loses nothing.
    EXPECT_EQ(DataManager::getInstance()->loadData("KEY_BOARD_CURR_DATA_STRING", std::string(), true), moved);
    EXPECT_EQ(DataManager::getInstance()->loadData("KEY_BOARD_GAME_STATUS", -1, true), 0) << "a game to continue";
    // The title comes one second after the confirmation: at 0.9 s the game is still in front, and
    // 0.2 s later the title is.
    run(0.9);
    EXPECT_NE(runningLayer(), nullptr);
    run(0.2);
    eng::Scene* running = eng::Director::instance().runningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(running->childByName("title"), nullptr);
}

TEST_F(GameSceneTest, RetryOnAFinishedGameAsksThenStartsAFreshGameWithoutDropIn) {
    game->setIsShownReview(true); // no review prompt
    play({SMALL_BOARD, 1, 0, 0, 2});
    finishGame();
    press(layer->getTopBar()->getRetryBtn());
    run(0.5);
    ASSERT_EQ(layer->getMainDialog()->getPopupType(), POPUP_CONFIRM_NEW_GAME);
    // Kept only to be compared. The old scene may be gone when the new one runs, so nothing is
    // called through it.
    GameScene* old = layer;
    press(layer->getMainDialog()->getConfirmBtn());
    run(0.5);
    GameScene* fresh = runningLayer();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(manager->getGameStatus(), GAME_STATUS_PLAYING);
    EXPECT_FALSE(fresh->getTouchCover()->isVisible()) << "no drop-in";
}

TEST_F(GameSceneTest, AGameResumedDuringItsFinalScoringTakesNoTouchUntilTheResult) {
    // Saved in the middle of the scoring with no steps and 100 points. The scene goes on with the
    // scoring at once, and both the board and the bar must refuse touches from the start.
    saveGame({SMALL_BOARD, 0, 0, 100, 2, GAME_STATUS_ENDING});
    start(true, false);
    ASSERT_EQ(manager->getGameStatus(), GAME_STATUS_ENDING);
    drag(cell(0, 4), cell(2, 4));
    press(layer->getTopBar()->getAddStepBtn());
    EXPECT_FALSE(layer->getMainDialog()->isShowing());
    EXPECT_FALSE(manager->isAlienPiece(2, 4)) << "no piece moves while the board is scored";
    runUntilOver();
    frame(1.0 / 60);
    EXPECT_TRUE(layer->getNoticeDialog()->isShowing());
    EXPECT_FALSE(layer->getDimCover()->isVisible());
}

// Resumed from the title where its steps ran out, or during its final scoring, a game waits for
// its board to drop in: the notice and the offer, or the scoring and the result, come over a
// board that shows, under a top bar in its place, and take the first touch.
TEST_F(GameSceneTest, AGameResumedAtItsEndWaitsForTheDropInAndThenTakesTouchesAtOnce) {
    for (const GameStatus status : {GAME_STATUS_OUT_OF_MOVES, GAME_STATUS_ENDING}) {
        SCOPED_TRACE(status);
        // One bonus used still leaves one, so the out-of-moves round ends in the offer while the
        // other ends in the result.
        saveGame({SMALL_BOARD, 0, 0, 100, 1, status});
        start(true, true);
        const double t0 = clock->monotonicSeconds();
        UIDialogNode* notice = layer->getNoticeDialog();
        // A tenth of a second before the board is ready. Nothing of the ending may have started
        // yet.
        run(5.3);
        EXPECT_EQ(manager->getGameStatus(), status);
        EXPECT_EQ(manager->getScore(), 100) << "nothing is scored before the board shows";
        EXPECT_EQ(layer->getEffectArmature()->getAnimation()->currentMovementID(), "");
        EXPECT_FALSE(notice->isShowing());

        // Waits for whichever popup the status leads to, for at most 30 s after the start.
        while (!notice->isShowing() && clock->monotonicSeconds() - t0 < 30)
            frame(1.0 / 60);
        ASSERT_TRUE(notice->isShowing());
        if (status == GAME_STATUS_OUT_OF_MOVES) {
            EXPECT_EQ(notice->getPopupType(), POPUP_VIDEO_STEP);
            // The drop-in takes 5.4 s and the notice the usual 2.8 s after it, so the offer is due
            // 8.2 s after the start.
            EXPECT_NEAR(clock->monotonicSeconds() - t0, 5.4 + 2.8, 0.05) << "the no-step notice runs on the board";
        } else {
            EXPECT_EQ(notice->getPopupType(), POPUP_RESULT);
            EXPECT_GT(manager->getScore(), 100);
        }
        EXPECT_EQ(layer->getTopBar()->position(), Game::SCREEN_CENTER + eng::Vec2(0, 415))
            << "the top bar stands where it always does";
        EXPECT_FALSE(layer->getTouchCover()->isVisible());
        // Lets the popup finish opening. The next touch is the first one after the drop-in, and it
        // must reach the close button.
        run(0.45);
        press(notice->getCloseBtn());
        EXPECT_FALSE(notice->isShowing()) << "the popup takes the first touch";
    }
}

TEST_F(GameSceneTest, TheDueReviewPromptComesBeforeTheTitleOrTheNewGameWhateverTheAnswer) {
    struct Case {
        const char* name;
        bool retry;   // otherwise home
        bool confirm; // the review popup's answer
    };
    const Case cases[] = {{"home, rate", false, true},
                          {"home, not now", false, false},
                          {"retry, rate", true, true},
                          {"retry, not now", true, false}};
    for (const Case& c : cases) {
        // Each case marks the prompt as shown, both in the game and in the store, so both are put
        // back before the next one.
        game->setIsShownReview(false);
        game->setGameResultCount(2); // this game's result is the third
        DataManager::getInstance()->saveData("KEY_IS_SHOWN_REVIEW", false, true);
        play({SMALL_BOARD, 1, 0, 0, 2});
        finishGame();
        GameScene* finished = layer;
        UIDialogNode* dialog = layer->getMainDialog();
        if (c.retry) {
            press(layer->getTopBar()->getRetryBtn());
            run(0.5);
            // Retry asks for confirmation first and the review comes after it. Home on a finished
            // game leads to the review at once.
            ASSERT_EQ(dialog->getPopupType(), POPUP_CONFIRM_NEW_GAME) << c.name;
            press(dialog->getConfirmBtn());
            run(0.5);
        } else {
            press(layer->getTopBar()->getHomeBtn());
            run(0.1);
        }
        ASSERT_TRUE(dialog->isShowing()) << c.name;
        ASSERT_EQ(dialog->getPopupType(), POPUP_REVIEW) << c.name;
        // The popup's tag tells the two ways apart, 7 after retry and 2 after home, and the answer
        // is followed by the matching scene.
        EXPECT_EQ(dialog->getTag(), c.retry ? 7 : 2);
        // Saved when the popup opens and not when it is answered, so closing the app with the
        // popup on screen does not bring it back.
        EXPECT_TRUE(DataManager::getInstance()->loadData("KEY_IS_SHOWN_REVIEW", false, true));
        run(0.5);
        press(c.confirm ? dialog->getConfirmBtn() : dialog->getCancelBtn());
        run(0.3);
        EXPECT_EQ(runningLayer(), finished) << c.name << ": the answer is followed 0.4 s later";
        // With the 0.3 s before it this makes 1.6 s, enough for the 0.4 s after the answer and the
        // one second of the way home.
        run(1.3);
        eng::Scene* running = eng::Director::instance().runningScene();
        ASSERT_NE(running, nullptr);
        if (c.retry) {
            ASSERT_NE(runningLayer(), nullptr) << c.name;
            EXPECT_NE(runningLayer(), finished) << c.name;
            EXPECT_EQ(manager->getGameStatus(), GAME_STATUS_PLAYING);
        } else {
            EXPECT_NE(running->childByName("title"), nullptr) << c.name;
        }
        EXPECT_FALSE(game->canShowReview()) << "asked once";
    }
}

// The shop only borrows the dim cover. Closed while the game is in play it lifts the cover;
// closed after the last step or while the board is scored it leaves the board and the bars
// blocked, so the scoring counts every alien and nothing is charged meanwhile.
TEST_F(GameSceneTest, TheShopClosedAfterTheLastStepLeavesTheBoardAndTheBarsBlocked) {
    struct Case {
        const char* name;
        // The notice runs until 2.8 s after the last move, so 0.5 falls into the notice and 3.0
        // into the scoring.
        double openAt; // seconds after the move, -1 before it
        bool blocked;
    };
    const Case cases[] = {
        {"in play", -1, false},
        {"the out-of-steps notice", 0.5, true},
        {"the final scoring", 3.0, true},
    };
    // Four rows of aliens that do not combine, and no bonus left: the last step starts the scoring.
    const std::vector<std::string> rows = {
        ".  .  .  .  .  .", "g1 r1 y1 b1 g1 r1", ".  .  .  .  .  .", "b1 g1 r1 y1 b1 g1",
        ".  .  .  .  .  .", "y1 b1 g1 r1 y1 b1", ".  .  .  .  .  .", "r1 y1 b1 g1 r1 y1",
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two steps: one for the move that can be undone and one to run out with. The 100 coins
        // would pay for an undo if the button could be reached.
        play({rows, 2, 100, 0, 2});
        drag(cell(0, 0), cell(1, 0)); // leaves a step to undo
        if (c.openAt >= 0) {
            drag(cell(2, 0), cell(3, 0));
            ASSERT_EQ(manager->getGameStatus(), GAME_STATUS_OUT_OF_MOVES);
            run(c.openAt);
        }
        // Opens the shop through its handler, because the cover keeps the button from being
        // pressed after the last step.
        layer->shopBtnCallback(nullptr);
        run(0.5);
        press(layer->getShopPanel()->getCloseBtn());
        run(0.5);
        // The shop uses the cover too. Closing it may lift the cover only if the game is still in
        // play.
        EXPECT_EQ(layer->getDimCover()->isVisible(), c.blocked);
        press(layer->getTopBar()->getUndoBtn());
        EXPECT_EQ(layer->getMainDialog()->isShowing(), !c.blocked);
        if (!c.blocked) continue;
        runUntilOver();
        // Four rows of six make 24 aliens of level 1. The full sum shows that none was moved,
        // combined or undone while the shop was open.
        EXPECT_EQ(manager->getScore(), 24 * PuzzleGame::calculatePieceScore(1, 1, 1));
        EXPECT_EQ(manager->getCoin(), 100);
    }
}

// However the player asks for it again, a result's coins are doubled once.
TEST_F(GameSceneTest, TheResultsCoinsAreDoubledOnceHoweverOftenTheVideoIsAskedFor) {
    // Two ways to ask twice: both requests before the first video has run, or the second after the
    // reward has been paid.
    for (const bool sameFrame : {false, true}) {
        SCOPED_TRACE(sameFrame ? "both presses before the video" : "the second press after the reward");
        play({SMALL_BOARD, 1, 100, 400000, 2});
        drag(cell(0, 3), cell(0, 2));
        runUntilOver();
        run(0.5);
        const int coins = manager->calculateCoin(manager->getScore());
        ASSERT_GT(coins, 0);
        const int balance = manager->getCoin();
        const auto videos = [this] {
            return std::count(interstitials->calls.begin(), interstitials->calls.end(), "show Rewarded-Video");
        };
        const auto before = videos();
        videoReady();
        // Calls the handler directly, because a second request must be possible in the same frame
        // and also when the button is hidden.
        layer->videoBtnCallback(layer->getDoubleCoinsBtn());
        if (sameFrame) layer->videoBtnCallback(layer->getDoubleCoinsBtn());
        watchVideo(true);
        if (!sameFrame) {
            layer->videoBtnCallback(layer->getDoubleCoinsBtn());
            EXPECT_EQ(videos() - before, 1) << "no second video";
        }
        // Any further video asked for runs to its reward too.
        for (auto n = videos() - before; n > 1; --n) {
            interstitials->listener->onDisplay("Rewarded-Video");
            interstitials->listener->onReward("Rewarded-Video", 1);
            interstitials->listener->onClose("Rewarded-Video");
            frame(1.0 / 60);
        }
        EXPECT_EQ(manager->getCoin(), balance + coins);
        EXPECT_EQ(DataManager::getInstance()->loadData("KEY_COIN", 0, true), balance + coins);
        EXPECT_EQ(layer->getResultCoinLabel()->getString(), "+" + std::to_string(2 * coins));
    }
}

TEST_F(GameSceneTest, ACoinPackBoughtInTheShopReachesTheBalanceAndTheBarsWhenTheOverlayIsDone) {
    play({SMALL_BOARD, 30, 3});
    press(layer->getTopBar()->getShopBtn());
    run(0.5);
    EXPECT_EQ(layer->getDimCover()->opacity(), 200);
    press(layer->getShopPanel()->getCoinPackBtn(1));
    ASSERT_FALSE(store->asked.empty());
    EXPECT_EQ(store->asked.back(), IAP_COIN_NAME_ARRAY[1]);
    // The store's answer is given by hand. The coins are added when the purchase overlay has
    // finished, so time has to pass before the balance is read.
    store->listener->onPurchaseSuccess(product(IAP_COIN_NAME_ARRAY[1]));
    run(0.5);
    EXPECT_FALSE(game->getIAPNode()->hasDoneCallback()) << "the overlay has handed back";
    EXPECT_EQ(manager->getCoin(), 3 + IAP_COIN_QTY_ARRAY[1]);
    // The label follows the balance with a delay, so it gets three seconds before its text is
    // compared.
    run(3);
    EXPECT_EQ(layer->getTopBar()->getCoinLabel()->getString(), std::to_string(3 + IAP_COIN_QTY_ARRAY[1]));
    press(layer->getShopPanel()->getRestoreBtn());
    EXPECT_EQ(store->asked.back(), "restore");
}

TEST_F(GameSceneTest, AStatusChangeAfterTheSceneHasGoneReachesNoOne) {
    play({SMALL_BOARD, 30, 0});
    // A weak pointer, so that the test itself does not keep the scene alive.
    std::weak_ptr<eng::Node> gone = layer->self();
    layer = nullptr;
    eng::Director::instance().reset(); // the scene goes without taking the board away
    // Without this the test would prove nothing: a scene still held somewhere would simply receive
    // the change.
    ASSERT_TRUE(gone.expired());
    // The game outlives its scene. If the scene had not signed off when it was destroyed, this
    // change would call into freed memory.
    manager->setGameStatus(GAME_STATUS_OVER);
    EXPECT_EQ(manager->getGameStatus(), GAME_STATUS_OVER);
}

// ---- Pictures -------------------------------------------------------------------------------

/// A hidden window of any frame size whose context shares the tests' textures, for pictures of
/// other screen shapes.
class SizedView final : public eng::GLView {
public:
    // SDL shares textures with whichever context is current when the new one is created, so the
    // tests' context is made current first. If a step fails, `context` stays null and ready() says
    // so.
    SizedView(int width, int height) : width(width), height(height) {
        uitest::OffscreenView::instance().makeCurrent();
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
        window = SDL_CreateWindow("sized", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
        // The attribute holds for every context created later, so it is switched off again right
        // after use.
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    }
    // The context goes before the window it belongs to. The tests' own context is made current
    // last, so that drawing can go on after this view.
    ~SizedView() override {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        uitest::OffscreenView::instance().makeCurrent();
    }
    bool ready() const { return context != nullptr; }
    eng::Size frameSize() const override { return {float(width), float(height)}; }
    // Drawable and frame are the same size, so one point of the frame is one pixel of the picture.
    eng::Size drawableSize() const override { return frameSize(); }
    void makeCurrent() override { SDL_GL_MakeCurrent(window, context); }
    // The window is hidden, so there is nothing to present.
    void swapBuffers() override {}

private:
    int width, height;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

TEST_F(GameSceneTest, TheBoardAndBarsFitATallPhoneAndATablet) {
    struct Case {
        const char* name;
        int width, height;
        eng::ResolutionPolicy policy;
    };
    // With a fixed width of 640 the first screen becomes 1280 points high, since 640 * 2160 / 1080
    // = 1280. With a fixed height of 1024 the second becomes 768 points wide.
    const Case cases[] = {{"1080x2160", 1080, 2160, eng::ResolutionPolicy::FixedWidth},
                          {"768x1024", 768, 1024, eng::ResolutionPolicy::FixedHeight}};
    for (const Case& c : cases) {
        SizedView view(c.width, c.height);
        ASSERT_TRUE(view.ready()) << SDL_GetError();
        eng::Director& director = eng::Director::instance();
        // The scenes of the view before must go while their context still exists, and before the
        // director is given another view.
        director.reset();
        view.makeCurrent();
        view.setDesignResolution({640, 1024}, c.policy);
        director.setView(&view);
        // The facade measures the screen when it is built, as at start-up.
        Game::destroyInstance();
        // The facade was destroyed just above, so both the fixture's pointers to it and to its
        // manager have to be replaced before anything uses them.
        game = Game::getInstance();
        manager = game->getGameManager();
        game->setupUIClassObject();
        const eng::Rect visible = director.visibleRect();
        EXPECT_EQ(Game::SCREEN_SIZE.x, visible.size.width) << c.name;
        saveGame({SMALL_BOARD, 25, 40, 98765, 0});
        start(true, false);
        run(0.5);
        shoot(std::string("game_playing_") + c.name);
        // The bar stands above the board where the screen has room for it, else at its usual place.
        const float h = layer->getTopBar()->contentSize().height;
        const float y = layer->getTopBar()->position().y;
        EXPECT_LE(y + h / 2, Game::SCREEN_SIZE.y) << c.name;
        // The tablet keeps the design height of 1024, which leaves no room to spare, so the bar
        // stays at 415 above the centre.
        if (c.height == 1024) {
            EXPECT_EQ(y, Game::SCREEN_CENTER.y + 415) << c.name;
        } else {
            EXPECT_GT(y, Game::SCREEN_CENTER.y + 415) << c.name << ": a tall screen lifts the bar";
        }
        press(layer->getTopBar()->getShopBtn());
        run(0.6);
        shoot(std::string("game_shop_") + c.name);
        // `view` is destroyed at the end of this round, so the scene drawn in it has to go first.
        director.reset();
    }
    // The director still points at the last view of the loop, which no longer exists. The tests'
    // own view is put back for the tear-down and the tests that follow.
    eng::Director::instance().setView(&uitest::OffscreenView::instance());
}

/// Every resource asked for and not found, one "kind name" a line.
std::string missing() {
    // An empty text means that everything was found. Otherwise the list is printed with the failed
    // check, so the names can be read there.
    std::string list;
    for (const eng::Missing::Entry& e : eng::Missing::all())
        list += e.kind + " " + e.name + "\n";
    return list;
}

TEST_F(GameSceneTest, TheBonusHintsLinesKeepApartInEveryLanguage) {
    const std::pair<int, const char*> languages[] = {{eng::Language::English, "en"},
                                                     {eng::Language::Japanese, "ja"},
                                                     {eng::Language::ChineseTraditional, "zh"},
                                                     {eng::Language::ChineseSimplified, "cn"}};
    for (const auto& [language, code] : languages) {
        // This helper only knows Japanese or not. The exact language is set after it, so that the
        // two Chinese cases are not left in English.
        useLanguage(language == eng::Language::Japanese);
        app.setLanguageCode(language);
        saveGame({SMALL_BOARD, 5, 0, 0, 0});
        start(true, false);
        // Opens the marking page directly, without playing the game to its last step.
        layer->showBonusSelectBlockPage();
        run(0.8);
        const eng::Label& hint = *layer->getBonusHintLabel();
        ASSERT_FALSE(hint.getString().empty()) << code;
        const auto& lines = hint.layout().lines;
        // Ideographs and kana fill nearly all of their square: lines of them closer than the
        // font's size touch, and the hint's pitch is held at 18 points.
        bool ideographs = false;
        // Code points from 0x3000 upwards take in the kana and the ideographs. English letters lie
        // far below, so the English hint is not held to the line distance.
        for (const auto& line : lines)
            for (char32_t ch : line.text)
                ideographs = ideographs || ch >= 0x3000;
        // Starts at the second line and compares each line with the one before it. The condition
        // also ends the loop at once for a hint without ideographs.
        for (size_t i = 1; i < lines.size() && ideographs; ++i)
            EXPECT_GE(lines[i].baseline - lines[i - 1].baseline, hint.fontSize())
                << code << ": \"" << hint.getString() << "\" draws its lines over each other";
        EXPECT_LE(hint.layout().textSize.width, 110) << code << ": " << hint.getString();
        shoot(std::string("game_marking_hint_") + code);
    }
}

TEST_F(GameSceneTest, EveryStateDrawsInEnglishAndJapanese) {
    // Forgets what earlier tests could not find, so the list checked at the end of each round
    // comes from these pictures.
    eng::Missing::clear();
    for (const bool japanese : {false, true}) {
        const std::string lang = japanese ? "_ja" : "_en";
        useLanguage(japanese);
        // Twenty-one steps, so that the first move below brings up the twenty-step announcement
        // for its picture.
        saveGame({SMALL_BOARD, 21, 12, 401234, 0});
        start(true, true);
        run(2.5);
        shoot("game_dropin" + lang);
        // Together with the 2.5 s before the picture this makes 5.5 s, when the drop-in is over
        // and the board takes the move.
        run(3.0);
        drag(cell(0, 3), cell(0, 2));
        run(0.6);
        shoot("game_20_steps" + lang);
        run(2.5);
        shoot("game_playing" + lang);

        openItemBar();
        const eng::Vec2 from = layer->getItemBar()->getItemPosition(ITEM_TYPE_BREAK, PIECE_COLOR_NONE);
        down(from);
        slide(from, cell(1, 1));
        shoot("game_item_drag" + lang);
        // The item is held over the board only for the picture. Cancelling the touch leaves the
        // coins, the steps and the board as they were, and the item bar stays open to be closed
        // next.
        eng::EventDispatcher::instance().touchCancelled(1, cell(1, 1));
        press(layer->getItemBar()->getCloseBtn());
        run(0.6);

        press(layer->getTopBar()->getShopBtn());
        run(0.6);
        shoot("game_shop" + lang);
        press(layer->getShopPanel()->getCloseBtn());
        run(0.6);

        press(layer->getTopBar()->getAddStepBtn());
        run(0.6);
        shoot("game_confirm_steps" + lang);
        press(layer->getMainDialog()->getCancelBtn());
        run(0.6);

        // Out of steps: the notice, the offer, the marking.
        while (manager->getTotalStep() > 0) {
            // Spends the remaining steps through the skip button and its popup, which leaves the
            // board unmoved and works however many steps are left.
            press(layer->getTopBar()->getSkipStepBtn());
            run(0.5);
            press(layer->getMainDialog()->getConfirmBtn());
            run(0.5);
        }
        // With the half second that ends the loop this is 0.8 s after the last step, while the
        // notice plays. The 2.5 s after the picture lead past 2.8 s to the offer.
        run(0.3);
        shoot("game_no_step" + lang);
        run(2.5);
        shoot("game_bonus_offer" + lang);
        press(layer->getNoticeDialog()->getCloseBtn());
        run(0.5);
        EXPECT_EQ(manager->getGameStatus(), GAME_STATUS_ENDING) << "declining the offer scores the board";
        runUntilOver();
        run(0.6);
        shoot("game_result" + lang);
        press(layer->getNoticeDialog()->getCloseBtn());
        // One second in, the level popup is open and its bar may still be moving. The eight
        // seconds after the picture let the bar finish, so that the close button is there to
        // press.
        run(1.0);
        shoot("game_level" + lang);
        run(8);
        press(layer->getNoticeDialog()->getCloseBtn());
        run(1.0);
        shoot("game_over_menu" + lang);

        // The block marking, on a fresh game.
        saveGame({SMALL_BOARD, 5, 0, 0, 0});
        start(true, false);
        // Shows the marking page without a video, on a game that still has steps, since only its
        // look matters here.
        layer->showBonusSelectBlockPage();
        run(0.8);
        tap(cell(0, 0));
        tap(cell(1, 1));
        shoot("game_marking" + lang);
        EXPECT_TRUE(missing().empty()) << missing();
    }
}

} // namespace
