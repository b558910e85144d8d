// The title menu driven by touch on the virtual clock: its layout in three languages, the slides,
// a game started new, continued or declined behind the loading page, help, album, sound, the
// notification permission, the review prompt, the free coins for a video, the shop, the level
// page and the replay of both stories.
#include "TitleSceneFixture.h"

#include "GameEngine/DataManager.h"
#include "Rules/GameConstant.h"
#include "Rules/PlayerLevelManager.h"
#include "Scenes/GameScene.h"
#include "UI/IAPNode.h"
#include "UI/PlayerLevelBarImage.h"
#include "UI/UIBackgroundNode.h"
#include "UI/UIDialogNode.h"
#include "UI/UIIAPNode.h"
#include "UI/UIPlayerLevelInformNode.h"

#include "Engine/Armature/Armature.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Missing.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <vector>

namespace {

using GameConstant::DialogPopupType;

/// The transactions committed to the settings file's write-ahead log so far: a frame whose
/// database size (its header's second word) is not zero ends a transaction.
int walCommits(const std::string& storePath) {
    // The log lies beside the settings file under the same name with "-wal" added. The stream's
    // state is not checked: a file that is absent or cannot be opened yields no bytes, and the
    // length check below then makes the count zero.
    std::ifstream wal(storePath + "-wal", std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
    if (bytes.size() < 32) return 0;
    // Words in the log's headers are big-endian. Each byte is widened to uint32_t before the
    // shift, because a plain unsigned char would be promoted to int and a high byte shifted by 24
    // could overflow it. The lambda checks no bounds, so the caller must keep at + 3 inside the
    // bytes.
    auto word = [&](size_t at) {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
               uint32_t(bytes[at + 3]);
    };
    // The third word of the 32-byte file header, at offset 8, is the page size, and a frame is a
    // 24-byte header followed by one page. With 4096-byte pages a frame takes 4120 bytes.
    const size_t frame = 24 + word(8);
    int commits = 0;
    // Frames follow the file header without gaps, so the walk starts at 32 and moves on by one
    // frame size. The bound leaves out a last frame that is not fully written. A transaction that
    // touches three pages has three frames, and just the last carries the database size, so it
    // counts once.
    for (size_t at = 32; at + frame <= bytes.size(); at += frame)
        if (word(at + 4) != 0) ++commits;
    return commits;
}

class Title : public scenetest::SceneTest {
protected:
    /// A title whose menu has slid in and come to rest.
    TitleScene* restedTitle() {
        // A new title takes the place of the running one, so node pointers from an earlier title
        // must not be used after this call. The menu is at its place by 3.05 s after opening, and
        // 3.1 s leaves a small margin. The result is null when the running scene has no title
        // layer.
        TitleScene* title = openTitle();
        run(3.1);
        return title;
    }
    // The lookup is by node name at any depth, and its result is dereferenced at once, so this is
    // for a title that is known to hold its menu.
    eng::Node& menu(TitleScene& title) { return *find(title, "menu"); }
    eng::Button& menuButton(TitleScene& title, const char* name) {
        // An ASSERT returns from its function without a value and cannot be used in one that
        // returns a reference. The EXPECT therefore puts the button's name in the report first.
        eng::Button* b = button(title, name);
        EXPECT_NE(b, nullptr) << name;
        return *b;
    }
    /// A game in progress with one step spent, saved, so that a continued game can be told from a new one.
    int saveAGame() {
        // The order matters: the step is spent before the save, so the stored game is one step
        // short of a fresh one. Tests tell the two apart by this: the returned number means the
        // game was continued, and that number plus one means a new game. Call it before the title
        // is opened.
        manager->startGame(false);
        manager->skipStepByOne();
        manager->saveData();
        EXPECT_TRUE(manager->hasSavedRecord());
        return manager->getTotalStep();
    }
    /// Frames up to just past the moment `seconds` after the last call (times measured from a press).
    void runTo(double seconds) {
        // Runs just the difference, so runTo(0.95) followed by runTo(2.95) moves the clock 2.0 s.
        // Times must not decrease between calls, and time spent through a direct run or frame is
        // not counted here.
        run(seconds - elapsed);
        elapsed = seconds;
    }
    // Zero stands for the moment of the press. A test that measures from a second press must set
    // it back to zero by hand, as the shop test does before closing the panel.
    double elapsed = 0;
};

// ---- Layout -------------------------------------------------------------------------------------

TEST_F(Title, TheMenuFitsTheScreenWithoutOverlapsInEnglishJapaneseAndChinese) {
    // The list of missing things is shared by the whole program. Emptied before the first rebuild,
    // it holds at the end what the three languages failed to find here, and nothing from earlier
    // tests.
    eng::Missing::clear();
    const std::pair<int, const char*> languages[] = {
        {eng::Language::English, "en"}, {eng::Language::Japanese, "ja"}, {eng::Language::ChineseTraditional, "zh"}};
    for (const auto& [language, code] : languages) {
        rebuildFor(language);
        // addCoin takes a difference, so subtracting the present balance sets an exact amount
        // whatever the rebuilt game started with. The manager pointer is the one rebuildFor has
        // just renewed.
        manager->addCoin(12345 - manager->getCoin());
        TitleScene* title = restedTitle();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(menu(*title).position(), eng::Vec2(0, 0));
        // The sound_off button is not in the list, because the two sound buttons take turns and
        // sound_on is the one showing while the audio is on.
        const char* parts[] = {"play", "leaderboard", "sound_on", "album", "help", "shop", "level_bar"};
        std::vector<std::pair<std::string, eng::Rect>> boxes;
        for (const char* name : parts)
            boxes.push_back({name, worldBox(*find(*title, name))});
        const eng::Rect screen{0, 0, 640, 1024};
        // Each box is tested against the screen once and against the boxes after it, so no pair is
        // tested twice. Seven parts make 21 pairs in each language.
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(inside(boxes[i].second, screen)) << code << ": " << boxes[i].first << " leaves the screen";
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].second.intersects(boxes[j].second))
                    << code << ": " << boxes[i].first << " overlaps " << boxes[j].first;
        }
        auto* coins = static_cast<eng::Label*>(find(*title, "coins"));
        EXPECT_EQ(coins->getString(), "12345") << "plain decimal";
        EXPECT_EQ(static_cast<eng::Label*>(find(*title, "ranking"))->getString(), "???");
        // The free-coin character comes in once its wait is over, which it is on a new install.
        run(3.1);
        eng::Node* character = find(*title, "free_coin");
        ASSERT_TRUE(character->isVisible());
        shoot(std::string("title-") + code);
    }
    // This stands after the language loop, so one pass reports what was missing in any of the
    // three. ADD_FAILURE does not end the test, and the whole list is printed.
    for (const auto& miss : eng::Missing::all())
        ADD_FAILURE() << "missing " << miss.kind << " " << miss.name;
}

