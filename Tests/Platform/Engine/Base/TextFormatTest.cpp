/*
 * Checks the two ways text is built for names and logs: formatText fills a printf format into a
 * string, and logExcerpt makes outside text fit for one log line by escaping and shortening it.
 */
#include "Engine/Base/TextFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextFormatTest, FillsTheFormatAsPrintfDoes) {
    EXPECT_EQ(eng::formatText("lv%02d_%s_idle", 3, "green"), "lv03_green_idle");
    EXPECT_EQ(eng::formatText("x %.1f", 2.5f), "x 2.5");
    EXPECT_EQ(eng::formatText("KEY_IS_NEW_ALIEN_%d_%d", 2, -1), "KEY_IS_NEW_ALIEN_2_-1");
    EXPECT_EQ(eng::formatText("%s", ""), "");
}

// 500 + 3 + 500 characters come to 1003, so a result cut to a small fixed buffer would show.
TEST(TextFormatTest, ALongTextComesOutWhole) {
    const std::string word(500, 'a');
    const std::string text = eng::formatText("%s-%d-%s", word.c_str(), 7, word.c_str());
    EXPECT_EQ(text, word + "-7-" + word);
    EXPECT_EQ(text.size(), 1003u);
}

TEST(TextFormatTest, OutsideTextIsExcerptedWithItsControlCharactersEscaped) {
    // The bound counts bytes of the input, not of the escaped output. With 16, the two escaped
    // bytes and the 14 after them are kept and 36 are reported as left out. "ab日本" has 8 bytes; a
    // cut at 4 would split 日, so it moves back to 2 and leaves 6. A backslash in the text is
    // doubled, to tell it from an escape.
    const struct {
        std::string text;
        size_t bound;
        std::string logged;
    } cases[] = {
        {"", 256, ""},
        {"https://maker.example/ad?x=1&y=%20", 256, "https://maker.example/ad?x=1&y=%20"},
        {"\x1b]0;owned\x07 title", 256, "\\x1b]0;owned\\x07 title"},
        {"one\ntwo\r\t", 256, "one\\x0atwo\\x0d\\x09"},
        {"del\x7f and a \\ stays readable", 256, "del\\x7f and a \\\\ stays readable"},
        {"エイリアン 外星人 é", 256, "エイリアン 外星人 é"},
        {"\xc2\x9b"
         "2J: a terminal's one-byte escape, written as UTF-8",
         16, "\\xc2\\x9b2J: a terminal... (36 more bytes)"},
        {"\xff\xfe\xe3\x81 broken", 256, "\\xff\\xfe\\xe3\\x81 broken"},
        {std::string(1000, 'a'), 256, std::string(256, 'a') + "... (744 more bytes)"},
        {"ab日本", 4, "ab... (6 more bytes)"}, // never half a character
    };
    for (const auto& c : cases)
        EXPECT_EQ(eng::logExcerpt(c.text, c.bound), c.logged) << c.text.substr(0, 40);
    // The tail "... (N more bytes)" has 24 characters when N has seven digits, as it does for
    // 8388608 bytes less the default bound.
    EXPECT_EQ(eng::logExcerpt(std::string(8 << 20, 'x')).size(), eng::LOG_EXCERPT_BYTES + 24);
}

} // namespace
