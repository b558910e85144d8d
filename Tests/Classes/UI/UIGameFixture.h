// The UI fixture with the facade built over a test host and a test store, so that nodes read the
// real game in progress and purchase results take the facade's path. Also draws a scene in English
// or Japanese, with that language's text artwork, into a PNG for looking at.
#pragma once

#include "Classes/GameEngine/FakeHost.h"
#include "GameEngine/Ads/AdsManager.h"
#include "Rules/GameManager.h"
#include "UITestFixture.h"

#include <string>
#include <vector>

namespace uitest {

/// Records what the game asks of the store; the test answers through `listener`.
struct TestStore final : plugins::StoreService {
    plugins::StoreListener* listener = nullptr;
    std::vector<std::string> asked;
    void init() override {}
    void setListener(plugins::StoreListener* l) override { listener = l; }
    void purchase(const std::string& id) override { asked.push_back(id); }
    void restore() override { asked.push_back("restore"); }
};

class GameUITest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        if (HasFatalFailure()) return;
        auto fakeHost = std::make_unique<FakeHost>();
        host = fakeHost.get();
        for (const char* name :
             {"showDialogAds", "adBrixIAPTracking", "initGameShare", "setGameShareInfo", "showSpinner", "hideSpinner"})
            host->answer(name);
        HostRuntime::install(std::move(fakeHost));
        auto s = std::make_unique<TestStore>();
        store = s.get();
        plugins::install(std::move(s));
        eng::FileUtils::instance().setWritablePath(dir.string());
        app.setMessageBoxHandler(
            [this](const std::string& title, const std::string& text) { messages.push_back(title + ": " + text); });
        AdsManager::destroyInstance(); // a remove-ads purchase of an earlier test must not carry over
        game = Game::getInstance();
        manager = game->getGameManager();
    }
    void TearDown() override {
        useLanguage(false);
        eng::Director::instance().reset();
        Game::destroyInstance();
        AdsManager::destroyInstance();
        plugins::install(std::unique_ptr<plugins::StoreService>());
        HostRuntime::install(nullptr);
        UITest::TearDown();
    }

    /// Switches the device language and the text artwork (English or Japanese) that goes with it.
    void useLanguage(bool japanese) {
        eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
        frames.removeAtlas(japanese ? "UI/plist/ui_txt_en.plist" : "UI/plist/ui_txt_jp.plist");
        ASSERT_TRUE(frames.addAtlas(japanese ? "UI/plist/ui_txt_jp.plist" : "UI/plist/ui_txt_en.plist"));
        app.setLanguageCode(japanese ? eng::Language::Japanese : eng::Language::English);
        LocalizationManager::destroyInstance();
    }
    /// An empty scene over the shared background in one language, with the balance at `coins`.
    void freshScreen(bool japanese, int coins) {
        useLanguage(japanese);
        scene->removeAllChildren();
        game->setupUIClassObject();
        game->setParentNode(scene.get());
        manager->addCoin(coins - manager->getCoin());
    }
    /// Draws the scene and writes it under the build folder's "screenshots" for looking at.
    void shoot(const std::string& name) {
        const std::string folder = std::string(QORVANE_BINARY_DIR) + "/screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(draw().savePng(folder + "/" + name + ".png")) << name;
    }
    /// The box of a node in world points.
    static eng::Rect worldBox(const eng::Node& node) {
        const eng::Size s = node.contentSize();
        const eng::Vec2 a = node.convertToWorldSpace({0, 0});
        const eng::Vec2 b = node.convertToWorldSpace({s.width, s.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
    /// True when `inner` lies wholly inside `outer`, give or take `slack` points.
    static bool inside(const eng::Rect& inner, const eng::Rect& outer, float slack = 0.5f) {
        return inner.origin.x >= outer.origin.x - slack && inner.origin.y >= outer.origin.y - slack &&
               inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width + slack &&
               inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height + slack;
    }
    /// A product as the store reports it.
    static plugins::Product product(const std::string& name) { return {name, name, "t", "$1", 1, "USD"}; }

    FakeHost* host = nullptr;
    TestStore* store = nullptr;
    Game* game = nullptr;
    GameManager* manager = nullptr;
    std::vector<std::string> messages;
};

} // namespace uitest

#include "Engine/Render/Texture.h"

#include <cstdlib>

namespace uitest {

class UIGameTest : public UITest {
protected:
    void TearDown() override {
        Game::destroyInstance();
        UITest::TearDown();
    }

    /// The facade's game, built on first use with the language set now.
    GameManager& game() { return *Game::getInstance()->getGameManager(); }
    PlayerLevelManager& levels() { return *game().getPlayerLevelManager(); }
    /// Gives the player `total` points in all; the levels reached are marked new.
    void earn(int total) { levels().addScore(total - levels().getTotalScore()); }

    /// Draws a frame; when QORVANE_UI_SHOTS names a folder, also saves it there as `name`.png so
    /// that the node can be looked at.
    eng::Image shot(const std::string& name) {
        eng::Image image = draw();
        if (const char* folder = std::getenv("QORVANE_UI_SHOTS")) {
            EXPECT_TRUE(image.savePng(std::string(folder) + "/" + name + ".png")) << name;
        }
        return image;
    }
    /// The colour at a design point of a drawn frame (the frame is as large as the design screen).
    static eng::Color4B pixelAt(const eng::Image& image, eng::Vec2 p) {
        const int x = static_cast<int>(p.x * image.width / 640);
        const int y = image.height - 1 - static_cast<int>(p.y * image.height / 1024); // rows run from the top
        const size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
        return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
    }
};

} // namespace uitest
