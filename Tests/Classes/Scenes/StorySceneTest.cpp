// The two stories on the virtual clock in a real offscreen GL context, with the packaged art and
// string tables: every beat at its time, the end rules, the atlases let go, and a picture of
// every beat in four languages with each line on the screen.
#include "Scenes/EndingScene.h"
#include "Scenes/OpeningScene.h"

#include "Classes/UI/UITestFixture.h"
#include "Engine/Base/Missing.h"
#include "Engine/Render/Texture.h"
#include "GameEngine/Ads/AdsManager.h"
#include "GameEngine/DataManager.h"
#include "Rules/GameManager.h"
#include "UI/UIBackgroundNode.h"

#include <cmath>
#include <functional>

namespace {

// Selects which reading expectBeats takes from an element. All but Line become a float compared
// within 0.01; Line compares the label's text instead.
enum class Prop { Opacity, Tint, Playing, Visible, Scale, Y, Line };

/// What one element shows at one moment of its story.
struct Beat {
    // Seconds since push() put the story on, not since the previous beat.
    double at;
    int element;
    Prop prop;
    float expected; // for Line, the index of the line shown
};

// Runs a whole story against a game that has its background and banner set up. The usual order is
// push(), expectStoryStage(), expectBeats(), expectWaitCountedDown(), because the free-coin wait
// has to be reset while `now` is still 0 for the last check to add up.
class Stories : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // A fatal assertion in the base leaves only the base's SetUp, so without this check the
        // setup would go on with a fixture that is half built.
        if (HasFatalFailure()) return;
        // The splash registers the sparkles' armature for both stories.
        ASSERT_TRUE(eng::ArmatureDataManager::instance().addArmatureFileInfo("opening_eff/opening_eff.ExportJson"));
        // Dropped before the game sets up its nodes, so that no banner from an earlier test stays
        // in the list; visibleBanners() is compared as a whole.
        AdsManager::destroyInstance();
        game = Game::getInstance();
        game->setupUIClassObject();
        game->showAdsBanner();
    }
    void TearDown() override {
        // The scenes go first, while the game and the ads manager that the stories use still
        // exist; the base fixture, which was set up first, is taken down last.
        eng::Director::instance().reset();
        Game::destroyInstance();
        AdsManager::destroyInstance();
        UITest::TearDown();
    }

    /// Puts `story` over the test's scene, as the title and the game scene do, and starts its clock.
    void push(std::shared_ptr<eng::Scene> story) {
        eng::Director::instance().pushScene(std::move(story));
        // A pushed scene takes effect on the next frame. A frame of no length brings it in without
        // using up any of its time, so `now` starts level with the story's own clock.
        frame(0);
        now = 0;
    }
    /// Frames of 1/60 s until `t` seconds after the story started.
    void until(double t) {
        // The 1e-9 absorbs the rounding of many added sixtieths, which could otherwise leave `now`
        // a hair below `t` and cost an extra frame. `t` is absolute: until(20) followed by
        // until(41.95) runs only the difference, and a time already reached runs nothing.
        while (now < t - 1e-9) {
            frame(1.0 / 60);
            now += 1.0 / 60;
        }
    }
    static story::StoryLayer* layerOf(eng::Scene* scene, const char* name) {
        // Null when there is no scene, no child of that name, or a child of another type, so a
        // test can ask both whether a story runs and whether it has gone.
        return scene ? dynamic_cast<story::StoryLayer*>(scene->childByName(name).get()) : nullptr;
    }
    story::StoryLayer* running(const char* name) const {
        return layerOf(eng::Director::instance().runningScene(), name);
    }
    /// The names of the banners that the game wants on screen now.
    static std::vector<std::string> visibleBanners() {
        std::vector<std::string> names;
        for (const auto& banner : AdsManager::getInstance()->getBanners())
            if (banner->isVisible()) names.push_back(banner->getName());
        return names;
    }
    /// While a story runs the banner is hidden and the shared background lies beneath its
    /// backdrop. Starts the free-coin wait, which the story's frames count down.
    void expectStoryStage(story::StoryLayer& story) {
        EXPECT_EQ(visibleBanners(), std::vector<std::string>{});
        EXPECT_EQ(game->getBackgroundNode()->parent(), &story);
        EXPECT_EQ(game->getBackgroundNode()->localZOrder(), 0);
        // Restarts the countdown at story time 0; expectWaitCountedDown() subtracts `now` from the
        // full interval and relies on both having started together.
        game->getGameManager()->resetFreeCoinTimer();
    }
    /// The wait has run down by the story's time so far (give or take the rounding of a float
    /// counted down frame by frame).
    void expectWaitCountedDown() const {
        EXPECT_NEAR(game->getGameManager()->getFreeCoinTimer(), GameManager::FREE_COIN_INTERVAL - now, 0.5);
    }

    /// Runs the story through the beats (in any order) and checks each at its time.
    void expectBeats(story::StoryLayer& story, std::vector<Beat> beats) {
        // The clock only runs forward, so a beat listed after a later one would be checked too
        // late. The sort lets the tables be grouped by element; being stable, it keeps beats of
        // the same time in the order they were listed.
        std::stable_sort(beats.begin(), beats.end(), [](const Beat& a, const Beat& b) { return a.at < b.at; });
        for (const Beat& beat : beats) {
            until(beat.at);
            eng::Node* node = story.element(beat.element);
            // Leaves this helper only: the beats that remain are skipped, but the calling test
            // carries on after the call.
            ASSERT_NE(node, nullptr) << "element " << beat.element;
            float shown = 0;
            switch (beat.prop) {
            case Prop::Opacity:
                shown = node->opacity();
                break;
            case Prop::Tint:
                // Tints here run between black and white, so one channel stands for the colour;
                // comparing red with blue catches a tint that is not grey.
                shown = node->color().r;
                EXPECT_EQ(node->color().r, node->color().b);
                break;
            case Prop::Playing:
                // The cast is unchecked, so a Playing beat must name a sparkle, and likewise a
                // Line beat must name a label.
                shown = static_cast<eng::Armature*>(node)->getAnimation()->isPaused() ? 0 : 1;
                break;
            case Prop::Visible:
                shown = node->isVisible() ? 1 : 0;
                break;
            case Prop::Scale:
                shown = node->scale();
                break;
            case Prop::Y:
                shown = node->position().y;
                break;
            case Prop::Line:
                // `expected` holds a line index, which the story turns into text in the current
                // language; the check therefore does not depend on the language.
                EXPECT_EQ(static_cast<eng::Label*>(node)->getString(), story.line(static_cast<int>(beat.expected)))
                    << "at " << beat.at << " s";
                // Goes on to the next beat in the loop, since there is no number in `shown` for
                // the comparison below.
                continue;
            }
            EXPECT_NEAR(shown, beat.expected, 0.01f) << "element " << beat.element << ", property "
                                                     << static_cast<int>(beat.prop) << " at " << beat.at << " s";
        }
    }

    Game* game = nullptr;
    // Story time in seconds, summed from the frames that until() has run; push() sets it back to
    // 0.
    double now = 0;
};

