// The level bar, the level page, the level-up panel and the album page drawn in English and in
// Japanese: every frame, movement, text and glyph they ask for is there. Each drawing is saved
// under the build folder's "screenshots" to be looked at.
#include "UI/PlayerLevelBarImage.h"
#include "UI/UIAlbumAlienInformNode.h"
#include "UI/UIPlayerLevelInformNode.h"
#include "UI/UIPlayerLevelUpNode.h"

#include "Engine/Base/Missing.h"
#include "PlayerLevelTestSupport.h"
#include "Rules/Piece.h"
#include "UI/UIBackgroundNode.h"
#include "UIGameFixture.h"

#include <algorithm>

using namespace GameConstant;

namespace {

// One language a test runs in. `name` ends both the screenshot's file name and the test's own
// name, so it has to be unique and made of letters, digits or underscores only.
struct Language {
    int code;
    const char* name;
    bool japanese() const { return code == eng::Language::Japanese; }
    // Both scripts count as Chinese, so they share the line-end check and the three-character
    // minimum below.
    bool chinese() const {
        return code == eng::Language::ChineseTraditional || code == eng::Language::ChineseSimplified;
    }
};
const Language LANGUAGES[] = {{eng::Language::English, "en"},
                              {eng::Language::Japanese, "ja"},
                              {eng::Language::ChineseTraditional, "zh"},
                              {eng::Language::ChineseSimplified, "cn"}};

// Runs each test below once per entry of `LANGUAGES`. A test builds its nodes on the scene and
// finishes with `expectComplete`, except the description test, which only measures text.
class Look : public uitest::GameUITest, public ::testing::WithParamInterface<Language> {
protected:
    // `useLanguage` takes only a flag and so cannot tell English from Chinese; the exact code is
    // set after it. Both come before any node is made, so that texts are created in the right
    // language.
    void SetUp() override {
        GameUITest::SetUp();
        useLanguage(GetParam().japanese());
        app.setLanguageCode(GetParam().code);
        // Cleared before the background is made, so the list holds this test's own requests, the
        // background's included.
        eng::Missing::clear();
        scene->addChild(UIBackgroundNode::create(), -10);
    }
    /// Draws the scene as `name` and expects nothing asked for to be missing.
    void expectComplete(const std::string& name) {
        // The frame and the picture come before the list is read, so what is asked for only while
        // drawing counts as well.
        frame(1.0 / 60);
        shoot(name + "_" + GetParam().name);
        // The entries are joined into one string, so a failure prints the kind and name of each
        // missing thing instead of a count.
        std::string missing;
        for (const auto& m : eng::Missing::all())
            missing += m.kind + " " + m.name + "; ";
        EXPECT_EQ(missing, "");
    }
};

} // namespace

TEST_P(Look, LevelPageHalfwayWithNewLevels) {
    // Level 4 is reached and its marks are reset before more points are earned, so levels 5 and 6
    // are new when the page is built while levels 1 to 4 are not.
    uitest::earnTotal(*manager, PlayerLevelManager::calculateTotalScore(4));
    manager->getPlayerLevelManager()->resetNewLevelBoolean();
    uitest::earnTotal(*manager, PlayerLevelManager::calculateTotalScore(6) + 1234567);
    auto page = UIPlayerLevelInformNode::create(nullptr, nullptr, nullptr);
    page->setPosition(Game::SCREEN_CENTER);
    scene->addChild(page);
    page->update(0);
    expectComplete("level_page");
}

TEST_P(Look, LevelPageAtTheTop) {
    // Exactly the points of level 10, with the marks reset, gives the page its finished state
    // without any new mark.
    uitest::earnTotal(*manager, PlayerLevelManager::calculateTotalScore(10));
    manager->getPlayerLevelManager()->resetNewLevelBoolean();
    auto page = UIPlayerLevelInformNode::create(nullptr, nullptr, nullptr);
    page->setPosition(Game::SCREEN_CENTER);
    scene->addChild(page);
    page->update(0);
    expectComplete("level_page_max");
}