TEST_F(Title, ASixDigitBalanceShrinksToStayClearOfTheCoinIcon) {
    rebuildFor(eng::Language::English);
    manager->addCoin(999999 - manager->getCoin());
    TitleScene* title = restedTitle();
    ASSERT_NE(title, nullptr);
    // The label is measured by its box in world space, so its scale is taken into account. Its
    // left edge must be at least 50 points from the frame's left edge, which leaves 3 points
    // beyond the icon's 47.
    const auto* coins = static_cast<eng::Label*>(find(*title, "coins"));
    EXPECT_EQ(coins->getString(), "999999");
    // The frame's coin icon ends 47 points in from its left edge.
    EXPECT_GE(worldBox(*coins).minX(), worldBox(*find(*title, "coin_frame")).minX() + 50)
        << "the balance runs into the coin icon";
    shoot("title-999999");
}

TEST_F(Title, TheFreeCoinCharacterStandsClearOfTheCoinFrameOnShortAndTallScreens) {
    // 640 by 1024 is the design; 640 by 1280 is a tall phone fitted to its width.
    for (float height : {1024.0f, 1280.0f}) {
        // Both values are set before openTitle, because the title is built there and the positions
        // checked below follow from them. The centre must stay half of the size, 512 or 640 high.
        Game::SCREEN_SIZE = {640, height};
        Game::SCREEN_CENTER = {320, height / 2};
        TitleScene* title = openTitle();
        run(6.2); // the menu rests, then the character walks in
        eng::Node* group = find(*title, "free_coin");
        ASSERT_TRUE(group->isVisible());
        // The character stands at an offset from the screen's centre, not from its corner. That
        // gives x = 85 on both screens, and y = 250 at a height of 1024 or 378 at 1280.
        EXPECT_NEAR(group->position().x, 320 - 235, 0.5f);
        EXPECT_NEAR(group->position().y, height / 2 - 262, 0.5f);
        // The first child of the group is the figure itself. Taking its box alone keeps the
        // group's other children, such as the touch area, out of the overlap checks.
        const eng::Rect body = worldBox(*group->children().front());
        for (const char* name : {"coin_frame", "coins", "level_bar"})
            EXPECT_FALSE(body.intersects(worldBox(*find(*title, name)))) << name << ", screen height " << height;
        EXPECT_GE(body.minY(), 0) << "screen height " << height;
        // Below the tall shape the level bar and the coin frame stand 20 higher under the shop.
        const float lift = height / 640 < 1.7777778f ? 20 : 0;
        // At 1024 high the ratio is 1.6, below the limit, so the bar stands at the shop plus (280,
        // -70) and the coin frame at the shop plus (-200, -105). At 1280 the ratio is 2.0, there
        // is no lift, and the offsets are -90 and -125.
        const eng::Vec2 shop = find(*title, "shop")->position();
        EXPECT_EQ(find(*title, "level_bar")->position(), shop + eng::Vec2(280, -90 + lift)) << height;
        EXPECT_EQ(find(*title, "coin_frame")->position(), shop + eng::Vec2(-200, -125 + lift)) << height;
    }
}

TEST_F(Title, ThePopupAndBothPanelsShowInJapaneseWithNothingMissing) {
    // Cleared before the rebuild and not after it, so that whatever the Japanese artwork lacks
    // while it loads is also reported at the end.
    eng::Missing::clear();
    rebuildFor(eng::Language::Japanese);
    TitleScene* title = restedTitle();
    // The character needs about 3 s to walk in, and its touch area takes no touches until it has
    // arrived. Without this wait the tap on it would open nothing.
    run(3.1);
    tap(*find(*title, "free_coin_hit"));
    ASSERT_TRUE(title->getNoticeDialog()->isShowing());
    run(0.5);
    shoot("title-free-coin-ja");
    tap(*title->getNoticeDialog()->getCloseBtn());
    run(0.5);
    tap(menuButton(*title, "shop"));
    // A panel waits 1 s for the menu to leave and is at rest by 4.05 s after the press. The same
    // 4.1 s is used wherever a panel or the returning menu has to settle.
    run(4.1);
    shoot("title-shop-ja");
    tap(*title->getShopPanel()->getHomeBtn());
    run(4.1);
    tap(*static_cast<PlayerLevelBarImage*>(find(*title, "level_bar"))->getPressButton());
    run(4.1);
    EXPECT_EQ(title->getLevelPage()->position(), Game::SCREEN_CENTER);
    shoot("title-level-page-ja");
    for (const auto& miss : eng::Missing::all())
        ADD_FAILURE() << "missing " << miss.kind << " " << miss.name;
}

TEST_F(Title, OnATallPhoneAndATabletTheMenuStaysOnTheScreenAndClearOfTheCharacter) {
    // A 1080 by 2160 phone fitted to its width (640 by 1280 points) and a 768 by 1024 tablet
    // fitted to its height (768 by 1024 points).
    struct Device {
        int width, height;
        eng::ResolutionPolicy policy;
        const char* name;
    };
    // The windows need only the shape of the device. For the phone, 540 is fitted to 640 points,
    // so the height becomes 1080 * 640 / 540 = 1280. For the tablet, 1024 is fitted to 1024
    // points, so the width stays 768.
    const Device devices[] = {{540, 1080, eng::ResolutionPolicy::FixedWidth, "tall"},
                              {768, 1024, eng::ResolutionPolicy::FixedHeight, "tablet"}};
    for (const Device& d : devices) {
        scenetest::SizedView view(d.width, d.height);
        ASSERT_TRUE(view.ready()) << SDL_GetError();
        // The order matters: the view gets its design resolution, the director gets the view, and
        // then the game is built anew on it. Game::SCREEN_SIZE is read after that, so the bounds
        // are those of this device and not of the usual window.
        view.setDesignResolution({640, 1024}, d.policy);
        eng::Director::instance().setView(&view);
        rebuildFor(eng::Language::English);
        const eng::Rect screen{0, 0, Game::SCREEN_SIZE.x, Game::SCREEN_SIZE.y};
        TitleScene* title = restedTitle();
        run(3.1);
        const char* parts[] = {"play", "leaderboard", "sound_on", "album", "help", "shop", "level_bar", "coin_frame"};
        const eng::Rect character = worldBox(*find(*title, "free_coin")->children().front());
        EXPECT_TRUE(inside(character, screen)) << d.name;
        for (const char* name : parts) {
            const eng::Rect box = worldBox(*find(*title, name));
            EXPECT_TRUE(inside(box, screen)) << d.name << ": " << name;
            EXPECT_FALSE(box.intersects(character)) << d.name << ": the character stands on " << name;
        }
        // The picture is taken while the sized view is still the director's view. A few lines
        // further down the shared window is back and the title is gone.
        const eng::Image image = draw();
        EXPECT_TRUE(image.savePng(std::string(QORVANE_BINARY_DIR) + "/screenshots/title-" + d.name + ".png"));
        // The view is a local object that ends with this pass, while the director lives on with a
        // pointer to it. The scene is let go first, and the shared window is put back before the
        // view is destroyed.
        eng::Director::instance().reset();
        eng::Director::instance().setView(&uitest::OffscreenView::instance());
    }
}