/// Just before and just after a moment.
constexpr double EARLY = -0.05, LATE = 0.05;

// ---- Opening --------------------------------------------------------------------------------

TEST_F(Stories, OpeningPlaysEveryBeatAtItsTimeOnTheFirstRunAndRecordsItAtTheEnd) {
    using O = OpeningScene;
    // Pushed rather than put in place of the splash, so that a wrong return would show.
    push(O::scene());
    story::StoryLayer* opening = running("opening");
    ASSERT_NE(opening, nullptr);
    const std::shared_ptr<eng::Node> keep = opening->self(); // outlives the scene that follows
    // Changes are bracketed by a check three frames before they begin and one three frames after
    // they end. FRAME_1, for instance, is still black at 6.95 s and fully white at 9.05 s, which
    // pins its tint to the two seconds from 7 to 9.
    std::vector<Beat> beats = {
        {0, O::FIRST_LABEL, Prop::Opacity, 0},
        {0, O::FIRST_LABEL, Prop::Line, 0},
        {2 + LATE, O::FIRST_LABEL, Prop::Opacity, 255},
        {4, O::FIRST_LABEL, Prop::Opacity, 255},
        {6 + LATE, O::FIRST_LABEL, Prop::Opacity, 0},
        {7 + EARLY, O::FRAME_1, Prop::Tint, 0},
        {9 + LATE, O::FRAME_1, Prop::Tint, 255},
        {11 + EARLY, O::STORY_LABEL, Prop::Opacity, 0},
        {11, O::STORY_LABEL, Prop::Line, 1},
        {13 + LATE, O::STORY_LABEL, Prop::Opacity, 255},
        {17 + LATE, O::STORY_LABEL, Prop::Opacity, 0},
        {24 + EARLY, O::BACKDROP, Prop::Opacity, 255},
        {28 + LATE, O::BACKDROP, Prop::Opacity, 0},
        {26 + EARLY, O::STORY_LABEL, Prop::Line, 1},
        {26 + LATE, O::STORY_LABEL, Prop::Line, 2},
        {28 + LATE, O::STORY_LABEL, Prop::Opacity, 255},
        {32 + EARLY, O::STORY_LABEL, Prop::Opacity, 255},
        {34 + LATE, O::STORY_LABEL, Prop::Line, 3},
        {36 + LATE, O::STORY_LABEL, Prop::Opacity, 255},
        {34 + EARLY, O::FRAME_1, Prop::Tint, 255},
        {36 + LATE, O::FRAME_1, Prop::Tint, 0},
        {34 + EARLY, O::FRAME_2, Prop::Tint, 0},
        {36 + LATE, O::FRAME_2, Prop::Tint, 255},
        {39 + EARLY, O::COVER, Prop::Opacity, 0},
        {41 + LATE, O::COVER, Prop::Opacity, 255},
        {41.9, O::STORY_LABEL, Prop::Opacity, 255},
    };
    // The sparkles start one second apart and each takes two seconds to fade in. Sparkle 3 is
    // paused and transparent at 20.95 s, plays at 21.05 s and is fully opaque at 23.05 s.
    for (int k = 0; k < O::SPARKLE_COUNT; ++k) {
        beats.push_back({18 + k + EARLY, O::SPARKLE_0 + k, Prop::Playing, 0});
        beats.push_back({18 + k + LATE, O::SPARKLE_0 + k, Prop::Playing, 1});
        beats.push_back({18 + k + EARLY, O::SPARKLE_0 + k, Prop::Opacity, 0});
        beats.push_back({20 + k + LATE, O::SPARKLE_0 + k, Prop::Opacity, 255});
    }
    // Has to come before expectBeats(), which moves the clock: it checks the stage at time 0 and
    // starts the wait there.
    expectStoryStage(*opening);
    expectBeats(*opening, beats);
    expectWaitCountedDown();
    EXPECT_NE(opening->line(3), "STORY_OPENING");
    EXPECT_EQ(opening->line(4), "STORY_OPENING") << "a missing line shows the key";
    // Indexed by sparkle, so it needs at least SPARKLE_COUNT entries. The colours repeat after
    // four: sparkles 0 and 4 both play "sparkling_g".
    const char* colours[] = {"g", "r", "y", "b", "g", "r", "y", "b"};
    for (int k = 0; k < O::SPARKLE_COUNT; ++k)
        EXPECT_EQ(static_cast<eng::Armature*>(opening->element(O::SPARKLE_0 + k))->getAnimation()->currentMovementID(),
                  std::string("sparkling_") + colours[k]);

    // The beats stop at 41.9 s, just short of the end, so the flag must still be unset here.
    EXPECT_FALSE(DataManager::getInstance()->loadData("KEY_IS_SHOWN_OPENING", false, true))
        << "a run closed before the end shows the opening again";
    // Shows that the frame was there during the story; without this, its absence after the end
    // would prove nothing.
    EXPECT_TRUE(eng::SpriteFrameCache::instance().frame("mc01.png"));
    until(O::LENGTH + LATE);
    EXPECT_TRUE(DataManager::getInstance()->loadData("KEY_IS_SHOWN_OPENING", false, true));
    EXPECT_EQ(visibleBanners(), std::vector<std::string>{"Banner"}) << "the banner returns at the end";
    frame(0); // the change of scene takes effect on the next frame
    EXPECT_NE(eng::Director::instance().runningScene()->childByName("tutorial"), nullptr)
        << "a first run goes on to the tutorial, never back";
    // The test's own scene and the tutorial. Had the tutorial been pushed on top of the opening,
    // there would be three.
    EXPECT_EQ(eng::Director::instance().sceneCount(), 2u) << "in place of the opening";
    const eng::Image image = draw();
    // Offset of the middle pixel at four bytes each: in a picture of 640 by 1024 it is (512 * 640
    // + 320) * 4 = 1312000. The cast makes the multiplication run in size_t rather than int.
    const size_t centre = (static_cast<size_t>(image.height / 2) * image.width + image.width / 2) * 4;
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_GE(image.pixels[centre + channel], 220) << "the tutorial comes in through the opening's white";
    // The layer has left the stage by now and can be asked only because `keep` still owns it.
    EXPECT_TRUE(opening->atlasesReleased());
    EXPECT_FALSE(eng::SpriteFrameCache::instance().frame("mc01.png")) << "the atlas is released at the end";
    EXPECT_FALSE(eng::SpriteFrameCache::instance().frame("mc02.png"));
}

