/*
 * Checks that the packaged fonts are real font files, then that baking copies the file a JSON list
 * maps to a name, and that errors name the list or the missing key.
 */
#include "BakeFixture.h"

#include "Bake/Bake.h"

using namespace bake;

// Every font the game asks for by name is packaged, and is a font file.
TEST(GameFonts, EveryNameTheGameUsesIsPackagedAsAFont) {
    for (const char* name : {"Neoterique.ttf", "AGENCYR.TTF", "ARLRDBD.TTF", "Zarathustra.otf", "logotypejp_mp_b.ttf",
                             "logotypejp_mp_m.ttf", "fallback.ttc"}) {
        const std::string bytes = readFile(fs::path(QORVANE_ASSETS) / "fonts" / name);
        ASSERT_GT(bytes.size(), 4u) << name;
        // The explicit length of 4 below matters: a string built from the bare literal would end
        // at its first zero byte.
        const std::string tag = bytes.substr(0, 4);
        EXPECT_TRUE(tag == std::string("\0\1\0\0", 4) || tag == "OTTO" || tag == "true" || tag == "ttcf") << name;
    }
}

class FontBake : public BakeFixture {};

TEST_F(FontBake, CopiesTheMappedFileAndNamesTheListWhenAFontIsNotInstalled) {
    const auto source = write("DejaVu.ttf", "some font bytes");
    const auto list = write("fonts/fonts.json", "{\"Game.ttf\": \"" + source.string() +
                                                    "\", \"Gone.ttf\": \"/usr/share/fonts/none/Gone.ttf\"}");
    const auto inputs = bakeFont(list, "Game.ttf", out / "fonts/Game.ttf");
    EXPECT_EQ(readFile(out / "fonts/Game.ttf"), readFile(source));
    // Both the list and the font are inputs, as a change to either changes the result.
    EXPECT_EQ(inputs, (Inputs{list, source}));
    const std::string gone = errorOf([&] { bakeFont(list, "Gone.ttf", out / "fonts/Gone.ttf"); });
    // Finding the path at position 0 means that the message starts with it.
    EXPECT_EQ(gone.rfind(list.string(), 0), 0u) << gone;
    EXPECT_NE(gone.find("not installed"), std::string::npos) << gone;
    const std::string unknown = errorOf([&] { bakeFont(list, "Other.ttf", out / "fonts/Other.ttf"); });
    EXPECT_NE(unknown.find("lacks the key 'Other.ttf'"), std::string::npos) << unknown;
}
