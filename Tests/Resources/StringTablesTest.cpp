// The four string tables: well formed, alike in shape, complete, drawable and fitting the boxes
// the screens give them.
#include "Engine/Text/TextRenderer.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using eng::TextLayout;
using eng::TextRenderer;
using eng::TextStyle;

// Checks the localized text tables against one another, against the keys and shapes the screens
// index, and against the fonts and box sizes the texts are drawn with. The fixture parses the
// tables and the font map once for the whole suite, and the tests reach them through static
// pointers. Lookups go through two helpers that give null or an empty string for a missing text,
// while widths and heights come from the real text renderer, whose fallback font the setup sets.
// English must stay first in this list, because the comparison takes the front table as its model.
const char* const TABLES[] = {"localized_en.json", "localized_ja.json", "localized_zh.json", "localized_sh.json"};

std::string readFile(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty string, not an error. The failure shows up
    // later, as a JSON parse error or as a font name that is not found.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The packaged font names and the Debian files they are baked from.
std::map<std::string, std::string> fontFiles() {
    std::map<std::string, std::string> fonts;
    rapidjson::Document doc;
    // RapidJSON copies the strings it parses here, so the temporary text may go once the call
    // returns. A missing or malformed file leaves a document that is no object, hence an empty
    // map, which the suite's setup reports by font name.
    doc.Parse(readFile(std::filesystem::path(QORVANE_SOURCE_DIR) / "Resources/fonts/fonts.json").c_str());
    if (doc.IsObject())
        for (const auto& m : doc.GetObject())
            if (m.value.IsString()) fonts[m.name.GetString()] = m.value.GetString();
    return fonts;
}

// One parsed table. The document owns its strings and can be moved but not copied, so tables are
// handed around by reference.
struct Table {
    std::string file;
    bool japanese = false;
    rapidjson::Document doc;
};

class StringTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fonts = new std::map<std::string, std::string>(fontFiles());
        // Stops the setup at the first font that is unlisted or not installed. count() must come
        // first, because at() throws for a name the map lacks.
        for (const char* name : {"Neoterique.ttf", "AGENCYR.TTF", "ARLRDBD.TTF", "Zarathustra.otf",
                                 "logotypejp_mp_b.ttf", "logotypejp_mp_m.ttf", "fallback.ttc"})
            ASSERT_TRUE(fonts->count(name) && std::filesystem::exists(fonts->at(name))) << name;
        tables = new std::vector<Table>();
        for (const char* name : TABLES) {
            // The reference holds only until the next emplace_back, which may move the tables to
            // new storage, so it is not kept beyond this pass.
            Table& t = tables->emplace_back();
            t.file = name;
            // Decides the fonts and sizes in the tests below, and whether the glyph test accepts
            // the fallback font.
            t.japanese = t.file == "localized_ja.json";
            t.doc.Parse(readFile(std::filesystem::path(QORVANE_SOURCE_DIR) / "Resources" / name).c_str());
        }
        TextRenderer::instance().setFallbackFont(fonts->at("fallback.ttc"));
    }
    static void TearDownTestSuite() {
        // Deleting a null pointer does nothing, so this also works when the setup stopped before
        // it made the tables.
        delete tables;
        delete fonts;
    }

    // Gives the top-level value of a key, or null when there is none. The document must be an
    // object, which RapidJSON asserts. When a key is repeated the first one is found. The pointer
    // belongs to the table's document and must not outlive it.
    static const rapidjson::Value* member(const Table& t, const char* key) {
        auto it = t.doc.FindMember(key);
        return it == t.doc.MemberEnd() ? nullptr : &it->value;
    }
    // Follows the indices down through nested arrays: {3, 0} on "ALIEN_INFORM_2" takes row 3, then
    // its first string. A missing key, an index past the end or a value that is no string gives an
    // empty text without failing here; the test of expected shapes is what reports those. Indices
    // must not be negative.
    static std::string text(const Table& t, const char* key, const std::vector<int>& indices = {}) {
        const rapidjson::Value* v = member(t, key);
        for (int i : indices) {
            if (!v || !v->IsArray() || i >= static_cast<int>(v->Size())) return {};
            v = &(*v)[i];
        }
        return v && v->IsString() ? v->GetString() : "";
    }
    // The widest line and the height of a text as a label draws it.
    static TextLayout measure(const std::string& s, const std::string& font, float size, float boxWidth = 0) {
        TextStyle style;
        // The font is given by its packaged name and turned into a file path here; at() throws for
        // a name that is not in the map.
        style.fontPath = fonts->at(font);
        style.fontSize = size;
        style.box = {boxWidth, 0};
        return TextRenderer::instance().layout(s, style);
    }

    // Made once by SetUpTestSuite and shared by the tests of the suite, which only read them, so
    // their order does not matter.
    static std::vector<Table>* tables;
    static std::map<std::string, std::string>* fonts;
};