TEST_F(Stories, AReplayCannotBeSkippedAndPopsBackToTheSceneBelowAt42Seconds) {
    // With the flag already set the opening counts as a replay, which ends by popping itself
    // instead of going on to the tutorial.
    DataManager::getInstance()->saveData("KEY_IS_SHOWN_OPENING", true, true);
    push(OpeningScene::scene());
    ASSERT_NE(running("opening"), nullptr);
    // Well inside the story, so that a skip by the tap or by the back key would show long before
    // the end.
    until(20);
    tap(eng::Vec2{320, 512});
    eng::EventDispatcher::instance().keyReleased(static_cast<int>(eng::KeyCode::Back));
    until(OpeningScene::LENGTH + EARLY);
    EXPECT_NE(running("opening"), nullptr) << "touches and the back key change nothing";
    until(OpeningScene::LENGTH + LATE);
    // Compared with the fixture's own scene object, so a new scene of the same kind would not
    // pass.
    EXPECT_EQ(eng::Director::instance().runningScene(), scene.get()) << "the scene below returns";
    EXPECT_EQ(eng::Director::instance().sceneCount(), 1u);
    EXPECT_TRUE(DataManager::getInstance()->loadData("KEY_IS_SHOWN_OPENING", false, true));
    EXPECT_FALSE(eng::SpriteFrameCache::instance().frame("mc01.png"));

    // A second replay loads the atlas again.
    push(OpeningScene::scene());
    // The check above found the frame gone, so it can be here again only because the new opening
    // loaded its atlas.
    EXPECT_TRUE(eng::SpriteFrameCache::instance().frame("mc01.png"));
}

