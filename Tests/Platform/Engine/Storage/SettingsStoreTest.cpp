/*
 * Runs the settings store against real SQLite files in a temporary folder, through ordinary use
 * and through damage, missing rights, a full disk, locks, lack of file handles and sudden death.
 * The tests compare what the store answers from its getters, what a second connection finds in the
 * file, and how many lines were logged. Where a process has to die without closing its store, the
 * test forks a child that ends by _exit or SIGKILL, then opens the same path in the parent. Limits
 * and permissions changed in the test process must be put back before later steps rely on them.
 */
#include "Engine/Storage/SettingsStore.h"
#include "Engine/Base/Log.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Ends as a phone ends the game: the store is never closed, so what it wrote stays in the log.
void killedWriter(const std::string& path, const std::vector<std::pair<std::string, int>>& values) {
    const pid_t child = fork();
    if (child == 0) {
        auto store = eng::SettingsStore::open(path);
        for (const auto& [key, value] : values)
            store->setInt(key, value);
        // _exit runs no destructors, so the store is not closed and its log is not folded into the
        // main file. The exit status carries the store's health to the parent.
        _exit(store->diskHealthy() ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    // A failed ASSERT returns from this helper alone; the calling test carries on after it.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Every file in the folder that a damaged store was set aside as.
std::vector<std::string> setAside(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".damaged-") != std::string::npos) names.push_back(name);
    }
    return names;
}

// Gives a test its own folder and store path and collects the engine's log lines, so that a test
// can demand silence or exactly one report.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = temp.path();
        path = (dir / "settings.sqlite").string();
        eng::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to be dropped before the fixture is
        // destroyed.
        eng::setLogSink({});
        fs::permissions(dir, fs::perms::owner_all); // a test takes the right to write away
    }

    // What the file itself holds, read by a connection of its own, or "-" when the key is absent.
    std::string onDisk(const std::string& key) const {
        sqlite3* db = nullptr;
        // "?" remains when the file cannot be opened or the query cannot be prepared, for example
        // without a settings table, which keeps those cases apart from an absent key.
        std::string result = "?";
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                const int rc = sqlite3_step(stmt);
                // The text belongs to the statement and goes with it, so it is copied into the
                // result before the finalize below.
                result = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : "-";
            }
            sqlite3_finalize(stmt);
        }
        // SQLite may hand out a connection even when opening fails, so the close stands outside
        // the branch; closing a null one does nothing.
        sqlite3_close(db);
        return result;
    }

    test::TempFolder temp{"qorvane-settings"};
    fs::path dir;
    std::string path;
    std::vector<std::string> log;
};

// Root writes through any permission bits; for the read-only cases the test gives up that power
// for as long as it lives (capabilities are per thread, and SQLite works on this thread).
class WithoutPermissionOverride {
public:
    // If either system call fails, active_ stays false, the thread keeps its rights and the
    // destructor has nothing to restore.
    WithoutPermissionOverride() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        // Version 3 of the interface splits the capability bits over two 32-bit halves. The three
        // cleared here have numbers below 32, so they sit in the first.
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        // Clearing the effective set while leaving the permitted one is what allows the destructor
        // to raise the same capabilities again.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        active_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutPermissionOverride() {
        if (active_) syscall(SYS_capset, &header_, saved_);
    }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

TEST_F(SettingsStoreTest, TypedValuesSurviveReopening) {
    {
        auto store = eng::SettingsStore::open(path);
        store->setBool("bool", true);
        store->setInt("int", -1500);
        store->setFloat("float", 0.1f);
        store->setDouble("double", 0.1234567890123456);
        // The length is given because a string built from the bare literal would stop at the zero
        // byte, the 28th of 29. Quotes, SQL text and that byte must all come back unchanged.
        store->setString("text", std::string("a'b\"c; DROP TABLE settings;\0z", 29));
        store->setString("gone", "x");
        store->remove("gone");
        EXPECT_EQ(store->getInt("int"), -1500);
        EXPECT_FALSE(store->has("gone"));
    }
    // The first store was closed at the end of its block, so these values come from the file.
    // Floats are compared exactly: storing them may not cost a single bit.
    auto store = eng::SettingsStore::open(path);
    EXPECT_TRUE(store->getBool("bool"));
    EXPECT_EQ(store->getInt("int"), -1500);
    EXPECT_EQ(store->getFloat("float"), 0.1f);
    EXPECT_EQ(store->getDouble("double"), 0.1234567890123456);
    EXPECT_EQ(store->getString("text"), std::string("a'b\"c; DROP TABLE settings;\0z", 29));
    EXPECT_FALSE(store->has("gone"));
    EXPECT_EQ(store->getInt("missing", 7), 7);
    EXPECT_EQ(store->getString("missing", "d"), "d");
    EXPECT_TRUE(store->diskHealthy());
    EXPECT_TRUE(log.empty());
}

