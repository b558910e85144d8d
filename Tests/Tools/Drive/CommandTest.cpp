// The scripted-play language and command line, read into plain values.
#include "Drive/Command.h"
#include "Drive/Options.h"
#include "Engine/Base/Clock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using drive::Command;
using Kind = drive::Command::Kind;

// Each row holds a line and every field expected from it, so what a line leaves out must read as
// zero or empty: "cancel" alone means finger 0. The rows also pin down the spacing rules. Blanks,
// tabs and a carriage return around the line are dropped, and a run of spaces separates like one,
// while a shot's file name keeps the space inside it.
TEST(DriveCommandTest, LinesReadIntoCommands) {
    const struct {
        const char* line;
        Kind kind;
        double seconds;
        float x, y;
        int finger;
        // An int of 32 bits could not hold 281474976710655, which is 2^48 - 1.
        long long seed;
        const char* text;
    } cases[] = {
        {"wait 1.5", Kind::Wait, 1.5, 0, 0, 0, 0, ""},
        {"wait 0", Kind::Wait, 0, 0, 0, 0, 0, ""},
        {"\twait   86400 \r", Kind::Wait, 86400, 0, 0, 0, 0, ""},
        {"down 10 20", Kind::Down, 0, 10, 20, 0, 0, ""},
        {"move 1.5 -2 3", Kind::Move, 0, 1.5f, -2, 3, 0, ""},
        {"up 640 1024 9", Kind::Up, 0, 640, 1024, 9, 0, ""},
        {"cancel", Kind::Cancel, 0, 0, 0, 0, 0, ""},
        {"cancel 2", Kind::Cancel, 0, 0, 0, 2, 0, ""},
        {"press btn_home.png", Kind::Press, 0, 0, 0, 0, 0, "btn_home.png"},
        {"press host.ok", Kind::Press, 0, 0, 0, 0, 0, "host.ok"},
        {"get KEY_COIN", Kind::Get, 0, 0, 0, 0, 0, "KEY_COIN"},
        {"shot  out/a b.png ", Kind::Shot, 0, 0, 0, 0, 0, "out/a b.png"},
        {"seed 281474976710655", Kind::Seed, 0, 0, 0, 0, 281474976710655LL, ""},
        {"background", Kind::Background, 0, 0, 0, 0, 0, ""},
        {"foreground", Kind::Foreground, 0, 0, 0, 0, 0, ""},
        {"state", Kind::State, 0, 0, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        // Made anew for each row, so that a field left unset shows its default and not the value
        // of the row before.
        Command command;
        std::string error;
        // A refused line ends the test here, as its fields would have nothing to say.
        ASSERT_TRUE(drive::parseCommand(c.line, command, error)) << c.line << ": " << error;
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_DOUBLE_EQ(command.seconds, c.seconds) << c.line;
        EXPECT_FLOAT_EQ(command.point.x, c.x) << c.line;
        EXPECT_FLOAT_EQ(command.point.y, c.y) << c.line;
        EXPECT_EQ(command.finger, c.finger) << c.line;
        EXPECT_EQ(command.seed, c.seed) << c.line;
        EXPECT_EQ(command.text, c.text) << c.line;
    }
}

// The number of words is judged before their values: "wait 1 2" gets the usage line, "wait -1" the
// range. Command names are case-sensitive, numbers must be plain decimals read to their last
// character, and a point too large for its type, such as 1e999, is refused like a word.
TEST(DriveCommandTest, BadLinesSayWhy) {
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"", "empty command"},
        {"   ", "empty command"},
        {"jump", "unknown command 'jump'"},
        {"Wait 1", "unknown command 'Wait'"},
        {"wait", "usage: wait SECONDS"},
        {"wait 1 2", "usage: wait SECONDS"},
        {"wait -1", "bad wait '-1': use 0 to 86400 seconds"},
        {"wait 86401", "bad wait '86401': use 0 to 86400 seconds"},
        {"wait nan", "bad wait 'nan': use 0 to 86400 seconds"},
        {"wait inf", "bad wait 'inf': use 0 to 86400 seconds"},
        {"wait 0x10", "bad wait '0x10': use 0 to 86400 seconds"},
        {"wait 1s", "bad wait '1s': use 0 to 86400 seconds"},
        {"down 1", "usage: down X Y [FINGER]"},
        {"move 1 2 3 4", "usage: move X Y [FINGER]"},
        {"up a 2", "bad point 'a 2'"},
        {"down 1e999 2", "bad point '1e999 2'"},
        {"down 1 2 10", "bad finger '10': use 0 to 9"},
        {"down 1 2 -1", "bad finger '-1': use 0 to 9"},
        {"cancel 1 2", "usage: cancel [FINGER]"},
        {"cancel x", "bad finger 'x': use 0 to 9"},
        {"press", "usage: press NAME"},
        {"press a b", "usage: press NAME"},
        {"get", "usage: get KEY"},
        {"shot", "usage: shot FILE"},
        {"seed", "usage: seed N"},
        {"seed -3", "bad seed '-3': use a whole number"},
        {"seed 1.5", "bad seed '1.5': use a whole number"},
        {"state now", "usage: state"},
        {"background 1", "usage: background"},
    };
    for (const auto& c : cases) {
        Command command;
        std::string error;
        // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
        EXPECT_FALSE(drive::parseCommand(c.line, command, error)) << c.line;
        // The whole message must match. The quotes in the failure text make an empty or blank line
        // visible.
        EXPECT_EQ(error, c.error) << "'" << c.line << "'";
    }
}

