// The monkey's short form: random play from a first run and from an advanced save, with
// restarts and lifecycle events, must find no fault.
#include "Harness/Monkey.h"
#include "Play/PlayFixture.h"

#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Rules/GameManager.h"
#include "UI/Board/UIBoardNode.h"

namespace {

struct MonkeyCase {
    const char* name;
    std::uint64_t seed;
    bool advanced;
    friend void PrintTo(const MonkeyCase& c, std::ostream* out) { *out << c.name; }
};

class MonkeyTest : public ::testing::TestWithParam<MonkeyCase> {
protected:
    test::TempFolder data;
};

TEST_P(MonkeyTest, RandomPlayFindsNoFault) {
    harness::MonkeyOptions options;
    options.dataDir = data.path().string();
    options.seed = GetParam().seed;
    options.events = 2500;
    options.restartEvery = 400;
    if (GetParam().advanced) options.sets = harness::advancedPlayerSets(40);
    const harness::MonkeyReport report = harness::runMonkey(options);

    for (const std::string& fault : report.faults)
        ADD_FAILURE() << fault;
    EXPECT_EQ(report.events, options.events);
    // The run did what a player does: it moved pieces, came back from restarts and, on a board
    // being played, compared the view with the model.
    EXPECT_GT(report.restarts, 0);
    EXPECT_GT(report.moves, 0);
    if (GetParam().advanced) {
        EXPECT_GT(report.boardChecks, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest,
                         ::testing::Values(MonkeyCase{"FirstRun", 1, false}, MonkeyCase{"AdvancedSave", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

using play::PlayTest;

// The monkey's board check sees each way a view can part from its model.
TEST_F(PlayTest, TheBoardCheckFindsAViewThatPartsFromItsModel) {
    std::vector<std::string> args;
    for (const std::string& set : harness::advancedPlayerSets(40)) {
        args.emplace_back("--set");
        args.push_back(set);
    }
    launch(args);
    // To the game in progress: past the splash, any sample ad, the play button and the offer to
    // continue the saved game.
    for (int i = 0; i < 30; ++i) {
        const auto state = ok("state");
        const std::string scene = state["scene"].GetString();
        if (scene == "game" && state["popup"].GetInt() == -1 && state["sheet"].GetString() == std::string()) break;
        if (state["sheet"].GetString() != std::string())
            send("press host.cancel");
        else if (state["popup"].GetInt() == GameConstant::POPUP_CONFIRM_CONTINUE)
            send("press btn_confirm.png");
        else if (scene == "title" && state["popup"].GetInt() == -1)
            send("press btn_play_large.png");
        ok("wait 1");
    }
    ok("wait 5"); // the board drops in
    ASSERT_STREQ(ok("state")["scene"].GetString(), "game");
    EXPECT_EQ(harness::boardViewDisagreement(), "");

    GameManager& game = *Game::getInstance()->getGameManager();
    UIBoardNode* view = nullptr;
    eng::Director::instance().runningScene()->walkVisible(
        [&](eng::Node& node, const eng::Affine&, const eng::DrawContext&) {
            if (!view) view = dynamic_cast<UIBoardNode*>(&node);
        });
    ASSERT_TRUE(view);
    // (0, 0) holds an alien and (3, 2) is free in the advanced board.
    ASSERT_TRUE(game.getBoardManager().getPiece(0, 0));
    ASSERT_FALSE(game.getBoardManager().getPiece(3, 2));

    const eng::Vec2 home = view->getPieceImagePosition(0, 0);
    view->setPieceImagePosition(0, 0, home + eng::Vec2(30, 0));
    EXPECT_NE(harness::boardViewDisagreement().find("rests at"), std::string::npos);
    view->setPieceImagePosition(0, 0, home);

    const PiecePtr alien = game.getBoardManager().getPiece(0, 0);
    view->putPiece(0, 0, Piece::createStonePiece(), false);
    EXPECT_NE(harness::boardViewDisagreement().find("cell 0,0"), std::string::npos);
    view->putPiece(0, 0, alien, false);
    EXPECT_EQ(harness::boardViewDisagreement(), "");

    view->removePiece(0, 0);
    EXPECT_NE(harness::boardViewDisagreement().find("shows empty on cell 0,0"), std::string::npos);
    view->putPiece(0, 0, alien, false);

    view->putPiece(3, 2, Piece::createStonePiece(), false);
    EXPECT_NE(harness::boardViewDisagreement().find("cell 3,2 where the model holds empty"), std::string::npos);
}

} // namespace