// ---- Slides, permission, review -----------------------------------------------------------------

TEST_F(Title, TheMenuSlidesInBehindAOneSecondBlockAndAsksForNotificationsOnce) {
    DataManager& data = *DataManager::getInstance();
    TitleScene* title = openTitle();
    eng::Button* blocker = title->getBlocker();
    // The menu starts one design height, 1024 points, below its resting place. The same position
    // means "away" in the tests of the panels.
    EXPECT_EQ(menu(*title).position(), eng::Vec2(0, -1024));
    run(0.95);
    EXPECT_TRUE(blocker->isVisible());
    tap(menuButton(*title, "help"));
    EXPECT_FALSE(title->getMainDialog()->isShowing()) << "touches wait while the menu moves";
    // Read with false as the default, so a key that was never written counts as not yet asked.
    // Together with the check 0.1 s later this places the question at the 1 s mark.
    EXPECT_FALSE(data.loadData("KEY_IS_SHOWN_PERMISSION_DIALOG", false, true));
    run(0.1);
    EXPECT_FALSE(blocker->isVisible());
    EXPECT_TRUE(data.loadData("KEY_IS_SHOWN_PERMISSION_DIALOG", false, true)) << "asked when the menu arrives";
    // More than -100 means that over 924 of the 1024 points, about nine tenths of the way, are
    // done after 1.05 s. This is why touches can be let through long before the slide ends.
    EXPECT_GT(menu(*title).position().y, -100) << "the ease-out does most of the move in the first second";
    run(2.0);
    // In all 0.95 + 0.1 + 2.0 = 3.05 s have passed since the title opened, and the position is
    // compared exactly: the slide has to end on zero, not near it.
    EXPECT_EQ(menu(*title).position(), eng::Vec2(0, 0));

    // The album slides the menu out, and the album follows 1 s after the press.
    tap(menuButton(*title, "album"));
    run(0.95);
    EXPECT_EQ(runningName(), "title");
    run(0.1);
    EXPECT_EQ(runningName(), "album");
}

TEST_F(Title, TheReviewPromptOpensOnceAtTheThirdResultAndConfirmedOpensTheStore) {
    // Set before the title is opened, so that the count is already three when the title decides
    // about the prompt.
    game->setGameResultCount(3);
    TitleScene* title = restedTitle();
    UIDialogNode* dialog = title->getMainDialog();
    ASSERT_TRUE(dialog->isShowing());
    EXPECT_EQ(dialog->getPopupType(), GameConstant::POPUP_REVIEW);
    EXPECT_TRUE(DataManager::getInstance()->loadData("KEY_IS_SHOWN_REVIEW", false, true)) << "saved when it opens";
    run(0.5);
    tap(*dialog->getConfirmBtn());
    // The fixture's handler records the address and answers that it was opened, so no browser
    // starts. The size is asserted because the next line reads the first element.
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_NE(urls[0].find("details?id="), std::string::npos);
    run(0.5);
    EXPECT_FALSE(dialog->isShowing());

    // The test has not touched the result count since setting it to three, so a new title meets
    // the same condition again. What has changed is the saved key, and this is the part that has
    // to hold the prompt back.
    TitleScene* again = restedTitle();
    EXPECT_FALSE(again->getMainDialog()->isShowing()) << "at most once per installation";
}

// ---- Starting a game ----------------------------------------------------------------------------

TEST_F(Title, PlayWithoutASavedGameShowsTheLoadingPageAndTheGameFollows7Point6SecondsLater) {
    TitleScene* title = restedTitle();
    EXPECT_EQ(visibleBanners(), std::vector<std::string>{"Banner"});
    tap(menuButton(*title, "play"));
    UIDialogNode* dialog = title->getMainDialog();
    ASSERT_TRUE(dialog->isShowing());
    EXPECT_EQ(dialog->getPopupType(), GameConstant::POPUP_LOADING);
    EXPECT_EQ(visibleBanners(), std::vector<std::string>{"IABRect"}) << "the rectangle during the loading page";
    // This is the first runTo of the test and no time has run since the press, so the moments
    // below count from the press on Play.
    runTo(1.0);
    EXPECT_FALSE(dialog->getConfirmBtn()->isVisible());
    EXPECT_FALSE(dialog->getCancelBtn()->isVisible());
    tap(eng::Vec2{320, 512});
    tap(eng::Vec2{320, 100});
    EXPECT_TRUE(dialog->isShowing()) << "the loading page cannot be dismissed";
    // The checks bracket three moments: the page closes at about 6.2 s, the strip banner is back
    // at about 6.6 s, and the scene changes at about 7.6 s. Between the first two the rectangle
    // must still be up, although the page has gone.
    runTo(6.15);
    EXPECT_TRUE(dialog->isShowing());
    runTo(6.25);
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_EQ(visibleBanners(), std::vector<std::string>{"IABRect"});
    runTo(6.65);
    EXPECT_EQ(visibleBanners(), std::vector<std::string>{"Banner"}) << "the strip returns 0.4 s after the page";
    EXPECT_LT(menu(*title).position().y, 0) << "the menu slides out";
    runTo(7.55);
    EXPECT_EQ(runningName(), "title");
    runTo(7.65);
    EXPECT_EQ(runningName(), "game");
    // Nothing was saved before the press, so a record can exist here only because the new game was
    // started and stored.
    EXPECT_TRUE(manager->hasSavedRecord()) << "a new game has begun";
}

TEST_F(Title, ASavedGameIsOfferedFirstThenANewGameOverItAndDecliningBothKeepsIt) {
    const int savedSteps = saveAGame();
    TitleScene* title = restedTitle();
    UIDialogNode* dialog = title->getMainDialog();

    tap(menuButton(*title, "play"));
    ASSERT_TRUE(dialog->isShowing());
    EXPECT_EQ(dialog->getPopupType(), GameConstant::POPUP_CONFIRM_CONTINUE);
    run(0.5);
    tap(*dialog->getCancelBtn());
    // The next question comes 0.4 s after the first is declined, in the same dialog node with
    // another popup type. The pointer therefore stays good, and the type is what shows which
    // question is open.
    run(0.45);
    ASSERT_TRUE(dialog->isShowing()) << "declining to continue asks about a new game";
    EXPECT_EQ(dialog->getPopupType(), GameConstant::POPUP_CONFIRM_NEW_GAME_OVER_SAVE);
    run(0.5);
    tap(*dialog->getCancelBtn());
    // Two seconds are well past the 0.4 s after which a declined or confirmed question leads on to
    // another popup, so a dialog still closed here means that nothing was waiting to follow.
    run(2.0);
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_EQ(runningName(), "title");
    EXPECT_EQ(menu(*title).position(), eng::Vec2(0, 0)) << "the title stays as it was";
    EXPECT_TRUE(manager->hasSavedRecord());
    EXPECT_EQ(manager->getTotalStep(), savedSteps);

    // Continue: the loading page 0.4 s after the confirm, the game 7.6 s after that.
    tap(menuButton(*title, "play"));
    run(0.5);
    tap(*dialog->getConfirmBtn());
    run(0.45);
    EXPECT_EQ(dialog->getPopupType(), GameConstant::POPUP_LOADING);
    run(1.0);
    EXPECT_FALSE(dialog->getConfirmBtn()->isVisible()) << "no earlier step brings the buttons back";
    // Since the confirm 0.45 + 1.0 + 6.65 = 8.1 s have run, just past the 0.4 s to the loading
    // page plus the 7.6 s to the game.
    run(6.65);
    ASSERT_EQ(runningName(), "game");
    EXPECT_EQ(manager->getTotalStep(), savedSteps) << "the saved game goes on";
}

