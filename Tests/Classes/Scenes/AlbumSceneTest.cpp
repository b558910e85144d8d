// The album scene by touch, in a real offscreen GL context on the virtual clock: pages turned by
// arrow and by swipe, the dimmed arrows at the ends, the blocker after every scroll, the mark of a
// new discovery and its saved clearing, the way home, and a picture of every page in every
// language.
#include "Scenes/AlbumScene.h"

#include "Classes/UI/UIGameFixture.h"
#include "Engine/Base/Missing.h"
#include "Rules/GameConstant.h"
#include "UI/UIAlbumAlienInformNode.h"

#include <algorithm>
#include <filesystem>

using namespace GameConstant;

namespace {

/// Seconds that the album's opening slide keeps every touch off.
constexpr double OPENING = 1.5;

class Album : public uitest::GameUITest {
protected:
    void TearDown() override {
        album = nullptr;
        GameUITest::TearDown();
    }

    /// Runs a new album in place of the test's scene and waits for its opening slide.
    void open(double wait = OPENING + 0.1) {
        eng::Director::instance().replaceScene(AlbumScene::scene());
        frame(0);
        album = dynamic_cast<AlbumScene*>(eng::Director::instance().runningScene()->childByName("album").get());
        ASSERT_NE(album, nullptr);
        run(wait);
    }
    /// A horizontal swipe over the pages by `dx` points, a frame between moves.
    void swipe(float dx, float fromX = 320) {
        const eng::Vec2 from(fromX, 512);
        const int moves = 12;
        eng::EventDispatcher::instance().touchBegan(1, from);
        frame(1.0 / 60);
        for (int m = 1; m <= moves; ++m) {
            eng::EventDispatcher::instance().touchMoved(1, from + eng::Vec2(dx * static_cast<float>(m) / moves, 0));
            frame(1.0 / 60);
        }
        eng::EventDispatcher::instance().touchEnded(1, from + eng::Vec2(dx, 0));
    }
    /// The page shown, as the name plate, the arrows and the page view all tell it.
    void expectPage(int colour, const char* what) {
        EXPECT_EQ(album->getCurrentColor(), colour) << what;
        EXPECT_EQ(static_cast<int>(album->getPageView()->currentPageIndex()), colour) << what;
        for (int c = 0; c < AlbumScene::PAGE_COUNT; ++c)
            EXPECT_EQ(album->getColourName(c)->isVisible(), c == colour) << what << ", name " << c;
        EXPECT_EQ(album->getPrevBtn()->isEnabled(), colour != 0) << what;
        EXPECT_EQ(album->getPrevBtn()->opacity(), colour == 0 ? 100 : 255) << what;
        EXPECT_EQ(album->getNextBtn()->isEnabled(), colour != 3) << what;
        EXPECT_EQ(album->getNextBtn()->opacity(), colour == 3 ? 100 : 255) << what;
    }
    bool blocked() const { return album->getBlocker()->isVisible(); }
    eng::Node* runningLayer(const char* name) const {
        return eng::Director::instance().runningScene()->childByName(name).get();
    }

