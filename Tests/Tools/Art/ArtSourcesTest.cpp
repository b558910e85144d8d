// The art sources hold every picture and movement the game asks for by name, at the sizes its
// layout is computed from, and the movements keep the timing rules the scenes rely on.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks the SVG pictures and the armature JSON files in the source tree against the names, sizes
// and timings the game depends on, without baking or drawing anything. The picture tests turn
// folder contents into sets of frame names, or read width and height out of the SVG text with a
// regular expression. The movement tests load an armature, look movements up by name and judge
// from the keys whether anything shows at a given frame. The readers return empty or negative
// results for missing files, so the tests must check for those before they trust a comparison.
const fs::path kArt = fs::path(QORVANE_SOURCE_DIR) / "Resources" / "artworks";
// These words are part of frame and movement names, as in "enc_lv07_blue.png" and
// "lv07_blue_idle", so their spelling must match the sources.
const char* const kColours[] = {"green", "red", "yellow", "blue"};

std::string readFile(const fs::path& p) {
    // A file that cannot be opened reads as empty text, which then yields no SVG size and no JSON
    // object.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Frame names of an atlas folder, as the bake names them.
std::set<std::string> atlasFrames(const std::string& atlas) {
    std::set<std::string> names;
    const fs::path dir = kArt / "UI" / "plist" / (atlas + ".atlas");
    // A missing folder gives an empty set, where directory_iterator would throw. The caller then
    // sees each wanted frame as absent.
    if (!fs::is_directory(dir)) return names;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string n = e.path().filename().string();
        if (e.path().extension() != ".svg") continue;
        // Cuts off ".svg". "btn_home.svg" becomes "btn_home" and then gains ".png", while
        // "stars_loop.jpg.svg" becomes "stars_loop.jpg" and keeps its own ending.
        n.resize(n.size() - 4);
        // The length is tested first because size() - 4 would wrap round for a shorter name.
        if (n.size() < 4 || (n.compare(n.size() - 4, 4, ".png") != 0 && n.compare(n.size() - 4, 4, ".jpg") != 0))
            n += ".png";
        names.insert(n);
    }
    return names;
}

/// Width and height in points of an SVG source.
std::pair<double, double> svgSize(const fs::path& p) {
    // Width must come before height, both in double quotes and as bare numbers, so "90px" does not
    // match. The space required before each name keeps "stroke-width" from being taken for the
    // width. The raw string needs its "re" delimiter because the pattern itself contains a
    // parenthesis followed by a quote.
    static const std::regex size(R"re(<svg[^>]*\swidth="([\d.]+)"[^>]*\sheight="([\d.]+)")re");
    std::smatch m;
    // The text needs a name of its own, since the match holds iterators into it and is read after
    // the search.
    const std::string text = readFile(p);
    // No size in the table of wanted widths is negative, so an unreadable picture fails its
    // comparison.
    if (!std::regex_search(text, m, size)) return {-1, -1};
    return {std::stod(m[1]), std::stod(m[2])};
}

// One armature file, parsed on construction. A missing or malformed file does not throw but leaves
// a document that is not an object, which tests can assert on.
struct Armature {
    rapidjson::Document doc;
    explicit Armature(const std::string& name) {
        doc.Parse(readFile(kArt / (name + ".armature") / "armature.json").c_str());
    }
    // Gives null for a movement that is not there, because operator[] of RapidJSON asserts on an
    // unknown key. The pointer refers into this armature's document and is valid only while the
    // armature lives.
    const rapidjson::Value* movement(const std::string& m) const {
        if (!doc.IsObject() || !doc.HasMember("movements")) return nullptr;
        const auto& ms = doc["movements"];
        return ms.HasMember(m.c_str()) ? &ms[m.c_str()] : nullptr;
    }
    // Durations are counted in frames, and this rate turns them into seconds. The document must be
    // an object before this is called.
    double fps() const { return doc.HasMember("fps") ? doc["fps"].GetDouble() : 60.0; }
};

/// True when nothing is drawn at the movement's frame: every track's key in force there shows
/// no part or is fully transparent.
bool invisibleAt(const rapidjson::Value& mv, int frame) {
    for (const auto& track : mv["tracks"].GetObject()) {
        // Takes the last key that starts at or before the frame: with keys at 0, 10 and 20, frame
        // 15 uses the one at 10. The loop does not stop early, so the keys must stand in ascending
        // order. Values between two keys are not blended.
        const rapidjson::Value* cur = nullptr;
        for (const auto& k : track.value.GetArray())
            if (k["frame"].GetInt() <= frame) cur = &k;
        // Before a track's first key, that first key counts. A track must therefore have at least
        // one.
        if (!cur) cur = &track.value.GetArray()[0];
        // Only a display that is present and empty hides the track; a key without one counts as
        // showing a part. In the same way a missing opacity means fully opaque.
        const bool hidden = cur->HasMember("display") && std::string((*cur)["display"].GetString()).empty();
        const int opacity = cur->HasMember("opacity") ? (*cur)["opacity"].GetInt() : 255;
        // One visible track is enough to make the whole frame visible.
        if (!hidden && opacity > 0) return false;
    }
    return true;
}

