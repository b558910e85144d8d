// Saving and loading, damaged saves, whole actions as batches, interrupted final scoring,
// discoveries, the free-coin timer and the leaderboards.
#include "GameManagerTestSupport.h"

#include "Engine/Base/Log.h"

#include <set>

using namespace GameConstant;
using namespace rulestest;

namespace {

// The result of a finished game in the four values that interrupted and uninterrupted scoring must
// agree on. The board is left out, so two outcomes can be equal while the boards differ; tests
// that care about the board compare it separately.
struct Outcome {
    int score, coins, total;
    GameStatus status;
    bool operator==(const Outcome&) const = default;
};

// The total comes from the player level manager and not from the game, so a score credited to the
// player twice, or not at all, shows up even when the game's own score is right.
Outcome outcomeOf(Session& s) {
    return {s.game->getScore(), s.game->getCoin(), s.game->getPlayerLevelManager()->getTotalScore(),
            s.game->getGameStatus()};
}

// GoogleTest prints values through this operator when an EXPECT_EQ on two outcomes fails; without
// it the message would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "score " << o.score << " coins " << o.coins << " total " << o.total << " status " << o.status;
}

/// A game out of steps on a board of aliens up to level 6, by a player of level 9 (final coins,
/// x 1.1 final score and the coin rate all apply).
void writeEndingGame(MemoryStorage& store) {
    // Zero steps with the status out of moves lets a test call endGame() straight after resuming.
    // The saved score is 2000000 and the coins are 7; the expected values in
    // InterruptionsGiveTheSameResult are worked out from these numbers and from the six aliens
    // drawn here, so they change together.
    writeSavedGame(store, {{"G5 R6 . . . .", ". . B2 . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                            "Y1 . . . . G5", ". . . . R3 ."},
                           0,
                           GAME_STATUS_OUT_OF_MOVES,
                           2000000,
                           0,
                           0,
                           7,
                           PlayerLevelManager::calculateTotalScore(9)});
}

/// Runs final scoring to its end on the frame clock.
void finish(Session& s) {
    // At most 600 frames of 1/60 s, about ten seconds of game time, so that a count which never
    // closes fails the caller's comparison instead of hanging the test. A game that is not in the
    // ending status is left untouched.
    for (int frame = 0; frame < 600 && s.game->getGameStatus() == GAME_STATUS_ENDING; ++frame)
        s.game->update(1.0f / 60);
}

} // namespace

TEST(GameManagerSave, WithoutABoardViewOnlyCoinsAndBestScoreAreWritten) {
    MemoryStorage store;
    Session s(store);
    s.game->saveData();
    std::set<std::string> keys;
    for (const auto& [key, value] : store.values())
        keys.insert(key);
    // The whole key set is compared, so a board, step or history key written while no view is
    // attached fails here as well as a missing one.
    EXPECT_EQ(keys, (std::set<std::string>{"KEY_COIN", "KEY_RANK_SCORE"}));
}

TEST(GameManagerSave, AReloadedGameGoesOnAsTheSameGame) {
    MemoryStorage store;
    // The last string drawn is row 0, so B1 stands at (0, 0) and the G1 pair in row 1. The drags
    // below take B1 to (4, 4), one G1 to (5, 5) and then B1 on to (0, 1); none of them completes a
    // group, so each returns false.
    writeSavedGame(store, {{"G1 G1 . . R2 .", "B1 . . . . ."}, 30, GAME_STATUS_PLAYING, 0, 0, 3, 20});
    Session s(store);
    s.resume();
    srand48(3);
    EXPECT_FALSE(s.drag({0, 0}, {4, 4}));
    EXPECT_FALSE(s.drag({1, 0}, {5, 5}));
    EXPECT_TRUE(s.drag({4, 4}, {0, 1}) == false); // another lone move: no group of three yet
    s.game->buyStep();

    // The second game gets its own store. Both games save while they undo below, and on a shared
    // store one would overwrite what the other had written.
    MemoryStorage copy;
    copy.restoreTo(store.values());
    Session again(copy);
    again.resume();
    EXPECT_EQ(again.board(), s.board());
    EXPECT_EQ(again.view->shownText(), s.board());
    EXPECT_EQ(outcomeOf(again), outcomeOf(s));
    EXPECT_EQ(again.game->getDropStepCount(), s.game->getDropStepCount());
    // Literal values here and on the next line, because comparing the two games alone would also
    // pass if both had lost the count.
    EXPECT_EQ(again.game->getBuyStepCount(), 1);
    EXPECT_EQ(again.game->getHistoryCount(), 3);
    // The three records come back oldest first: undoing all of them in both games agrees.
    for (int i = 0; i < 3; ++i) {
        s.game->undo();
        again.game->undo();
        EXPECT_EQ(again.board(), s.board()) << i;
        EXPECT_EQ(again.game->getTotalStep(), s.game->getTotalStep()) << i;
    }
    // The step count the game was first saved with. It shows that the last undo reached the record
    // made before the first drag.
    EXPECT_EQ(again.game->getTotalStep(), 30); // the steps bought after the last move go with its record
}

