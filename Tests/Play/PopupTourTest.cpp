// A second tour, of what the first one leaves out: the splash and both stories, every tutorial
// page, every popup of the title and of a game's end, and each of the host's sheets, in every
// language and on a phone, a tall phone and a tablet. Every resource the game asks for is
// found, and a screenshot of each stop is left in the build folder to be looked at.
#include "Harness/Monkey.h"
#include "Play/Journey.h"

#include "Scenes/TitleScene.h"
#include "UI/PlayerLevelBarImage.h"
#include "UI/UIPlayerLevelInformNode.h"

#include <set>

namespace {

using play::Journey;

struct Stop {
    const char* language;
    const char* frame;
    friend void PrintTo(const Stop& s, std::ostream* out) { *out << s.language << "_" << s.frame; }
};

class PopupTour : public Journey, public ::testing::WithParamInterface<Stop> {
protected:
    /// Starts the game in the tour's language and screen size, with these saved values.
    void start(const std::vector<std::string>& sets) {
        std::vector<std::string> args{"--language", GetParam().language, "--frame", GetParam().frame};
        for (const std::string& set : sets) {
            args.emplace_back("--set");
            args.push_back(set);
        }
        launch(args);
    }
    void stop(const std::string& name) {
        shot(std::string("popups-") + GetParam().language + "-" + GetParam().frame + "-" + name);
    }
    /// Waits for a host sheet of this kind, looks at it and leaves it by `button`.
    void visitSheet(const std::string& kind, const std::string& name, const std::string& button = "host.cancel") {
        ASSERT_TRUE(waitUntil([&] { return sheet() == kind; }, 5)) << name << ": " << sheet();
        ok("wait 0.5");
        stop(name);
        pressWhenShown(button);
        ok("wait 0.5");
    }
    void expectNothingMissing() {
        const auto state = ok("state");
        EXPECT_EQ(state["missing"].Size(), 0u) << text(state["missing"]);
    }
    /// From the title into the saved game, which the title offers to continue.
    void continueSavedGame() {
        pressWhenShown("btn_play_large.png");
        ASSERT_TRUE(waitForPopup(GameConstant::POPUP_CONFIRM_CONTINUE, 2)) << popup();
        pressWhenShown("btn_confirm.png");
        ASSERT_TRUE(waitForScene("game", 10)) << scene();
        ok("wait 6");
    }
    /// Shoots a story every `every` seconds until it leaves for `next`.
    void watchStory(const std::string& story, const std::string& next, double every, double longest) {
        int n = 0;
        for (double t = 0; t < longest && scene() == story; t += every) {
            stop(story + std::to_string(n++));
            ok("wait " + std::to_string(every));
        }
        EXPECT_TRUE(waitForScene(next, 5)) << story << " did not end: " << scene();
    }
};

// A first run: the splash, the opening story and every page of the tutorial, up to the title.
TEST_P(PopupTour, TheSplashTheOpeningAndEveryTutorialPage) {
    start({});
    ok("wait 0.5");
    stop("splash");
    if (sheet() == "dialog") visitSheet("dialog", "sheet-dialog");
    ASSERT_TRUE(waitForScene("opening", 5)) << scene();
    watchStory("opening", "tutorial", 7, 60);

    std::set<int> pages;
    for (double spent = 0; spent < 300 && scene() == "tutorial"; spent += 0.6) {
        TutorialScene* layer = tutorialScene();
        if (layer && layer->getPageDialog()->isShowing() && !pages.count(popup()) && popup() >= 0) {
            const int page = popup();
            pages.insert(page);
            ok("wait 0.6");
            stop("tutorial-page" + std::to_string(page));
        }
        if (layer && layer->getStep() == 4 && !pages.count(-4)) {
            pages.insert(-4); // a step in the middle, with the finger showing
            stop("tutorial-step4");
        }
        followTheFinger();
    }
    ASSERT_EQ(scene(), "title");
    for (int page : {GameConstant::POPUP_TUTORIAL01, GameConstant::POPUP_TUTORIAL02, GameConstant::POPUP_TUTORIAL03,
                     GameConstant::POPUP_TUTORIAL04, GameConstant::POPUP_TUTORIAL05, GameConstant::POPUP_TUTORIAL06})
        EXPECT_TRUE(pages.count(page)) << "page " << page << " never showed";
    expectNothingMissing();
}

// The title's own popups and the sheets it opens: the review prompt, the free coins and their
// video, the leaderboard, the store, the opening replayed, and both questions of a saved game.
TEST_P(PopupTour, TheTitlesPopupsAndSheets) {
    std::vector<std::string> sets = harness::advancedPlayerSets(20); // a saved game to continue
    sets.emplace_back("KEY_GAME_RESULT_COUNT=3");
    start(sets);
    ASSERT_EQ(pastTheSplash(), "title");
    ASSERT_TRUE(waitForPopup(GameConstant::POPUP_REVIEW, 3)) << popup();
    ok("wait 1.2"); // the menu's slide-in blocks touches for its first second
    stop("review");
    closePopup();
    ok("wait 4"); // the menu rests, then the free-coin character walks in

    stop("title-free-coins");
    pressWhenShown("UI/bg/bg_black.png"); // the character's hit area
    ASSERT_TRUE(waitForPopup(GameConstant::POPUP_VIDEO_COIN, 2)) << popup();
    ok("wait 0.6");
    stop("free-coins");
    pressWhenShown("btn_video_play.png");
    ASSERT_TRUE(waitUntil([&] { return sheet() == "video"; }, 3)) << sheet();
    ok("wait 2");
    stop("sheet-video");
    ok("wait 5"); // to the end of the sample video
    pressWhenShown("host.ok");
    visitSheet("message", "sheet-message-free-coins", "host.ok");

    pressWhenShown("btn_leaderboard.png");
    visitSheet("leaderboard", "sheet-leaderboard", "host.ok");
    EXPECT_EQ(sheet(), "");

    pressWhenShown("btn_shop.png");
    ok("wait 4");
    pressWhenShown("btn_iap02.png");
    visitSheet("store", "sheet-store");
    ok("wait 1");
    stop("shop-after-purchase");
    pressWhenShown("btn_home.png");
    ok("wait 4");

    tapFirst<PlayerLevelBarImage>();
    ok("wait 4");
    stop("level-page");
    {
        auto* title = dynamic_cast<TitleScene*>(drive::shownScene()->childByName("title").get());
        ASSERT_TRUE(title);
        const eng::Vec2 replay = drive::worldCentre(*title->getLevelPage()->getOpeningBtn());
        touch("down", replay);
        touch("up", replay);
    }
    ASSERT_TRUE(waitForScene("opening", 3)) << scene();
    ok("wait 3");
    stop("opening-replayed");
    ASSERT_TRUE(waitForScene("title", 60)) << scene();
    ok("wait 0.2");
    stop("back-from-replay");
    ok("wait 1");
    pressWhenShown("btn_home.png");
    ok("wait 4");

    pressWhenShown("btn_play_large.png");
    ASSERT_TRUE(waitForPopup(GameConstant::POPUP_CONFIRM_CONTINUE, 2)) << popup();
    ok("wait 0.6");
    stop("continue");
    closePopup();
    ASSERT_TRUE(waitForPopup(GameConstant::POPUP_CONFIRM_NEW_GAME_OVER_SAVE, 2)) << popup();
    ok("wait 0.6");
    stop("new-over-saved");
    pressWhenShown("btn_confirm.png");
    ASSERT_TRUE(waitForPopup(GameConstant::POPUP_LOADING, 2)) << popup();
    ok("wait 1");
    stop("loading");
    ASSERT_TRUE(waitForScene("game", 10)) << scene();
    ok("wait 6");
    stop("game-start");

    // The sample banner's notice breaks after its pause, not inside a word.
    bool broken = false;
    const auto state = ok("state");
    for (const auto& label : state["labels"].GetArray()) {
        const std::string words = label.GetString();
        broken = broken || words.find("\u2014\n") != std::string::npos || words.find("\uFF1A\n") != std::string::npos;
    }
    EXPECT_TRUE(broken) << text(state["labels"]);
    expectNothingMissing();
}

// A game's end, from its last step: the no-step notice, the bonus and its video, the marked
// blocks, the result with its pulse, the interstitial, double coins, the share sheet, the level
// popup, the end-of-game menu, the ending story, and the restart and review questions.
TEST_P(PopupTour, TheEndOfAGameWithEveryPopupOnTheWay) {
    std::vector<std::string> sets = harness::advancedPlayerSets(1);
    for (std::string& set : sets)
        if (set.rfind("KEY_PLAYER_TOTAL_SCORE=", 0) == 0) set = "KEY_PLAYER_TOTAL_SCORE=84690000";
    sets.emplace_back("KEY_GAME_RESULT_COUNT=2");
    start(sets);
    ASSERT_EQ(pastTheSplash(), "title");
    ok("wait 2");
    continueSavedGame();

    pressWhenShown("frame_coins.png"); // the top bar's coin display opens the shop
    ok("wait 4");
    stop("game-shop");
    pressWhenShown("btn_item_bar_close.png");
    ok("wait 4");

    // The last step skipped: no steps are left.
    pressWhenShown("btn_step_skip.png");
    ASSERT_TRUE(waitForPopup(GameConstant::POPUP_CONFIRM_SKIP_STEP, 2)) << popup();
    pressWhenShown("btn_confirm.png");
    ASSERT_TRUE(waitUntil([&] { return number("status") == GameConstant::GAME_STATUS_OUT_OF_MOVES; }, 2))
        << text(ok("state"));
    ok("wait 1");
    stop("no-step-notice");
    ASSERT_TRUE(waitForPopup(GameConstant::POPUP_VIDEO_STEP, 5)) << popup();
    ok("wait 0.6");
    stop("bonus-offer");
    pressWhenShown("btn_video_play.png");
    ASSERT_TRUE(waitUntil([&] { return sheet() == "video"; }, 3)) << sheet();
    ok("wait 5");
    pressWhenShown("host.ok");
    ASSERT_TRUE(waitUntil([&] { return popup() < 0; }, 3)) << popup();
    ok("wait 1");
    for (const auto& [row, col] : std::vector<std::pair<int, int>>{{0, 0}, {3, 3}, {7, 5}}) {
        touch("down", cellPoint(row, col));
        touch("up", cellPoint(row, col));
        ok("wait 0.1");
    }
    stop("bonus-marking");
    pressWhenShown("btn_confirm.png");
    ASSERT_TRUE(waitForPopup(GameConstant::POPUP_CONFIRM_REMOVE_BLOCK, 2)) << popup();
    ok("wait 0.6");
    stop("remove-blocks");
    pressWhenShown("btn_confirm.png");
    ok("wait 2");

    // Thirty more steps, skipped one by one, to the second end of steps and the final scoring.
    for (int i = 0; i < 40 && number("status") == GameConstant::GAME_STATUS_PLAYING; ++i) {
        pressWhenShown("btn_step_skip.png");
        if (!waitForPopup(GameConstant::POPUP_CONFIRM_SKIP_STEP, 2)) break;
        pressWhenShown("btn_confirm.png");
        ok("wait 0.8");
    }
    ASSERT_TRUE(waitForPopup(GameConstant::POPUP_RESULT, 60)) << popup();
    visitSheet("interstitial", "sheet-interstitial");
    {
        // The double-coins button at the peak of its pulse.
        const eng::Button* twice = drive::frontButton(drive::shownScene(), "btn_video_play_2x_coin.png");
        ASSERT_TRUE(twice);
        for (int frame = 0; frame < 150 && twice->scale() < 1.29f; ++frame)
            ok("wait 0.0166");
        EXPECT_GE(twice->scale(), 1.29f);
        stop("result-pulse");
    }
    pressWhenShown("btn_video_play_2x_coin.png");
    ASSERT_TRUE(waitUntil([&] { return sheet() == "video"; }, 3)) << sheet();
    ok("wait 5");
    pressWhenShown("host.ok");
    ok("wait 1");
    stop("result-doubled");
    pressWhenShown("btn_share.png");
    visitSheet("share", "sheet-share");

    pressWhenShown("btn_popup_close.png");
    ASSERT_TRUE(waitForPopup(GameConstant::POPUP_LEVEL, 2)) << popup();
    ok("wait 1");
    stop("level-up-filling");
    pressWhenShown("btn_popup_close.png", 20); // shown once the bar has stopped
    ok("wait 0.2");
    stop("level-up-closing");
    ASSERT_TRUE(waitForScene("ending", 5)) << "level 10 did not lead to the ending: " << scene();
    watchStory("ending", "game", 8, 100);
    ok("wait 1");
    stop("end-menu");

    pressWhenShown("btn_retry.png");
    ASSERT_TRUE(waitForPopup(GameConstant::POPUP_CONFIRM_NEW_GAME, 2)) << popup();
    ok("wait 0.6");
    stop("restart");
    pressWhenShown("btn_confirm.png");
    ASSERT_TRUE(waitForPopup(GameConstant::POPUP_REVIEW, 2)) << popup();
    ok("wait 0.6");
    stop("review-in-game");
    closePopup();
    ok("wait 6");
    stop("new-game");
    expectNothingMissing();
}

std::vector<Stop> stops() {
    std::vector<Stop> out;
    for (const char* language : {"en", "ja", "zh"})
        for (const char* frame : {"640x1024", "1080x2160", "768x1024"})
            out.push_back({language, frame});
    out.push_back({"cn", "640x1024"});
    out.push_back({"fr", "640x1024"});
    return out;
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndScreens, PopupTour, ::testing::ValuesIn(stops()), [](const auto& info) {
    std::string name = std::string(info.param.language) + "_" + info.param.frame;
    std::replace(name.begin(), name.end(), 'x', '_');
    return name;
});

} // namespace
