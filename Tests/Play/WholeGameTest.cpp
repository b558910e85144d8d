// A whole game played with the mouse, from the title to the result and the level bar, with the
// bonus video, the cleared blocks, the shop's sandbox store, and a quit and continue on the way.
#include "Play/Journey.h"

#include "Engine/Widgets/PageView.h"
#include "Scenes/AlbumScene.h"
#include "UI/PlayerLevelBarImage.h"
#include "UI/UIAlbumAlienInformNode.h"

namespace {

using play::Journey;

class WholeGame : public Journey {
protected:
    /// Touches the title's level bar, which opens the level page.
    void tapFirstLevelBar() {
        PlayerLevelBarImage* bar = nullptr;
        const std::function<void(eng::Node&)> walk = [&](eng::Node& node) {
            if (bar || !node.isVisible()) return;
            bar = dynamic_cast<PlayerLevelBarImage*>(&node);
            for (const auto& child : node.children())
                walk(*child);
        };
        walk(*drive::shownScene());
        ASSERT_TRUE(bar);
        touch("down", drive::worldCentre(*bar));
        touch("up", drive::worldCentre(*bar));
    }

    /// A player who has seen the opening and the tutorial.
    void launchReturningPlayer() { launch({"--set", "KEY_IS_SHOWN_OPENING=1", "--set", "KEY_IS_SHOWN_TUTORIAL=1"}); }

    /// From the title into a game scene that takes touches.
    void playFromTitle(bool continueSaved) {
        ASSERT_EQ(scene(), "title");
        ok("wait 2"); // the fade and the menu's slide-in
        pressWhenShown("btn_play_large.png");
        if (continueSaved) {
            ASSERT_TRUE(waitForPopup(GameConstant::POPUP_CONFIRM_CONTINUE, 2)) << popup();
            pressWhenShown("btn_confirm.png");
        }
        ASSERT_TRUE(waitForScene("game", 10)) << scene();
        ok("wait 6"); // the drop-in of the board and the bars
    }