TEST(GameManagerSave, DamagedValuesAreHeldToWhatAGameCanBe) {
    BoardManager good;
    drawBoard(good, {"G1 R1 . . . ."});
    const std::string board = good.getDataString();
    // Swaps the first of the 48 entries for one with impossible values. Everything up to and
    // including the first semicolon is cut off and one entry is put back, so the count stays 48
    // and R1 keeps its place. The 47-entry case further down makes the same cut without the
    // replacement, which makes the whole board unreadable.
    const std::string badEntry = "0,0,0,9,-1,1;" + board.substr(board.find(';') + 1);
    struct Case {
        const char* name;
        std::map<std::string, std::string> values;
        // What hasSavedRecord() must answer before anything is resumed. A case with false here may
        // still have a check, and then resume() is called all the same to see what state it
        // leaves.
        bool resumable;
        std::function<void(Session&)> check;
    };
    // A healthy save that each case damages in one or more keys. The discovery key counts levels
    // from 0, so 1_3 is the red alien of level 4 that the loop asks for, and the total score of
    // 700000 makes the player level 2.
    const std::map<std::string, std::string> base = {
        {"KEY_BOARD_CURR_DATA_STRING", board}, {"KEY_BOARD_GAME_STATUS", "0"},
        {"KEY_BOARD_TOTAL_STEP", "10"},        {"KEY_COIN", "40"},
        {"KEY_IS_DISCOVERED_ALIEN_1_3", "1"},  {"KEY_PLAYER_TOTAL_SCORE", "700000"}};
    const Case cases[] = {
        {"negative values count as 0",
         {{"KEY_COIN", "-5"},
          {"KEY_BOARD_SCORE_CURR", "-9"},
          {"KEY_BOARD_BONUS_COUNT", "-1"},
          {"KEY_BOARD_ITEM_USE_COUNT_2", "-3"},
          {"KEY_RANK_SCORE", "-1"}},
         true,
         [](Session& s) {
             EXPECT_EQ(s.game->getCoin(), 0);
             EXPECT_EQ(s.game->getScore(), 0);
             EXPECT_EQ(s.game->getItemUseCount(2), 0);
             EXPECT_EQ(s.game->getHighestScore(), 0);
             // A bonus count of -1 read as 0 means no offer has been used yet, so the bonus can
             // still be shown.
             EXPECT_TRUE(s.game->canShowBonus());
         }},
        {"negative steps are none left",
         {{"KEY_BOARD_TOTAL_STEP", "-4"}},
         false,
         [](Session& s) {
             EXPECT_EQ(s.game->getTotalStep(), 0);
             EXPECT_EQ(s.game->getGameStatus(), GAME_STATUS_OUT_OF_MOVES);
         }},
        {"drop counter held to 0..5",
         {{"KEY_BOARD_DROP_STEP_COUNT", "9"}},
         true,
         [](Session& s) { EXPECT_EQ(s.game->getDropStepCount(), 5); }},
        {"history records without a board come back as empty boards",
         {{"KEY_BOARD_HISTORY_RECORD_COUNT", "50"}},
         true,
         [](Session& s) {
             // The count of 50 is cut to 10 even though no record has any data behind it. Undoing
             // one of them must give a valid empty board.
             EXPECT_EQ(s.game->getHistoryCount(), 10);
             s.game->undo();
             EXPECT_EQ(s.board(), BoardManager().getDataString());
         }},
        {"a bad entry leaves its cell empty",
         {{"KEY_BOARD_CURR_DATA_STRING", badEntry}},
         true,
         [](Session& s) {
             // The damage stays within its own cell: (0, 0) is empty while R1 beside it is still
             // loaded.
             EXPECT_FALSE(s.game->getBoardManager().getPiece(0, 0));
             EXPECT_TRUE(s.game->getBoardManager().getPiece(0, 1));
         }},
        {"unknown status", {{"KEY_BOARD_GAME_STATUS", "1"}}, false, nullptr},
        {"status out of range", {{"KEY_BOARD_GAME_STATUS", "77"}}, false, nullptr},
        {"an unreadable board resumes empty with its score and steps",
         {{"KEY_BOARD_CURR_DATA_STRING", "garbage"}, {"KEY_BOARD_SCORE_CURR", "1234"}},
         true,
         [](Session& s) {
             EXPECT_EQ(s.board(), BoardManager().getDataString());
             EXPECT_EQ(s.game->getScore(), 1234);
             EXPECT_EQ(s.game->getTotalStep(), 10);
         }},
        {"a board of 47 entries is unreadable too",
         {{"KEY_BOARD_CURR_DATA_STRING", board.substr(board.find(';') + 1)}, {"KEY_BOARD_SCORE_CURR", "77"}},
         true,
         [](Session& s) {
             EXPECT_EQ(s.board(), BoardManager().getDataString());
             EXPECT_EQ(s.game->getScore(), 77);
         }},
    };
    for (const auto& c : cases) {
        MemoryStorage store;
        // The healthy values go in first and the damaged ones over them, since setRaw replaces a
        // value under the same key. In the other order the base would repair the damage.
        for (const auto& [key, value] : base)
            store.setRaw(key, value);
        for (const auto& [key, value] : c.values)
            store.setRaw(key, value);
        Session s(store);
        // Asked before resume(), which can change the status that the answer depends on.
        EXPECT_EQ(s.game->hasSavedRecord(), c.resumable) << c.name;
        // Damage to the saved game never costs the coins, the levels or the discoveries.
        if (!c.values.count("KEY_COIN")) {
            EXPECT_EQ(s.game->getCoin(), 40) << c.name;
        }
        EXPECT_EQ(s.game->getPlayerLevelManager()->getLevel(), 2) << c.name;
        EXPECT_TRUE(s.game->isDiscoveredAlien(PIECE_COLOR_RED, 4)) << c.name;
        if (c.check) {
            s.resume();
            c.check(s);
        }
    }
    // A history whose records hold boards keeps ten of them.
    MemoryStorage store;
    for (const auto& [key, value] : base)
        store.setRaw(key, value);
    store.setRaw("KEY_BOARD_HISTORY_RECORD_COUNT", "50");
    // Same limit as in the table, this time with a readable board in all 50 records, so the limit
    // does not depend on records being empty.
    for (int j = 0; j < 50; ++j)
        store.setRaw("KEY_BOARD_HISTORY_DATA_STRING_" + std::to_string(j), board);
    Session s(store);
    EXPECT_EQ(s.game->getHistoryCount(), 10);

    // An undo record whose board cannot be read keeps its place, its score and its steps.
    MemoryStorage damaged;
    for (const auto& [key, value] : base)
        damaged.setRaw(key, value);
    damaged.setRaw("KEY_BOARD_HISTORY_RECORD_COUNT", "3");
    // Record j has the score 100 * (j + 1) and 20 + j steps, and only the middle one has a broken
    // board. Distinct numbers show which record an undo took.
    for (int j = 0; j < 3; ++j) {
        damaged.setRaw("KEY_BOARD_HISTORY_SCORE_" + std::to_string(j), std::to_string(100 * (j + 1)));
        damaged.setRaw("KEY_BOARD_HISTORY_TOTAL_STEP_" + std::to_string(j), std::to_string(20 + j));
        damaged.setRaw("KEY_BOARD_HISTORY_DATA_STRING_" + std::to_string(j), j == 1 ? "1,2;3" : board);
    }
    Session undoing(damaged);
    undoing.resume();
    ASSERT_EQ(undoing.game->getHistoryCount(), 3);
    const std::string empty = BoardManager().getDataString();
    // Undo takes the highest index first: record 2 with 300 points and 22 steps, then record 1,
    // whose board comes back empty while its 200 points and 21 steps survive, then record 0.
    // Dropping the broken record would make the second undo give 100 and 20.
    for (const auto& [score, steps, shown] :
         std::vector<std::tuple<int, int, std::string>>{{300, 22, board}, {200, 21, empty}, {100, 20, board}}) {
        undoing.game->undo();
        EXPECT_EQ(undoing.game->getScore(), score);
        EXPECT_EQ(undoing.game->getTotalStep(), steps);
        EXPECT_EQ(undoing.board(), shown) << score;
    }
}