// The format takes an integer first and then, if it wants one, a string: "enc_lv%02d_%s.png" with
// 7 and "blue" gives "enc_lv07_blue.png". A format without %s ignores the extra argument, as
// printf allows. Results longer than 95 characters are cut.
std::string fmt(const char* f, int n, const char* s = "") {
    char buf[96];
    std::snprintf(buf, sizeof buf, f, n, s);
    return buf;
}

} // namespace

TEST(ArtSources, EverySpriteFrameTheGameNamesIsInAnAtlasItLoads) {
    std::set<std::string> loaded;
    for (const char* a : {"ui_bg", "ui_main", "ui_ingame", "ui_encyclopedia", "ui_iap"})
        for (const auto& f : atlasFrames(a))
            loaded.insert(f);
    // Only one text atlas is loaded, chosen by language: both must hold the same frames.
    const auto en = atlasFrames("ui_txt_en"), jp = atlasFrames("ui_txt_jp");
    // Two missing folders would compare as equal, so one set must be shown to hold something.
    EXPECT_FALSE(en.empty());
    EXPECT_EQ(en, jp);
    // Adding one language is enough, as the check above reports a difference between the two.
    loaded.insert(en.begin(), en.end());

    std::vector<std::string> wanted = {"chessboard_grid.png",    "frame_score.png",
                                       "frame_step_count.png",   "frame_coins.png",
                                       "frame_item_bar.png",     "frame_iap.png",
                                       "btn_iap_special.png",    "frame_ranking.png",
                                       "frame_remove_block.png", "frame_main.png",
                                       "frame_page_name.png",    "icon_coins.png",
                                       "icon_loading.png",       "icon_not_discovered.png",
                                       "tap_finger.png",         "xp_bar_short_back.png",
                                       "xp_bar_short.png",       "xp_bar_long_back.png",
                                       "xp_bar_long.png",        "btn_level_lock.png",
                                       "btn_level_unlock.png",   "btn_video_play_2x_coin.png",
                                       "space_back_loop.jpg",    "stars_loop.jpg"};
    for (const char* b : {"btn_home",
                          "btn_item",
                          "btn_retry",
                          "btn_share",
                          "btn_confirm",
                          "btn_item_bar_close",
                          "btn_video_play",
                          "btn_leaderboard",
                          "btn_sound_on",
                          "btn_sound_off",
                          "btn_collection",
                          "btn_help",
                          "btn_step_add",
                          "btn_step_return",
                          "btn_step_skip",
                          "btn_popup_close",
                          "btn_play_large",
                          "btn_shop",
                          "btn_restore_purchase",
                          "btn_page_switch"}) {
        // Each button needs a second picture for its pressed state, so the 20 names ask for 40
        // frames.
        wanted.push_back(std::string(b) + ".png");
        wanted.push_back(std::string(b) + "_press.png");
    }
    for (int i = 1; i <= 4; ++i)
        wanted.push_back(fmt("btn_iap%02d.png", i));
    // Four colours of seven levels make 28 pictures.
    for (const char* c : kColours)
        for (int l = 1; l <= 7; ++l)
            wanted.push_back(fmt("enc_lv%02d_%s.png", l, c));
    for (const auto& w : wanted)
        EXPECT_TRUE(loaded.count(w)) << w;

    // Kept out of the set above, so that a story frame cannot stand in for one that the other
    // screens need, nor the other way round.
    const auto opening = atlasFrames("ui_opening");
    for (const char* f : {"mc01.png", "mc02.png"})
        EXPECT_TRUE(opening.count(f)) << f;
    // The ending is split over two atlases, and a frame may be in either.
    std::set<std::string> ending = atlasFrames("ui_ending-0");
    for (const auto& f : atlasFrames("ui_ending-1"))
        ending.insert(f);
    for (const char* f : {"mc_e01.png", "mc_e02.png", "mc_e03.png", "mc_e04.png", "mc_e05.png", "sprinkle01.png",
                          "sprinkle02.png", "sphere.png"})
        EXPECT_TRUE(ending.count(f)) << f;
}