TEST_F(Stories, BothStoriesWriteInTheFontOfTheDeviceLanguage) {
    // Japanese alone has a font of its own here; the other languages, French included, share one.
    const std::pair<int, const char*> cases[] = {
        {eng::Language::English, "fonts/ARLRDBD.TTF"},
        {eng::Language::Japanese, "fonts/logotypejp_mp_b.ttf"},
        {eng::Language::ChineseTraditional, "fonts/ARLRDBD.TTF"},
        {eng::Language::French, "fonts/ARLRDBD.TTF"},
    };
    for (const auto& [language, font] : cases) {
        app.setLanguageCode(language);
        // The manager is a singleton that outlives the change of language, so it is dropped to
        // have the next use build one for the new code.
        LocalizationManager::destroyInstance();
        // Neither story is pushed: the labels exist as soon as the layer is created, and their
        // font needs no running clock.
        auto opening = OpeningScene::create();
        auto ending = EndingScene::create();
        const std::pair<eng::Node*, eng::Label*> labels[] = {
            {opening->element(OpeningScene::FIRST_LABEL), opening->storyLabel()},
            {ending->element(EndingScene::FIRST_LABEL), ending->storyLabel()},
        };
        for (const auto& [firstNode, story] : labels) {
            auto* first = static_cast<eng::Label*>(firstNode);
            for (eng::Label* label : {first, story}) {
                EXPECT_EQ(label->fontName(), font) << "language " << language;
                EXPECT_EQ(label->fontSize(), 23);
            }
            // The first label is set apart from the later lines by its alignment alone; font and
            // size are the same for both.
            EXPECT_EQ(first->horizontalAlignment(), eng::TextHAlign::Left);
            EXPECT_EQ(story->horizontalAlignment(), eng::TextHAlign::Center);
        }
    }
}

