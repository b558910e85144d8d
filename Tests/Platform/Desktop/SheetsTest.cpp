#include "Desktop/Host/DesktopHost.h"
#include "Desktop/Host/SheetArt.h"
#include "Desktop/Sandbox/SandboxGameServices.h"
#include "Desktop/Sandbox/SandboxStore.h"
#include "Engine/Input/EventListener.h"
#include "Engine/Nodes/Layers.h"
#include "Engine/Nodes/Sprite.h"
#include "GameEngine/CommonFunction.h"
#include "Platform/Desktop/HostFixture.h"

#include <filesystem>

using namespace desktop::host;

namespace {

class HostSheets : public test::HostTest {};

/// A sheet of the given kind, opened by the code that opens it in the game.
void openSheet(SheetKind kind, const std::string& dataDir) {
    CommonFunction& bridge = *CommonFunction::getInstance();
    switch (kind) {
    case SheetKind::Message:
        showMessage("Qorvane", LocalizedString("HOST_NO_ADDRESS", ""));
        break;
    case SheetKind::Dialog:
        bridge.showDialogAds("Hollowfen Tech.", LocalizedString("MSG_FB", ""), LocalizedString("CANCEL_TEXT", ""),
                             LocalizedString("TXT_OK", ""), "https://social.qorvane.invalid/");
        break;
    case SheetKind::Store: {
        static desktop::sandbox::SandboxStore store; // a sheet may outlive this call
        store.purchase("Qorvane-IAP-Coin-200");
        break;
    }
    case SheetKind::Interstitial:
        bridge.initImobile("publisher", "media");
        bridge.createImobile("resume");
        bridge.showImobile("resume");
        break;
    case SheetKind::Video:
        break; // needs the clock: see the test
    case SheetKind::Leaderboard: {
        static desktop::sandbox::SandboxGameServices services;
        for (long score : {18250L, 9400L, 31075L, 12600L})
            services.submitScore("qorvane_highest_score", score);
        services.showLeaderboard("qorvane_highest_score");
        break;
    }
    case SheetKind::Share: {
        const std::string path = dataDir + "/screenshot.png";
        ASSERT_TRUE(paintSampleAd(320, 512, 0).savePng(path));
        bridge.setGameShareInfo("Qorvane", "", "", path.c_str());
        bridge.showGameShare();
        break;
    }
    }
}

} // namespace

TEST_F(HostSheets, QueueTakeEveryTouchAndCloseByTheirButtonsAcrossSceneChanges) {
    HostRuntime::install(std::make_unique<DesktopHost>());
    int sceneTouches = 0;
    auto listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](const eng::Touch&) { return ++sceneTouches, true; };
    scene->addEventListener(listener);

    showMessage("First", "one");
    CommonFunction::getInstance()->showDialogAds("Second", "two", "No", "Yes", "https://x.invalid/");
    EXPECT_EQ(sheets().count(), 2u);
    EXPECT_EQ(sheets().frontKind(), "message");
    EXPECT_EQ(buttonNames(), std::vector<std::string>{SHEET_OK});

    // A new scene leaves the sheets where they are, and the frame loop runs on.
    auto next = eng::Scene::create();
    next->addEventListener(listener);
    eng::Director::instance().replaceScene(next);
    frame(0.1);
    EXPECT_EQ(sheets().frontKind(), "message");
    EXPECT_TRUE(eng::Director::instance().isAnimating());

    // Touches anywhere, the corners included, never reach the scene; a real press closes.
    auto& input = eng::EventDispatcher::instance();
    for (eng::Vec2 p : {eng::Vec2{2, 2}, eng::Vec2{638, 1020}, eng::Vec2{320, 900}}) {
        input.touchBegan(1, p);
        input.touchEnded(1, p);
    }
    const eng::Vec2 ok = buttonCentre(SHEET_OK);
    input.touchBegan(1, ok);
    input.touchEnded(1, ok);
    EXPECT_EQ(sceneTouches, 0);
    EXPECT_EQ(sheets().frontKind(), "dialog");
    EXPECT_EQ(buttonNames(), (std::vector<std::string>{SHEET_CANCEL, SHEET_OK}));
    EXPECT_LT(buttonCentre(SHEET_CANCEL).x, buttonCentre(SHEET_OK).x);

    EXPECT_FALSE(sheets().press("host.nothing"));
    EXPECT_TRUE(sheets().press(SHEET_CANCEL));
    EXPECT_EQ(sheets().frontKind(), "");
    EXPECT_TRUE(sheets().frontButtons().empty());
    input.touchBegan(1, ok);
    input.touchEnded(1, ok);
    EXPECT_EQ(sceneTouches, 1);
    EXPECT_EQ(app.lifecycleEvents, 0);
}