TEST(ArtSources, LayoutSizesMatchWhatTheScreensAreComputedFrom) {
    // A height of -1 means that only the width is fixed. The frame is the source name without
    // ".svg", so it carries ".jpg" where the source does.
    struct Want {
        const char* atlas;
        const char* frame;
        double w, h;
    };
    const Want sizes[] = {
        {"ui_ingame", "chessboard_grid", 90, 90},
        {"ui_main", "btn_home", 80, 65},
        {"ui_ingame", "btn_item_press", 80, 65},
        {"ui_ingame", "btn_step_skip_press", 70, 65},
        {"ui_txt_en", "frame_score", 281, 65},
        {"ui_txt_jp", "frame_score", 281, 65},
        {"ui_ingame", "frame_step_count", 136, 65},
        {"ui_ingame", "frame_coins", 170, 65},
        {"ui_ingame", "frame_item_bar", 536, 150},
        {"ui_main", "btn_popup_close", 48, 48},
        {"ui_txt_jp", "frame_remove_block", 426, 140},
        {"ui_main", "btn_play_large", 168, 150},
        {"ui_main", "btn_shop_press", 168, 65},
        {"ui_main", "frame_ranking", 280, 50},
        {"ui_iap", "frame_iap", 500, 600},
        {"ui_txt_en", "btn_iap_special", 450, 175},
        {"ui_iap", "btn_iap04", 450, 88},
        {"ui_txt_jp", "btn_restore_purchase_press", 260, 56},
        {"ui_main", "xp_bar_short_back", 205, 46},
        {"ui_main", "xp_bar_short", 186, 10},
        {"ui_main", "xp_bar_long_back", 262, 16},
        {"ui_main", "xp_bar_long", 256, 10},
        {"ui_main", "btn_level_lock", 440, 74},
        {"ui_main", "btn_level_unlock", 440, 74},
        {"ui_encyclopedia", "frame_main", 400, 650},
        {"ui_encyclopedia", "enc_lv07_blue", 360, 600},
        {"ui_main", "frame_page_name", 160, 56},
        {"ui_main", "btn_page_switch", 48, 56},
        {"ui_main", "icon_loading", 80, 80},
        {"ui_bg", "space_back_loop.jpg", 768, 1024},
        {"ui_bg", "stars_loop.jpg", 768, 512},
        {"ui_ending-0", "mc_e01", 768, -1},
        {"ui_ending-0", "mc_e03", 768, -1},
        {"ui_ending-1", "sprinkle01", 768, -1},
    };
    for (const auto& s : sizes) {
        const auto size =
            svgSize(kArt / "UI" / "plist" / (std::string(s.atlas) + ".atlas") / (std::string(s.frame) + ".svg"));
        // Exact comparison works here because whole numbers of this size are held exactly in a
        // double.
        EXPECT_EQ(size.first, s.w) << s.atlas << "/" << s.frame;
        if (s.h > 0) {
            EXPECT_EQ(size.second, s.h) << s.atlas << "/" << s.frame;
        }
    }
    // The covers are one point, so scaling them by a size covers exactly that size.
    for (const char* cover : {"bg_white", "bg_black"})
        EXPECT_EQ(svgSize(kArt / "UI" / "bg" / (std::string(cover) + ".svg")), std::make_pair(1.0, 1.0)) << cover;
    // The price glyphs: 14 cells of 17 by 20 from ',' to '9'.
    EXPECT_EQ(svgSize(kArt / "UI" / "numbers" / "num_text_yellow.svg"), std::make_pair(17.0 * 14, 20.0));
}

TEST(ArtSources, PieceArmatureHasAnIdleLoopForEveryAlienAndAPictureForEveryOtherPiece) {
    const Armature arm("char_ani");
    ASSERT_TRUE(arm.doc.IsObject());
    // The four pieces without a colour. The loop below adds eight movements for each colour, one
    // for the DNA item and seven idle loops, 36 in all.
    std::vector<std::string> loops = {"item_lv_up", "item_break", "block", "item_video"};
    for (const char* c : kColours) {
        loops.push_back(std::string("item_dna_") + c);
        for (int l = 1; l <= 7; ++l)
            loops.push_back(fmt("lv%02d_%s_idle", l, c));
    }
    for (const auto& m : loops) {
        const auto* mv = arm.movement(m);
        ASSERT_TRUE(mv) << m;
        EXPECT_TRUE((*mv)["loop"].GetBool()) << m;
        // A loop must show something from its first frame.
        EXPECT_FALSE(invisibleAt(*mv, 0)) << m;
    }
}