    /// Makes moves until the game leaves play or `moves` were made. Each move costs one step
    /// (a combination may give steps back), and the score never falls.
    int playMoves(int moves) {
        int made = 0;
        while (made < moves && number("status") == GameConstant::GAME_STATUS_PLAYING) {
            const auto move = findMove();
            if (!move) {
                // A full board waiting for its drop: the player skips a step.
                const int steps = number("steps");
                pressWhenShown("btn_step_skip.png");
                EXPECT_TRUE(waitForPopup(GameConstant::POPUP_CONFIRM_SKIP_STEP, 2)) << popup();
                pressWhenShown("btn_confirm.png");
                ok("wait 1");
                EXPECT_EQ(number("steps"), steps - 1);
                ++made;
                continue;
            }
            const int score = number("score");
            const std::string before = ok("state")["board"].GetString();
            dragCells(*move);
            ok("wait 1.2");
            EXPECT_NE(ok("state")["board"].GetString(), before) << "the move did nothing";
            EXPECT_GE(number("score"), score);
            ++made;
        }
        return made;
    }
};

TEST_F(WholeGame, FromTheTitleToTheResultWithAQuitAndTheBonusOnTheWay) {
    launchReturningPlayer();
    ASSERT_EQ(pastTheSplash(), "title");
    playFromTitle(false);
    ASSERT_EQ(number("status"), GameConstant::GAME_STATUS_PLAYING);
    const int startSteps = number("steps");
    const int startCoins = number("coins");
    ASSERT_GT(startSteps, 0);

    // A few moves, then the game is closed as a killed process ends.
    ASSERT_EQ(playMoves(5), 5);
    EXPECT_GT(number("score"), 0) << "five moves made no combination";
    const std::string board = ok("state")["board"].GetString();
    const int steps = number("steps");
    const int score = number("score");
    EXPECT_LT(steps, startSteps);
    end();

    // Continuing later finds the very same game.
    launch();
    ASSERT_EQ(pastTheSplash(), "title");
    playFromTitle(true);
    EXPECT_EQ(ok("state")["board"].GetString(), board);
    EXPECT_EQ(number("steps"), steps);
    EXPECT_EQ(number("score"), score);
    shot("game");

    // Out of steps: the bonus video is offered, watched on the sandbox sheet, and clears blocks.
    playMoves(1000);
    ASSERT_EQ(number("status"), GameConstant::GAME_STATUS_OUT_OF_MOVES) << number("steps");
    ASSERT_TRUE(waitForPopup(GameConstant::POPUP_VIDEO_STEP, 10)) << popup();
    pressWhenShown("btn_video_play.png");
    ASSERT_TRUE(waitUntil([&] { return sheet() == "video"; }, 2)) << sheet();
    ok("wait 5");
    pressWhenShown("host.ok");
    ASSERT_TRUE(waitUntil([&] { return popup() < 0; }, 3)) << popup();
    ok("wait 1");

    // Three blocks marked (one marked twice is unmarked again) and cleared.
    for (const auto& [row, col] : std::vector<std::pair<int, int>>{{0, 0}, {3, 3}, {3, 3}, {3, 3}, {7, 5}}) {
        touch("down", cellPoint(row, col));
        touch("up", cellPoint(row, col));
        ok("wait 0.1");
    }
    pressWhenShown("btn_confirm.png");
    ASSERT_TRUE(waitForPopup(GameConstant::POPUP_CONFIRM_REMOVE_BLOCK, 2)) << popup();
    ok("wait 0.5");
    shot("blocks");
    pressWhenShown("btn_confirm.png");
    ok("wait 2");
    GameManager* game = Game::getInstance()->getGameManager();
    EXPECT_FALSE(game->getBoardManager().getPiece(0, 0));
    EXPECT_FALSE(game->getBoardManager().getPiece(3, 3));
    EXPECT_FALSE(game->getBoardManager().getPiece(7, 5));
    EXPECT_EQ(number("status"), GameConstant::GAME_STATUS_PLAYING);
    EXPECT_EQ(popup(), -1);

    // Out of steps again: the offer is declined, the aliens are scored and the result shows.
    playMoves(1000);
    ASSERT_NE(number("status"), GameConstant::GAME_STATUS_PLAYING);
    if (waitForPopup(GameConstant::POPUP_VIDEO_STEP, 8)) pressWhenShown("btn_popup_close.png");
    ASSERT_TRUE(waitForPopup(GameConstant::POPUP_RESULT, 60)) << popup() << " " << number("status");
    ok("wait 1");
    shot("result");
    EXPECT_EQ(number("status"), GameConstant::GAME_STATUS_OVER);
    const int finalScore = number("score");
    EXPECT_GT(finalScore, score);
    const int earned = game->calculateCoin(finalScore);
    const auto resultState = ok("state"); // the labels below live in this document
    const auto labels = resultState["labels"].GetArray();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const rapidjson::Value& l) {
        return l.GetString() == "+" + std::to_string(earned);
    })) << text(ok("state")["labels"]);
    EXPECT_GE(number("coins"), startCoins + earned); // combinations paid coins too

    // The result closes onto the level bar, which fills by the game's score.
    pressWhenShown("btn_popup_close.png");
    ASSERT_TRUE(waitForPopup(GameConstant::POPUP_LEVEL, 3)) << popup();
    ok("wait 4");
    shot("level");
    EXPECT_NE(text(ok("state")["labels"]).find("\"Next\""), std::string::npos) << text(ok("state")["labels"]);
    EXPECT_STREQ(ok("get KEY_PLAYER_TOTAL_SCORE")["value"].GetString(), std::to_string(finalScore).c_str());
    pressWhenShown("btn_popup_close.png");
    ASSERT_TRUE(waitUntil([&] { return popup() < 0; }, 3)) << popup();

    ok("wait 3"); // the bars slide to the final menu
    shot("final");

    // Home to the title; the coins and the finished game are kept over a restart, and play
    // starts a new game without asking to continue.
    pressWhenShown("btn_home.png");
    ASSERT_TRUE(waitForScene("title", 5)) << scene() << " " << popup();
    ok("wait 4");

    // Coins bought in the title's shop through the sandbox store sheet.
    const int coinsBefore = number("coins");
    pressWhenShown("btn_shop.png");
    ok("wait 4"); // the panel slides in
    pressWhenShown("btn_iap01.png");
    ASSERT_TRUE(waitUntil([&] { return sheet() == "store"; }, 3)) << sheet();
    shot("store");
    pressWhenShown("host.ok");
    EXPECT_TRUE(waitUntil([&] { return number("coins") > coinsBefore; }, 5)) << number("coins");
    const int coins = number("coins");
    pressWhenShown("btn_home.png");
    ok("wait 4");
    end();
    launch();
    ASSERT_EQ(pastTheSplash(), "title");
    EXPECT_STREQ(ok("get KEY_COIN")["value"].GetString(), std::to_string(coins).c_str());
    playFromTitle(false);
    EXPECT_EQ(number("status"), GameConstant::GAME_STATUS_PLAYING);
    EXPECT_EQ(number("score"), 0);
    EXPECT_EQ(number("steps"), startSteps);
    EXPECT_EQ(ok("state")["missing"].Size(), 0u) << text(ok("state")["missing"]);
}