// ---- Ending ---------------------------------------------------------------------------------

TEST_F(Stories, EndingPlaysEveryBeatAtItsTimeAndPopsItselfAt78Point2Seconds) {
    using E = EndingScene;
    // Pushed over the test's scene, which the ending must uncover again when it pops itself.
    push(E::scene());
    story::StoryLayer* ending = running("ending");
    ASSERT_NE(ending, nullptr);
    const float centreY = Game::SCREEN_CENTER.y;
    std::vector<Beat> beats = {
        {LATE, E::FIRST_LABEL, Prop::Line, 0},
        {2 + LATE, E::FIRST_LABEL, Prop::Opacity, 255},
        {6 + LATE, E::FIRST_LABEL, Prop::Opacity, 0},
        {6 + EARLY, E::FRAME_1, Prop::Tint, 0},
        {8 + LATE, E::FRAME_1, Prop::Tint, 255},
        {8, E::STORY_LABEL, Prop::Line, 1},
        {10 + LATE, E::STORY_LABEL, Prop::Opacity, 255},
        {14 + LATE, E::STORY_LABEL, Prop::Opacity, 0},
        {14 + LATE, E::FRAME_1, Prop::Tint, 0},
        {15 + LATE, E::STORY_LABEL, Prop::Line, 2},
        {17 + LATE, E::STORY_LABEL, Prop::Opacity, 255},
        {22 + EARLY, E::STORY_LABEL, Prop::Line, 2},
        {22 + LATE, E::STORY_LABEL, Prop::Line, 3},
        {29 + LATE, E::STORY_LABEL, Prop::Line, 4},
        {36 + LATE, E::STORY_LABEL, Prop::Line, 5},
        {36 + LATE, E::STORY_LABEL, Prop::Y, centreY + 330},
        {38 + LATE, E::FRAME_2, Prop::Tint, 255},
        {40, E::FRAME_2, Prop::Tint, 255},
        {42 + LATE, E::FRAME_2, Prop::Tint, 0},
        {42 + EARLY, E::BACKDROP, Prop::Opacity, 255},
        {44 + LATE, E::BACKDROP, Prop::Opacity, 0},
        {42 + LATE, E::STORY_LABEL, Prop::Line, 6},
        {42 + LATE, E::STORY_LABEL, Prop::Y, centreY + 450},
        {44 + LATE, E::STORY_LABEL, Prop::Opacity, 255},
        {44 + LATE, E::FRAME_3, Prop::Tint, 255},
        {45.85 + EARLY, E::SPRINKLE_1, Prop::Tint, 0},
        {47.85 + LATE, E::SPRINKLE_1, Prop::Tint, 255},
        {50.7 + EARLY, E::STORY_LABEL, Prop::Opacity, 255},
        {52.7 + LATE, E::FRAME_3, Prop::Tint, 0},
        {52.7 + LATE, E::SPRINKLE_1, Prop::Tint, 0},
        {52.7 + LATE, E::STORY_LABEL, Prop::Line, 7},
        {54.7 + LATE, E::FRAME_4, Prop::Tint, 255},
        {54.7 + LATE, E::STORY_LABEL, Prop::Opacity, 255},
        {57.95 + EARLY, E::SPRINKLE_2, Prop::Tint, 0},
        {59.95 + LATE, E::SPRINKLE_2, Prop::Tint, 255},
        {66.2 + LATE, E::FRAME_4, Prop::Tint, 0},
        {66.2 + LATE, E::SPRINKLE_2, Prop::Tint, 0},
        {66.2 + EARLY, E::FRAME_5, Prop::Scale, 2},
        {66.2 + LATE, E::STORY_LABEL, Prop::Line, 8},
        {66.2 + LATE, E::STORY_LABEL, Prop::Y, centreY + 370},
        {68.2 + LATE, E::FRAME_5, Prop::Tint, 255},
        {68.2 + EARLY, E::SPHERE, Prop::Tint, 0},
        {70.2 + LATE, E::SPHERE, Prop::Tint, 255},
        {72.2 + EARLY, E::STORY_LABEL, Prop::Line, 8},
        {72.2 + LATE, E::STORY_LABEL, Prop::Line, 9},
        {72.2 + LATE, E::FRAME_5, Prop::Scale, 1},
        {75.2 + EARLY, E::COVER, Prop::Opacity, 0},
        {77.2 + LATE, E::COVER, Prop::Opacity, 255},
        {77.2 + LATE, E::STORY_LABEL, Prop::Opacity, 255},
    };
    // The waves: each sparkle starts at its time; the first three fade in and out together, the
    // last flies into the sphere at full opacity and is hidden there.
    struct WaveTimes {
        // Sparkle i of a wave starts at start + spacing * i. fadeOutAt is when the whole wave
        // begins to fade; the last wave does not fade, so its 0 is never read.
        double start, spacing, fadeOutAt;
    };
    // In the second wave the third sparkle starts at 42 + 0.7 * 2 = 43.4 s.
    const WaveTimes waves[] = {{15, 1.0, 40}, {42, 0.7, 50.7}, {52.7, 0.7, 64.2}, {67.2, 0.3, 0}};
    // Runs on through all four waves and is not reset between them, because the sparkles' ids
    // follow one another in wave order.
    int id = E::SPARKLE_0;
    for (int w = 0; w < 4; ++w)
        for (int i = 0; i < E::WAVE_SIZES[w]; ++i, ++id) {
            const double at = waves[w].start + waves[w].spacing * i;
            beats.push_back({at + EARLY, id, Prop::Playing, 0});
            beats.push_back({at + LATE, id, Prop::Playing, 1});
            // For a fading wave the full-opacity check applies only to sparkles whose two-second
            // fade-in is over in time. In the second wave one that starts at 48.3 s is full by
            // 50.3 and is checked at 50.65; one starting at 49 s would still be fading at 50.7 and
            // gets no such check.
            if (w < 3) {
                beats.push_back({at + EARLY, id, Prop::Opacity, 0});
                // The last ones of a wave are still fading in when it fades out, from where they are.
                if (at + 2 <= waves[w].fadeOutAt) beats.push_back({waves[w].fadeOutAt + EARLY, id, Prop::Opacity, 255});
                // Holds for the whole wave, whether or not a sparkle had reached full opacity: the
                // second wave starts to fade at 50.7 s and is gone at 52.75 s.
                beats.push_back({waves[w].fadeOutAt + 2 + LATE, id, Prop::Opacity, 0});
            } else {
                // Unlike the others, these are visible and opaque before they start to play, so
                // only their animation waits for its turn.
                beats.push_back({at + EARLY, id, Prop::Opacity, 255});
                beats.push_back({at + EARLY, id, Prop::Visible, 1});
                // The flight takes one second. Its target, 20 below the middle, is where the
                // sphere's centre lies at scale 1, which is the scale FRAME_5 has come down to by
                // 72.25 s.
                beats.push_back({at + 1 + LATE, id, Prop::Y, centreY - 20});
                beats.push_back({at + 1 + LATE, id, Prop::Visible, 0});
                beats.push_back({at + 1 + LATE, id, Prop::Opacity, 255});
            }
        }
    // The wave sizes must add up to the number of sparkles; otherwise the loop would have missed
    // some, or run past them into other elements.
    ASSERT_EQ(id, E::SPARKLE_0 + E::SPARKLE_COUNT);
    expectStoryStage(*ending);
    expectBeats(*ending, beats);
    expectWaitCountedDown();
    EXPECT_NE(ending->line(9), "STORY_ENDING");

    until(E::LENGTH + EARLY);
    // The last use of `ending` comes before the end. Unlike the opening's test, this one holds no
    // reference to the layer, so the pointer must not be used once the scene has popped.
    EXPECT_EQ(running("ending"), ending);
    EXPECT_FALSE(ending->atlasesReleased());
    until(E::LENGTH + LATE);
    EXPECT_EQ(eng::Director::instance().runningScene(), scene.get()) << "the scene below returns";
    EXPECT_EQ(eng::Director::instance().sceneCount(), 1u);
    EXPECT_EQ(visibleBanners(), std::vector<std::string>{"Banner"}) << "the banner returns at the end";
    EXPECT_EQ(game->getBackgroundNode()->parent(), nullptr) << "the story let the background go";
    for (const char* frame : {"mc_e01.png", "mc_e05.png", "sphere.png", "sprinkle02.png"})
        EXPECT_FALSE(eng::SpriteFrameCache::instance().frame(frame)) << frame << ": the atlases are released";
}