std::vector<Table>* StringTables::tables = nullptr;
std::map<std::string, std::string>* StringTables::fonts = nullptr;

// A value's shape: "s" for a string, "[...]" for an array of shapes.
std::string shape(const rapidjson::Value& v) {
    if (v.IsString()) return "s";
    // Numbers, booleans, null and objects all become "?", which no table may contain.
    if (!v.IsArray()) return "?";
    std::string out = "[";
    // Each element is followed by a comma, the last one too: ["a", ["b", 1]] gives "[s,[s,?,],]",
    // and an empty array gives "[]". Expected shapes must be written the same way.
    for (const auto& e : v.GetArray())
        out += shape(e) + ",";
    return out + "]";
}

// Visits the strings of a value depth first, in array order. Values that are neither strings nor
// arrays are passed over silently, so the shape test has to catch them.
void forEachString(const rapidjson::Value& v, const std::function<void(const std::string&)>& fn) {
    if (v.IsString()) fn(v.GetString());
    if (v.IsArray())
        for (const auto& e : v.GetArray())
            forEachString(e, fn);
}

TEST_F(StringTables, AreObjectsWithTheSameKeysAndShapes) {
    for (const Table& t : *tables) {
        // These two are fatal because the loop below needs an object to walk through.
        ASSERT_FALSE(t.doc.HasParseError()) << t.file << " offset " << t.doc.GetErrorOffset();
        ASSERT_TRUE(t.doc.IsObject()) << t.file;
        std::set<std::string> seen;
        for (const auto& m : t.doc.GetObject()) {
            // RapidJSON keeps repeated keys as separate members, so they have to be looked for by
            // name.
            EXPECT_TRUE(seen.insert(m.name.GetString()).second) << t.file << " repeats " << m.name.GetString();
            // Refuses a value without a single string in it, such as an empty array, whose shape
            // is "[]".
            EXPECT_NE(shape(m.value).find('s'), std::string::npos) << t.file << " " << m.name.GetString();
            EXPECT_EQ(shape(m.value).find('?'), std::string::npos) << t.file << " " << m.name.GetString();
        }
    }
    const Table& en = tables->front();
    for (const Table& t : *tables) {
        // With no key repeated, equal counts and every English key present leave no room for a key
        // that only the other table has.
        EXPECT_EQ(t.doc.MemberCount(), en.doc.MemberCount()) << t.file;
        for (const auto& m : en.doc.GetObject()) {
            const rapidjson::Value* other = member(t, m.name.GetString());
            // Fatal, since the value is dereferenced on the next line.
            ASSERT_NE(other, nullptr) << t.file << " lacks " << m.name.GetString();
            EXPECT_EQ(shape(*other), shape(m.value)) << t.file << " " << m.name.GetString();
        }
    }
}