TEST(GameManagerSave, ScoreStopsAtTheLargestValue) {
    MemoryStorage store;
    // Only 5 points are left below INT_MAX and breaking a level 7 alien is worth more, so a plain
    // addition would overflow the int, which is undefined behaviour in C++.
    writeSavedGame(store, {{"B7 . . . . ."}, 10, GAME_STATUS_PLAYING, INT_MAX - 5});
    Session s(store);
    s.resume();
    EXPECT_TRUE(s.game->putItemInBoard(0, 0, Piece::createItemPiece(ITEM_TYPE_BREAK), true));
    EXPECT_EQ(s.game->getScore(), INT_MAX);
}

// A counter saved at the largest number goes no further: the next combination, item, bought pack
// or bonus offer neither wraps it round nor pays what a small count would.
TEST(GameManagerSave, CountersSavedAtTheLargestValueStayThere) {
    const std::string largest = std::to_string(INT_MAX);
    struct Case {
        const char* name;
        const char* key;
        std::function<void(Session&)> act;
        std::function<void(Session&)> check;
    };
    const Case cases[] = {
        {"combo", "KEY_BOARD_COMBO_COUNT",
         [](Session& s) {
             EXPECT_TRUE(s.drag({0, 5}, {0, 2}));
         },
         [](Session& s) {
             EXPECT_EQ(s.game->getComboCount(), INT_MAX);
             // The group has four aliens, the three standing together and the one dragged over
             // from column 5. The saved score is 0, so the score afterwards is exactly what this
             // one combination paid.
             EXPECT_EQ(s.game->getScore(), PuzzleGame::calculatePieceScore(1, 4, 11));
         }},
        {"item use", "KEY_BOARD_ITEM_USE_COUNT_5",
         [](Session& s) { EXPECT_TRUE(s.game->putItemInBoard(0, 0, Piece::createItemPiece(ITEM_TYPE_BREAK), true)); },
         [](Session& s) { EXPECT_EQ(s.game->getItemUseCount(5), INT_MAX); }},
        {"bought step packs", "KEY_BOARD_BUY_STEP_COUNT", [](Session& s) { s.game->buyStep(); },
         [](Session& s) { EXPECT_EQ(s.game->getBuyStepCount(), INT_MAX); }},
        {"bonus offers", "KEY_BOARD_BONUS_COUNT",
         [](Session& s) {
             // The save has 10 steps, so ten reductions are enough to use them up and trigger the
             // offer. The loop stops as soon as the status changes and cannot run on if it does
             // not.
             for (int step = 0; step < 10 && s.game->getGameStatus() == GAME_STATUS_PLAYING; ++step)
                 s.game->reduceTotalStepByOne(false);
         },
         [](Session& s) {
             EXPECT_EQ(s.game->getGameStatus(), GAME_STATUS_OUT_OF_MOVES);
             EXPECT_EQ(s.game->getBonusCount(), INT_MAX);
             EXPECT_FALSE(s.game->canShowBonus());
         }},
    };
    for (const auto& c : cases) {
        // The checks live in lambdas shared by two sessions, and their failure messages would not
        // say which case was running without this trace.
        SCOPED_TRACE(c.name);
        MemoryStorage store;
        writeSavedGame(store, {{"G1 G1 G1 . . G1"}, 10, GAME_STATUS_PLAYING, 0, 0, 0, 100});
        // Has to be written before the Session is built, because the session takes its saved
        // values from the store.
        store.setRaw(c.key, largest);
        Session s(store);
        s.resume();
        c.act(s);
        c.check(s);
        // Saved as it stands, and loaded so again.
        Session again(store);
        again.resume();
        c.check(again);
    }
}