    AlbumScene* album = nullptr;
};

TEST_F(Album, ArrowsTurnOnePageAtATimeAndDimAtTheEnds) {
    open();
    expectPage(0, "opened");
    EXPECT_FALSE(blocked());
    tap(*album->getPrevBtn());
    run(0.5);
    expectPage(0, "the dimmed left arrow on the first page");

    for (int colour = 1; colour <= 3; ++colour) {
        tap(*album->getNextBtn());
        // The new colour's name shows at once, and the buttons wait for the scroll to end.
        expectPage(colour, "the right arrow");
        EXPECT_TRUE(blocked());
        tap(*album->getNextBtn());
        expectPage(colour, "a second press during the scroll");
        run(0.4);
        EXPECT_FALSE(blocked()) << "page " << colour;
        EXPECT_FLOAT_EQ(album->getPageView()->innerContainer()->position().x, -640.0f * colour);
    }
    tap(*album->getNextBtn());
    run(0.5);
    expectPage(3, "the dimmed right arrow on the last page");

    tap(*album->getPrevBtn());
    expectPage(2, "the left arrow");
    run(0.4);
    EXPECT_FALSE(blocked());
}

TEST_F(Album, SwipesTurnPagesAndTheBlockerLiftsAfterEveryScrollEvenASpringBack) {
    open();
    swipe(-300);
    run(0.4);
    expectPage(1, "a long swipe left");
    EXPECT_FALSE(blocked());

    // A short swipe springs back to the same page: the blocker that came up with it goes again.
    swipe(-100);
    EXPECT_TRUE(blocked());
    run(0.4);
    expectPage(1, "a spring-back");
    EXPECT_FALSE(blocked()) << "the arrows and home answer again after a spring-back";
    EXPECT_FLOAT_EQ(album->getPageView()->innerContainer()->position().x, -640.0f);

    // Out and back to where it began, and past the first page.
    const eng::Vec2 from(320, 512);
    eng::EventDispatcher::instance().touchBegan(1, from);
    for (float dx : {-40.0f, -80.0f, -40.0f, 0.0f}) {
        eng::EventDispatcher::instance().touchMoved(1, from + eng::Vec2(dx, 0));
        frame(1.0 / 60);
    }
    eng::EventDispatcher::instance().touchEnded(1, from);
    run(0.4);
    expectPage(1, "out and back");
    EXPECT_FALSE(blocked());
    swipe(300);
    run(0.4);
    swipe(200);
    run(0.4);
    expectPage(0, "past the first page");
    EXPECT_FALSE(blocked());

    // A swipe that is cancelled springs back too.
    eng::EventDispatcher::instance().touchBegan(1, from);
    for (float dx : {-60.0f, -250.0f}) {
        eng::EventDispatcher::instance().touchMoved(1, from + eng::Vec2(dx, 0));
        frame(1.0 / 60);
    }
    eng::EventDispatcher::instance().touchCancelled(1, from + eng::Vec2(-250, 0));
    run(0.4);
    expectPage(0, "a cancelled swipe");
    EXPECT_FALSE(blocked());

    // The arrows work after all of that.
    tap(*album->getNextBtn());
    run(0.4);
    expectPage(1, "the arrow after swipes");
}

TEST_F(Album, ADiscoveryShowsItsMarkUntilLookedAtAndStaysSeenAfterARestart) {
    // A green level 3 made in play: two level 2 greens and a third dropped on them.
    manager->startGame(false);
    manager->putPieceInBoard(0, 0, Piece::createAlienPiece(PIECE_COLOR_GREEN, 2));
    manager->putPieceInBoard(0, 1, Piece::createAlienPiece(PIECE_COLOR_GREEN, 2));
    manager->putPieceInBoard(1, 0, Piece::createAlienPiece(PIECE_COLOR_GREEN, 2));
    manager->combinePieces(1, 0, 0, 0);
    ASSERT_TRUE(manager->isNewAlien(PIECE_COLOR_GREEN, 3));

    open();
    UIAlbumAlienInformNode* green = album->getPage(PIECE_COLOR_GREEN);
    ASSERT_NE(green->getNewIcon(3), nullptr);
    EXPECT_TRUE(green->getNewIcon(3)->isVisible());
    EXPECT_TRUE(green->getLevelBtn(3)->isEnabled());

    // A swipe that starts on the alien turns nothing and marks nothing as seen.
    swipe(-60, green->getLevelBtn(3)->convertToWorldSpace({0, 0}).x + 30);
    run(0.4);
    EXPECT_TRUE(manager->isNewAlien(PIECE_COLOR_GREEN, 3));

    tap(*green->getLevelBtn(3));
    EXPECT_FALSE(green->getNewIcon(3)->isVisible());
    EXPECT_EQ(green->getSelectedLevel(), 3);
    EXPECT_FALSE(manager->isNewAlien(PIECE_COLOR_GREEN, 3));
    EXPECT_TRUE(manager->isDiscoveredAlien(PIECE_COLOR_GREEN, 3));

    // The game is closed and started again: the mark stays cleared, the discovery stays.
    album = nullptr;
    eng::Director::instance().reset();
    Game::destroyInstance();
    game = Game::getInstance();
    manager = game->getGameManager();
    scene = eng::Scene::create();
    eng::Director::instance().runWithScene(scene);
    frame(0);
    open();
    green = album->getPage(PIECE_COLOR_GREEN);
    EXPECT_TRUE(manager->isDiscoveredAlien(PIECE_COLOR_GREEN, 3));
    EXPECT_FALSE(manager->isNewAlien(PIECE_COLOR_GREEN, 3));
    EXPECT_TRUE(green->getNewIcon(3) == nullptr || !green->getNewIcon(3)->isVisible());
    EXPECT_TRUE(green->getLevelBtn(3)->isEnabled());
}

TEST_F(Album, HomeWaitsForTheOpeningSlideThenLeavesForTheTitleShareHandsOverAPictureAndTheBackKeyDoesNothing) {
    open(0.5);
    eng::Button* home = nullptr;
    for (const auto& child : album->getTopBar()->children())
        if (auto* b = dynamic_cast<eng::Button*>(child.get()); b && !home) home = b; // added first
    ASSERT_NE(home, nullptr);
    tap(*home);
    eng::EventDispatcher::instance().keyPressed(static_cast<int>(eng::KeyCode::Back));
    eng::EventDispatcher::instance().keyReleased(static_cast<int>(eng::KeyCode::Back));
    run(2.0);
    EXPECT_EQ(runningLayer("album"), album) << "home does nothing while the album slides in, the back key never";

    // Share takes a picture of the album and hands it to the host.
    eng::Button* share = nullptr;
    for (const auto& child : album->getTopBar()->children())
        if (auto* b = dynamic_cast<eng::Button*>(child.get()); b && b != home) share = b;
    ASSERT_NE(share, nullptr);
    tap(*share);
    draw();
    frame(1.0 / 60);
    EXPECT_TRUE(std::any_of(host->calls.begin(), host->calls.end(),
                            [](const FakeHost::Call& call) { return call.name == "setGameShareInfo"; }));

    tap(*home);
    run(0.9);
    EXPECT_EQ(runningLayer("album"), album);
    run(0.2);
    EXPECT_EQ(runningLayer("album"), nullptr);
    EXPECT_NE(runningLayer("title"), nullptr);
    album = nullptr;
}

TEST_F(Album, EveryPageFitsInEveryLanguage) {
    eng::Missing::clear();
    // Every level of every colour discovered, the top ones still new.
    for (int c = 0; c < 4; ++c)
        for (int level = 1; level <= 7; ++level)
            manager->saveAlienPieceDataIfNecessary(Piece::createAlienPiece(static_cast<PieceColor>(c), level));
    const std::string out = std::string(QORVANE_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(out);
    const std::pair<int, const char*> languages[] = {{eng::Language::English, "en"},
                                                     {eng::Language::Japanese, "ja"},
                                                     {eng::Language::ChineseTraditional, "zh"},
                                                     {eng::Language::ChineseSimplified, "cn"}};
    game->setupUIClassObject(); // the scrolling background, as the splash leaves it
    for (const auto& [language, code] : languages) {
        useLanguage(language == eng::Language::Japanese);
        app.setLanguageCode(language);
        open(3.1);
        for (int colour = 0; colour < 4; ++colour) {
            if (colour > 0) {
                tap(*album->getNextBtn());
                run(0.4);
            }
            // The selected alien shows its name and story: level 5 has the longest texts.
            tap(*album->getPage(colour)->getLevelBtn(colour + 4));
            frame(1.0 / 60);
            const std::string file = out + "/album-" + code + "-" + std::to_string(colour) + ".png";
            shoot("album-" + std::string(code) + "-" + std::to_string(colour));
            // The colour's name sits inside its plate, clear of the rim at both ends, between the arrows.
            const eng::Rect name = worldBox(*album->getColourName(colour));
            const eng::Rect plate = worldBox(*album->getNamePlate());
            EXPECT_GT(name.size.width, 0) << file;
            EXPECT_GE(name.minX(), plate.minX() + 10) << file << ": " << album->getColourName(colour)->getString();
            EXPECT_LE(name.maxX(), plate.maxX() - 10) << file << ": " << album->getColourName(colour)->getString();
            EXPECT_LT(worldBox(*album->getPrevBtn()).maxX(), name.minX()) << file;
            EXPECT_GT(worldBox(*album->getNextBtn()).minX(), name.maxX()) << file;
            // Every visible line of the page and the bars is on the screen, above the banner's strip.
            for (eng::Node* part :
                 {static_cast<eng::Node*>(album->getPage(colour)), album->getTopBar(), album->getBottomBar()})
                part->walkVisible([&](eng::Node& node, const eng::Affine&, const eng::DrawContext& context) {
                    auto* label = dynamic_cast<eng::Label*>(&node);
                    if (!label || context.opacity == 0 || label->getString().empty()) return;
                    const eng::Rect box = worldBox(*label);
                    EXPECT_GE(box.minX(), 0) << file << ": " << label->getString();
                    EXPECT_LE(box.maxX(), 640) << file << ": " << label->getString();
                    EXPECT_GE(box.minY(), 100) << file << ": " << label->getString();
                    EXPECT_LE(box.maxY(), 1024) << file << ": " << label->getString();
                });
        }
    }
    for (const auto& miss : eng::Missing::all())
        ADD_FAILURE() << "missing " << miss.kind << " " << miss.name;
}

} // namespace