TEST_F(StringTables, HoldEveryTextTheGameLooksUp) {
    // key, and the shape the screens index it with.
    const std::map<std::string, std::string> expected = {
        {"APP_NAME", "s"},
        {"NOTICE_TEXT", "s"},
        {"TXT_OK", "s"},
        {"CANCEL_TEXT", "s"},
        {"INSTALL_TEXT", "s"},
        {"MSG_FB", "s"},
        {"LINK_FB", "s"},
        {"SHARE_TXT", "[s,s,s,]"},
        {"SHARE_URL_AND", "s"},
        {"NOTIFICATION_DAY_1", "s"},
        {"NOTIFICATION_DAY_3", "s"},
        {"NOTIFICATION_DAILY_2100", "[s,s,s,]"},
        {"IAP_SP_PRICE", "s"},
        {"IAP_COIN_PRICE_ARRAY", "[s,s,s,s,]"},
        {"IAP_SP_NAME", "s"},
        {"IAP_COIN_PACK_NAME_ARRAY", "[s,s,s,s,]"},
        {"IAP_RESTORE_SUCCESS", "s"},
        {"IAP_FREE_COIN_GET_TXT", "s"},
        {"ADS_VIDEO_LOADING", "s"},
        {"VIDEO_PLAYBACK_FAILED", "s"},
        {"IN_GAME_BONUS_SELECT_BLOCK_TXT", "s"},
        {"ALIEN_NAME", "[s,s,s,s,]"},
        {"ALIEN_INFORM_0", "[[s,s,],[s,s,],[s,s,],[s,s,],[s,s,],[s,s,],[s,s,],]"},
        {"ALIEN_INFORM_1", "[[s,s,],[s,s,],[s,s,],[s,s,],[s,s,],[s,s,],[s,s,],]"},
        {"ALIEN_INFORM_2", "[[s,s,],[s,s,],[s,s,],[s,s,],[s,s,],[s,s,],[s,s,],]"},
        {"ALIEN_INFORM_3", "[[s,s,],[s,s,],[s,s,],[s,s,],[s,s,],[s,s,],[s,s,],]"},
        {"PLAYER_LEVEL_INFORM", "[[s,s,s,s,],[s,s,s,s,],[s,s,s,s,],[s,s,s,s,],[s,s,s,s,],[s,s,s,s,],[s,s,s,s,],"
                                "[s,s,s,s,],[s,s,s,s,],[s,s,s,s,],]"},
        {"STORY_OPENING", "[s,s,s,s,]"},
        {"STORY_ENDING", "[s,s,s,s,s,s,s,s,s,s,]"},
        {"HOST_OK", "s"},
        {"HOST_CANCEL", "s"},
        {"HOST_BUY", "s"},
        {"HOST_RESTORE", "s"},
        {"HOST_SANDBOX", "s"},
        {"HOST_LEADERBOARD_TITLE", "s"},
    };
    // Keys outside the list are not refused here. The row counts in the list, such as 7 for the
    // alien texts and 10 for the player levels, are also the loop bounds of the fitting test, so
    // they must change together.
    for (const Table& t : *tables) {
        for (const auto& entry : expected) {
            const std::string& key = entry.first;
            const std::string& want = entry.second;
            const rapidjson::Value* v = member(t, key.c_str());
            ASSERT_NE(v, nullptr) << t.file << " lacks " << key;
            EXPECT_EQ(shape(*v), want) << t.file << " " << key;
            // The shape "s" fits an empty string too, so emptiness is checked apart.
            forEachString(*v, [&](const std::string& s) { EXPECT_FALSE(s.empty()) << t.file << " " << key; });
        }
    }
}

TEST_F(StringTables, FormatsAndLinksAreSafe) {
    for (const Table& t : *tables) {
        for (const auto& m : t.doc.GetObject()) {
            const std::string key = m.name.GetString();
            forEachString(m.value, [&](const std::string& s) {
                // Only the free-coin message is formatted, with one number; a stray % elsewhere
                // would be shown as it is, and a second directive there would read past the argument.
                const size_t percents = std::count(s.begin(), s.end(), '%');
                if (key == "IAP_FREE_COIN_GET_TXT") {
                    // One percent sign and a "%d" together mean that the sign belongs to that
                    // directive. "%5d" fails the second check and "%%d" the first.
                    EXPECT_EQ(percents, 1u) << t.file;
                    EXPECT_NE(s.find("%d"), std::string::npos) << t.file;
                } else {
                    EXPECT_EQ(percents, 0u) << t.file << " " << key;
                }
                // Links lead nowhere real until a host is configured.
                for (size_t at = s.find("://"); at != std::string::npos; at = s.find("://", at + 3)) {
                    const size_t start = at + 3;
                    const size_t end = s.find_first_of("/:?# ", start);
                    const std::string host =
                        s.substr(start, end == std::string::npos ? std::string::npos : end - start);
                    // The ending is 8 characters long, so the size check keeps the subtraction
                    // from wrapping round and also refuses a bare ".invalid" with no name before
                    // it.
                    EXPECT_TRUE(host.size() > 8 && host.compare(host.size() - 8, 8, ".invalid") == 0)
                        << t.file << " " << key << ": " << host;
                }
            });
        }
    }
}

TEST_F(StringTables, EveryCharacterHasAGlyph) {
    for (const Table& t : *tables) {
        // Japanese screens draw in the Japanese font; its kanji must not come from the Chinese fallback.
        const std::string font = fonts->at(t.japanese ? "logotypejp_mp_b.ttf" : "ARLRDBD.TTF");
        // A set, so a character used in many texts is reported once for each table.
        std::set<char32_t> missing;
        for (const auto& m : t.doc.GetObject())
            forEachString(m.value, [&](const std::string& s) {
                for (char32_t ch : eng::decodeUtf8(s)) {
                    // A newline breaks the line and is not drawn, so it needs no glyph.
                    if (ch == U'\n') continue;
                    if (!TextRenderer::instance().hasGlyph(font, ch, !t.japanese)) missing.insert(ch);
                }
            });
        std::string list;
        for (char32_t ch : missing)
            list += eng::encodeUtf8(std::u32string{ch}) + " ";
        EXPECT_TRUE(missing.empty()) << t.file << " has no glyph for: " << list;
    }
}

