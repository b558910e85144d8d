// The kill harness's short form: the scripted-play tool killed a few dozen times during moves,
// items, purchases and final scoring, and every restart finds a whole action's state.
#include "Harness/Kill.h"
#include "Play/PlayFixture.h"

namespace {

TEST(KillTest, EveryRestartFindsTheStateBeforeOrAfterTheAction) {
    test::TempFolder work;
    harness::KillOptions options;
    options.childTool = QORVANE_KILL_TOOL;
    options.workDir = work.path().string();
    options.seed = 5;
    options.kills = 24;
    const harness::KillReport report = harness::runKills(options);

    for (const std::string& fault : report.faults)
        ADD_FAILURE() << fault;
    ASSERT_EQ(report.kills, options.kills);
    // Every kill but the ones between two actions was checked against its action.
    EXPECT_GT(report.foundBefore + report.foundAfter, 0);
    // Half of the kills fall inside a save of the action itself, its rows written and not
    // committed: a board move saves inside its touch, so only such a kill tests the save's own
    // transaction.
    EXPECT_GE(report.insideSave, options.kills / 4);
    // A quarter are aimed inside a long wait after the action's commands: with the saves, most
    // of those land inside a command, however busy the machine.
    EXPECT_GE(report.duringCommand, options.kills / 4);
    // Moves and final scoring came round; a final scoring ends every short game.
    EXPECT_GT(report.byKind[0], 0);
    EXPECT_GT(report.byKind[4], 0);
}

} // namespace
