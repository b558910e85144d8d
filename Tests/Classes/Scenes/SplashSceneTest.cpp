// The splash: what it loads for the later scenes, the facade's shared nodes and the sign-in, and
// its choice among the opening, the tutorial and the title by the saved flags after 3 s, through
// a 0.3 s fade.
#include "TitleSceneFixture.h"

#include "GameEngine/DataManager.h"
#include "Scenes/SplashScene.h"
#include "UI/IAPNode.h"
#include "UI/UIBackgroundNode.h"

#include "Engine/Base/Missing.h"

#include <algorithm>
#include <fstream>

namespace {

class Splash : public scenetest::SceneTest {
protected:
    void start() {
        eng::Director::instance().replaceScene(SplashScene::scene());
        frame(0);
    }
};

TEST_F(Splash, TheSavedFlagsChooseTheNextSceneWhenTheTimerFires) {
    struct Case {
        bool openingSeen, tutorialDone;
        const char* next;
    };
    const Case cases[] = {
        {false, false, "opening"},
        {true, false, "tutorial"},
        {true, true, "title"},
        {false, true, "opening"},
    };
    DataManager& data = *DataManager::getInstance();
    for (const Case& c : cases) {
        data.saveData("KEY_IS_SHOWN_OPENING", false, true);
        data.saveData("KEY_IS_SHOWN_TUTORIAL", false, true);
        start();
        ASSERT_EQ(runningName(), "splash");
        // Written after the splash was built: the flags are read when the timer fires.
        data.saveData("KEY_IS_SHOWN_OPENING", c.openingSeen, true);
        data.saveData("KEY_IS_SHOWN_TUTORIAL", c.tutorialDone, true);
        run(2.95);
        EXPECT_EQ(runningName(), "splash") << c.next;
        run(0.1);
        eng::Scene* fading = eng::Director::instance().runningScene();
        ASSERT_TRUE(fading->isTransition()) << c.next;
        EXPECT_FLOAT_EQ(static_cast<eng::TransitionFade*>(fading)->duration(), 0.3f);
        run(0.3);
        EXPECT_EQ(runningName(), c.next);
        EXPECT_EQ(eng::TextureCache::instance().find("splash.png"), nullptr) << "nothing shows it again";
        if (std::string(c.next) == "tutorial") {
            // Not after the opening: the tutorial comes in without the opening's white.
            const eng::Image image = draw();
            const size_t centre = (static_cast<size_t>(image.height / 2) * image.width + image.width / 2) * 4;
            EXPECT_LT(image.pixels[centre] + image.pixels[centre + 1] + image.pixels[centre + 2], 3 * 200);
        }
    }
}

TEST_F(Splash, ItLoadsTheLanguagesTextArtworkBuildsTheSharedNodesAndSignsIn) {
    eng::Missing::clear();
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
    const auto loaded = [&](const std::string& atlas) {
        return frames.hasAtlas(eng::FileUtils::instance().fullPathForFilename("artworks/UI/plist/" + atlas + ".plist"));
    };
    const std::pair<int, bool> cases[] = {{eng::Language::Japanese, true},
                                          {eng::Language::English, false},
                                          {eng::Language::ChineseTraditional, false},
                                          {eng::Language::ChineseSimplified, false}};
    for (const auto& [language, japanese] : cases) {
        frames.removeAtlas("artworks/UI/plist/ui_txt_jp.plist");
        frames.removeAtlas("artworks/UI/plist/ui_txt_en.plist");
        app.setLanguageCode(language);
        Game::destroyInstance();
        game = Game::getInstance();
        ASSERT_EQ(game->getIAPNode(), nullptr);
        EXPECT_FALSE(game->isSigningIn());
        start();
        EXPECT_EQ(loaded("ui_txt_jp"), japanese) << language;
        EXPECT_EQ(loaded("ui_txt_en"), !japanese) << language;
        for (const char* atlas : {"ui_bg", "ui_main", "ui_ingame", "ui_encyclopedia", "ui_iap"})
            EXPECT_TRUE(loaded(atlas)) << atlas;
        EXPECT_NE(game->getIAPNode(), nullptr);
        EXPECT_NE(game->getBackgroundNode(), nullptr);
        EXPECT_EQ(game->getBackgroundNode()->parent(), nullptr) << "the splash leaves the background alone";
        EXPECT_TRUE(game->isSigningIn());
    }
    // The sparkles of the stories are made from the third animation file.
    EXPECT_NE(eng::Armature::create("opening_eff"), nullptr);
    shoot("splash");
    for (const auto& miss : eng::Missing::all())
        ADD_FAILURE() << "missing " << miss.kind << " " << miss.name;
}

TEST_F(Splash, ItPreloadsEveryMusicThenEverySoundEffectInListOrder) {
    const std::vector<std::string> asked = {"sounds/bgm/menu_loop.mp3",
                                            "sounds/bgm/ingame_loop.mp3",
                                            "sounds/sfx/btn_press.mp3",
                                            "sounds/sfx/pick_up.mp3",
                                            "sounds/sfx/put_down.mp3",
                                            "sounds/sfx/combine_success_normal.mp3",
                                            "sounds/sfx/score_pop.mp3",
                                            "sounds/sfx/combine_success_normal.mp3",
                                            "sounds/sfx/combine_success_normal.mp3"};
    // Each preload reports in a later frame, in order, whether it could; an empty file found before
    // the packaged one cannot be decoded and so marks the places where it was asked for.
    std::vector<std::string> log;
    eng::setLogSink([&](const std::string& line) { log.push_back(line); });
    eng::FileUtils& files = eng::FileUtils::instance();
    const std::vector<std::string> searchPaths = files.searchPaths();
    const std::filesystem::path broken = dir / "broken";
    files.addSearchPath(broken.string());
    std::vector<std::string> breakable = {""}; // first nothing, then each file in turn
    for (const std::string& path : asked)
        if (std::find(breakable.begin(), breakable.end(), path) == breakable.end()) breakable.push_back(path);
    for (const std::string& path : breakable) {
        AudioManager::getInstance()->uncacheAll();
        std::filesystem::remove_all(broken);
        if (!path.empty()) {
            std::filesystem::create_directories((broken / path).parent_path());
            std::ofstream(broken / path).flush(); // empty: no decoder takes it
        }
        log.clear();
        start();
        frame(0);
        std::string reports, expected;
        for (const std::string& line : log) {
            if (line == "AudioManager: preloadCallback success.") reports += '+';
            if (line == "AudioManager: preloadCallback failed.") reports += '-';
        }
        for (const std::string& each : asked)
            expected += each == path ? '-' : '+';
        EXPECT_EQ(reports, expected) << (path.empty() ? "nothing" : path) << " undecodable";
    }
    eng::setLogSink(nullptr);
    files.clearSearchPaths();
    for (const std::string& folder : searchPaths)
        files.addSearchPath(folder);
    AudioManager::getInstance()->uncacheAll();
}

} // namespace