TEST_F(Title, ANewGameOverTheSavedOneStartsAfresh) {
    const int savedSteps = saveAGame();
    TitleScene* title = restedTitle();
    UIDialogNode* dialog = title->getMainDialog();
    tap(menuButton(*title, "play"));
    run(0.5);
    tap(*dialog->getCancelBtn());
    // Covers the 0.4 s before the second question opens and another 0.5 s for it to finish
    // opening, after which its button is tapped.
    run(0.9);
    ASSERT_EQ(dialog->getPopupType(), GameConstant::POPUP_CONFIRM_NEW_GAME_OVER_SAVE);
    tap(*dialog->getConfirmBtn());
    run(0.45);
    EXPECT_EQ(dialog->getPopupType(), GameConstant::POPUP_LOADING);
    run(7.65);
    ASSERT_EQ(runningName(), "game");
    // saveAGame spent exactly one step. If the saved game had been continued by mistake, the total
    // would equal savedSteps and not one more.
    EXPECT_EQ(manager->getTotalStep(), savedSteps + 1) << "a fresh game has all its steps";
}

TEST_F(Title, HelpAsksFirstAndConfirmedGoesToTheTutorialOneSecondLater) {
    TitleScene* title = restedTitle();
    UIDialogNode* dialog = title->getMainDialog();
    tap(menuButton(*title, "help"));
    ASSERT_TRUE(dialog->isShowing());
    EXPECT_EQ(dialog->getPopupType(), GameConstant::POPUP_CONFIRM_TUTORIAL);
    run(0.5);
    tap(*dialog->getCancelBtn());
    // A confirmed help changes the scene after 1 s. Waiting 1.5 s after the cancel shows that no
    // change was scheduled, not merely that it is late.
    run(1.5);
    EXPECT_EQ(runningName(), "title");
    tap(menuButton(*title, "help"));
    run(0.5);
    tap(*dialog->getConfirmBtn());
    run(0.95);
    EXPECT_EQ(runningName(), "title");
    run(0.1);
    EXPECT_EQ(runningName(), "tutorial");
}

TEST_F(Title, TheSoundButtonShowsTheStateAndSwitchesIt) {
    AudioManager& audio = *AudioManager::getInstance();
    TitleScene* title = restedTitle();
    eng::Button& on = menuButton(*title, "sound_on");
    eng::Button& off = menuButton(*title, "sound_off");
    ASSERT_TRUE(audio.getAudio());
    EXPECT_TRUE(on.isVisible());
    EXPECT_FALSE(off.isVisible());
    // The first member of the pair is -1 while no music plays, and the second is the path of the
    // track. Both are checked after switching on, since the path alone would not show that the
    // track is running.
    EXPECT_NE(audio.currentBgm().first, -1);
    tap(on);
    EXPECT_FALSE(audio.getAudio());
    EXPECT_FALSE(on.isVisible());
    EXPECT_TRUE(off.isVisible());
    EXPECT_EQ(audio.currentBgm().first, -1);
    tap(off);
    EXPECT_TRUE(audio.getAudio());
    EXPECT_TRUE(on.isVisible());
    EXPECT_EQ(audio.currentBgm().second, "sounds/bgm/menu_loop.mp3");
    EXPECT_NE(audio.currentBgm().first, -1) << "the menu music starts again";

    // Switched off, a new title starts with the off button showing.
    tap(on);
    // The references on and off belong to the title that is replaced here, so the buttons are
    // looked up again in the new one.
    TitleScene* again = restedTitle();
    EXPECT_TRUE(menuButton(*again, "sound_off").isVisible());
    EXPECT_FALSE(menuButton(*again, "sound_on").isVisible());
}

TEST_F(Title, TheRankingShowsTheRankOrQuestionMarks) {
    TitleScene* title = restedTitle();
    auto* ranking = static_cast<eng::Label*>(find(*title, "ranking"));
    // The order is part of the test: -1 comes after 57, so the label has to go back from a number
    // to question marks. The last case shows the cap, where rank 12000 is written as 9999.
    const std::pair<int, const char*> cases[] = {{57, "57"}, {-1, "???"}, {12000, "9999"}};
    for (const auto& [rank, text] : cases) {
        manager->onGameCenterRankRetrieved(GameManager::LEADERBOARD_HIGHEST_SCORE, rank);
        // The new rank reaches the label in the title's frame update, so one frame must run
        // between the report and the check.
        frame(1.0 / 60);
        EXPECT_EQ(ranking->getString(), text) << rank;
    }
}

// ---- Free coins ---------------------------------------------------------------------------------