TEST(ArtSources, EveryPopupOpensAndClosesInFourTenthsOfASecondAndACloseEndsInvisible) {
    const Armature arm("effect_library");
    // Needed before fps() is called below, since that looks for a member in the document.
    ASSERT_TRUE(arm.doc.IsObject());
    const char* kinds[] = {"confirm_add_step",
                           "confirm_restore_step",
                           "confirm_home",
                           "loading",
                           "level",
                           "confirm_remove_block",
                           "result",
                           "confirm_newgame",
                           "review",
                           "confirm_skip_step",
                           "confirm_continue",
                           "confirm_tutorial",
                           "tutorial01",
                           "tutorial02",
                           "tutorial03",
                           "tutorial04",
                           "tutorial05",
                           "tutorial06",
                           "video_step",
                           "video_coin"};
    for (const char* k : kinds)
        for (const char* phase : {"open", "close"})
            for (const char* lang : {"", "_jp"}) {
                // The second "level" name would be "popup_level_open_jp", which is not wanted.
                // That leaves 78 of the 80 combinations.
                if (std::string(k) == "level" && *lang) continue; // one level popup for every language
                const std::string name = std::string("popup_") + k + "_" + phase + lang;
                const auto* mv = arm.movement(name);
                ASSERT_TRUE(mv) << name;
                EXPECT_FALSE((*mv)["loop"].GetBool()) << name;
                // At 60 frames a second this is a duration of 24 frames. The tolerance only
                // absorbs rounding in the division.
                EXPECT_NEAR((*mv)["duration"].GetDouble() / arm.fps(), 0.4, 1e-6) << name;
                const int end = (*mv)["duration"].GetInt();
                // Checks both ways at once: a closing movement must end with nothing shown, and an
                // opening one must end with something shown.
                EXPECT_EQ(invisibleAt(*mv, end), std::string(phase) == "close") << name;
                // For a closing movement this looks at frame 0, so the popup must still be there
                // when it starts to close.
                EXPECT_FALSE(invisibleAt(*mv, std::string(phase) == "open" ? end : 0)) << name;
            }
    // The step notices play once and vanish.
    for (const char* n : {"popup_20_step", "popup_20_step_jp", "popup_nostep", "popup_nostep_jp"}) {
        const auto* mv = arm.movement(n);
        ASSERT_TRUE(mv) << n;
        EXPECT_FALSE((*mv)["loop"].GetBool()) << n;
        EXPECT_TRUE(invisibleAt(*mv, (*mv)["duration"].GetInt())) << n;
        // At 60 frames a second, 2.3 seconds allow at most 138 frames.
        EXPECT_LE((*mv)["duration"].GetDouble() / arm.fps(), 2.3 + 1e-6) << n;
    }
    for (const char* m :
         {"grid_warning", "start_point", "grid_marker", "grid_block", "indicator", "icon_new", "level_up", "title"})
        EXPECT_TRUE(arm.movement(m)) << m;
}

TEST(ArtSources, SparklesWaitUnseenOnTheirFirstFrame) {
    const Armature arm("opening_eff");
    for (const char* l : {"g", "r", "y", "b"}) {
        const auto* mv = arm.movement(std::string("sparkling_") + l);
        // Also catches an armature that failed to load, as movement() then gives null.
        ASSERT_TRUE(mv) << l;
        EXPECT_TRUE(invisibleAt(*mv, 0)) << l;
        // A sparkle with nothing to show would pass the check above, so the middle frame must be
        // visible. The division rounds down: a duration of 25 looks at frame 12.
        EXPECT_FALSE(invisibleAt(*mv, (*mv)["duration"].GetInt() / 2)) << l;
    }
}

TEST(ArtSources, StoryFramesDrawNoBlackLinesOverTheirLitFigures) {
    // The frames are added onto the screen: black there is no light, so a black line over a lit
    // figure reads as a hole torn in it. The black ground beneath the figures is drawn as a fill.
    static const std::regex blackStroke(R"re(stroke="#0{3}(0{3})?")re");
    // Counts the pictures read, because a loop over folders without any SVG would otherwise pass.
    // A folder that is missing altogether makes directory_iterator throw, which fails the test.
    int frames = 0;
    for (const char* atlas : {"ui_opening", "ui_ending-0", "ui_ending-1"})
        for (const auto& e : fs::directory_iterator(kArt / "UI" / "plist" / (std::string(atlas) + ".atlas"))) {
            if (e.path().extension() != ".svg") continue;
            ++frames;
            EXPECT_FALSE(std::regex_search(readFile(e.path()), blackStroke)) << e.path().filename();
        }
    EXPECT_GE(frames, 7);
}