TEST_F(SettingsStoreTest, TypedGettersConvertOrFallBackToTheDefault) {
    auto store = eng::SettingsStore::open(path);
    store->setString("digits", "42");
    store->setString("word", "abc");
    // Far beyond the range of an int, so getInt must return the default instead of a cut-off
    // number.
    store->setDouble("big", 1e30);
    EXPECT_EQ(store->getInt("digits", 1), 42);
    EXPECT_EQ(store->getInt("word", 1), 1);
    EXPECT_EQ(store->getInt("big", 1), 1);
    EXPECT_EQ(store->getDouble("word", 2.5), 2.5);
    EXPECT_TRUE(store->getBool("digits"));
    store->setDouble("half", 0.5);
    EXPECT_EQ(store->getString("half"), "0.5");
}

TEST_F(SettingsStoreTest, WritesOutsideAGroupAreOnDiskWhenTheyReturn) {
    // The store stays open throughout, so onDisk proves that each write was committed by itself
    // and did not wait for the close.
    auto store = eng::SettingsStore::open(path);
    store->setInt("coins", 5);
    EXPECT_EQ(onDisk("coins"), "5");
    store->remove("coins");
    EXPECT_EQ(onDisk("coins"), "-");
}

TEST_F(SettingsStoreTest, NestedGroupsCommitOnceAtTheOutermostEnd) {
    auto store = eng::SettingsStore::open(path);
    {
        const eng::SettingsStore::Group outer(*store);
        store->setInt("coins", 10);
        {
            const eng::SettingsStore::Group inner(*store);
            store->setInt("steps", 3);
        }
        // Neither the end of the inner group nor a flush may commit while the outer group is open.
        // The store itself already answers with the pending values, while another connection still
        // sees none of them.
        store->flush();
        EXPECT_EQ(store->getInt("steps"), 3);
        EXPECT_EQ(onDisk("coins"), "-");
        EXPECT_EQ(onDisk("steps"), "-");
    }
    EXPECT_EQ(onDisk("coins"), "10");
    EXPECT_EQ(onDisk("steps"), "3");
}

TEST_F(SettingsStoreTest, DamagedFileIsSetAsideAndAFreshStoreStarts) {
    // One file is a full block of garbage; the other has the right first 15 bytes but ends long
    // before SQLite's 100-byte header is complete.
    const std::vector<std::string> damages = {std::string(4096, 'x'), "SQLite format 3"};
    for (const auto& bytes : damages) {
        // Without emptying the folder, the file set aside in the first round would be counted
        // again in the second.
        for (const auto& entry : fs::directory_iterator(dir))
            fs::remove(entry.path());
        std::ofstream(path, std::ios::binary) << bytes;
        {
            auto store = eng::SettingsStore::open(path);
            EXPECT_FALSE(store->has("anything"));
            store->setInt("coins", 1);
            EXPECT_TRUE(store->diskHealthy());
        }
        int asideCount = 0;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            // A log may be set aside next to its main file; it is left out so that the count
            // stands for main files.
            if (name.rfind("settings.sqlite.damaged-", 0) == 0 && name.find("-wal") == std::string::npos) {
                ++asideCount;
                std::ifstream in(entry.path(), std::ios::binary);
                // Setting aside must keep the damaged bytes as they were, not a repaired or
                // emptied copy.
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
            }
        }
        EXPECT_EQ(asideCount, 1);
        EXPECT_EQ(eng::SettingsStore::open(path)->getInt("coins"), 1);
    }
}

