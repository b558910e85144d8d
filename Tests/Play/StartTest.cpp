// The game starts on a fresh data folder and reports what it shows.
#include "Play/PlayFixture.h"

#include "Rules/GameConstant.h"

#include <filesystem>

namespace {

using play::PlayTest;

TEST_F(PlayTest, AFreshStartReportsEveryMemberOfTheState) {
    launch();
    const auto state = ok("state");
    for (const char* member : {"scene", "sheet", "board"})
        ASSERT_TRUE(state.HasMember(member) && state[member].IsString()) << member << ": " << text(state);
    for (const char* member : {"popup", "status", "score", "coins", "steps"})
        ASSERT_TRUE(state.HasMember(member) && state[member].IsInt()) << member << ": " << text(state);
    for (const char* member : {"labels", "missing"})
        ASSERT_TRUE(state.HasMember(member) && state[member].IsArray()) << member << ": " << text(state);

    // The game opens on the splash, with every resource it asked for found, nothing being played
    // yet and no popup open; a first run shows the weekly like-page prompt on the host's sheet.
    EXPECT_STREQ(state["scene"].GetString(), "splash");
    EXPECT_EQ(state["missing"].Size(), 0u) << text(state["missing"]);
    EXPECT_EQ(state["popup"].GetInt(), -1);
    EXPECT_STREQ(state["sheet"].GetString(), "dialog");
    EXPECT_EQ(state["status"].GetInt(), GameConstant::GAME_STATUS_OVER);
    EXPECT_EQ(state["score"].GetInt(), 0);
    // The board text of the live model: 48 cells in row order.
    const std::string board = state["board"].GetString();
    EXPECT_EQ(std::count(board.begin(), board.end(), ';'), 47) << board;
    EXPECT_EQ(board.rfind("0,0", 0), 0u) << board;

    ok("press host.cancel");
    EXPECT_STREQ(ok("state")["sheet"].GetString(), "");

    // A first run goes from the splash to the opening story after 3 s; the scene is the fade's
    // destination as soon as the fade starts.
    ok("wait 2.9");
    EXPECT_STREQ(ok("state")["scene"].GetString(), "splash");
    ok("wait 0.2");
    EXPECT_STREQ(ok("state")["scene"].GetString(), "opening");

    // The settings store lives in the data folder.
    EXPECT_TRUE(std::filesystem::exists(data.path() / desktop::SETTINGS_FILE));
}

TEST_F(PlayTest, SavedValuesAreThereWhenTheGameStartsAgain) {
    launch({"--set", "KEY_PLAY_PROBE=kept"});
    end();
    launch();
    EXPECT_STREQ(ok("get KEY_PLAY_PROBE")["value"].GetString(), "kept");
}

} // namespace