/// The visible buttons with this image, in drawing order.
std::vector<eng::Button*> buttonsNamed(const std::string& name) {
    std::vector<eng::Button*> found;
    const std::function<void(eng::Node&)> walk = [&](eng::Node& node) {
        if (!node.isVisible()) return;
        if (auto* button = dynamic_cast<eng::Button*>(&node))
            if (button->normalImageName() == name) found.push_back(button);
        for (const auto& child : node.children())
            walk(*child);
    };
    walk(*drive::shownScene());
    return found;
}

TEST_F(WholeGame, TheEndingPlaysOnceAtLevelTenAndBothStoriesReplayFromTheLevelPage) {
    // A player 50,000 points short of the last level.
    launch({"--set", "KEY_IS_SHOWN_OPENING=1", "--set", "KEY_IS_SHOWN_TUTORIAL=1", "--set",
            "KEY_PLAYER_TOTAL_SCORE=84650000"});
    ASSERT_EQ(pastTheSplash(), "title");
    playFromTitle(false);
    playMoves(1000);
    if (waitForPopup(GameConstant::POPUP_VIDEO_STEP, 8)) pressWhenShown("btn_popup_close.png");
    ASSERT_TRUE(waitForPopup(GameConstant::POPUP_RESULT, 60)) << popup();
    ASSERT_GE(number("score"), 50000) << "the game did not reach the last level";
    ok("wait 1");
    pressWhenShown("btn_popup_close.png");
    ASSERT_TRUE(waitForPopup(GameConstant::POPUP_LEVEL, 3)) << popup();
    ok("wait 4");
    shot("level10");
    pressWhenShown("btn_popup_close.png");

    // The ending plays, once, and hands back a game scene that still works.
    ASSERT_TRUE(waitForScene("ending", 10)) << scene();
    EXPECT_STREQ(ok("get KEY_IS_SHOWN_ENDING")["value"].GetString(), "1");
    ok("wait 5");
    shot("ending");
    ASSERT_TRUE(waitForScene("game", 240)) << "the ending never ended";
    ok("wait 4");
    shot("after-ending");
    pressWhenShown("btn_retry.png");
    if (waitForPopup(GameConstant::POPUP_CONFIRM_NEW_GAME, 2)) pressWhenShown("btn_confirm.png");
    ASSERT_TRUE(waitUntil([&] { return number("status") == GameConstant::GAME_STATUS_PLAYING; }, 10))
        << number("status") << " " << popup();
    ok("wait 4");
    EXPECT_EQ(number("score"), 0);
    ASSERT_EQ(playMoves(3), 3);
    EXPECT_NE(scene(), "ending");

    // Home, then each story replayed from the level page returns to a level page that works.
    pressWhenShown("btn_home.png");
    ASSERT_TRUE(waitForPopup(GameConstant::POPUP_CONFIRM_HOME, 2)) << popup();
    pressWhenShown("btn_confirm.png");
    ASSERT_TRUE(waitForScene("title", 5)) << scene();
    ok("wait 4");
    tapFirstLevelBar();
    ok("wait 4");
    for (const char* story : {"opening", "ending"}) {
        const auto replays = buttonsNamed("btn_video_play.png");
        ASSERT_EQ(replays.size(), 2u) << buttonList();
        const eng::Vec2 at = drive::worldCentre(*replays[std::string(story) == "opening" ? 0 : 1]);
        touch("down", at);
        touch("up", at);
        ASSERT_TRUE(waitForScene(story, 5)) << story << ": " << scene();
        ASSERT_TRUE(waitForScene("title", 240)) << story << " never ended";
        ok("wait 2");
        shot(std::string("levels-after-") + story);
        EXPECT_EQ(buttonsNamed("btn_video_play.png").size(), 2u) << buttonList();
    }
    // The page still closes onto a working title.
    pressWhenShown("btn_home.png");
    ok("wait 4");
    pressWhenShown("btn_collection.png");
    EXPECT_TRUE(waitForScene("album", 5)) << scene();
    EXPECT_EQ(ok("state")["missing"].Size(), 0u) << text(ok("state")["missing"]);
}

} // namespace