TEST_F(HostSheets, ASheetMayOpenBeforeTheFirstScene) {
    eng::Director::instance().reset(); // no scene at all
    showMessage("Early", "before any scene");
    frame(0.1);
    EXPECT_EQ(sheets().frontKind(), "message");
    EXPECT_TRUE(sheets().press(SHEET_OK));
}

// Words from outside may be of any length. The dialog shows their beginning, cut to what leaves the
// whole panel and both its buttons on the screen, and lays out a bounded number of characters
// however long the text, so a huge one opens at once.
TEST_F(HostSheets, WordsOfAnyLengthLeaveThePanelAndItsButtonsOnTheScreen) {
    HostRuntime::install(std::make_unique<DesktopHost>());
    const auto repeat = [](const std::string& piece, size_t bytes) {
        std::string out;
        while (out.size() < bytes)
            out += piece;
        return out;
    };
    const auto withoutSpaces = [](const std::u32string& text) {
        std::u32string out;
        for (const char32_t ch : text)
            if (ch != U' ' && ch != U'\n') out += ch;
        return out;
    };
    const std::string sentence = "Meet the new aliens of the deep sky! ";
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"a sentence", "Meet the new aliens of the deep sky!"},
        {"2,000 characters", repeat(sentence, 2000)},
        {"1 MB", repeat(sentence, 1 << 20)},
        {"1 MB of line breaks", std::string(1 << 20, '\n') + "the end"},
        {"one word of 3,000 letters", std::string(3000, 'W')},
        {"Japanese", repeat("新しいエイリアンに会いに行こう。", 1 << 20)},
        {"broken UTF-8", repeat("\xe3\x81", 1 << 20)},
    };
    auto& input = eng::EventDispatcher::instance();
    const eng::Rect screen = eng::Director::instance().visibleRect();
    const auto inside = [](const eng::Rect& outer, const eng::Rect& box) {
        return outer.contains(box.origin) && outer.contains(box.origin + eng::Vec2{box.size.width, box.size.height});
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CommonFunction::getInstance()->showDialogAds("Notice", c.body, "Cancel", "Install", "https://x.invalid/");
        frame(0);
        const auto sheet = sheets().overlay().childByName("sheet.dialog");
        ASSERT_TRUE(sheet);
        const eng::Node* panel = nullptr;
        const eng::Label* words = nullptr;
        for (const auto& child : sheet->children()) {
            if (child->localZOrder() == 1 && dynamic_cast<const eng::Sprite*>(child.get())) panel = child.get();
            if (const auto* label = dynamic_cast<const eng::Label*>(child.get());
                label && label->getString() != "Notice")
                words = label;
        }
        ASSERT_TRUE(panel && words);
        const std::u32string shown = eng::decodeUtf8(words->getString());
        if (c.body.size() < 100) {
            EXPECT_EQ(words->getString(), c.body);
        } else {
            EXPECT_LE(shown.size(), Sheets::MAX_BODY_CHARACTERS + 1);
            ASSERT_EQ(shown.back(), U'…');
            const std::u32string begun = withoutSpaces(shown.substr(0, shown.size() - 1));
            EXPECT_EQ(withoutSpaces(eng::decodeUtf8(c.body.substr(0, 8000))).substr(0, begun.size()), begun);
        }
        EXPECT_EQ(sheets().front()->body, c.body) << "only the shown words are shortened";
        EXPECT_TRUE(inside(screen, panel->boundingBox()));
        EXPECT_TRUE(inside(panel->boundingBox(), words->boundingBox()));
        EXPECT_EQ(buttonNames(), (std::vector<std::string>{SHEET_CANCEL, SHEET_OK}));
        for (const auto& button : sheets().frontButtons())
            EXPECT_TRUE(screen.contains(button.centre)) << button.name;
        const eng::Vec2 cancel = buttonCentre(SHEET_CANCEL);
        input.touchBegan(1, cancel);
        input.touchEnded(1, cancel);
        EXPECT_EQ(sheets().frontKind(), "") << "a finger closes it";
    }
}