TEST_F(SettingsStoreTest, ReadOnlyFolderKeepsTheLastSaveAndPlayGoesOn) {
    // The temporary store closes at the end of this statement, so the save is complete before the
    // rights are taken away.
    eng::SettingsStore::open(path)->setInt("coins", 5);
    fs::permissions(path, fs::perms::owner_read);
    // Read and execute still let existing files be reached, but nothing can be created in the
    // folder, including the files SQLite keeps beside a database.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    {
        // Declared before the store, so it is destroyed after it, and even the store's closing
        // runs without the extra rights.
        const WithoutPermissionOverride asUser;
        auto store = eng::SettingsStore::open(path);
        EXPECT_EQ(store->getInt("coins"), 5);
        store->setInt("coins", 6);
        {
            const eng::SettingsStore::Group group(*store);
            store->setInt("steps", 2);
        }
        store->flush();
        EXPECT_EQ(store->getInt("coins"), 6);
        EXPECT_EQ(store->getInt("steps"), 2);
        EXPECT_FALSE(store->diskHealthy());
    }
    // Several writes and a flush failed, yet the trouble is reported once.
    EXPECT_EQ(log.size(), 1u);
    // Reading a database that uses a log can require creating files beside it, so the folder is
    // opened up again before onDisk looks.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(onDisk("coins"), "5");
    EXPECT_EQ(onDisk("steps"), "-");
}

TEST_F(SettingsStoreTest, FullDiskKeepsTheLastGoodSaveUntilThereIsRoomAgain) {
    auto store = eng::SettingsStore::open(path);
    store->setInt("coins", 5);
    // The size of the largest file becomes the limit: existing files can still be rewritten in
    // place, but none may grow past it, which resembles a full disk.
    std::uintmax_t largest = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        largest = std::max(largest, entry.file_size());
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going past the limit raises SIGXFSZ, which would end the process by default. Ignored, it
    // turns into a failed write that SQLite can report, so this must come before the limit is set.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = saved;
    // Lowering the soft limit while keeping the hard one lets the process raise it again later.
    full.rlim_cur = largest;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    {
        // The small coins value would fit by itself, but it shares a group with 200000 bytes that
        // do not. The file must therefore keep coins at 5, while the store already answers 6.
        const eng::SettingsStore::Group group(*store);
        store->setInt("coins", 6);
        store->setString("history", std::string(200000, 'h'));
    }
    store->setInt("steps", 1);
    EXPECT_FALSE(store->diskHealthy());
    EXPECT_EQ(store->getInt("coins"), 6);
    EXPECT_EQ(onDisk("coins"), "5");
    EXPECT_EQ(onDisk("history"), "-");
    EXPECT_EQ(log.size(), 1u);

    // The checks since the limit was set do not stop the test when they fail, so these two lines
    // still run and the limit and handler do not leak into later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    // With room again, one flush must write everything held back: the failed group and the
    // separate steps value set after it.
    store->flush();
    EXPECT_EQ(onDisk("coins"), "6");
    EXPECT_EQ(onDisk("steps"), "1");
    EXPECT_EQ(onDisk("history").size(), 200000u);
}

// A process killed at any moment leaves each group on disk whole or not at all.
TEST_F(SettingsStoreTest, KilledWriterLeavesEveryGroupWholeOrAbsent) {
    constexpr int KEYS = 20;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        auto store = eng::SettingsStore::open(path);
        for (int generation = 1;; ++generation) {
            {
                const eng::SettingsStore::Group group(*store);
                for (int k = 0; k < KEYS; ++k)
                    store->setInt("key" + std::to_string(k), generation);
            }
            // The number is sent after the group's block has closed, so once the parent reads it,
            // that generation is already committed.
            if (write(pipeFds[1], &generation, sizeof generation) != sizeof generation) _exit(1);
        }
    }
    // With the parent's own writing end closed, read returns 0 if the child dies early; otherwise
    // the loop below would wait forever.
    close(pipeFds[1]);
    int generation = 0;
    while (generation < 5 && read(pipeFds[0], &generation, sizeof generation) == sizeof generation) {
    }
    // The child keeps writing while the parent reads, so the kill can land in the middle of a
    // later group.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(pipeFds[0]);

    auto store = eng::SettingsStore::open(path);
    const int first = store->getInt("key0");
    // The child may have got past generation 5 before it died, so key0 gives the generation to
    // compare with. If key0 held 8 and key1 held 7, half a group would have survived.
    EXPECT_GE(first, 5);
    for (int k = 1; k < KEYS; ++k)
        EXPECT_EQ(store->getInt("key" + std::to_string(k)), first) << k;
}