TEST_F(Title, TheFreeCoinCharacterComesOnlyWhenTheWaitIsExactlyOverAndTheMenuRests) {
    // Half a second left as the title opens: the wait ends while the menu still moves.
    manager->resetFreeCoinTimer();
    // The reset sets the timer to the full interval and the update takes off all but half a
    // second. With no title open yet, the wait runs out at 0.5 s into the slide.
    manager->update(GameManager::FREE_COIN_INTERVAL - 0.5f);
    TitleScene* title = openTitle();
    eng::Node* group = find(*title, "free_coin");
    run(0.95);
    // Compared with exactly zero: the timer has had 0.95 s to lose half a second and must stop at
    // zero instead of going below.
    EXPECT_EQ(manager->getFreeCoinTimer(), 0);
    EXPECT_FALSE(group->isVisible()) << "the wait is over but the menu is still moving";
    // For this purpose the menu rests once the touch block lifts, 1 s after the title opens. The
    // ease-out still covers its last points until about 3 s, and the character does not wait for
    // that.
    run(0.1);
    ASSERT_TRUE(group->isVisible()) << "the menu rests";
    run(3.1);
    EXPECT_NEAR(group->position().x, 320 - 235, 0.5f);

    // Paid and sent away, then one second left with the menu at rest: it comes one second later.
    videoReady();
    // The callbacks are called in the order of a real viewing: open the popup, start the video,
    // earn the reward, close the video. The close does the paying, so the reward must be reported
    // before it. videoReady comes first, because without a cached video the button gives just a
    // message.
    title->freeCoinBtnCallback(nullptr);
    title->videoBtnCallback(nullptr);
    title->onAdsVideoReward();
    title->onAdsVideoClosed();
    run(3.1);
    ASSERT_FALSE(group->isVisible());
    manager->resetFreeCoinTimer();
    manager->update(GameManager::FREE_COIN_INTERVAL - 1.0f);
    // One second was left on the wait, and the checks at 0.95 s and 1.05 s stand on either side of
    // its end. The menu is at rest this time, so the timer alone decides.
    run(0.95);
    EXPECT_FALSE(group->isVisible());
    run(0.1);
    ASSERT_TRUE(group->isVisible());
    EXPECT_LT(group->position().x, 0) << "it walks in from the left";
    eng::Button* hit = button(*group, "free_coin_hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_FALSE(hit->isTouchEnabled()) << "not while it walks";
    run(3.1);
    EXPECT_TRUE(hit->isTouchEnabled());

    // Leaving for the shop sends it away; it comes back with the menu.
    tap(menuButton(*title, "shop"));
    run(3.1);
    EXPECT_FALSE(group->isVisible());
    run(1.0);
    tap(*title->getShopPanel()->getHomeBtn());
    // After the close the panel leaves for 1 s and the touch block lifts at about 2 s. At 2.5 s
    // the character must be back in view, though it may still be walking.
    run(2.5);
    EXPECT_TRUE(group->isVisible()) << "back once the menu rests again";
}

TEST_F(Title, AWatchedVideoPaysTenCoinsOnceAndSendsTheCharacterAway) {
    // A fixed start of 40 makes the later checks plain numbers: still 40 after a skipped video,
    // and 50 after one that was watched.
    manager->addCoin(40 - manager->getCoin());
    TitleScene* title = restedTitle();
    run(3.1);
    eng::Node* group = find(*title, "free_coin");
    ASSERT_TRUE(group->isVisible());
    UIDialogNode* notice = title->getNoticeDialog();

    // No video ready: only a message.
    tap(*group);
    ASSERT_TRUE(notice->isShowing());
    EXPECT_EQ(notice->getPopupType(), GameConstant::POPUP_VIDEO_COIN);
    run(0.5);
    eng::Button* play = button(*notice, "video");
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->isVisible());
    shoot("title-free-coin");
    tap(*play);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], LocalizationManager::getInstance()->getString("NOTICE_TEXT", "") + ": " +
                               LocalizationManager::getInstance()->getString("ADS_VIDEO_LOADING", ""));
    // The flag marks a purchase or video in progress. Here no video began, so it must not be left
    // set; after the next tap it is set, and the close clears it again.
    EXPECT_FALSE(game->getIsPurchaseOrVideoActive());

    // Skipped before its reward: nothing paid, the character stays.
    videoReady();
    tap(*play);
    EXPECT_EQ(interstitials->calls.back(), "show Rewarded-Video");
    EXPECT_TRUE(game->getIsPurchaseOrVideoActive());
    EXPECT_FALSE(AudioManager::getInstance()->getSfx());
    // The listener that the game gave to the test network. Calling it by hand plays the network's
    // part: a display and a close with no reward between them is a skipped video.
    plugins::AdInterstitialListener& events = *interstitials->listener;
    events.onDisplay("Rewarded-Video");
    events.onClose("Rewarded-Video");
    EXPECT_EQ(manager->getCoin(), 40);
    EXPECT_TRUE(AudioManager::getInstance()->getSfx());
    EXPECT_FALSE(game->getIsPurchaseOrVideoActive());
    EXPECT_TRUE(notice->isShowing());

    // Watched to the end: ten coins, the label and the shop told, the wait restarts.
    std::vector<std::string> videoLog;
    // The filter keeps lines that begin with "Ads Video", since rfind with position 0 can match
    // just at the start. Other log lines would otherwise break the exact comparison further down.
    eng::setLogSink([&](const std::string& line) {
        if (line.rfind("Ads Video", 0) == 0) videoLog.push_back(line);
    });
    tap(*play);
    events.onDisplay("Rewarded-Video");
    EXPECT_TRUE(eng::SettingsStore::instance().getBool("KEY_AUDIO_SFX", true))
        << "the effects' mute for a video is never saved";
    events.onReward("Rewarded-Video", 1);
    // Counted after the reward is reported and before the close, so the difference covers what the
    // close writes and nothing earlier.
    const int commitsBefore = walCommits(eng::SettingsStore::instance().path());
    events.onClose("Rewarded-Video");
    // The coins and the new wait reach the file in one transaction: a run ending between the two
    // could otherwise lose the reward or let it be collected twice.
    EXPECT_EQ(walCommits(eng::SettingsStore::instance().path()) - commitsBefore, 1);
    title->onAdsVideoReady();
    // The sink holds a reference to the local videoLog, so it has to be taken out before the test
    // ends. Log lines written later would otherwise go into a destroyed vector.
    eng::setLogSink({});
    EXPECT_EQ(videoLog, (std::vector<std::string>{"Ads Video Started.", "Ads Video Completed.", "Ads Video Closed.",
                                                  "Ads Video Ready."}));
    EXPECT_EQ(manager->getCoin(), 50);
    EXPECT_EQ(static_cast<eng::Label*>(find(*title, "coins"))->getString(), "50");
    EXPECT_FALSE(notice->isShowing());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].find("10"), std::string::npos) << messages[1];
    // The text has a placeholder for the amount. A percent sign left in the message would mean
    // that the 10 was not put in by formatting.
    EXPECT_EQ(messages[1].find('%'), std::string::npos) << messages[1];
    EXPECT_FLOAT_EQ(manager->getFreeCoinTimer(), GameManager::FREE_COIN_INTERVAL);
    EXPECT_EQ(AudioManager::getInstance()->currentBgm().second, "sounds/bgm/menu_loop.mp3");

    // A second close without a new reward grants nothing.
    events.onClose("Rewarded-Video");
    // The reward is used up by the first close. Networks may report a close more than once, and
    // the balance must stay at 50 without a new reward.
    EXPECT_EQ(manager->getCoin(), 50);
    run(3.1);
    EXPECT_FALSE(group->isVisible()) << "the character has gone";
}

TEST_F(Title, TheFreeCoinPopupShowsTheRealWaitWhileItIsNotOver) {
    TitleScene* title = restedTitle();
    manager->resetFreeCoinTimer();
    // Leaves 125 s of the wait, which is 2 * 60 + 5 and so shows as 02:05. One second of frames
    // later the rest is 124 s, shown as 02:04.
    manager->update(GameManager::FREE_COIN_INTERVAL - 125.0f);
    // The callback is called directly, so the test does not depend on the character being there to
    // tap while the wait still runs.
    title->freeCoinBtnCallback(nullptr);
    UIDialogNode* notice = title->getNoticeDialog();
    ASSERT_TRUE(notice->isShowing());
    // The button's parent is what gets hidden, so the check looks there. The button's own flag
    // would not tell whether it can be seen.
    EXPECT_FALSE(find(*notice, "video")->parent()->isVisible()) << "no video before the wait is over";
    eng::Label* label = title->getFreeCoinTimerLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getString(), "Next chance\n02:05");
    run(1.0);
    EXPECT_EQ(label->getString(), "Next chance\n02:04") << "it counts down while the popup shows";
    run(0.5);
    shoot("title-free-coin-wait");
    tap(*notice->getCloseBtn());
    run(0.5);
    EXPECT_FALSE(notice->isShowing());
}

