// Two hands on the game: a finger that came down on a button before something opened over it
// (a question, a popup, a panel, the dim cover of final scoring, a host sheet, the next scene)
// does nothing when it lifts. Each script holds one finger while the other opens something.
#include "Play/Player.h"

#include "Scenes/GameScene.h"
#include "UI/PlayerLevelBarImage.h"

#include <functional>
#include <memory>
#include <sstream>

namespace {

using play::SavedGame;
using namespace GameConstant;

/// Rows 0, 2, 4 and 6 full of level-1 aliens, no two alike side by side, with three steps left.
SavedGame fourRows(int score) {
    SavedGame game;
    game.steps = 3;
    game.score = score;
    for (int row = 0; row < BOARD_ROWS; row += 2)
        for (int col = 0; col < BOARD_COLS; ++col)
            game.pieces[{row, col}] =
                SavedGame::alien((col + row / 2) % 2 == 0 ? PIECE_COLOR_RED : PIECE_COLOR_BLUE, 1);
    return game;
}

class TwoFingers : public play::Player {
protected:
    /// Runs the commands of a script, "/" between them; each must succeed.
    void script(const std::string& commands) {
        std::stringstream lines(commands);
        std::string line;
        while (std::getline(lines, line, '/')) {
            const size_t from = line.find_first_not_of(' ');
            if (from == std::string::npos) continue;
            ok(line.substr(from, line.find_last_not_of(' ') - from + 1));
        }
    }
    /// The veteran player on the title, with these further options.
    void title(std::vector<std::string> extra = {}) {
        // Each launch starts from a data folder of its own, as a first run does.
        folders.push_back(std::make_unique<test::TempFolder>());
        std::vector<std::string> args = {"--data", folders.back()->path().string(), "--set", "KEY_IS_SHOWN_OPENING=1",
                                         "--set",  "KEY_IS_SHOWN_TUTORIAL=1"};
        args.insert(args.end(), extra.begin(), extra.end());
        launch(args);
        script("wait 5 / press host.cancel / wait 2");
    }
    void titleWithSavedGame(int score = 0, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = fourRows(score).args();
        args.insert(args.end(), {"--set", "KEY_COIN=100"});
        args.insert(args.end(), extra.begin(), extra.end());
        title(args);
    }
    /// The saved game continued, the board in and the steps about to run out.
    void inTheGame(int score = 0, const std::vector<std::string>& extra = {}) {
        titleWithSavedGame(score, extra);
        script("press btn_play_large.png / wait 1 / press btn_confirm.png / wait 16");
        ASSERT_EQ(scene(), "game");
    }
    /// The steps skipped to their end, each with its question answered.
    void skipTheSteps() {
        for (int i = 0; i < 3; ++i)
            script("press btn_step_skip.png / wait 0.5 / press btn_confirm.png / wait 0.5");
    }
    /// "X Y" of the middle of the front-most shown button with this image, or of the node with
    /// this name.
    static std::string at(const std::string& image) {
        const eng::Node* node = drive::frontButton(drive::shownScene(), image);
        const std::function<const eng::Node*(const eng::Node&)> named = [&](const eng::Node& n) -> const eng::Node* {
            if (n.name() == image) return &n;
            for (const auto& child : n.children())
                if (const eng::Node* found = named(*child)) return found;
            return nullptr;
        };
        if (!node && drive::shownScene()) node = named(*drive::shownScene());
        if (const auto* bar = dynamic_cast<const PlayerLevelBarImage*>(node)) node = bar->getPressButton();
        EXPECT_TRUE(node) << image;
        if (!node) return "0 0";
        const eng::Vec2 p = drive::worldCentre(*node);
        return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
    }

    std::vector<std::unique_ptr<test::TempFolder>> folders;
};

} // namespace

TEST_F(TwoFingers, PlayHeldUnderTheTutorialQuestionStartsNoGame) {
    title();
    script("down 320 469 1 / press btn_help.png / wait 1 / up 320 469 1 / wait 8");
    EXPECT_EQ(scene(), "title");
    EXPECT_EQ(popup(), POPUP_CONFIRM_TUTORIAL);
    EXPECT_TRUE(isShown("btn_confirm.png")) << "the question keeps its buttons";
}

// The image of the button held, or the point where the finger rests.
class TwoFingersHeld : public TwoFingers, public ::testing::WithParamInterface<const char*> {};