// Another process holding the store locked is no damage: the game plays on its defaults, writes
// nothing over the store, and finds every value again once the lock is gone.
TEST_F(SettingsStoreTest, AStoreLockedByAnotherProcessIsLeftAloneAndFoundAgainLater) {
    for (const bool mainFileHoldsOlderValues : {false, true}) {
        SCOPED_TRACE(mainFileHoldsOlderValues ? "the main file holds older values" : "only the log holds the table");
        for (const auto& entry : fs::directory_iterator(dir))
            fs::remove(entry.path());
        // Closed properly, this store leaves 100 in the main file; the killed writer then leaves
        // 900 in the log. In the other round the main file has no table yet.
        if (mainFileHoldsOlderValues) eng::SettingsStore::open(path)->setInt("coins", 100);
        killedWriter(path, {{"coins", 900}});
        log.clear();

        sqlite3* locker = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &locker, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // With a log in use, BEGIN EXCLUSIVE by itself still admits readers; the exclusive locking
        // mode shuts them out too.
        ASSERT_EQ(sqlite3_exec(locker, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT * FROM settings",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        {
            auto store = eng::SettingsStore::open(path);
            // Even when the main file holds 100, the store must report nothing rather than an
            // outdated value.
            EXPECT_FALSE(store->has("coins"));
            EXPECT_FALSE(store->diskHealthy());
            store->setInt("coins", 5);
            store->flush();
            EXPECT_EQ(store->getInt("coins"), 5);
        }
        EXPECT_EQ(log.size(), 1u);
        EXPECT_TRUE(setAside(dir).empty());
        sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(locker);

        auto store = eng::SettingsStore::open(path);
        // Neither the 5 set during the lock nor the older 100 may show up: the log's 900 has to
        // survive untouched.
        EXPECT_EQ(store->getInt("coins"), 900);
        EXPECT_TRUE(store->diskHealthy());
    }
}

// A store that cannot be opened for want of file handles, wherever the handles run out: no
// damage either, and the next start with handles enough finds everything.
TEST_F(SettingsStoreTest, TooFewFileHandlesLeaveTheStoreForTheNextStart) {
    killedWriter(path, {{"coins", 900}});
    // Sent through the pipe as raw bytes, which works because the child is a fork of this same
    // program and shares its layout.
    struct Seen {
        bool hasCoins, healthy;
        size_t logLines;
    };
    for (const int spare : {0, 1, 2}) {
        SCOPED_TRACE("file handles to spare: " + std::to_string(spare));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        // Closing handles and lowering their limit would cripple the test process for good, so a
        // child does it and reports back.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Standard input, output and error, the pipe, and `spare` handles more.
            dup2(pipeFds[1], 3);
            for (int fd = 4; fd < 1024; ++fd)
                close(fd);
            // The limit is one above the highest handle number allowed. Handles 0 to 3 are taken,
            // so with one to spare the limit is 5 and just number 4 is free.
            const rlimit few{static_cast<rlim_t>(4 + spare), static_cast<rlim_t>(4 + spare)};
            if (setrlimit(RLIMIT_NOFILE, &few) != 0) _exit(2);
            log.clear();
            Seen seen{};
            {
                auto store = eng::SettingsStore::open(path);
                seen.hasCoins = store->has("coins");
                seen.healthy = store->diskHealthy();
                store->setInt("coins", 5);
            }
            // Counted after the store is gone, so a second report made while closing would be
            // noticed as well.
            seen.logLines = log.size();
            _exit(write(3, &seen, sizeof seen) == sizeof seen ? 0 : 3);
        }
        close(pipeFds[1]);
        Seen seen{};
        const bool heard = read(pipeFds[0], &seen, sizeof seen) == sizeof seen;
        close(pipeFds[0]);
        int status = -1;
        waitpid(child, &status, 0);
        ASSERT_TRUE(heard && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_FALSE(seen.hasCoins);
        EXPECT_FALSE(seen.healthy);
        EXPECT_EQ(seen.logLines, 1u);
        EXPECT_TRUE(setAside(dir).empty());
    }
    // The children each set coins to 5 on a store that could not open; none of that may have
    // reached the file.
    EXPECT_EQ(eng::SettingsStore::open(path)->getInt("coins"), 900);
}

// SQLite drops a log from its first bad frame on without a word; what the main file holds is what
// a lost or damaged log cannot take away.
struct LogDamage {
    const char* name;
    std::function<void(const std::string& path)> apply;
};

// The log starts with a 32-byte header, then frames of 24 + 4096 bytes. Cut to 100 bytes, it holds
// no whole frame. The junk covers bytes 4096 to 8191, which spoils the end of the first frame (32
// to 4151), so nothing in the log remains usable.
const LogDamage LOG_DAMAGES[] = {
    {"log lost",
     [](const std::string& path) {
         fs::remove(path + "-wal");
         fs::remove(path + "-shm");
     }},
    {"log cut short", [](const std::string& path) { fs::resize_file(path + "-wal", 100); }},
    {"one 4 KB block of the log damaged",
     [](const std::string& path) {
         // Opening for input as well as output keeps the existing content; output alone would
         // empty the log first.
         std::fstream wal(path + "-wal", std::ios::in | std::ios::out | std::ios::binary);
         wal.seekp(4096);
         const std::string junk(4096, '\x5a');
         wal.write(junk.data(), static_cast<std::streamsize>(junk.size()));
     }},
};

TEST_F(SettingsStoreTest, ARestartMovesTheLogIntoTheMainFile) {
    for (const auto& damage : LOG_DAMAGES) {
        SCOPED_TRACE(damage.name);
        for (const auto& entry : fs::directory_iterator(dir))
            fs::remove(entry.path());
        killedWriter(path, {{"coins", 900}, {"steps", 30}});
        // This start writes no values, so if they outlive the log, its opening must have moved
        // them into the main file.
        killedWriter(path, {}); // the next start, itself killed
        // The damages that follow work on an existing log; cutting a missing one short would
        // throw.
        ASSERT_TRUE(fs::exists(path + "-wal"));
        damage.apply(path);
        auto store = eng::SettingsStore::open(path);
        EXPECT_EQ(store->getInt("coins"), 900);
        EXPECT_EQ(store->getInt("steps"), 30);
        EXPECT_TRUE(store->diskHealthy());
        EXPECT_TRUE(setAside(dir).empty());
    }
}

// The trip to the background: a checkpoint, then more play, then a kill.
TEST_F(SettingsStoreTest, ACheckpointKeepsEverythingBeforeItFromALostOrDamagedLog) {
    for (const auto& damage : LOG_DAMAGES) {
        SCOPED_TRACE(damage.name);
        for (const auto& entry : fs::directory_iterator(dir))
            fs::remove(entry.path());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = eng::SettingsStore::open(path);
            {
                const eng::SettingsStore::Group group(*store);
                store->setInt("coins", 900);
                // Longer than one 4096-byte page, so the checkpoint has to carry over a value
                // spread across several pages.
                store->setString("board", std::string(6000, 'b'));
            }
            store->checkpoint();
            // Written after the checkpoint, this value lives in the log alone and may be lost with
            // it.
            store->setInt("coins", 950);
            _exit(0);
        }
        waitpid(child, nullptr, 0);
        // The log holds only the last write: its row's page and its key's.
        EXPECT_LE(fs::file_size(path + "-wal"), 32u + 2 * (24 + 4096));
        damage.apply(path);
        auto store = eng::SettingsStore::open(path);
        // 950 is right if the last write survived and 900 if the damage took it; anything lower
        // means the checkpoint did not hold.
        EXPECT_GE(store->getInt("coins"), 900);
        EXPECT_EQ(store->getString("board").size(), 6000u);
        EXPECT_TRUE(store->diskHealthy());
        EXPECT_TRUE(setAside(dir).empty());
    }
}

} // namespace