namespace {

using play::Journey;

class Album : public Journey {
protected:
    static AlbumScene* album() {
        for (const auto& child : drive::shownScene()->children())
            if (auto* layer = dynamic_cast<AlbumScene*>(child.get())) return layer;
        return nullptr;
    }
    /// From the title to the album page of `colour`, by one swipe and then the arrows.
    void openAlbumAt(int colour) {
        pressWhenShown("btn_collection.png");
        ASSERT_TRUE(waitForScene("album", 5)) << scene();
        ok("wait 2");
        AlbumScene* layer = album();
        ASSERT_TRUE(layer);
        eng::PageView* pages = layer->getPageView();
        size_t target = 0;
        const auto holds = [&](size_t index) {
            for (const eng::Node* n = layer->getPage(colour); n; n = n->parent())
                if (n == pages->page(index)) return true;
            return false;
        };
        while (target < pages->pageCount() && !holds(target))
            ++target;
        ASSERT_LT(target, pages->pageCount());
        if (pages->currentPageIndex() < target) {
            const eng::Vec2 middle = drive::worldCentre(*pages);
            dragAlong({middle + eng::Vec2{150, 0}, middle - eng::Vec2{150, 0}});
            ok("wait 1");
        }
        for (int turns = 0; turns < 8 && pages->currentPageIndex() != target; ++turns) {
            pressWhenShown("btn_page_switch.png"); // the front-most of the two arrows points on
            ok("wait 1");
        }
        ASSERT_EQ(pages->currentPageIndex(), target);
    }
};

TEST_F(Album, AnAlienDiscoveredInPlayShowsItsMarkUntilLookedAt) {
    launch({"--set", "KEY_IS_SHOWN_OPENING=1", "--set", "KEY_IS_SHOWN_TUTORIAL=1"});
    ASSERT_EQ(pastTheSplash(), "title");
    ok("wait 2");
    pressWhenShown("btn_play_large.png");
    ASSERT_TRUE(waitForScene("game", 10));
    ok("wait 6");

    // Play until a combination makes a level-2 alien.
    int colour = -1;
    for (int moves = 0; moves < 60 && colour < 0; ++moves) {
        const auto move = findMove();
        ASSERT_TRUE(move);
        dragCells(*move);
        ok("wait 1.2");
        const BoardManager& board = Game::getInstance()->getGameManager()->getBoardManager();
        for (int r = 0; r < GameConstant::BOARD_ROWS && colour < 0; ++r)
            for (int c = 0; c < GameConstant::BOARD_COLS && colour < 0; ++c)
                if (const Piece* p = board.getPiece(r, c).get(); p && p->isAlien() && p->getLevel() == 2)
                    colour = p->getPieceColor();
    }
    ASSERT_GE(colour, 0) << "no level-2 alien was made";
    EXPECT_TRUE(
        Game::getInstance()->getGameManager()->isDiscoveredAlien(static_cast<GameConstant::PieceColor>(colour), 2));

    pressWhenShown("btn_home.png");
    ASSERT_TRUE(waitForPopup(GameConstant::POPUP_CONFIRM_HOME, 2)) << popup();
    pressWhenShown("btn_confirm.png");
    ASSERT_TRUE(waitForScene("title", 5));
    ok("wait 4");

    // In the album the new alien carries its mark until it is looked at.
    openAlbumAt(colour);
    UIAlbumAlienInformNode* page = album()->getPage(colour);
    ASSERT_TRUE(page->getNewIcon(2));
    EXPECT_TRUE(page->getNewIcon(2)->isVisible());
    shot("album-new");
    eng::Button* level2 = nullptr;
    const std::function<void(eng::Node&)> find = [&](eng::Node& node) {
        if (auto* b = dynamic_cast<eng::Button*>(&node);
            b && b->normalImageName() == "chessboard_grid.png" && b->tag() == 2)
            level2 = b;
        for (const auto& child : node.children())
            find(*child);
    };
    find(*page);
    ASSERT_TRUE(level2);
    touch("down", drive::worldCentre(*level2));
    touch("up", drive::worldCentre(*level2));
    ok("wait 0.5");
    EXPECT_FALSE(page->getNewIcon(2) && page->getNewIcon(2)->isVisible());
    EXPECT_EQ(page->getSelectedLevel(), 2);

    // After a restart the mark stays cleared and the alien stays discovered.
    end();
    launch();
    ASSERT_EQ(pastTheSplash(), "title");
    ok("wait 2");
    openAlbumAt(colour);
    page = album()->getPage(colour);
    EXPECT_FALSE(page->getNewIcon(2) && page->getNewIcon(2)->isVisible());
    EXPECT_TRUE(
        Game::getInstance()->getGameManager()->isDiscoveredAlien(static_cast<GameConstant::PieceColor>(colour), 2));
    EXPECT_EQ(ok("state")["missing"].Size(), 0u) << text(ok("state")["missing"]);
}

} // namespace