// Each action has to reach the disk in one write. If the break's removed aliens and its price were
// written apart, a kill between the two would leave a game with the aliens gone and the coins
// unspent. So the store's list of durable states may hold at most the state before the action and
// the state after it.
TEST(GameManagerBatches, EachActionReachesTheStoreWhole) {
    struct Case {
        const char* name;
        std::function<void(Session&)> action;
        bool offered = false; ///< the game has run out of steps and offers its bonus
    };
    const Case cases[] = {
        {"last step with its drop and status change", [](Session& s) { s.game->skipStepByOne(); }},
        {"combination",
         [](Session& s) {
             EXPECT_TRUE(s.drag({0, 3}, {0, 1}));
         }},
        {"plain move",
         [](Session& s) {
             s.drag({0, 0}, {5, 5});
         }},
        {"break over an area with its price",
         [](Session& s) {
             // The batch must be a named variable: it stays open until the lambda returns and so
             // covers both cells and the price. An unnamed temporary would end with this
             // statement, and the calls below would be saved one by one.
             const auto batch = s.game->actionBatch();
             bool first = true;
             for (int col : {0, 1}) {
                 s.game->putItemInBoard(0, col, Piece::createItemPiece(ITEM_TYPE_BREAK), first);
                 first = false;
             }
             s.game->addCoin(-GAME_ITEM_COST_ARRAY[5]);
         }},
        {"bought steps", [](Session& s) { s.game->buyStep(); }},
        {"bought undo", [](Session& s) { s.game->buyUndo(); }},
        {"bonus",
         [](Session& s) {
             // Cells are numbered row * 6 + column, so these are columns 0, 1 and 3 of row 0, the
             // three G1 aliens.
             s.game->bounsRemoveBlock({0, 1, 3});
         },
         true},
    };
    for (const auto& c : cases) {
        MemoryStorage store;
        writeSavedGame(store, {{"W W W W W W", "G1 G1 . G1 R1 R1"}, 1, GAME_STATUS_PLAYING, 100, 0, 5, 60});
        Session s(store);
        s.resume();
        s.game->buyStep(); // leaves an undo record and steps to spend
        s.drag({0, 4}, {4, 4});
        // The bonus belongs to a game that has run out of moves, so only that case is put in this
        // status. It happens before the history is forgotten, so the change is not counted as part
        // of the action.
        if (c.offered) s.game->setGameStatus(GAME_STATUS_OUT_OF_MOVES);
        // Drops the states left by the set-up. From here the first durable state is the one copied
        // into `before`, and any further one comes from the action.
        store.forgetHistory();
        const auto before = store.values();
        c.action(s);
        // Only the state before and the state after were ever on disk.
        EXPECT_LE(store.durableStates().size(), 2u) << c.name;
        EXPECT_EQ(store.durableStates().front(), before) << c.name;
        EXPECT_EQ(store.durableStates().back(), store.values()) << c.name;
        EXPECT_EQ(store.raw("KEY_BOARD_CURR_DATA_STRING"), s.board()) << c.name;
    }
}

