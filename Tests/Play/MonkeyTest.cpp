// The monkey's short form: random play from a first run and from an advanced save, with
// restarts and lifecycle events, must find no fault.
#include "Harness/Monkey.h"
#include "Play/PlayFixture.h"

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
    if (GetParam().advanced) EXPECT_GT(report.boardChecks, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest,
                         ::testing::Values(MonkeyCase{"FirstRun", 1, false}, MonkeyCase{"AdvancedSave", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
