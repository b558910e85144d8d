/*
 * Tests the desktop shell at two levels. Asset lookup, key mapping and the address check are
 * called directly in the test process, while start-up errors, exit statuses and signals are
 * observed from outside, by running the game as a child process and reading what it prints. Tests
 * that touch the disk each work in their own temporary folder, and sharing one such folder is what
 * makes two running games collide.
 */
#include "Desktop/Shell.h"
#include "Desktop/InstanceLock.h"
#include "Engine/Input/EventListener.h"
#include "Platform/Desktop/GameProcess.h"

#include <SDL.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>

using namespace desktop;
namespace fs = std::filesystem;

namespace {

TEST(ShellTest, AssetsAreFoundBesideTheExecutableThenInTheBuild) {
    const test::TempFolder dir;
    fs::create_directories(dir.path() / "bin/assets");
    fs::create_directories(dir.path() / "build/assets");
    const std::string beside = (dir.path() / "bin/assets").string();
    const std::string build = (dir.path() / "build/assets").string();
    // Both folders exist here, so this shows the order of preference. When neither exists, as in
    // the third call, the path beside the executable is returned anyway, so a result doesn't prove
    // that the folder is there.
    EXPECT_EQ(findAssetsDir((dir.path() / "bin/qorvane").string(), build), beside);
    EXPECT_EQ(findAssetsDir((dir.path() / "elsewhere/qorvane").string(), build), build);
    EXPECT_EQ(findAssetsDir((dir.path() / "elsewhere/qorvane").string(), (dir.path() / "none").string()),
              (dir.path() / "elsewhere/assets").string());
    EXPECT_EQ(fs::path(executablePath()).filename(), "desktop_tests");
}

TEST(ShellTest, BadStartsPrintOneLineAndFail) {
    const test::TempFolder dir;
    fs::create_directories(dir.path() / "file");
    // A regular file, so "plain/sub" below can't be created as a folder whatever the user's
    // permissions.
    std::ofstream(dir.path() / "plain") << "x";
    // Status 2 means the command line itself was rejected; 1 means it was understood but the start
    // failed.
    const struct {
        std::vector<std::string> args;
        bool display;
        int status;
        const char* says;
    } cases[] = {
        {{"--bogus"}, true, 2, "unknown option '--bogus'"},
        {{"--frame", "wide"}, true, 2, "bad frame size"},
        {{"--language", "xx"}, true, 2, "unknown language"},
        {{"--data", (dir.path() / "plain/sub").string()}, true, 1, "cannot make the data folder"},
        {{"--data", dir.path().string()}, false, 1, "no display"},
    };
    for (const auto& c : cases) {
        test::GameProcess game(c.args,
                               c.display ? test::GameProcess::Display::Offscreen : test::GameProcess::Display::None);
        EXPECT_EQ(game.waitForExit(), c.status) << c.says;
        // One line says why; the game's log may come before it once the game has been made.
        const auto lines = game.linesContaining("qorvane: ");
        // Must stop the test on failure, since lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u) << game.errorText();
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].rfind("qorvane: ", 0), 0u) << lines[0];
        EXPECT_EQ(game.errorLines().back(), lines[0]) << game.errorText();
    }
}

TEST(ShellTest, HelpAndVersionPrintAndSucceed) {
    // Running without a display shows that these options are answered before one is needed.
    test::GameProcess help({"--help"}, test::GameProcess::Display::None);
    EXPECT_EQ(help.waitForExit(), 0);
    EXPECT_NE(help.outputText().find("--language CODE"), std::string::npos);
    test::GameProcess version({"--version"}, test::GameProcess::Display::None);
    EXPECT_EQ(version.waitForExit(), 0);
    // regex_match has to cover the whole output, so "qorvane 1.2.3" plus one newline passes, but
    // any extra log line fails.
    EXPECT_TRUE(std::regex_match(version.outputText(), std::regex("qorvane [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version.outputText();
}

TEST(ShellTest, KeysMapToTheEnginesCodes) {
    EXPECT_EQ(engineKeyCode(SDLK_ESCAPE), static_cast<int>(eng::KeyCode::Back));
    EXPECT_EQ(engineKeyCode(SDLK_AC_BACK), static_cast<int>(eng::KeyCode::Back));
    EXPECT_EQ(engineKeyCode(SDLK_MENU), static_cast<int>(eng::KeyCode::Menu));
    EXPECT_EQ(engineKeyCode(SDLK_APPLICATION), static_cast<int>(eng::KeyCode::Menu));
    // Keys the engine has no use for give -1.
    EXPECT_EQ(engineKeyCode('a'), -1);
    EXPECT_EQ(engineKeyCode(SDLK_RETURN), -1);
}

TEST(ShellTest, OnlyPlainWebAddressesGoToTheBrowser) {
    for (const char* url : {"https://example.com/app?pn=x&l=en", "http://a.b/"})
        EXPECT_TRUE(isOpenableUrl(url)) << url;
    for (const char* url : {"", "https://", "file:///etc/passwd", "javascript:alert(1)", "--help",
                            "https://a.b/ --new-window", "https://a.b/\nx", "ftp://a.b/", "HTTPS://a.b/"})
        EXPECT_FALSE(isOpenableUrl(url)) << url;
    EXPECT_FALSE(openInBrowser("file:///etc/passwd"));
}

class RunningGameTest : public ::testing::TestWithParam<int> {};

TEST_P(RunningGameTest, ASecondCopyIsRefusedAndASignalClosesTheFirstCleanly) {
    const test::TempFolder data;
    test::GameProcess game({"--data", data.path().string()}, test::GameProcess::Display::Offscreen);
    // The first copy must be up before the second starts, or either one might be refused.
    ASSERT_TRUE(game.waitUntilRunning()) << game.errorText();

    test::GameProcess second({"--data", data.path().string()}, test::GameProcess::Display::Offscreen);
    EXPECT_EQ(second.waitForExit(), 1);
    ASSERT_EQ(second.errorLines().size(), 1u) << second.errorText();
    EXPECT_NE(second.errorText().find("already running"), std::string::npos);

    game.signal(GetParam());
    // Status 0 shows the signal was handled; its default action would have killed the process.
    EXPECT_EQ(game.waitForExit(), 0) << game.errorText();
    EXPECT_EQ(game.linesContaining("Shell: "), (std::vector<std::string>{"Shell: background", "Shell: quit"}));
    EXPECT_TRUE(InstanceLock::acquire(data.path().string(), nullptr)); // released on exit
}

// The name generator makes the tests end in "/Term" and "/Interrupt" instead of "/0" and "/1".
INSTANTIATE_TEST_SUITE_P(Signals, RunningGameTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "Term" : "Interrupt");
                         });

} // namespace
