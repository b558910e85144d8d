/*
 * Checks that a data folder has one holder at a time, by taking its lock twice in one process and
 * then from forked children. Each test works in a fresh temporary folder. The children report
 * through their exit status, 0 for a lock gained and 3 for a refusal, because a failed expectation
 * in a child would not reach the parent.
 */
#include "Desktop/InstanceLock.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace desktop;
namespace fs = std::filesystem;

namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qorvane-lock-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs the string's own
        // writable buffer.
        dir = mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string dir;
};

TEST_F(InstanceLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    std::string error;
    auto first = InstanceLock::acquire(dir, &error);
    ASSERT_TRUE(first) << error;
    EXPECT_TRUE(fs::exists(dir + "/qorvane.lock"));
    // flock belongs to the open file, so a second open in this process conflicts like another copy would.
    EXPECT_FALSE(InstanceLock::acquire(dir, &error));
    EXPECT_NE(error.find("already running"), std::string::npos) << error;
    EXPECT_NE(error.find(dir), std::string::npos) << error;
    first.reset();
    EXPECT_TRUE(InstanceLock::acquire(dir, &error)) << error;
}

TEST_F(InstanceLockTest, AnotherProcessIsRefusedAndADeadHolderLeavesNoLock) {
    auto lock = InstanceLock::acquire(dir, nullptr);
    ASSERT_TRUE(lock);
    const pid_t child = fork();
    if (child == 0) _exit(InstanceLock::acquire(dir, nullptr) ? 0 : 3);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 3);
    // Let go before the next fork, or the second child would be refused and exit with 3.
    lock.reset();

    // A holder that dies without cleaning up: the system drops its lock.
    const pid_t holder = fork();
    if (holder == 0) {
        auto held = InstanceLock::acquire(dir, nullptr);
        _exit(held ? 0 : 3); // exits without running the destructor
    }
    // Waiting first makes sure that the holder is dead when the parent tries the lock.
    waitpid(holder, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(InstanceLock::acquire(dir, nullptr));
}

TEST_F(InstanceLockTest, AFolderThatIsNotThereSaysSo) {
    std::string error;
    EXPECT_FALSE(InstanceLock::acquire(dir + "/missing", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

} // namespace
