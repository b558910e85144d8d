// The kill harness's short form: the scripted-play tool killed a few dozen times during moves,
// items, purchases and final scoring, and every restart finds a whole action's state.
#include "Harness/Kill.h"
#include "Play/PlayFixture.h"

namespace {

TEST(KillTest, EveryRestartFindsTheStateBeforeOrAfterTheAction) {
    test::TempFolder work;
    harness::KillOptions options;
    options.driveTool = QORVANE_DRIVE_TOOL;
    options.workDir = work.path().string();
    options.seed = 5;
    options.kills = 24;
    const harness::KillReport report = harness::runKills(options);

    for (const std::string& fault : report.faults)
        ADD_FAILURE() << fault;
    ASSERT_EQ(report.kills, options.kills);
    // Every kill but the ones between two actions was checked against its action.
    EXPECT_GT(report.foundBefore + report.foundAfter, 0);
    // Every other kill is aimed inside a long wait: most of those land there, however busy the
    // machine.
    EXPECT_GE(report.duringCommand, options.kills / 4);
    // Moves and final scoring came round; a final scoring ends every short game.
    EXPECT_GT(report.byKind[0], 0);
    EXPECT_GT(report.byKind[4], 0);
}

} // namespace