TEST(GameManagerFinalScoring, InterruptionsGiveTheSameResult) {
    MemoryStorage reference;
    writeEndingGame(reference);
    Session plain(reference);
    plain.resume();
    plain.game->endGame();
    finish(plain);
    const Outcome expected = outcomeOf(plain);
    ASSERT_EQ(expected.status, GAME_STATUS_OVER);
    // Six aliens: 40000+60000+5000+1000+40000+10000, x 1.1; final coins 2 for each of the three
    // aliens of level 5 or more; coins of the score x 1.5.
    EXPECT_EQ(expected.score, static_cast<int>((2000000 + 156000) * 1.1));
    // The score is 2371600. Times 0.000005 that is 11.858, cut to 11; times 1.5 it is 16.5, cut to
    // 16; the sum is 7 + 6 + 16 = 29 coins. The inner cast matters, because 11.858 * 1.5 would
    // give 17.
    EXPECT_EQ(expected.coins, 7 + 6 + static_cast<int>(static_cast<int>(expected.score * 0.000005) * 1.5));

    for (int counted = 0; counted <= 6; ++counted) {
        // The scene leaves after `counted` aliens and the game is resumed later.
        MemoryStorage store;
        writeEndingGame(store);
        Session s(store);
        s.resume();
        s.game->endGame();
        // An update of no time starts the count, and each one in the loop adds 0.15 s. With
        // `counted` at 3 the scene is left after 0.3 s.
        s.game->update(0.0f);
        for (int i = 1; i < counted; ++i)
            s.game->update(0.15f);
        s.game->saveData(); // the game goes to the background here
        {
            // ... and is killed there: a restart counts the board again from its start.
            MemoryStorage copy;
            // The killed game is played out on a copy, so its result does not reach the store that
            // `s` goes on with below.
            copy.restoreTo(store.values());
            Session restarted(copy);
            restarted.resume();
            finish(restarted);
            EXPECT_EQ(outcomeOf(restarted), expected) << "killed after " << counted;
        }
        // With the board view gone, updates must not carry the count on or close the game behind
        // the title scene. The status is still ending after a second, and only the next resume()
        // starts the count again.
        s.game->removeBoard();
        s.run(1.0); // the title scene keeps calling update
        EXPECT_EQ(s.game->getGameStatus(), GAME_STATUS_ENDING) << counted;
        s.resume();
        // If resuming kept the points already counted, this second call would add them twice and
        // the outcome would be too high.
        if (counted % 2) s.resume(); // a second resume in the middle of the restarted count
        finish(s);
        EXPECT_EQ(outcomeOf(s), expected) << counted;
    }
}