// ---- Shop and level page ------------------------------------------------------------------------

TEST_F(Title, TheShopArrivesAfterTheMenuLeavesBuysPacksByIndexAndTheMenuReturnsOnClose) {
    TitleScene* title = restedTitle();
    UIIAPNode* shop = title->getShopPanel();
    eng::Button* blocker = title->getBlocker();
    tap(menuButton(*title, "shop"));
    EXPECT_TRUE(shop->isVisible());
    runTo(0.95);
    // The panel waits one design height above the centre and the menu leaves to the same distance
    // below. The panel is already visible from the press, so its position, not its visibility,
    // shows when it moves.
    EXPECT_EQ(shop->position(), Game::SCREEN_CENTER + eng::Vec2(0, 1024)) << "the panel waits 1 s";
    runTo(2.95);
    EXPECT_TRUE(blocker->isVisible()) << "touches wait 3 s from the press";
    runTo(3.05);
    EXPECT_FALSE(blocker->isVisible());
    runTo(4.05);
    EXPECT_EQ(shop->position(), Game::SCREEN_CENTER);
    shoot("title-shop");

    for (int pack = 0; pack < 4; ++pack) {
        tap(*shop->getCoinPackBtn(pack));
        // The count grows by exactly one with each pack, so a tap that asked the store twice or
        // not at all fails here. Each purchase is cancelled before the next tap, because the shop
        // starts none while one is waiting.
        ASSERT_EQ(store->asked.size(), size_t(pack + 1));
        EXPECT_EQ(store->asked.back(), IAP_COIN_NAME_ARRAY[pack]);
        EXPECT_TRUE(game->getIAPNode()->parent() == title) << "the purchase overlay covers the title";
        store->listener->onPurchaseCanceled(product(IAP_COIN_NAME_ARRAY[pack]));
        run(0.5);
    }
    tap(*shop->getCoinPackBtn(1));
    // Read after the tap and before the store's answer. The difference then shows that the coins
    // come with the success report and in the amount listed for that pack.
    const int before = manager->getCoin();
    store->listener->onPurchaseSuccess(product(IAP_COIN_NAME_ARRAY[1]));
    EXPECT_EQ(manager->getCoin(), before + IAP_COIN_QTY_ARRAY[1]);
    EXPECT_EQ(game->getIAPNode()->parent(), nullptr) << "the overlay is done with the title";
    run(0.5);

    // A new press starts a new measurement. On the way back the menu stays out for 1 s, the touch
    // block lifts at about 2 s, and everything is settled by 4.05 s.
    elapsed = 0;
    tap(*shop->getHomeBtn());
    EXPECT_EQ(static_cast<eng::Label*>(find(*title, "coins"))->getString(), std::to_string(manager->getCoin()))
        << "the balance is renewed as the panel closes";
    runTo(0.95);
    EXPECT_EQ(menu(*title).position(), eng::Vec2(0, -1024));
    runTo(1.95);
    EXPECT_TRUE(blocker->isVisible()) << "touches wait until 1 s into the menu's return";
    runTo(2.05);
    EXPECT_FALSE(blocker->isVisible());
    runTo(4.05);
    EXPECT_FALSE(shop->isVisible());
    EXPECT_EQ(menu(*title).position(), eng::Vec2(0, 0));
}

TEST_F(Title, TheRemoveAdsOfferRestoresFirstAndRestoreOnlyRestores) {
    TitleScene* title = restedTitle();
    UIIAPNode* shop = title->getShopPanel();
    tap(menuButton(*title, "shop"));
    run(4.1);
    tap(*shop->getSpecialBtn());
    // One tap sends both requests, and the vector comparison fixes their order as well as their
    // number.
    EXPECT_EQ(store->asked, (std::vector<std::string>{"restore", "Remove-Ads"}));
    // Both open requests are answered, the second with a cancel, so that the shop is free again
    // before the restore button is tapped.
    store->listener->onRestoreComplete(true, "");
    store->listener->onPurchaseCanceled(product("Remove-Ads"));
    run(0.5);
    tap(*shop->getRestoreBtn());
    EXPECT_EQ(store->asked.back(), "restore");
    // Two requests came from the offer and one from the restore button. A fourth would mean that
    // restoring had also started a purchase.
    EXPECT_EQ(store->asked.size(), 3u);
}

// While one purchase waits on the store, the shop starts no other; each purchase that completes
// shows its balance in the shop and on the menu behind it at once.
TEST_F(Title, OnePurchaseAtATimeAndEveryBalanceFollowsEachOne) {
    TitleScene* title = restedTitle();
    UIIAPNode* shop = title->getShopPanel();
    const auto* menuCoins = static_cast<eng::Label*>(find(*title, "coins"));
    tap(menuButton(*title, "shop"));
    run(4.1);
    // Kept by the test itself and raised by the listed quantity after each success, so the saved
    // value and both labels are compared with an independent sum.
    int expected = manager->getCoin();
    for (const int pack : {0, 2}) {
        tap(*shop->getCoinPackBtn(pack));
        ASSERT_EQ(store->asked.back(), IAP_COIN_NAME_ARRAY[pack]);
        const size_t asked = store->asked.size();
        // Always a pack other than the one being bought, 3 while 0 is open and 1 while 2 is open.
        // The offer and the restore button are tried as well, and the number of requests must not
        // move.
        tap(*shop->getCoinPackBtn(pack == 0 ? 3 : 1));
        tap(*shop->getSpecialBtn());
        tap(*shop->getRestoreBtn());
        EXPECT_EQ(store->asked.size(), asked) << "nothing more starts while the sheet is open";
        store->listener->onPurchaseSuccess(product(IAP_COIN_NAME_ARRAY[pack]));
        run(0.6);
        expected += IAP_COIN_QTY_ARRAY[pack];
        // Reads the stored balance and not the manager's, so the coins must have been saved as
        // well as shown.
        EXPECT_EQ(DataManager::getInstance()->loadData("KEY_COIN", 0, true), expected);
        EXPECT_EQ(shop->getCoinLabel()->getString(), std::to_string(expected));
        EXPECT_EQ(menuCoins->getString(), std::to_string(expected));
    }
    // A purchase cancelled on the sheet frees the shop for the next.
    tap(*shop->getCoinPackBtn(1));
    store->listener->onPurchaseCanceled(product(IAP_COIN_NAME_ARRAY[1]));
    run(0.6);
    tap(*shop->getCoinPackBtn(3));
    EXPECT_EQ(store->asked.back(), IAP_COIN_NAME_ARRAY[3]);
}