// The panel is painted in bands (its edges, then its inside); where two bands meet, a pixel
// painted by both would blend twice and show as a line across the glow or the glass.
TEST(SheetArt, APanelHasNoSeamsWhereItsBandsMeet) {
    const float glow = 18, radius = 30; // the panel's corner radius, where the bands meet
    const eng::Image panel = paintPanel(560, 300, glow);
    const auto alpha = [&](float xPt, float yPt) {
        return int(panel.at(int(xPt * ART_SCALE), int(yPt * ART_SCALE)).a);
    };
    // Down the glow left of the straight side, and across the glass below the top edge's band:
    // the same distance from the rim all along, so the same coverage on both sides of the meeting.
    for (const float step : {-1.0f, 0.0f, 1.0f}) {
        EXPECT_EQ(alpha(glow / 2, glow + radius + step / ART_SCALE), alpha(glow / 2, glow + 150)) << step;
        EXPECT_EQ(alpha(glow + radius + step / ART_SCALE, glow + 150), alpha(glow + 280, glow + 150)) << step;
    }
}

// A panel is painted for each height of sheet, megabytes at a time: the last height's is kept for
// the next sheet of that height, and the others go once no sheet shows them.
TEST_F(HostSheets, OnlyTheLastPanelStaysPainted) {
    HostRuntime::install(std::make_unique<DesktopHost>());
    const auto panelFrame = [&](const char* kind) {
        const auto sheet = sheets().overlay().childByName(std::string("sheet.") + kind);
        EXPECT_TRUE(sheet) << kind;
        for (const auto& child : sheet ? sheet->children() : std::vector<std::shared_ptr<eng::Node>>{})
            if (const auto* sprite = dynamic_cast<const eng::Sprite*>(child.get()); sprite && child->localZOrder() == 1)
                return std::weak_ptr<eng::SpriteFrame>(sprite->spriteFrame());
        ADD_FAILURE() << "no panel in the " << kind << " sheet";
        return std::weak_ptr<eng::SpriteFrame>();
    };
    showMessage("Short", "one line");
    frame(0);
    const auto shortPanel = panelFrame("message");
    EXPECT_TRUE(sheets().press(SHEET_OK));
    frame(0);
    showMessage("Short", "one line");
    frame(0);
    EXPECT_EQ(panelFrame("message").lock(), shortPanel.lock()) << "the same height is not painted again";
    EXPECT_TRUE(sheets().press(SHEET_OK));
    frame(0);

    openSheet(SheetKind::Leaderboard, data.path().string()); // taller: rows of scores
    frame(0);
    const auto tallPanel = panelFrame("leaderboard");
    EXPECT_NE(tallPanel.lock(), nullptr);
    EXPECT_TRUE(shortPanel.expired()) << "the short sheet's panel is still held";
    EXPECT_TRUE(sheets().press(sheets().frontButtons().front().name));
    frame(0);
    EXPECT_FALSE(tallPanel.expired()) << "the last panel is kept";
}

