// The title and the splash on the director in a real offscreen GL context, on the virtual clock,
// with the facade over a test host, a test store and test ad networks, so that a scene's calls to
// the banners, the videos and the store can be watched and answered.
#pragma once

#include "Classes/GameEngine/Ads/FakeAdNetworks.h"
#include "Classes/UI/UIGameFixture.h"
#include "GameEngine/Ads/AdsManager.h"
#include "GameEngine/Ads/VESTRA.h"
#include "Scenes/TitleScene.h"

#include <functional>
#include <string>
#include <vector>

namespace scenetest {

/// A hidden window of another device's size that draws with the test program's one GL context,
/// so that a screen can be looked at on a tall phone or a tablet.
class SizedView final : public eng::GLView {
public:
    SizedView(int width, int height) : width_(width), height_(height) {
        uitest::OffscreenView::instance().makeCurrent();
        context_ = SDL_GL_GetCurrentContext();
        window_ = SDL_CreateWindow("sized", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    }
    ~SizedView() override {
        uitest::OffscreenView::instance().makeCurrent();
        if (window_) SDL_DestroyWindow(window_);
    }
    bool ready() const { return window_ && context_ && SDL_GL_MakeCurrent(window_, context_) == 0; }
    eng::Size frameSize() const override { return {float(width_), float(height_)}; }
    eng::Size drawableSize() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return {float(w), float(h)};
    }
    void makeCurrent() override { SDL_GL_MakeCurrent(window_, context_); }
    void swapBuffers() override {}

private:
    int width_, height_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

class SceneTest : public uitest::GameUITest {
protected:
    void SetUp() override {
        auto b = std::make_unique<adstest::FakeBanners>();
        banners = b.get();
        plugins::install(std::move(b));
        auto i = std::make_unique<adstest::FakeInterstitials>();
        interstitials = i.get();
        plugins::install(std::move(i));
        AdsManager::destroyInstance();
        VESTRA::destroyInstance();
        GameUITest::SetUp();
        if (HasFatalFailure()) return;
        app.setOpenUrlHandler([this](const std::string& url) {
            urls.push_back(url);
            return true;
        });
        game->setupUIClassObject();
    }
    void TearDown() override {
        GameUITest::TearDown();
        AdsManager::destroyInstance();
        VESTRA::destroyInstance();
        plugins::install(std::unique_ptr<plugins::AdBannerService>());
        plugins::install(std::unique_ptr<plugins::AdInterstitialService>());
    }

    /// Builds the facade anew for a device language (engine language code), with the text artwork
    /// that goes with it.
    void rebuildFor(int language) {
        eng::Director::instance().reset();
        scene = eng::Scene::create();
        eng::Director::instance().runWithScene(scene);
        Game::destroyInstance();
        AdsManager::destroyInstance();
        VESTRA::destroyInstance();
        useLanguage(language == eng::Language::Japanese);
        app.setLanguageCode(language);
        game = Game::getInstance();
        manager = game->getGameManager();
        game->setupUIClassObject();
        frame(0);
    }

    /// The layer named `name` of the running scene, or null.
    template <typename L = eng::Node> L* running(const char* name) const {
        eng::Scene* s = eng::Director::instance().runningScene();
        return s ? dynamic_cast<L*>(s->childByName(name).get()) : nullptr;
    }
    /// The name of the running scene's layer, "" when none (a transition, or an empty scene).
    std::string runningName() const {
        eng::Scene* s = eng::Director::instance().runningScene();
        if (!s || s->isTransition()) return "";
        for (const char* name : {"splash", "title", "game", "tutorial", "album", "opening", "ending"})
            if (s->childByName(name)) return name;
        return "";
    }
    /// Replaces the running scene with a new title and lets its first frame run.
    TitleScene* openTitle() {
        eng::Director::instance().replaceScene(TitleScene::scene());
        frame(0);
        return running<TitleScene>("title");
    }
    /// The node named `name` anywhere below `root`, or null.
    static eng::Node* find(const eng::Node& root, const std::string& name) {
        for (const auto& child : root.children()) {
            if (child->name() == name) return child.get();
            if (eng::Node* found = find(*child, name)) return found;
        }
        return nullptr;
    }
    static eng::Button* button(const eng::Node& root, const std::string& name) {
        return dynamic_cast<eng::Button*>(find(root, name));
    }
    /// The names of the banners that the game wants on screen now.
    std::vector<std::string> visibleBanners() const {
        std::vector<std::string> names;
        for (const auto& banner : AdsManager::getInstance()->getBanners())
            if (banner->isVisible()) names.push_back(banner->getName());
        return names;
    }
    /// Makes the other network's rewarded video ready, as its cache would.
    void videoReady() {
        interstitials->cached.insert("Rewarded-Video");
        interstitials->listener->onCached("Rewarded-Video");
    }

    adstest::FakeBanners* banners = nullptr;
    adstest::FakeInterstitials* interstitials = nullptr;
    std::vector<std::string> urls;
};

} // namespace scenetest
