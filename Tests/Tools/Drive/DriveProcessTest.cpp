// qorvane-drive as a process: commands on standard input, answers alone on standard output.
#include "Platform/Desktop/GameProcess.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

// POSIX leaves it to the program to declare this; it hands the test's own environment to the tool.
extern char** environ;

namespace {

struct DriveRun {
    // Stays -1 if the tool could not be started, which no exit status can equal.
    int status = -1;
    std::vector<std::string> answers;
    std::string log;
};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the tool to the end of `script`.
DriveRun runDrive(const test::TempFolder& folder, std::vector<std::string> args, const std::string& script) {
    // Plain files instead of pipes, so the tool cannot block on a full pipe while the test waits
    // for it to end.
    const auto in = folder.path() / "in", out = folder.path() / "out", err = folder.path() / "err";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the tool opens it.
    std::ofstream(in) << script;
    const std::string program = QORVANE_DRIVE_TOOL;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (auto& a : args)
        argv.push_back(a.data());
    // posix_spawn finds the end of the arguments by this null. The pointers before it stay valid
    // because program and args outlive the call.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    DriveRun run;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int raw = 0;
        waitpid(pid, &raw, 0);
        // Follows the shell's convention for a death by signal: signal 11 reads as 139, apart from
        // the small statuses the tests expect.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::istringstream lines(readFile(out));
    for (std::string line; std::getline(lines, line);)
        run.answers.push_back(line);
    run.log = readFile(err);
    return run;
}

// Six lines go in and six answers come out: the blank line is answered too, with a refusal, and
// the last line counts without a newline. Refused lines do not change the exit status.
TEST(DriveProcessTest, AnswersEachLineAndExitsCleanlyAtTheEndOfInput) {
    const test::TempFolder folder;
    const std::string data = (folder.path() / "data").string();
    const DriveRun run =
        runDrive(folder, {"--data", data, "--set", "KEY_PROBE=1"},
                 "state\n\nwait 0.5\nget KEY_PROBE\nbogus\nshot " + (folder.path() / "s.png").string());
    EXPECT_EQ(run.status, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 6u) << run.log;
    const bool expectOk[] = {true, false, true, true, false, true};
    for (size_t i = 0; i < run.answers.size(); ++i) {
        rapidjson::Document answer;
        answer.Parse(run.answers[i].c_str());
        ASSERT_FALSE(answer.HasParseError()) << run.answers[i];
        EXPECT_EQ(answer["ok"].GetBool(), expectOk[i]) << run.answers[i];
    }
    EXPECT_EQ(run.answers[3], R"({"ok":true,"value":"1"})");
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "s.png"));
    // The game's log goes to standard error.
    EXPECT_NE(run.log.find("DataManager: settings store"), std::string::npos) << run.log;

    // A second run on the same folder finds what the first saved.
    const DriveRun again = runDrive(folder, {"--data", data}, "get KEY_PROBE\n");
    ASSERT_EQ(again.answers.size(), 1u) << again.log;
    EXPECT_EQ(again.answers[0], R"({"ok":true,"value":"1"})");
}

TEST(DriveProcessTest, BadStartsPrintOneLineAndFail) {
    const test::TempFolder folder;
    // A regular file, so no folder can be made beneath it in the last case.
    std::ofstream(folder.path() / "plain") << "x";
    const struct {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"--bogus"}, 2, "unknown option '--bogus'"},
        {{"--set", "nothing"}, 2, "bad saved value"},
        {{"--data", (folder.path() / "plain/sub").string()}, 1, "cannot make the data folder"},
    };
    for (const auto& c : cases) {
        const DriveRun run = runDrive(folder, c.args, "state\n");
        EXPECT_EQ(run.status, c.status) << c.says << ": " << run.log;
        // A failed start leaves standard output empty, even though a command was waiting on
        // standard input.
        EXPECT_TRUE(run.answers.empty());
        EXPECT_EQ(std::count(run.log.begin(), run.log.end(), '\n'), 1) << run.log;
        EXPECT_NE(run.log.find(c.says), std::string::npos) << run.log;
    }
    const DriveRun help = runDrive(folder, {"--help"}, "");
    EXPECT_EQ(help.status, 0);
    ASSERT_FALSE(help.answers.empty());
    // With position 0, rfind can match only at the start, so this asks whether the line begins
    // with these words.
    EXPECT_EQ(help.answers[0].rfind("Usage: qorvane-drive", 0), 0u);
}

} // namespace
