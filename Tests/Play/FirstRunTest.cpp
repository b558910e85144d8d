// A new player's first runs: the splash, the opening story, the twelve tutorial steps and the
// title, closed half-way and started again, played by the mouse alone.
#include "Play/Journey.h"

namespace {

using play::Journey;

class FirstRun : public Journey {
protected:
    /// Every alien the player has discovered, as "colour_level" words, from the saved game data.
    static std::string discoveries() {
        const GameManager* game = Game::getInstance()->getGameManager();
        std::string found;
        for (int colour = 0; colour < GameConstant::COLOR_COUNT; ++colour)
            for (int level = 1; level <= GameConstant::MAX_ALIEN_LEVEL; ++level)
                if (game->isDiscoveredAlien(static_cast<GameConstant::PieceColor>(colour), level))
                    found += std::to_string(colour) + "_" + std::to_string(level) + " ";
        return found;
    }
};

TEST_F(FirstRun, TeachesTheGameOnceAndLeavesThePlayersOwnThingsAlone) {
    launch({"--set", "KEY_COIN=777"});
    const std::string marksBefore = discoveries();

    // Closed during the opening story: the next run plays it again from the start.
    EXPECT_EQ(pastTheSplash(), "opening");
    ok("wait 3");
    end();
    launch();
    EXPECT_EQ(pastTheSplash(), "opening");
    shot("opening");
    ASSERT_TRUE(waitForScene("tutorial", 120)) << "the opening never ended";

    // The first step: a wrong piece and a wrong target are refused and cost nothing.
    waitForFinger(15);
    TutorialScene* layer = tutorialScene();
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->getStep(), 0);
    const std::string board = ok("state")["board"].GetString();
    const int steps = number("steps");
    dragAlong({tutorialCell({0, 1}), tutorialCell({2, 0})}); // not the piece the finger shows
    dragAlong({tutorialCell({3, 5}), tutorialCell({6, 0})}); // the right piece onto the wrong one
    EXPECT_EQ(ok("state")["board"].GetString(), board);
    EXPECT_EQ(number("steps"), steps);
    EXPECT_EQ(tutorialScene()->getStep(), 0);
    shot("tutorial0");

    // Closed during the tutorial: the next run skips the opening and starts the tutorial over.
    followUntilStep(3, 60);
    EXPECT_EQ(tutorialScene()->getStep(), 3);
    end();
    launch();
    EXPECT_EQ(pastTheSplash(), "tutorial");
    waitForFinger(15);
    EXPECT_EQ(tutorialScene()->getStep(), 0);

    // Through every step; at the first item step the wrong item and the wrong cell are refused.
    followUntilStep(7, 120);
    ASSERT_EQ(tutorialScene()->getStep(), 7);
    waitForFinger(10);
    ok("press btn_item.png");
    ok("wait 1");
    layer = tutorialScene();
    ASSERT_EQ(layer->getItemBar()->position(), layer->getBarShownPosition());
    const std::string itemBoard = ok("state")["board"].GetString();
    dragAlong({tutorialPoint(
                   layer->getItemBar()->getItemPosition(GameConstant::ITEM_TYPE_DNA, GameConstant::PIECE_COLOR_GREEN)),
               tutorialCell({2, 2})});
    dragAlong({tutorialPoint(layer->getItemBar()->getItemPosition(GameConstant::ITEM_TYPE_LEVEL_UP,
                                                                  GameConstant::PIECE_COLOR_NONE)),
               tutorialCell({6, 5})});
    EXPECT_EQ(ok("state")["board"].GetString(), itemBoard);
    EXPECT_EQ(tutorialScene()->getStep(), 7);
    shot("tutorial7");

    std::vector<int> seen;
    for (double spent = 0; spent < 240 && scene() == "tutorial"; spent += 0.6) {
        const int step = followTheFinger();
        if (seen.empty() || seen.back() != step) seen.push_back(step);
    }
    ASSERT_EQ(scene(), "title") << "stuck at step " << (tutorialScene() ? tutorialScene()->getStep() : -1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 7);
    EXPECT_EQ(seen.back(), TutorialScene::LAST_STEP);
    ok("wait 2");
    shot("title");

    // The player's own coins, discoveries and (absent) saved game are as they were.
    EXPECT_STREQ(ok("get KEY_COIN")["value"].GetString(), "777");
    EXPECT_EQ(discoveries(), marksBefore);
    EXPECT_FALSE(Game::getInstance()->getGameManager()->hasSavedRecord());
    EXPECT_EQ(ok("state")["missing"].Size(), 0u) << text(ok("state")["missing"]);

    // The next run goes straight to the title, and what was saved says the same.
    end();
    launch();
    EXPECT_EQ(pastTheSplash(), "title");
    EXPECT_EQ(discoveries(), marksBefore);
    EXPECT_FALSE(Game::getInstance()->getGameManager()->hasSavedRecord());
}

} // namespace
