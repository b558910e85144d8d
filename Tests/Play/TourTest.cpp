// A tour of every scene and popup in each language the game speaks: every resource it asks for
// is found, and a screenshot of each stop is left in the build folder to be looked at.
#include "Play/Journey.h"

#include "UI/PlayerLevelBarImage.h"

namespace {

using play::Journey;

class Tour : public Journey, public ::testing::WithParamInterface<const char*> {
protected:
    void stop(const std::string& name) { shot(std::string("tour-") + GetParam() + "-" + name); }

    /// Opens a popup with a button, looks at it and closes it.
    void visitPopup(const std::string& button, int kind, const std::string& name) {
        pressWhenShown(button);
        EXPECT_TRUE(waitForPopup(kind, 2)) << name << ": " << popup();
        ok("wait 0.6");
        stop(name);
        closePopup();
    }
};

TEST_P(Tour, EveryScreenAndPopupFindsAllItAsksFor) {
    launch({"--language", GetParam(), "--set", "KEY_IS_SHOWN_OPENING=1", "--set", "KEY_IS_SHOWN_TUTORIAL=1"});
    ASSERT_EQ(pastTheSplash(), "title");
    ok("wait 2");
    stop("title");

    visitPopup("btn_help.png", GameConstant::POPUP_CONFIRM_TUTORIAL, "help");

    pressWhenShown("btn_shop.png");
    ok("wait 4"); // the title's panels slide for 3 s after 1 s
    stop("shop");
    pressWhenShown("btn_home.png"); // the shop over the title closes by its home button
    ok("wait 4");

    tapFirst<PlayerLevelBarImage>();
    ok("wait 4");
    stop("levels");
    pressWhenShown("btn_home.png");
    ok("wait 4");

    pressWhenShown("btn_collection.png");
    ASSERT_TRUE(waitForScene("album", 5)) << scene();
    ok("wait 2");
    stop("album1");
    pressWhenShown("btn_page_switch.png");
    ok("wait 1.5");
    stop("album2");
    pressWhenShown("btn_home.png");
    ASSERT_TRUE(waitForScene("title", 5)) << scene();
    ok("wait 2");

    pressWhenShown("btn_play_large.png");
    ASSERT_TRUE(waitForScene("game", 10)) << scene();
    ok("wait 6");
    stop("game");
    pressWhenShown("btn_item.png");
    ok("wait 1.5");
    stop("items");
    pressWhenShown("btn_popup_close.png");
    ok("wait 1.5");
    visitPopup("btn_step_add.png", GameConstant::POPUP_CONFIRM_ADD_STEP, "addstep");
    const auto move = findMove(); // undo needs a move to take back
    ASSERT_TRUE(move);
    dragCells(*move);
    ok("wait 1.5");
    visitPopup("btn_step_return.png", GameConstant::POPUP_CONFIRM_RESTORE_STEP, "undo");
    visitPopup("btn_step_skip.png", GameConstant::POPUP_CONFIRM_SKIP_STEP, "skip");
    visitPopup("btn_home.png", GameConstant::POPUP_CONFIRM_HOME, "home");
    EXPECT_EQ(scene(), "game");

    const auto state = ok("state");
    EXPECT_EQ(state["missing"].Size(), 0u) << text(state["missing"]);
}

INSTANTIATE_TEST_SUITE_P(Languages, Tour, ::testing::Values("en", "ja", "zh", "cn", "fr"));

} // namespace