TEST_F(Stories, EndingFramesAndTheSphereStandWhereTheirPicturesMeetTheScreen) {
    // Only created, not run: positions and sizes are set when the layer is built, so no clock is
    // needed.
    auto ending = EndingScene::create();
    const float cx = Game::SCREEN_CENTER.x, cy = Game::SCREEN_CENTER.y;
    // The wide frames reach exactly from one edge of a 768-point tablet screen to the other.
    for (int id : {EndingScene::FRAME_1, EndingScene::FRAME_3, EndingScene::SPRINKLE_1}) {
        const eng::Rect box = ending->element(id)->boundingBox();
        // Right edge and width together fix the left edge at cx - 384, which makes the box
        // symmetric about the middle of the screen.
        EXPECT_FLOAT_EQ(box.maxX(), cx + 384) << id;
        EXPECT_FLOAT_EQ(box.size.width, 768) << id;
    }
    EXPECT_FLOAT_EQ(ending->element(EndingScene::FRAME_1)->boundingBox().minY(), 0);
    eng::Node* sphere = ending->element(EndingScene::SPHERE);
    for (float scale : {2.0f, 1.0f}) {
        // The sphere's place on the screen depends on the scale of FRAME_5, so that is the node to
        // resize; both scales that the story gives it are tried.
        ending->element(EndingScene::FRAME_5)->setScale(scale);
        // The middle of the sphere's own content, taken to screen coordinates through every node
        // above it.
        const eng::Vec2 world =
            sphere->convertToWorldSpace({sphere->contentSize().width / 2, sphere->contentSize().height / 2});
        EXPECT_NEAR(world.x, cx, 0.01f);
        // At scale 2 the centre lies at cy - 100 + 160 = cy + 60, at scale 1 at cy - 20. The
        // latter is the height where the last wave's beats expect the sparkles to vanish, so the
        // two must change together.
        EXPECT_NEAR(world.y, cy - 100 + 80 * scale, 0.01f) << "the last wave flies into the sphere at scale 1";
    }
}