TEST(GameManagerFinalScoring, AKillAtAnyInstantResumesToTheSameResult) {
    MemoryStorage store;
    writeEndingGame(store);
    Session s(store);
    s.resume();
    // After the resume and before endGame(), so the first durable state is the game still waiting
    // to be ended and the later ones are what a kill during the scoring could leave behind.
    store.forgetHistory();
    s.game->endGame();
    finish(s);
    const Outcome expected = outcomeOf(s);
    const auto states = store.durableStates();
    // With a single state the loop would pass without having tried a restart from within the
    // scoring.
    ASSERT_GE(states.size(), 2u);
    for (size_t i = 0; i < states.size(); ++i) {
        MemoryStorage restarted;
        restarted.restoreTo(states[i]);
        Session t(restarted);
        // A state without a game to resume must already load as the finished result, so it is
        // compared as it stands. A state from before endGame() is still out of moves and has to be
        // ended by hand; one saved during the scoring only needs its count run again.
        if (t.game->hasSavedRecord()) {
            t.resume();
            if (t.game->getGameStatus() == GAME_STATUS_OUT_OF_MOVES) t.game->endGame();
            finish(t);
        }
        EXPECT_EQ(outcomeOf(t), expected) << "restart from durable state " << i;
    }
}

TEST(GameManagerFinalScoring, TheCloseSavesWithWhatTheStatusCallbackSaves) {
    MemoryStorage store;
    writeEndingGame(store);
    Session s(store);
    s.resume();
    // Attaches the view again, now with a status callback that saves the best score while the
    // status is changing. That write must join the one that closes the game: two durable states,
    // the one before and the one after. A third would mean a kill could leave a finished game
    // without its best score.
    s.game->addBoardView(
        s.view,
        [&] {
            if (s.game->getGameStatus() == GAME_STATUS_OVER) s.game->updateRanking();
        },
        nullptr);
    s.game->endGame();
    s.game->update(0.8f); // every alien counted, the close not yet due
    store.forgetHistory();
    finish(s);
    EXPECT_EQ(store.durableStates().size(), 2u);
    EXPECT_EQ(store.raw("KEY_RANK_SCORE"), std::to_string(s.game->getScore()));
    EXPECT_EQ(store.raw("KEY_BOARD_GAME_STATUS"), "4");
}

TEST(GameManagerRanking, BestScoreIsSavedAtOnceAndOnlyRaised) {
    MemoryStorage store;
    writeSavedGame(store, {{"B7 B7 . . . ."}, 0, GAME_STATUS_OVER, 0});
    store.saveInt("KEY_RANK_SCORE", 5000);
    writeSavedGame(store, {{"B7 B7 . . . ."}, 0, GAME_STATUS_OUT_OF_MOVES, 3000});
    Session s(store);
    s.resume();
    s.game->endGame();
    finish(s);
    // 3000 saved points plus 100000 for each of the two B7 aliens, with no final score multiplier
    // for this player. An assertion, because the checks below all build on this number.
    ASSERT_EQ(s.game->getScore(), 203000);
    EXPECT_EQ(s.game->getHighestScore(), 5000); // the result popup compares with the old best first
    s.game->updateRanking();
    EXPECT_EQ(s.game->getHighestScore(), 203000);
    EXPECT_EQ(store.raw("KEY_RANK_SCORE"), "203000");
    EXPECT_EQ(s.submitted, (std::vector<std::pair<std::string, long>>{{"qorvane_highest_score", 203000},
                                                                      {"qorvane_level_7_combined", 2}}));

    // A game with no score of its own must leave a higher saved best alone.
    MemoryStorage lower;
    lower.saveInt("KEY_RANK_SCORE", 900000);
    Session t(lower);
    t.game->updateRanking();
    EXPECT_EQ(lower.raw("KEY_RANK_SCORE"), "900000");
}