TEST_F(StringTables, TextsFitTheirBoxes) {
    for (const Table& t : *tables) {
        const bool ja = t.japanese;
        auto expectWithin = [&](const std::string& s, const std::string& font, float size, float maxW, float maxH,
                                const std::string& what) {
            // A maxH of 0 marks a text with no height limit: it is measured without a box width,
            // so its natural width is compared with maxW. Only a text with a height limit is laid
            // out in a box maxW wide.
            const TextLayout l = measure(s, font, size, maxH > 0 ? maxW : 0);
            EXPECT_LE(l.textSize.width, maxW) << t.file << " " << what << ": " << s;
            if (maxH > 0) {
                EXPECT_LE(l.textSize.height, maxH) << t.file << " " << what << ": " << s;
            }
        };
        // Album page: the name stands right of "LV. 7" inside the 400-point frame; the description
        // has a box of 365 by 125.
        for (int c = 0; c < 4; ++c) {
            const std::string key = "ALIEN_INFORM_" + std::to_string(c);
            for (int l = 0; l < 7; ++l) {
                // Index 0 of a row is the name and index 1 the description, which alone has a
                // height limit.
                expectWithin(text(t, key.c_str(), {l, 0}), ja ? "logotypejp_mp_b.ttf" : "Neoterique.ttf", 27, 270, 0,
                             key + " name");
                expectWithin(text(t, key.c_str(), {l, 1}), ja ? "logotypejp_mp_m.ttf" : "ARLRDBD.TTF", 22, 365, 125,
                             key + " text");
            }
            expectWithin(text(t, "ALIEN_NAME", {c}), ja ? "logotypejp_mp_b.ttf" : "ARLRDBD.TTF", 31, 160, 0,
                         "colour name");
        }
        // Player-level rows are 440 wide; a text over 400 would be shrunk.
        for (int i = 0; i < 10; ++i) {
            expectWithin(text(t, "PLAYER_LEVEL_INFORM", {i, 0}), ja ? "logotypejp_mp_m.ttf" : "AGENCYR.TTF",
                         ja ? 20 : 23, 400, 0, "level title");
            expectWithin(text(t, "PLAYER_LEVEL_INFORM", {i, 1}), ja ? "logotypejp_mp_b.ttf" : "ARLRDBD.TTF",
                         ja ? 25 : 22, 400, 0, "level text");
            // The locked texts use one font and size for every language, unlike the two unlocked
            // ones above.
            expectWithin(text(t, "PLAYER_LEVEL_INFORM", {i, 2}), "Zarathustra.otf", 23, 400, 0, "locked title");
            expectWithin(text(t, "PLAYER_LEVEL_INFORM", {i, 3}), "Zarathustra.otf", 22, 400, 0, "locked text");
        }
        // Story lines are sized to their text on a 640-point screen.
        const std::string story = ja ? "logotypejp_mp_b.ttf" : "ARLRDBD.TTF";
        for (int i = 0; i < 4; ++i)
            expectWithin(text(t, "STORY_OPENING", {i}), story, 23, 600, 0, "opening line");
        for (int i = 0; i < 10; ++i)
            expectWithin(text(t, "STORY_ENDING", {i}), story, 23, 600, 0, "ending line");
        // The bonus hint stands in two short lines beside the remaining-marks counter.
        const std::string hint = text(t, "IN_GAME_BONUS_SELECT_BLOCK_TXT");
        // The width is that of the widest line, so the limit of 110 holds for each line and the
        // number of lines needs its own check.
        expectWithin(hint, ja ? "logotypejp_mp_m.ttf" : "AGENCYR.TTF", ja ? 20 : 22, 110, 0, "bonus hint");
        EXPECT_LE(measure(hint, "AGENCYR.TTF", 22).lines.size(), 2u) << t.file;
        // Prices sit in the right half of the 450-point shop buttons.
        const std::string price = ja ? "logotypejp_mp_b.ttf" : "Neoterique.ttf";
        // Half a button is 225 points, so a limit of 200 keeps 25 of them free.
        expectWithin(text(t, "IAP_SP_PRICE"), price, 45, 200, 0, "special price");
        for (int i = 0; i < 4; ++i)
            expectWithin(text(t, "IAP_COIN_PRICE_ARRAY", {i}), price, 45, 200, 0, "coin price");
    }
}

} // namespace