// A second press on the shop's close, lifted once the level page has taken the shop's place,
// leaves the page open and the menu away.
TEST_F(Title, TheShopsCloseDoesNothingOnceTheShopHasClosed) {
    TitleScene* title = restedTitle();
    tap(menuButton(*title, "shop"));
    run(4.1);
    // The first call is the regular close and brings the menu back. The second, further down,
    // comes while the shop is closed and the level page is open, and would bring in the menu
    // behind the page if it acted.
    title->closeIAPBtnCallback(nullptr);
    run(4.1);
    tap(*static_cast<PlayerLevelBarImage*>(find(*title, "level_bar"))->getPressButton());
    run(4.1);
    ASSERT_TRUE(title->getLevelPage()->isVisible());
    title->closeIAPBtnCallback(nullptr);
    run(4.1);
    EXPECT_TRUE(title->getLevelPage()->isVisible());
    EXPECT_EQ(title->getLevelPage()->position(), Game::SCREEN_CENTER);
    EXPECT_EQ(menu(*title).position(), eng::Vec2(0, -1024));
}

TEST_F(Title, TheLevelPageOpensFromTheBarClearsTheNewMarkAndBringsTheMenuBackOnClose) {
    PlayerLevelManager* levels = manager->getPlayerLevelManager();
    // The score of the second entry is enough for a new level, which the next line makes sure of.
    // It is given before the title is built, so the menu starts with the mark on the level bar.
    levels->addScore(GAME_PLAYER_LEVEL_SCORE_ARRAY[1]);
    ASSERT_TRUE(levels->hasNewLevel());
    TitleScene* title = restedTitle();
    UIPlayerLevelInformNode* page = title->getLevelPage();
    // Looks at the menu's direct children and counts the armatures now playing "icon_new". Other
    // buttons can carry the same mark, so the test compares the count before and after instead of
    // expecting none.
    auto newMarks = [&] {
        int n = 0;
        for (const auto& child : menu(*title).children())
            if (auto* a = dynamic_cast<eng::Armature*>(child.get()))
                n += a->getAnimation()->currentMovementID() == "icon_new" ? 1 : 0;
        return n;
    };
    const int marks = newMarks();
    ASSERT_GE(marks, 1);
    tap(*static_cast<PlayerLevelBarImage*>(find(*title, "level_bar"))->getPressButton());
    EXPECT_TRUE(page->isVisible());
    // The stored flag is cleared at the press, while the mark on the menu is removed once the page
    // has arrived. The two are therefore checked 4.1 s apart.
    EXPECT_FALSE(levels->hasNewLevel());
    run(4.1);
    EXPECT_EQ(page->position(), Game::SCREEN_CENTER);
    EXPECT_EQ(newMarks(), marks - 1) << "the level bar's mark goes when the page has arrived";
    shoot("title-level-page");
    tap(*page->getHomeBtn());
    run(4.1);
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(menu(*title).position(), eng::Vec2(0, 0));
}

// A second finger resting on the menu lifts after the first has sent the menu away. Whatever it
// lifts on, the title ends with the menu in place and no panel, or one panel and the menu away.
TEST_F(Title, AFingerLeftOnTheMenuNeverPartsTheMenuFromThePanels) {
    TitleScene* title = restedTitle();
    UIIAPNode* shop = title->getShopPanel();
    UIPlayerLevelInformNode* page = title->getLevelPage();
    eng::EventDispatcher& touches = eng::EventDispatcher::instance();
    const auto centre = [](const eng::Node& node) {
        const eng::Size s = node.contentSize();
        return node.convertToWorldSpace({s.width / 2, s.height / 2});
    };
    // Both points are taken while the menu is at rest and are then fixed places on the screen.
    // They stay where they are when the menu slides, like a finger that does not move.
    const eng::Vec2 levelBar = centre(*static_cast<PlayerLevelBarImage*>(find(*title, "level_bar"))->getPressButton());
    const eng::Vec2 shopButton = centre(menuButton(*title, "shop"));
    // Lets everything come to rest and then names the state. The three good states are the shop
    // alone, the page alone, or the menu alone; any mixture yields a text with all three values,
    // so a failure shows what was out of place.
    const auto settled = [&](const char* expected) {
        run(4.1);
        const bool menuIn = menu(*title).position() == eng::Vec2(0, 0);
        const bool shopOpen = shop->isVisible() && shop->position() == Game::SCREEN_CENTER;
        const bool pageOpen = page->isVisible() && page->position() == Game::SCREEN_CENTER;
        const std::string now = !menuIn && shopOpen && !pageOpen   ? "shop"
                                : !menuIn && pageOpen && !shopOpen ? "page"
                                : menuIn && !shop->isVisible() && !page->isVisible()
                                    ? "menu"
                                    : "menu " + std::to_string(menuIn) + ", shop " + std::to_string(shopOpen) +
                                          ", page " + std::to_string(pageOpen);
        EXPECT_EQ(now, expected);
    };

    // Two fingers on the shop button and the level bar: the first to lift opens its panel, the
    // second lifts on a menu that has gone.
    touches.touchBegan(2, levelBar);
    tap(shopButton);
    run(0.2);
    touches.touchEnded(2, levelBar);
    settled("shop");
    tap(*shop->getHomeBtn());
    settled("menu");

    // A finger rests on the shop button while the level page opens and closes, and lifts before
    // the menu is back: the menu returns and nothing else opens.
    touches.touchBegan(2, shopButton);
    tap(levelBar);
    settled("page");
    tap(*page->getHomeBtn());
    // Half a second after the close the menu is still out, since its return starts at 1 s. The
    // finger lifts where no menu button is at that moment.
    run(0.5);
    touches.touchEnded(2, shopButton);
    settled("menu");

    // Lifted on the shop button once the menu is on its way back, it still opens nothing: the
    // page covered it meanwhile. A fresh finger opens the shop as usual.
    touches.touchBegan(2, shopButton);
    tap(levelBar);
    settled("page");
    tap(*page->getHomeBtn());
    run(1.5);
    // At 1.5 s the menu is moving, so the button's centre is worked out again. The finger then
    // really lifts on the button, and it is the interrupted press that must keep it from acting.
    touches.touchEnded(2, centre(menuButton(*title, "shop")));
    settled("menu");
    tap(shopButton);
    settled("shop");
    tap(*shop->getHomeBtn());
    settled("menu");
}