// ---- Pictures -------------------------------------------------------------------------------

TEST_F(Stories, EveryBeatOfBothStoriesFitsTheScreenInEveryLanguage) {
    // Empties the record of missing resources, so that whatever is listed at the end was asked for
    // during these runs.
    eng::Missing::clear();
    const std::string out = std::string(QORVANE_BINARY_DIR) + "/story-shots";
    std::filesystem::create_directories(out);
    const std::pair<int, const char*> languages[] = {{eng::Language::English, "en"},
                                                     {eng::Language::Japanese, "ja"},
                                                     {eng::Language::ChineseTraditional, "zh"},
                                                     {eng::Language::ChineseSimplified, "cn"}};
    struct Story {
        const char* name;
        std::function<std::shared_ptr<eng::Scene>()> make;
        // Seconds into the story, in rising order, since until() cannot go back.
        std::vector<double> beats;
    };
    // The moments are chosen to fall within the different pictures and lines, not at every change;
    // each one yields a saved picture per language.
    const Story stories[] = {
        {"opening", [] { return OpeningScene::scene(); }, {3, 9, 14, 21, 27, 31, 37, 40.5}},
        {"ending", [] { return EndingScene::scene(); }, {3, 7, 11, 17, 24, 31, 38, 44, 48, 56, 60, 68, 70, 74, 77}},
    };
    for (const auto& [language, code] : languages) {
        app.setLanguageCode(language);
        // Dropped so that the lines come from the table of the language just set.
        LocalizationManager::destroyInstance();
        // Makes the opening a replay. As a first run it would go on to the tutorial, and the check
        // for the test's scene after each story would fail.
        DataManager::getInstance()->saveData("KEY_IS_SHOWN_OPENING", true, true);
        for (const Story& s : stories) {
            push(s.make());
            story::StoryLayer* layer = running(s.name);
            ASSERT_NE(layer, nullptr);
            for (double t : s.beats) {
                until(t);
                const eng::Image image = draw();
                // Tenths of a second keep fractional beats apart in the name: 40.5 s gives 405 and
                // 3 s gives 30.
                const std::string file = out + "/" + s.name + "-" + code + "-" + std::to_string(int(t * 10)) + ".png";
                EXPECT_TRUE(image.savePng(file)) << file;
                // Every line that shows lies wholly on the screen, clear of the banner's strip.
                int shown = 0;
                // Only visible nodes are visited, and labels at zero opacity are passed over, so
                // the faded-out line does not count.
                layer->walkVisible([&](eng::Node& node, const eng::Affine&, const eng::DrawContext& context) {
                    auto* label = dynamic_cast<eng::Label*>(&node);
                    if (!label || context.opacity == 0) return;
                    ++shown;
                    const eng::Rect box = label->boundingBox();
                    EXPECT_GE(box.minX(), 0) << file;
                    EXPECT_LE(box.maxX(), 640) << file;
                    // The strip kept free for the banner is the lowest 100 points of the 640 by
                    // 1024 screen; y grows upwards.
                    EXPECT_GE(box.minY(), 100) << file;
                    EXPECT_LE(box.maxY(), 1024) << file;
                });
                // None is allowed as well, because some moments have no line on the screen.
                EXPECT_LE(shown, 1) << file << ": one line at a time";
            }
            // The first letter picks the length, so any name that does not begin with "o" is given
            // the ending's; a third story would need its own case.
            until(s.name[0] == 'o' ? OpeningScene::LENGTH + LATE : EndingScene::LENGTH + LATE);
            // Fatal, because the next story must be pushed over the test's scene and not over one
            // that failed to end.
            ASSERT_EQ(eng::Director::instance().runningScene(), scene.get());
        }
    }
    for (const auto& miss : eng::Missing::all())
        ADD_FAILURE() << "missing " << miss.kind << " " << miss.name;
}

} // namespace