TEST_P(TwoFingersHeld, AMenuButtonHeldUnderTheTutorialQuestionOpensNothingUnderIt) {
    title();
    const std::string point = at(GetParam());
    script("down " + point + " 1 / press btn_help.png / wait 1 / up " + point + " 1 / wait 3");
    EXPECT_EQ(scene(), "title");
    EXPECT_EQ(popup(), POPUP_CONFIRM_TUTORIAL);
    EXPECT_TRUE(isShown("btn_play_large.png")) << "the menu stays";
}

INSTANTIATE_TEST_SUITE_P(TheMenu, TwoFingersHeld, ::testing::Values("btn_collection.png", "btn_shop.png", "level_bar"));

TEST_F(TwoFingers, ShopHeldUnderTheContinueQuestionStaysShut) {
    titleWithSavedGame();
    const std::string shop = at("btn_shop.png");
    script("down " + shop + " 1 / press btn_play_large.png / wait 1 / up " + shop + " 1 / wait 3");
    EXPECT_EQ(popup(), POPUP_CONFIRM_CONTINUE);
    EXPECT_TRUE(isShown("btn_play_large.png")) << "the menu stays";
    script("press btn_confirm.png / wait 10");
    EXPECT_EQ(scene(), "game");
}

class TwoFingersAtPoint : public TwoFingers, public ::testing::WithParamInterface<const char*> {};

TEST_P(TwoFingersAtPoint, HeldWhileTheFreeCoinPopupOpensDoesNothing) {
    title();
    const std::string held = GetParam();
    script("down " + held + " 1 / down 83 244 0 / up 83 244 0 / wait 1 / up " + held + " 1 / wait 8");
    EXPECT_EQ(scene(), "title");
    EXPECT_EQ(popup(), POPUP_VIDEO_COIN);
}

// The album and play buttons.
INSTANTIATE_TEST_SUITE_P(TheMenu, TwoFingersAtPoint, ::testing::Values("276 281", "320 469"));

TEST_F(TwoFingers, TheCoinFrameHeldThroughFinalScoringOpensNoShop) {
    inTheGame();
    ok("down 503 894 1");
    skipTheSteps();
    script("wait 3.5 / press btn_popup_close.png / wait 1 / up 503 894 1 / wait 0.5");
    EXPECT_FALSE(isShown("btn_item_bar_close.png")) << "no shop over the scoring";
    send("press btn_step_return.png"); // under the dim cover: no question
    ok("wait 0.5");
    EXPECT_FALSE(isShown("btn_confirm.png")) << "an undo question over the scoring";
    send("press btn_confirm.png");
    ok("wait 20");
    EXPECT_EQ(number("score"), 24000);
    EXPECT_EQ(saved("KEY_COIN"), "100");
}

TEST_F(TwoFingers, HomeHeldThroughFinalScoringLeavesTheResultOnScreen) {
    inTheGame();
    ok("down 547 967 1");
    skipTheSteps();
    script("wait 3.5 / press btn_popup_close.png / wait 30 / up 547 967 1 / wait 3.5");
    EXPECT_EQ(scene(), "game");
    EXPECT_EQ(popup(), POPUP_RESULT);
}

TEST_F(TwoFingers, AddStepsHeldAsTheStepsRunOutOpensNoQuestionUnderTheOffer) {
    inTheGame();
    ok("down 227 897 1");
    skipTheSteps();
    script("up 227 897 1 / wait 3.5 / press btn_popup_close.png / wait 1");
    EXPECT_EQ(popup(), -1);
}

TEST_F(TwoFingers, HomeHeldWhileTheOtherFingerOpensTheShopAsksNothingOverIt) {
    inTheGame();
    script("down 547 967 1 / press frame_coins.png / wait 1 / up 547 967 1 / wait 1");
    EXPECT_TRUE(isShown("btn_item_bar_close.png")) << "the shop is open";
    EXPECT_FALSE(isShown("btn_confirm.png")) << "no home question over it";
}

TEST_F(TwoFingers, ASecondFingerOnTheDoubleCoinsButtonPlaysNoSecondVideo) {
    inTheGame(1000000);
    skipTheSteps();
    script("wait 3.5 / press btn_popup_close.png / wait 30");
    ASSERT_EQ(popup(), POPUP_RESULT);
    const std::string doubling = at("btn_video_play_2x_coin.png");
    script("down " + doubling + " 0 / up " + doubling + " 0 / down " + doubling + " 1 / wait 1");
    ASSERT_EQ(sheet(), "video");
    script("wait 5.5 / press host.ok / wait 1");
    const std::string paid = saved("KEY_COIN");
    script("up " + doubling + " 1 / wait 1");
    EXPECT_EQ(sheet(), "");
    ok("wait 6");
    EXPECT_EQ(saved("KEY_COIN"), paid);
}