// A finger resting on one menu button lifts after another has opened a panel, started the
// loading page or sent the menu away: it acts on nothing, and only the first press goes on.
TEST_F(Title, AMenuButtonLiftedWhileAPanelIsOpenTheMenuLeavesOrTheGameLoadsDoesNothing) {
    struct Case {
        const char* held;
        const char* pressed;
        const char* sceneAfter; // the running scene 9 s after the press
        const char* seen;       // what opened meanwhile: "shop", "page" or "loading"
    };
    // Each row holds one button with a second finger and presses another. The expected scene and
    // popup are those of the pressed button alone, as if the held one had never been touched.
    const Case cases[] = {
        {"play", "shop", "title", "shop"},    {"help", "shop", "title", "shop"},
        {"album", "shop", "title", "shop"},   {"play", "level_bar", "title", "page"},
        {"shop", "play", "game", "loading"},  {"level_bar", "play", "game", "loading"},
        {"album", "play", "game", "loading"}, {"help", "play", "game", "loading"},
        {"shop", "album", "album", ""},       {"play", "album", "album", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.held) + " held, " + c.pressed + " pressed");
        TitleScene* title = restedTitle();
        const auto centre = [&](const char* name) {
            eng::Node* node = find(*title, name);
            // The level bar is an image with a press button inside it, so the touch has to aim at
            // that button's centre and not at the centre of the whole bar.
            if (auto* bar = dynamic_cast<PlayerLevelBarImage*>(node)) node = bar->getPressButton();
            const eng::Size size = node->contentSize();
            return node->convertToWorldSpace({size.width / 2, size.height / 2});
        };
        const eng::Vec2 held = centre(c.held);
        eng::EventDispatcher::instance().touchBegan(2, held);
        tap(centre(c.pressed));
        std::set<std::string> seen;
        // Nine seconds cover the longest case, the 7.6 s from Play to the game. The state is
        // sampled 36 times. A step of 0.25 is exact in binary, so t == 0.5 holds on the third pass
        // and the held finger lifts exactly once.
        for (double t = 0; t < 9; t += 0.25) {
            if (t == 0.5) eng::EventDispatcher::instance().touchEnded(2, held);
            // The title pointer is used just while the title is the running scene. After the
            // change to the game or the album, the title may no longer exist.
            if (runningName() == "title") {
                UIDialogNode* dialog = title->getMainDialog();
                if (title->getShopPanel()->isVisible()) seen.insert("shop");
                if (title->getLevelPage()->isVisible()) seen.insert("page");
                if (dialog->isShowing())
                    seen.insert(dialog->getPopupType() == GameConstant::POPUP_LOADING ? "loading" : "question");
            }
            run(0.25);
        }
        EXPECT_EQ(runningName(), c.sceneAfter);
        // The whole set is compared, so one extra panel or a question seen in a single sample
        // fails the case, even if it has closed again by the end.
        EXPECT_EQ(seen, c.seen[0] ? std::set<std::string>{c.seen} : std::set<std::string>{});
        // The next case starts on a title without a saved game.
        eng::Director::instance().replaceScene(eng::Scene::create());
        frame(0);
        // The cases that start a game leave a record behind. Without this, Play in the next case
        // would open the question about continuing instead of the loading page.
        manager->removeBoard();
        manager->resetBoard();
    }
}

// ---- Story replays ------------------------------------------------------------------------------

TEST_F(Title, BothReplaysGoThroughBlackAndReturnWithAWhiteFlashToAWorkingLevelPage) {
    struct Replay {
        const char* story;
        double length;
        eng::Button* (UIPlayerLevelInformNode::*button)() const;
    };
    const Replay replays[] = {{"opening", 42.0, &UIPlayerLevelInformNode::getOpeningBtn},
                              {"ending", 78.2, &UIPlayerLevelInformNode::getEndingBtn}};
    DataManager::getInstance()->saveData("KEY_IS_SHOWN_OPENING", true, true);
    // The ending can be replayed once the last level has been reached.
    PlayerLevelManager* levels = manager->getPlayerLevelManager();
    // Adds the last level's score until the top level is reported, so the test does not depend on
    // how many levels one call can raise. The assertion after it rejects a result beyond the top.
    while (levels->getLevel() < GameConstant::PLAYER_MAX_LEVEL)
        levels->addScore(GAME_PLAYER_LEVEL_SCORE_ARRAY[GameConstant::PLAYER_MAX_LEVEL - 1]);
    ASSERT_EQ(levels->getLevel(), GameConstant::PLAYER_MAX_LEVEL);
    TitleScene* title = restedTitle();
    UIPlayerLevelInformNode* page = title->getLevelPage();
    for (const Replay& r : replays) {
        tap(*static_cast<PlayerLevelBarImage*>(find(*title, "level_bar"))->getPressButton());
        run(4.1);
        ASSERT_EQ(page->position(), Game::SCREEN_CENTER) << r.story;
        // The row holds a pointer to a member function, so one body serves both stories. The inner
        // parentheses are needed because the call binds more tightly than the ->* operator.
        tap(*(page->*r.button)());
        eng::Button* blocker = title->getBlocker();
        // Halfway through the 0.5 s fade the opacity should be about half of 255, which is 128.
        // The tolerance of 20 allows for the length of the frames.
        run(0.25);
        EXPECT_TRUE(blocker->isVisible());
        EXPECT_NEAR(blocker->opacity(), 128, 20) << "the screen goes black over 0.5 s";
        run(0.3);
        ASSERT_EQ(runningName(), r.story);
        EXPECT_EQ(visibleBanners(), std::vector<std::string>{}) << "no banner over a story";
        // The game has one background node that moves between scenes. The story must take it over
        // and hand it back, which the matching check after the return confirms.
        EXPECT_EQ(game->getBackgroundNode()->parent(), running<eng::Node>(r.story)) << "the story has the background";
        // Together with the 0.55 s already run, this goes just past the story's end. The title was
        // kept beneath the story, so title and page are still the same objects, and the flash has
        // only begun to fade.
        run(r.length);
        ASSERT_EQ(runningName(), "title") << r.story << " pops itself";
        eng::Button* white = title->getWhiteCover();
        EXPECT_TRUE(white->isVisible());
        EXPECT_GT(white->opacity(), 200) << "a white flash on return";
        EXPECT_EQ(visibleBanners(), std::vector<std::string>{"Banner"});
        EXPECT_EQ(game->getBackgroundNode()->parent(), title);
        run(0.55);
        EXPECT_FALSE(white->isVisible());
        EXPECT_TRUE(page->isVisible()) << "the level page is still open";
        EXPECT_EQ(page->position(), Game::SCREEN_CENTER);
        EXPECT_EQ(menu(*title).position(), eng::Vec2(0, -1024)) << "the menu is still out";

        // The title runs again: its frame update and the page's buttons work.
        manager->onGameCenterRankRetrieved(GameManager::LEADERBOARD_HIGHEST_SCORE, 3);
        frame(1.0 / 60);
        EXPECT_EQ(static_cast<eng::Label*>(find(*title, "ranking"))->getString(), "3");
        tap(*page->getHomeBtn());
        run(4.1);
        EXPECT_FALSE(page->isVisible()) << r.story;
        EXPECT_EQ(menu(*title).position(), eng::Vec2(0, 0)) << r.story;
        // Puts the rank back to unknown, so that in the second pass the label has to change to "3"
        // again and the check cannot pass on a text left from the first.
        manager->onGameCenterRankRetrieved(GameManager::LEADERBOARD_HIGHEST_SCORE, -1);
    }
}

} // namespace