// Every sheet in every language, drawn over a scene and written as PNG. The buttons are
// drawn where the query says they are: gold to go ahead, violet to step back.
TEST_F(HostSheets, EverySheetDrawsInEveryLanguage) {
    HostRuntime::install(std::make_unique<DesktopHost>());
    const std::string out = std::string(QORVANE_BINARY_DIR) + "/sheets";
    std::filesystem::create_directories(out);
    auto backdrop = eng::LayerColor::create({40, 90, 160, 255});
    scene->addChild(backdrop);
    const SheetKind kinds[] = {SheetKind::Message, SheetKind::Dialog,      SheetKind::Store, SheetKind::Interstitial,
                               SheetKind::Video,   SheetKind::Leaderboard, SheetKind::Share};
    const std::pair<int, const char*> languages[] = {{eng::Language::English, "en"},
                                                     {eng::Language::Japanese, "ja"},
                                                     {eng::Language::ChineseTraditional, "zh"},
                                                     {eng::Language::ChineseSimplified, "cn"}};
    for (const auto& [language, code] : languages) {
        setLanguage(language);
        for (const SheetKind kind : kinds) {
            SCOPED_TRACE(std::string(sheetKindName(kind)) + " " + code);
            if (kind == SheetKind::Video) {
                CommonFunction::getInstance()->initAdfurikunVideo("key");
                run(1);
                CommonFunction::getInstance()->showAdfurikunVideo();
                run(2); // the count shows 3
            } else {
                openSheet(kind, data.path().string());
            }
            ASSERT_EQ(sheets().frontKind(), sheetKindName(kind));
            const std::string file = out + "/" + sheetKindName(kind) + "-" + code + ".png";
            bool written = false;
            eng::Director::instance().saveScreenshot(file, [&](bool ok) { written = ok; });
            eng::Director::instance().stepFrame(true);
            frame(0);
            ASSERT_TRUE(written);
            const eng::Image shot = eng::Image::loadPng(file);
            ASSERT_EQ(shot.width, 640);
            auto pixel = [&](eng::Vec2 p) { return shot.at(int(p.x), 1023 - int(p.y)); };
            const eng::Color4B corner = pixel({4, 4});
            EXPECT_LT(corner.b, 100) << "the scene is dimmed under the sheet";
            for (const auto& b : sheets().frontButtons()) {
                // The face of the button, left of its words and below its gloss.
                const eng::Color4B face = pixel(b.centre + eng::Vec2{-95, -4});
                if (b.name == SHEET_OK)
                    EXPECT_TRUE(face.r > 200 && face.g > 140 && face.b < 120)
                        << int(face.r) << "," << int(face.g) << "," << int(face.b);
                else
                    EXPECT_TRUE(face.b > 120 && face.b > face.r && face.b > face.g)
                        << int(face.r) << "," << int(face.g) << "," << int(face.b);
            }
            EXPECT_TRUE(sheets().press(sheets().frontButtons().front().name));
            frame(0);
            EXPECT_EQ(sheets().frontKind(), "");
        }
    }
    // The words came from the string tables (no artwork folder in the search paths).
    setLanguage(eng::Language::Japanese);
    openSheet(SheetKind::Store, data.path().string());
    EXPECT_EQ(sheets().front()->title, "ストア");
}

// The sample banners draw at the bottom, under a sheet that opens over them.
TEST_F(HostSheets, BannersDrawInTheirPlacesUnderTheSheets) {
    HostRuntime::install(std::make_unique<DesktopHost>());
    scene->addChild(eng::LayerColor::create({40, 90, 160, 255}));
    CommonFunction& bridge = *CommonFunction::getInstance();
    bridge.createAdGenerationBanner(0, "strip", 320, 50, 320, 50, 640, 1024, 640, 1024, false, "bottom");
    bridge.createAdGenerationBanner(1, "rect", 320, 250, 300, 250, 640, 1024, 640, 1024, true, "bottom");
    const std::string out = std::string(QORVANE_BINARY_DIR) + "/sheets";
    std::filesystem::create_directories(out);
    auto shoot = [&](const std::string& name) {
        const std::string file = out + "/" + name + ".png";
        bool written = false;
        eng::Director::instance().saveScreenshot(file, [&](bool ok) { written = ok; });
        eng::Director::instance().stepFrame(true);
        frame(0);
        EXPECT_TRUE(written);
        return eng::Image::loadPng(file);
    };
    auto differs = [](eng::Color4B c) { return std::abs(int(c.b) - 160) > 20 || std::abs(int(c.r) - 40) > 20; };
    bridge.showAdGenerationBanner(0);
    eng::Image shot = shoot("banner-strip");
    EXPECT_TRUE(differs(shot.at(320 - 150, 1023 - 50))) << "the strip is drawn at the bottom";
    EXPECT_FALSE(differs(shot.at(320, 1023 - 110))) << "and nothing above the lowest 100 points";
    bridge.hideAdGenerationBanner(0);
    bridge.showAdGenerationBanner(1);
    showMessage("Qorvane", "Over the banner");
    shot = shoot("banner-rect-under-sheet");
    const eng::Color4B dimmed = shot.at(320 - 140, 1023 - 150);
    EXPECT_LT(int(dimmed.r) + dimmed.g + dimmed.b, 200) << "the sheet's dim covers the banner";
}