TEST_F(TwoFingers, TwoPacksPressedTogetherOpenOneStoreSheet) {
    title();
    script("press btn_shop.png / wait 4");
    const std::string first = at("btn_iap01.png");
    const std::string second = at("btn_iap02.png");
    script("down " + first + " 1 / down " + second + " 2 / up " + first + " 1 / up " + second + " 2 / wait 1");
    ASSERT_EQ(sheet(), "store");
    script("press host.ok / wait 1");
    EXPECT_EQ(sheet(), "") << "no second purchase queued behind the first";
}

namespace {

/// What a player sees after a script: the scene, the popup, the host's sheet and the buttons.
struct Outcome {
    std::string text;
    bool operator==(const Outcome& other) const { return text == other.text; }
};

class EveryButton : public TwoFingers {
protected:
    /// The middle of every shown button of the scene that a finger can reach (the invisible ones
    /// of the level bar and the saucer included).
    static std::vector<std::pair<std::string, eng::Vec2>> reachable() {
        std::vector<std::pair<std::string, eng::Vec2>> out;
        const eng::Rect screen = eng::Director::instance().visibleRect();
        const std::function<void(eng::Node&)> walk = [&](eng::Node& node) {
            if (!node.isVisible()) return;
            if (auto* b = dynamic_cast<eng::Button*>(&node); b && b->isEnabled() && b->isTouchEnabled()) {
                const eng::Vec2 centre = drive::worldCentre(*b);
                if (screen.contains(centre) && b->hitTest(centre)) out.emplace_back(b->normalImageName(), centre);
            }
            for (const auto& child : node.children())
                walk(*child);
        };
        walk(*drive::shownScene());
        return out;
    }
    Outcome outcome() {
        const auto state = ok("state");
        std::string text = std::string(state["scene"].GetString()) + " popup " +
                           std::to_string(state["popup"].GetInt()) + " sheet '" + state["sheet"].GetString() + "'";
        for (const char* member : {"coins", "steps", "board"})
            text += std::string(" ") + member + " " + PlayTest::text(state[member]);
        // The blocks marked for the bonus, which the board does not show.
        if (eng::Scene* shown = drive::shownScene())
            for (const auto& child : shown->children())
                if (const auto* game = dynamic_cast<const GameScene*>(child.get()); game && game->isMarkingBlocks())
                    text += " marked " + std::to_string(game->getMarkedCount());
        for (const auto& [name, at] : reachable())
            text += " " + name;
        return {text};
    }
    static std::string point(eng::Vec2 p) {
        return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
    }
    /// For each opener: what it opens alone, then the same with a second finger held on each
    /// button of the scene (and on each of `points`, named) from before it until after; the held
    /// finger must change nothing.
    void check(const std::function<void()>& start, const std::vector<std::string>& openers,
               const std::vector<std::pair<std::string, eng::Vec2>>& points = {}) {
        start();
        auto buttons = reachable();
        buttons.insert(buttons.end(), points.begin(), points.end());
        end();
        for (const std::string& opener : openers) {
            start();
            script(opener + " / wait 1.5");
            const Outcome alone = outcome();
            end();
            for (const auto& [name, at] : buttons) {
                if (opener.find(name) != std::string::npos) continue;
                SCOPED_TRACE(name + " held while: " + opener);
                start();
                script("down " + point(at) + " 9 / " + opener + " / wait 1 / up " + point(at) + " 9 / wait 0.5");
                EXPECT_EQ(outcome().text, alone.text);
                end();
            }
        }
    }
};

} // namespace

TEST_F(EveryButton, OnTheTitleAHeldFingerActsOnNothingThatOpenedOverIt) {
    check([&] { title(); }, {"press btn_help.png", "press btn_play_large.png", "press btn_shop.png",
                             "press btn_leaderboard.png", "press btn_collection.png", "down 83 244 0 / up 83 244 0"});
}

TEST_F(EveryButton, OnTheTitleWithASavedGameAHeldFingerActsOnNothingThatOpenedOverIt) {
    check([&] { titleWithSavedGame(); }, {"press btn_play_large.png"});
}

TEST_F(EveryButton, InTheGameAHeldFingerActsOnNothingThatOpenedOverIt) {
    check([&] { inTheGame(); }, {"press btn_home.png", "press btn_step_add.png", "press btn_step_skip.png",
                                 "press btn_item.png", "press frame_coins.png", "press btn_share.png"});
}