TEST_P(Look, LevelBarsAndTheLevelUpPanelRunning) {
    // Level 2 begins at 700,000 points (200,000 and then 500,000), so the player holds 1,050,000
    // and the bar is partly filled.
    uitest::earnTotal(*manager, PlayerLevelManager::calculateTotalScore(2) + 350000);
    auto bar = PlayerLevelBarImage::create(nullptr);
    bar->setPosition(180, 900);
    scene->addChild(bar);
    bar->update(0);

    auto panel = UIPlayerLevelUpNode::create(2, 100000);
    panel->setPosition(320, 560);
    scene->addChild(panel);
    panel->addScore(1500000);
    // The panel is stepped by hand for 40 frames, about 0.67 seconds. By then the added score must
    // have carried it from level 2 to level 3 and no further.
    for (int i = 0; i < 40; ++i)
        panel->update(1.0f / 60);
    EXPECT_EQ(panel->getLevel(), 3);
    run(0.5); // the level-up animation plays on

    // A second panel, 300 points lower, puts the level 10 state into the same picture.
    auto full = UIPlayerLevelUpNode::create(10, 0);
    full->setPosition(320, 260);
    scene->addChild(full);
    full->update(0);
    expectComplete("level_bar_and_level_up");
}

TEST_P(Look, AlbumPageWithSomeDiscoveries) {
    for (const int l : {2, 3, 5})
        manager->saveAlienPieceDataIfNecessary(Piece::createAlienPiece(PIECE_COLOR_RED, l));
    // Level 2 is marked as seen before the page is made, so it is drawn as a discovered level
    // without the new mark.
    manager->setIsNewAlien(PIECE_COLOR_RED, 2, false);
    auto page = UIAlbumAlienInformNode::create(PIECE_COLOR_RED, nullptr);
    page->setPosition(Game::SCREEN_CENTER);
    scene->addChild(page);
    page->changeLevel(5);
    run(0.5);
    expectComplete("album_page");
}

TEST_P(Look, EveryAlbumDescriptionFitsItsBoxWithNoCharacterLeftAloneOnItsLastLine) {
    // Four colours with seven levels each make 28 descriptions per language. The page is never
    // added to the scene, because the label's layout can be measured without drawing.
    for (const PieceColor colour : {PIECE_COLOR_GREEN, PIECE_COLOR_RED, PIECE_COLOR_YELLOW, PIECE_COLOR_BLUE}) {
        auto page = UIAlbumAlienInformNode::create(colour, nullptr);
        for (int level = 1; level <= 7; ++level) {
            page->changeLevel(level);
            const eng::Label& text = *page->getTextLabel();
            const auto& lines = text.layout().lines;
            const std::string which = std::to_string(colour) + "/" + std::to_string(level) + ": " + text.getString();
            // Must stop the test here, since `lines.back()` further down is undefined on an empty
            // list.
            ASSERT_FALSE(lines.empty()) << which;
            EXPECT_LE(text.layout().textSize.height, text.dimensions().height) << which;
            // Japanese breaks anywhere, so its descriptions say where their lines end and none is
            // wrapped again in mid-phrase.
            if (GetParam().japanese()) {
                // Two line breaks in the string must give exactly three laid-out lines; a fourth
                // would mean that the box had wrapped one of them.
                const auto breaks = std::count(text.getString().begin(), text.getString().end(), '\n');
                EXPECT_EQ(lines.size(), static_cast<size_t>(breaks) + 1) << which;
            }
            // Chinese is wrapped by the box, and every line but the last ends where a phrase does.
            if (GetParam().chinese())
                for (size_t i = 0; i + 1 < lines.size(); ++i) {
                    const std::u32string& line = lines[i].text;
                    // The empty check has to come first, because `back()` on an empty string is
                    // undefined. An empty line fails too.
                    EXPECT_TRUE(!line.empty() && std::u32string_view(U"，。、！？：；」”").find(line.back()) !=
                                                     std::u32string_view::npos)
                        << which << "\n  breaks in mid-phrase after: " << eng::encodeUtf8(line);
                }
            // The last line carries more than a lone character and its full stop.
            std::u32string last = lines.back().text;
            // Closing marks and spaces are taken off the end until another character is met, so
            // "a." counts as one character and "is." as two.
            while (!last.empty() && (last.back() == U'。' || last.back() == U'.' || last.back() == U'！' ||
                                     last.back() == U'!' || last.back() == U' '))
                last.pop_back();
            // Japanese and Chinese need three characters left on the last line, English two: "is."
            // passes and "a." fails.
            EXPECT_GE(last.size(), GetParam().japanese() || GetParam().chinese() ? 3u : 2u) << which;
        }
    }
}

// Four languages and five tests make 20 runs, each named after its language so that one can be
// picked by a filter.
INSTANTIATE_TEST_SUITE_P(Languages, Look, ::testing::ValuesIn(LANGUAGES),
                         [](const auto& info) { return std::string(info.param.name); });