TEST(GameManagerRanking, GameServiceResults) {
    std::vector<std::string> lines;
    // The sink is global and holds a reference to `lines`, so it has to be cleared before this
    // test returns. The checks up to that point are EXPECT and not ASSERT for this reason: an
    // early return would leave later log calls writing into a destroyed vector.
    eng::setLogSink([&](const std::string& line) { lines.push_back(line); });
    MemoryStorage store;
    Session s(store);
    EXPECT_EQ(s.game->getScoreRanking(), -1);
    s.game->onGameCenterRankRetrieved("qorvane_highest_score", 12345);
    // Ranks are held to 9999, so 12345 is shown as that. The rank that comes next belongs to the
    // other leaderboard and must not replace it.
    EXPECT_EQ(s.game->getScoreRanking(), 9999);
    s.game->onGameCenterRankRetrieved("qorvane_level_7_combined", 3);
    EXPECT_EQ(s.game->getScoreRanking(), 9999);
    s.game->onGameCenterConnectionStatusChanged(1002);
    EXPECT_EQ(s.game->getScoreRanking(), -1);
    s.game->onGameCenterRankRetrieved("qorvane_highest_score", 42);
    EXPECT_EQ(s.game->getScoreRanking(), 42);
    s.game->onGameCenterConnectionStatusChanged(1000);
    s.game->onGameCenterScoreSubmitted("qorvane_highest_score", 5, true, true, true);
    EXPECT_EQ(s.game->getScoreRanking(), -1);
    s.game->onGameCenterScoreSubmitted("qorvane_level_7_combined", 1, true, true, true);
    // Both requests are for the score leaderboard; the level 7 submission just above asks for no
    // rank.
    EXPECT_EQ(s.rankAsked, (std::vector<std::string>{"qorvane_highest_score", "qorvane_highest_score"}));
    s.game->onGameCenterIncrementalAchievementStep("a", 3);
    eng::setLogSink(nullptr);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Submitted score 5 to qorvane_highest_score"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Retrieved rank 12345 from qorvane_highest_score"), lines.end());
    EXPECT_EQ(lines.back(), "Stepped 3 incremental achievement a");
}

TEST(GameManagerDiscoveries, FirstMakingIsSavedOnceAndTheMarkStaysCleared) {
    MemoryStorage store;
    Session s(store);
    EXPECT_TRUE(s.game->isDiscoveredAlien(PIECE_COLOR_BLUE, 1));
    EXPECT_FALSE(s.game->isNewAlien(PIECE_COLOR_BLUE, 1));
    EXPECT_FALSE(s.game->hasNewAlien());
    // The first making of a red level 3 alien sets two marks, discovered and new. Levels count
    // from 0 in the keys, hence 1_2.
    s.game->saveAlienPieceDataIfNecessary(Piece::createAlienPiece(PIECE_COLOR_RED, 3));
    EXPECT_EQ(store.raw("KEY_IS_DISCOVERED_ALIEN_1_2"), "1");
    EXPECT_EQ(store.raw("KEY_IS_NEW_ALIEN_1_2"), "1");
    EXPECT_TRUE(s.game->hasNewAlien());
    // Taken after the first making. The four calls that follow change nothing: an alien already
    // known, one of level 1, a piece that is no alien, and a mark that is already clear. None of
    // them may write to the store.
    const int writes = store.writeCount;
    s.game->saveAlienPieceDataIfNecessary(Piece::createAlienPiece(PIECE_COLOR_RED, 3));
    s.game->saveAlienPieceDataIfNecessary(Piece::createAlienPiece(PIECE_COLOR_RED, 1));
    s.game->saveAlienPieceDataIfNecessary(Piece::createItemPiece(ITEM_TYPE_BREAK));
    s.game->setIsNewAlien(PIECE_COLOR_GREEN, 4, false); // unchanged
    EXPECT_EQ(store.writeCount, writes);
    s.game->setIsNewAlien(PIECE_COLOR_RED, 3, false);
    EXPECT_EQ(store.writeCount, writes + 1);
    EXPECT_FALSE(s.game->hasNewAlien());

    // Clearing the new mark must not take the discovery with it, and both have to come back from
    // the store that way.
    Session restarted(store);
    EXPECT_TRUE(restarted.game->isDiscoveredAlien(PIECE_COLOR_RED, 3));
    EXPECT_FALSE(restarted.game->isNewAlien(PIECE_COLOR_RED, 3));
}

