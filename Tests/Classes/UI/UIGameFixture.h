// The UI fixture with the facade built over a test host and a test store, so that nodes read the
// real game in progress and purchase results take the facade's path. Also draws a scene in English
// or Japanese, with that language's text artwork, into a PNG for looking at.
#pragma once

#include "Classes/GameEngine/FakeHost.h"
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
        game = Game::getInstance();
        manager = game->getGameManager();
    }
    void TearDown() override {
        useLanguage(false);
        eng::Director::instance().reset();
        Game::destroyInstance();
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
