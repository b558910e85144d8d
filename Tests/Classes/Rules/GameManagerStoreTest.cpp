// The game in progress on the real saved-value store: encrypted entries in an SQLite file that
// survive a restart, and a process killed in the middle of an action.
#include "Rules/SavedGameStorage.h"

#include "GameEngine/DataEncryptor.h"

#include "Classes/GameEngine/SavedStateFixture.h"
#include "GameManagerTestSupport.h"

#include <filesystem>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace GameConstant;
using namespace rulestest;

namespace {

/// Passes every call on, and ends the process at once, as a kill would, on write number `killAt`.
class KillingStorage : public GameStorage {
public:
    KillingStorage(GameStorage& inner, int killAt) : inner(inner), killAt(killAt) {}
    void saveInt(const std::string& key, int value) override {
        countWrite();
        inner.saveInt(key, value);
    }
    void saveBool(const std::string& key, bool value) override {
        countWrite();
        inner.saveBool(key, value);
    }
    void saveText(const std::string& key, const std::string& value) override {
        countWrite();
        inner.saveText(key, value);
    }
    int loadInt(const std::string& key, int d) override { return inner.loadInt(key, d); }
    bool loadBool(const std::string& key, bool d) override { return inner.loadBool(key, d); }
    std::string loadText(const std::string& key, const std::string& d) override { return inner.loadText(key, d); }
    void beginBatch() override { inner.beginBatch(); }
    void endBatch() override { inner.endBatch(); }
    int writes = 0;

private:
    void countWrite() {
        if (++writes == killAt) ::_exit(3);
    }
    GameStorage& inner;
    int killAt;
};

struct Snapshot {
    std::string board;
    int score, steps, coins, drop, history;
    GameStatus status;
    bool operator==(const Snapshot&) const = default;
};

Snapshot load() {
    SavedGameStorage storage;
    Session s(storage);
    s.resume();
    return {s.board(),
            s.game->getScore(),
            s.game->getTotalStep(),
            s.game->getCoin(),
            s.game->getDropStepCount(),
            s.game->getHistoryCount(),
            s.game->getGameStatus()};
}

} // namespace

class GameManagerStoreTest : public SavedStateFixture {
protected:
    /// Starts from an empty file holding only the given saved game.
    void prepare(const SavedState& state) {
        eng::SettingsStore::setInstance(nullptr);
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path + suffix);
        reopen();
        SavedGameStorage storage;
        writeSavedGame(storage, state);
    }
};

TEST_F(GameManagerStoreTest, AGameSurvivesARestartEncrypted) {
    Snapshot before;
    {
        SavedGameStorage storage;
        storage.saveInt("KEY_COIN", 35);
        Session s(storage);
        srand48(4);
        s.deal();
        for (int moved = 0; moved < 3; ++moved) {
            const CellList empty = s.game->getBoardManager().getEmptyBoardIndexList(false);
            const CellList aliens = s.game->getBoardManager().getPieceIndexList(PIECE_TYPE_ALIEN);
            EXPECT_FALSE(s.drag(aliens.front(), empty.back()));
        }
        s.game->buyStep();
        before = {s.board(),
                  s.game->getScore(),
                  s.game->getTotalStep(),
                  s.game->getCoin(),
                  s.game->getDropStepCount(),
                  s.game->getHistoryCount(),
                  s.game->getGameStatus()};
        EXPECT_EQ(before.steps, 50 - 3 + 30);
        EXPECT_EQ(before.coins, 25);
    }
    EXPECT_NE(store().getString("KEY_COIN"), "25"); // stored encrypted
    EXPECT_FALSE(store().getString("KEY_COIN").empty());
    reopen();
    EXPECT_EQ(load(), before);
}

TEST_F(GameManagerStoreTest, DamagedDiscoveryFlagsLeaveTheAlbumAsItWas) {
    const std::string no = DataEncryptor::getInstance()->encrypt("0", Settings::get("SAVE_KEY"));
    const std::string damaged[] = {"x", "", no.substr(0, 8), no.substr(1)};
    for (int level = 1; level < MAX_ALIEN_LEVEL; ++level) {
        store().setString("KEY_IS_DISCOVERED_ALIEN_0_" + std::to_string(level), damaged[level % 4]);
        store().setString("KEY_IS_NEW_ALIEN_0_" + std::to_string(level), damaged[(level + 1) % 4]);
    }
    SavedGameStorage storage;
    storage.saveBool("KEY_IS_DISCOVERED_ALIEN_1_2", true);
    Session s(storage);
    for (int level = 2; level <= MAX_ALIEN_LEVEL; ++level)
        EXPECT_FALSE(s.game->isDiscoveredAlien(PIECE_COLOR_GREEN, level)) << level;
    EXPECT_TRUE(s.game->isDiscoveredAlien(PIECE_COLOR_RED, 3));
    EXPECT_FALSE(s.game->hasNewAlien());
}

/// A full board where no two neighbours match, with warnings in the two top corners: whatever
/// colours the drop gives them, no group of three forms.
std::vector<std::string> deadBoardWithCornerWarnings() {
    const char* colours = "GRYB";
    std::vector<std::string> rows;
    for (int row = 7; row >= 0; --row) {
        std::string line;
        for (int col = 0; col < 6; ++col) {
            const bool corner = row == 7 && (col == 0 || col == 5);
            line += corner ? std::string("W") : std::string(1, colours[(col + 2 * row) % 4]) + "1";
            line += ' ';
        }
        rows.push_back(line);
    }
    return rows;
}

TEST_F(GameManagerStoreTest, AKillInTheMiddleOfAStepLeavesTheStateBeforeOrAfter) {
    // One skipped step whose drop leaves no move: the status changes in the middle of the step.
    const SavedState state{deadBoardWithCornerWarnings(), 10, GAME_STATUS_PLAYING, 400, 0, 5, 10};
    const auto step = [](GameStorage& storage) {
        Session s(storage);
        s.resume();
        // The full board is out of moves once resumed; only a game in play spends the step whose
        // drop finds no move again.
        s.game->setGameStatus(GAME_STATUS_PLAYING);
        srand48(21);
        s.game->skipStepByOne();
    };
    prepare(state);
    const Snapshot before = load();
    prepare(state);
    int total = 0;
    {
        SavedGameStorage inner;
        KillingStorage counter(inner, -1);
        step(counter);
        total = counter.writes;
    }
    reopen();
    const Snapshot after = load();
    ASSERT_GT(total, 10);
    EXPECT_EQ(after.status, GAME_STATUS_OUT_OF_MOVES);
    EXPECT_EQ(after.steps, 9);
    EXPECT_EQ(after.drop, 0);
    EXPECT_EQ(after.history, 1);
    EXPECT_NE(after.board, before.board);

    for (int killAt = 1; killAt <= total; ++killAt) {
        prepare(state);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SavedGameStorage inner;
            KillingStorage killing(inner, killAt);
            step(killing);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 3);
        reopen();
        const Snapshot found = load();
        EXPECT_TRUE(found == before || found == after) << "killed at write " << killAt << " of " << total;
    }
}