TEST(GameManagerFreeCoins, TimerCountsAcrossTheWrapOfThe32BitClock) {
    MemoryStorage store;
    long now = 2147483548; // 100 s before the host's 32-bit clock wraps
    {
        Session claimed(store, &now);
        claimed.game->resetFreeCoinTimer();
    }
    // The clock now reads a large negative number. Taken as a 32-bit difference, 600 s have passed
    // since the claim, which leaves 1800 - 600 = 1200. A plain subtraction would see a claim far
    // in the future.
    now = 2147483548L + 600 - 4294967296L; // 600 s later, as the wrapped 32-bit clock reads it
    Session later(store, &now);
    EXPECT_FLOAT_EQ(later.game->getFreeCoinTimer(), 1200.0f);
}

// A clock set back an hour and put right again must not count that hour twice: the claim made
// while it was back waited a full interval of play, and the next one waits a full interval more.
TEST(GameManagerFreeCoins, AClockSetBackAndPutRightGrantsNoExtraCoin) {
    MemoryStorage store;
    long now = 1800000000;
    {
        Session first(store, &now);
        first.game->resetFreeCoinTimer();
    }
    now -= 3600;
    {
        Session back(store, &now);
        // The claim now lies an hour ahead of the clock. The wait is held to one interval of 1800
        // s and does not grow to 5400.
        EXPECT_FLOAT_EQ(back.game->getFreeCoinTimer(), 1800.0f);
        // Frame time and clock move on by the same half hour, as in real play, so the second claim
        // is due by both.
        back.game->update(1800.0f);
        now += 1800;
        ASSERT_FLOAT_EQ(back.game->getFreeCoinTimer(), 0.0f);
        back.game->resetFreeCoinTimer();
    }
    // By the clock this is 3600 s after the time of the second claim, and counting from that time
    // alone would make a coin due at once. A full interval must still be left.
    now += 3600; // put right: half an hour after the first claim, no time after the second
    Session right(store, &now);
    EXPECT_FLOAT_EQ(right.game->getFreeCoinTimer(), 1800.0f);
    now += 1800;
    // Only the clock was moved, with no update() in between, so the timer has to be read from it
    // again.
    right.game->refreshFreeCoinTimer();
    EXPECT_FLOAT_EQ(right.game->getFreeCoinTimer(), 0.0f);
}

TEST(GameManagerFreeCoins, TimerFollowsTheClaimTime) {
    MemoryStorage store;
    long now = 1800000000;
    {
        Session fresh(store, &now);
        EXPECT_FLOAT_EQ(fresh.game->getFreeCoinTimer(), 0.0f); // no claim saved
        fresh.game->resetFreeCoinTimer();
        EXPECT_EQ(store.raw("KEY_LAST_FREE_COIN_TIME"), "1800000000");
        fresh.game->update(100.0f);
        EXPECT_FLOAT_EQ(fresh.game->getFreeCoinTimer(), 1700.0f);
        // More time than the 1700 s left: the timer stops at 0 and does not go negative.
        fresh.game->update(5000.0f);
        EXPECT_FLOAT_EQ(fresh.game->getFreeCoinTimer(), 0.0f);
    }
    // Seconds between claim and restart, and the wait that is left: 1800 - 600 = 1200, none from
    // 1800 on however late, and a full interval when the clock stands before the claim.
    const struct {
        long later;
        float left;
    } cases[] = {{600, 1200.0f}, {1800, 0.0f}, {99999, 0.0f}, {-500, 1800.0f}};
    for (const auto& c : cases) {
        now = 1800000000 + c.later;
        Session s(store, &now);
        EXPECT_FLOAT_EQ(s.game->getFreeCoinTimer(), c.left) << c.later;
        // Refreshing at the same instant must agree with what loading worked out. No claim is made
        // in this loop, so every case starts from the same saved time.
        s.game->refreshFreeCoinTimer();
        EXPECT_FLOAT_EQ(s.game->getFreeCoinTimer(), c.left) << c.later;
    }
}