// An environment whose locale is Japanese, so a default of English shows.
const char* japaneseEnvironment(const char* name) {
    if (!std::strcmp(name, "LANG")) return "ja_JP.UTF-8";
    // The default data folder is built from this, which the defaults below check as
    // /home/player/.local/share/qorvane.
    if (!std::strcmp(name, "HOME")) return "/home/player";
    // The answer getenv gives for a variable that is not set.
    return nullptr;
}

// The list holds options alone, with no program name in front: the parser reads its first entry as
// an option, and an empty list yields the defaults.
drive::DriveOptions parse(std::vector<const char*> args) {
    return drive::parseDriveOptions(static_cast<int>(args.size()), args.data(), japaneseEnvironment);
}

// Covers both spellings, "--set KEY=TEXT" and "--set=KEY=TEXT". The saved pair splits at its first
// equals sign, so "KEY_B=x=y" stores "x=y", and "KEY_C=" stores an empty text.
TEST(DriveOptionsTest, TheGamesOptionsAndTheToolsOwn) {
    const auto options = parse({"--clock", "100", "--set", "KEY_A=1", "--frame", "768x1024", "--set=KEY_B=x=y",
                                "--language=ja", "--data", "/saves", "--clock=-5", "--set", "KEY_C="});
    // Checked first, because the values below mean little if parsing ended in an error, and the
    // error text then tells why.
    ASSERT_EQ(options.game.action, desktop::Options::Action::Run) << options.game.error;
    EXPECT_EQ(options.clockEpoch, -5); // the last one given
    // Unlike the clock, a repeated --set adds to the list, in the order given.
    const std::vector<std::pair<std::string, std::string>> sets{{"KEY_A", "1"}, {"KEY_B", "x=y"}, {"KEY_C", ""}};
    EXPECT_EQ(options.sets, sets);
    EXPECT_EQ(options.game.frameWidth, 768);
    EXPECT_EQ(options.game.frameHeight, 1024);
    EXPECT_EQ(options.game.languageCode, eng::Language::Japanese);
    EXPECT_EQ(options.game.dataDir, "/saves");

    // Left out: the default clock, the design frame, English whatever the locale, the usual folder.
    const auto defaults = parse({});
    ASSERT_EQ(defaults.game.action, desktop::Options::Action::Run) << defaults.game.error;
    EXPECT_EQ(defaults.clockEpoch, drive::DEFAULT_CLOCK_EPOCH);
    EXPECT_TRUE(defaults.sets.empty());
    EXPECT_EQ(defaults.game.frameWidth, 640);
    EXPECT_EQ(defaults.game.frameHeight, 1024);
    EXPECT_EQ(defaults.game.languageCode, eng::Language::English);
    EXPECT_EQ(defaults.game.dataDir, "/home/player/.local/share/qorvane");

    // Help is still the outcome when another option comes before it.
    EXPECT_EQ(parse({"--frame", "1x1", "--help"}).game.action, desktop::Options::Action::Help);

    // The furthest starts the virtual clock holds, either way.
    for (const int64_t edge : {eng::VirtualClock::MAX_EPOCH_START, -eng::VirtualClock::MAX_EPOCH_START}) {
        // Holds the digits while parse reads them, since the argument list keeps only a pointer.
        const std::string text = std::to_string(edge);
        const auto options = parse({"--clock", text.c_str()});
        ASSERT_EQ(options.game.action, desktop::Options::Action::Run) << options.game.error;
        EXPECT_EQ(options.clockEpoch, edge);
    }
}

// Each message must name the option or value at fault. The clock rows fail for different reasons:
// "12.5" is no whole number, 99999999999999999999 does not fit 64 bits, and 4611686018427387905,
// which is 2^62 + 1, fits but lies beyond the clock's furthest start.
TEST(DriveOptionsTest, BadOptionsSayWhy) {
    const struct {
        // A vector, because rows differ in length: an option whose value is missing stands alone.
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--clock"}, "option '--clock' needs a value"},
        {{"--clock", "soon"}, "bad clock 'soon'"},
        {{"--clock", "12.5"}, "bad clock '12.5'"},
        {{"--clock", "99999999999999999999"}, "bad clock '99999999999999999999'"},
        // Numbers the virtual clock cannot run on from without overflowing.
        {{"--clock", "9223372036854775807"}, "bad clock '9223372036854775807'"},
        {{"--clock", "-9223372036854775808"}, "bad clock '-9223372036854775808'"},
        {{"--clock", "4611686018427387905"}, "bad clock '4611686018427387905'"},
        {{"--set"}, "option '--set' needs a value"},
        {{"--set", "KEY_A"}, "bad saved value 'KEY_A': use KEY=TEXT"},
        {{"--set", "=text"}, "bad saved value '=text'"},
        {{"--frame", "wide"}, "bad frame size 'wide'"},
        {{"--language", "xx"}, "unknown language 'xx'"},
        {{"--version"}, "unknown option '--version'"},
        {{"--bogus"}, "unknown option '--bogus'"},
    };
    for (const auto& c : cases) {
        const auto options = parse(c.args);
        EXPECT_EQ(options.game.action, desktop::Options::Action::Error) << c.says;
        // Looks for the words anywhere in the error, so a row may give just the part that matters.
        EXPECT_NE(options.game.error.find(c.says), std::string::npos) << options.game.error;
    }
}

} // namespace
