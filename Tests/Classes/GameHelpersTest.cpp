/*
 * Checks three static text helpers of Game on fixed inputs: one puts separators between digit
 * groups, the other two cut a delimited text into strings or integers.
 */
#include "Game.h"

#include <gtest/gtest.h>

namespace {

// A group size of 0 turns the grouping off, and the largest 64-bit value keeps all its 20 digits.
TEST(GameHelpers, ThousandsSeparatorsGoBetweenGroupsOnly) {
    const struct {
        uint64_t value;
        int group;
        const char* expected;
    } cases[] = {
        {0, 3, "0"},
        {999, 3, "999"},
        {1000, 3, "1,000"},
        {123456, 3, "123,456"},
        {1234567, 3, "1,234,567"},
        {1234567, 0, "1234567"},
        {18446744073709551615ull, 3, "18,446,744,073,709,551,615"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Game::getNumToCommaString(c.value, c.group, ","), c.expected) << c.value;
}

TEST(GameHelpers, SplittingKeepsEmptyPiecesAndEndsOnAnEmptyDelimiter) {
    using List = std::vector<std::string>;
    EXPECT_EQ(Game::getDelimitedStringList("", ","), List{});
    EXPECT_EQ(Game::getDelimitedStringList("1,2,3", ","), (List{"1", "2", "3"}));
    EXPECT_EQ(Game::getDelimitedStringList("1,,2", ","), (List{"1", "", "2"}));
    EXPECT_EQ(Game::getDelimitedStringList("1,2,", ","), (List{"1", "2", ""}));
    EXPECT_EQ(Game::getDelimitedStringList("abc", ","), List{"abc"});
    EXPECT_EQ(Game::getDelimitedStringList("a;;b;;", ";;"), (List{"a", "b", ""}));
    // An empty delimiter gives back the whole text as one piece.
    EXPECT_EQ(Game::getDelimitedStringList("a,b", ""), List{"a,b"});
    // A piece that is no number becomes 0 and keeps its place.
    EXPECT_EQ(Game::getDelimitedIntList("3,x,5", ","), (std::vector<int>{3, 0, 5}));
    EXPECT_EQ(Game::getDelimitedIntList(" 7z,-2", ","), (std::vector<int>{7, -2}));
}

} // namespace