TEST_F(EveryButton, InTheTitlesShopAndTheAlbumAHeldFingerActsOnNothingThatOpenedOverIt) {
    check(
        [&] {
            title();
            script("press btn_shop.png / wait 4");
        },
        {"press btn_iap01.png", "press btn_home.png"});
    check(
        [&] {
            title();
            script("press btn_collection.png / wait 4");
        },
        {"press btn_home.png"});
}

TEST_F(EveryButton, InTheGamesItemBarAHeldFingerActsOnNothingThatOpenedOverIt) {
    // Fewer coins than the break costs: the break dropped on the board is refused and opens the
    // shop over the bar.
    const auto itemBarOpen = [&] {
        inTheGame(0, {"--set", "KEY_COIN=10"});
        openItemBar();
    };
    itemBarOpen();
    const std::string target = point(cellPoint(0, 0));
    const std::string refused =
        "down " + point(slotPoint(5)) + " 0 / wait 0.1 / move " + target + " 0 / wait 0.1 / up " + target + " 0";
    end();
    check(itemBarOpen, {refused});
}

TEST_F(EveryButton, AtTheEndOfAGameAHeldFingerActsOnNothingThatOpenedOverIt) {
    const auto bonusOffer = [&] {
        inTheGame(1000000);
        skipTheSteps();
        ok("wait 3.5");
        ASSERT_EQ(popup(), POPUP_VIDEO_STEP);
    };
    check(bonusOffer, {"press btn_video_play.png", "press btn_popup_close.png"});
    // The block marking, two blocks marked; a finger on a block marks or unmarks it as it lifts.
    check(
        [&] {
            bonusOffer();
            script("press btn_video_play.png / wait 5.5 / press host.ok / wait 1.5");
            for (const auto& [row, col] : std::vector<std::pair<int, int>>{{0, 0}, {2, 3}})
                script("down " + point(cellPoint(row, col)) + " 0 / up " + point(cellPoint(row, col)) +
                       " 0 / wait 0.1");
            ASSERT_TRUE(isShown("btn_confirm.png")) << buttonList();
        },
        {"press btn_confirm.png"}, {{"a marked block", cellPoint(0, 0)}, {"an unmarked block", cellPoint(4, 0)}});
    check(
        [&] {
            bonusOffer();
            script("press btn_popup_close.png / wait 30");
            ASSERT_EQ(popup(), POPUP_RESULT);
        },
        {"press btn_video_play_2x_coin.png", "press btn_popup_close.png", "press btn_share.png"});
}

TEST_F(EveryButton, ClosingTheLevelPopupIntoTheEndingLeavesNothingHeldActing) {
    // The total that reaches the last level with this game's score, so the ending follows.
    check(
        [&] {
            titleWithSavedGame(1000000, {"--set", "KEY_PLAYER_TOTAL_SCORE=84690000"});
            script("press btn_play_large.png / wait 1 / press btn_confirm.png / wait 16");
            skipTheSteps();
            script("wait 3.5 / press btn_popup_close.png / wait 30 / press btn_popup_close.png / wait 20");
            ASSERT_EQ(popup(), POPUP_LEVEL);
        },
        {"press btn_popup_close.png / wait 3"});
}

TEST_F(EveryButton, InTheTutorialAHeldFingerActsOnNothingThatOpenedOverIt) {
    // A new player past the opening, at a step of the tutorial, its finger showing unless its
    // page is left open.
    const auto atStep = [&](int step, bool page = false) {
        folders.push_back(std::make_unique<test::TempFolder>());
        launch({"--data", folders.back()->path().string(), "--set", "KEY_IS_SHOWN_OPENING=1"});
        ASSERT_EQ(pastTheSplash(), "tutorial");
        followUntilStep(step, 120);
        if (page)
            ASSERT_TRUE(waitUntil([&] { return isShown("btn_popup_close.png"); }, 5)) << buttonList();
        else
            waitForFinger(10);
    };
    // Its first page and the skip step's question. At the item and skip steps the button that
    // opens is the only one that reacts, and a second finger on it is not heard while the first
    // holds it, so those steps have no pair to play.
    check([&] { atStep(2, true); }, {"press btn_popup_close.png"});
    check(
        [&] {
            atStep(9);
            script("press btn_step_skip.png / wait 1");
        },
        {"press btn_confirm.png"});
}
