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

TEST(TextFormatTest, ALongTextComesOutWhole) {
    const std::string word(500, 'a');
    const std::string text = eng::formatText("%s-%d-%s", word.c_str(), 7, word.c_str());
    EXPECT_EQ(text, word + "-7-" + word);
    EXPECT_EQ(text.size(), 1003u);
}

} // namespace
