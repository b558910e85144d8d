/*
 * Checks armature playback in two ways. The first fixture steps the clock and reads the computed
 * pose and the movement events, without drawing anything. The second writes a small atlas and rig
 * to a temporary folder, loads them through the usual file path, draws into a GL context and reads
 * pixels back. Both rely on shared managers and caches, which have to be cleared around each test
 * so that one rig does not show up in the next.
 */
#include "Engine/Armature/Armature.h"

#include "Engine/Base/Missing.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Render/SpriteFrame.h"
#include "Engine/Render/Texture.h"
#include "Platform/Engine/Render/GLTestContext.h"
#include "Platform/Engine/Scene/EngineFixture.h"
#include "TempFolder.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace eng;

namespace {

// "slide": the body moves from x 0 to 60 over 60 frames (one second at 60 fps), a part 20 × 10.
// "spin": a looping 30-frame quarter turn. "hold": stays at x 100.
const char* RIG = R"({
  "format": "qorvane-armature", "version": 1, "name": "rig", "fps": 60, "atlas": "rig0.plist",
  "bones": [{"name": "body"}],
  "movements": {
    "slide": {"duration": 60, "bounds": [-10, -5, 80, 10], "tracks": {"body": [
      {"frame": 0, "display": "rig/body.png"}, {"frame": 60, "x": 60}]}},
    "spin": {"duration": 30, "loop": true, "bounds": [-10, -10, 20, 20], "tracks": {"body": [
      {"frame": 0, "display": "rig/body.png"}, {"frame": 30, "rotation": 90}]}},
    "hold": {"duration": 10, "durationTo": 10, "tracks": {"body": [{"frame": 0, "x": 100, "display": "rig/body.png"}]}}
  }
})";

// Provides one armature of the rig above, already in the scene and with its events recorded, but
// with no movement playing yet.
class ArmatureTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Missing::clear();
        ArmatureDataManager::instance().clear();
        std::string error;
        auto data = ArmatureData::parse(RIG, &error);
        ASSERT_TRUE(data) << error;
        // The data must be registered before Armature::create, which looks the rig up by name. An
        // unknown name gives an armature that shows nothing.
        ArmatureDataManager::instance().addArmatureData(data);
        armature = Armature::create("rig");
        armature->getAnimation()->setMovementEventCallFunc(
            [this](Armature&, MovementEventType type, const std::string& name) {
                // Indexed by the numeric value of MovementEventType, so the order of these names
                // must match the order of the enum.
                static const char* names[] = {"start", "complete", "loop"};
                events.push_back(name + ":" + names[static_cast<int>(type)]);
            });
        scene->addChild(armature);
    }
    void TearDown() override {
        ArmatureDataManager::instance().clear();
        EngineTest::TearDown();
    }
    // Reads the only bone of the rig. The at() call throws on an empty pose, so a movement must be
    // playing or held.
    float bodyX() const { return armature->pose().at(0).x; }
    // Advances in steps of one 60 fps frame unless told otherwise. The small margin absorbs the
    // rounding of the summed steps: without it, ten steps of 1/60 could add up to slightly less
    // than 10/60 and let an eleventh frame run.
    void seconds(double s, double step = 1.0 / 60) {
        for (double t = 0; t < s - 1e-9; t += step)
            frame(step);
    }

    std::shared_ptr<Armature> armature;
    std::vector<std::string> events;
};

} // namespace

TEST_F(ArmatureTest, PlayShowsTheFirstFrameAtOnceAndTimeFollowsTheClockAndPause) {
    EXPECT_EQ(armature->contentSize(), Size(0, 0)); // no movement yet
    armature->getAnimation()->pause();
    // Playing while paused still sends "start" and sets the pose of frame 0. The pause stops just
    // the passing of time.
    armature->getAnimation()->play("slide");
    ASSERT_EQ(armature->pose().size(), 1u);
    EXPECT_FLOAT_EQ(bodyX(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"slide:start"}));
    seconds(0.5);
    EXPECT_FLOAT_EQ(bodyX(), 0); // paused: time stands still
    armature->getAnimation()->resume();
    seconds(0.5);
    // The slide covers 60 points in 60 frames, so x equals the frame number: 0.5 s is frame 30.
    EXPECT_NEAR(bodyX(), 30, 0.01);
    // A non-looping movement holds its last frame and completes once.
    seconds(1.0);
    EXPECT_FLOAT_EQ(bodyX(), 60);
    EXPECT_FALSE(armature->getAnimation()->isPlaying());
    EXPECT_EQ(events, (std::vector<std::string>{"slide:start", "slide:complete"}));
}

TEST_F(ArmatureTest, LoopingFollowsTheMovementUnlessThePlayCallSaysOtherwise) {
    armature->getAnimation()->play("spin");
    seconds(1.25); // 75 frames of a 30-frame loop: two wraps, then halfway
    EXPECT_EQ(events, (std::vector<std::string>{"spin:start", "spin:loop", "spin:loop"}));
    // 75 - 2 * 30 = 15 frames into the loop, which is half of the quarter turn.
    EXPECT_NEAR(armature->pose().at(0).rotation, 45, 0.01);

    events.clear();
    // The second argument, -1, leaves the blend time to the movement. The third overrides looping:
    // 0 plays a looping movement once, and 1 further down makes a one-shot movement loop.
    armature->getAnimation()->play("spin", -1, 0);
    seconds(1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"spin:start", "spin:complete"}));
    EXPECT_FLOAT_EQ(armature->pose().at(0).rotation, 90);

    events.clear();
    armature->getAnimation()->play("slide", -1, 1);
    // 1.5 s is 90 frames, and 90 - 60 = 30 is the frame shown. The wrap inside the long frame must
    // still be reported.
    frame(1.5); // one long frame: 90 frames wrap once and land halfway
    EXPECT_EQ(events, (std::vector<std::string>{"slide:start", "slide:loop"}));
    EXPECT_NEAR(bodyX(), 30, 0.01);
}

TEST_F(ArmatureTest, ContentSizeIsTheMovementsBoundsAroundThePosition) {
    armature->setPosition(100, 200);
    armature->getAnimation()->play("slide");
    // The bounds start at -10, -5, so the armature's origin sits 10 right and 5 up from the corner
    // of its box. With the node at x 100, the left edge is at 100 - 10 = 90.
    EXPECT_EQ(armature->contentSize(), Size(80, 10));
    // The armature's origin, (10, 5) in the content box, lands on the node's position.
    const Vec2 origin = armature->convertToWorldSpace(Vec2(10, 5));
    EXPECT_NEAR(origin.x, 100, 1e-4);
    EXPECT_NEAR(origin.y, 200, 1e-4);
    EXPECT_NEAR(armature->boundingBox().minX(), 90, 1e-4);
}

TEST_F(ArmatureTest, DurationToBlendsFromTheShownPose) {
    armature->getAnimation()->play("slide");
    seconds(0.5); // body at 30
    // Blends over 20 frames. At the moment of the call the old pose still shows, and after 10
    // frames x is 30 + (100 - 30) / 2 = 65.
    armature->getAnimation()->play("hold", 20);
    EXPECT_NEAR(bodyX(), 30, 0.01);
    seconds(10.0 / 60);
    EXPECT_NEAR(bodyX(), 65, 0.01); // halfway from 30 to 100
    // The movement's own setting (10 frames) when the call leaves it to the movement.
    armature->getAnimation()->play("slide");
    armature->getAnimation()->play("hold");
    seconds(5.0 / 60);
    EXPECT_NEAR(bodyX(), 50, 0.01);
}

TEST_F(ArmatureTest, UnknownNamesAreReportedAndDrawNothing) {
    armature->getAnimation()->play("slide");
    // An unknown name does not leave the previous movement running: pose, size and current name
    // are all emptied.
    armature->getAnimation()->play("nope");
    EXPECT_TRUE(Missing::contains("movement", "rig/nope"));
    EXPECT_EQ(armature->contentSize(), Size(0, 0));
    EXPECT_TRUE(armature->pose().empty());
    EXPECT_EQ(armature->getAnimation()->currentMovementID(), "");
    // Time must also pass without trouble when there is no movement to advance.
    seconds(0.1);

    const auto unknown = Armature::create("ghost");
    EXPECT_TRUE(Missing::contains("armature", "ghost"));
    unknown->getAnimation()->play("slide");
    EXPECT_EQ(unknown->contentSize(), Size(0, 0));
}

// ---- Pixels ---------------------------------------------------------------------------------

namespace {

// Draws for real into a 64 by 48 surface. The files written in SetUp describe the same rig name as
// above but with one resting movement.
class ArmaturePixels : public ::testing::Test {
protected:
    static constexpr int W = 64, H = 48;
    // The order counts: the renderer needs a current GL context, and the files and the search path
    // must be in place before the rig is loaded by its relative name.
    void SetUp() override {
        context = std::make_unique<test::GLTestContext>(W, H);
        ASSERT_GL_READY(*context);
        context->makeCurrent();
        renderer = std::make_unique<Renderer>();
        Missing::clear();
        folder = temp.path();
        std::filesystem::create_directories(folder / "rig");
        // A 20 × 10 red part at 2 pixels a point, and one movement that rests at the origin.
        ASSERT_TRUE(Image::filled(40, 20, Color4B{255, 0, 0, 255}).savePng((folder / "rig/rig0.png").string()));
        // The image is 40 by 20 pixels and the scale is 2, so the part measures 20 by 10 points on
        // screen.
        std::ofstream(folder / "rig/rig0.plist") << R"({"format": "qorvane-atlas", "version": 1,
            "texture": "rig0.png", "scale": 2, "frames": {"rig/body.png": {"rect": [0, 0, 40, 20]}}})";
        std::ofstream(folder / "rig/rig.ExportJson") << R"({"format": "qorvane-armature", "version": 1,
            "name": "rig", "atlas": "rig0.plist", "bones": [{"name": "body"}],
            "movements": {"rest": {"duration": 1, "bounds": [-10, -5, 20, 10],
              "tracks": {"body": [{"frame": 0, "display": "rig/body.png"}]}}}})";
        FileUtils::instance().addSearchPath(folder.string());
        ASSERT_TRUE(ArmatureDataManager::instance().addArmatureFileInfo("rig/rig.ExportJson"));
    }
    // Caches and renderer go first and the context last, because GL objects can be freed only
    // while their context exists.
    void TearDown() override {
        ArmatureDataManager::instance().clear();
        SpriteFrameCache::instance().clear();
        TextureCache::instance().clear();
        FileUtils::instance().clearSearchPaths();
        renderer.reset();
        context.reset();
    }
    // Whatever the optional callback draws comes inside the same frame but ahead of the node tree,
    // so it lies underneath as a background.
    Image draw(Node& root, const std::function<void()>& before = {}) {
        renderer->beginFrame(W, H, Rect(0, 0, W, H), Rect(0, 0, W, H));
        if (before) before();
        root.visit(*renderer, Affine::identity(), DrawContext{});
        renderer->endFrame();
        return renderer->readPixels();
    }
    // Image rows count from the top while node positions count from the bottom. In the 48 pixel
    // high image, y 20 is row 48 - 1 - 20 = 27.
    static Color4B at(const Image& image, int x, int yUp) { return image.at(x, image.height - 1 - yUp); }

    std::unique_ptr<test::GLTestContext> context;
    std::unique_ptr<Renderer> renderer;
    test::TempFolder temp{"qorvane-armature-pixels"};
    std::filesystem::path folder;
};

} // namespace

TEST_F(ArmaturePixels, DrawsItsPartsAroundItsPositionWithOpacityAndBlend) {
    auto parent = Node::create();
    // The armature itself stays at full opacity, so the dimming checked below has to come down
    // from this parent.
    parent->setCascadeOpacityEnabled(true);
    auto armature = Armature::create("rig");
    parent->addChild(armature);
    Image image = draw(*parent);
    EXPECT_EQ(at(image, 30, 20).r, 0); // no movement: nothing drawn

    armature->getAnimation()->play("rest");
    armature->setPosition(30, 20);
    image = draw(*parent);
    EXPECT_EQ(at(image, 30, 20).r, 255);
    EXPECT_EQ(at(image, 21, 16).r, 255); // the part spans x 20..40, y 15..25
    EXPECT_EQ(at(image, 18, 20).r, 0);
    EXPECT_EQ(at(image, 30, 27).r, 0);

    parent->setOpacity(128); // cascades into the armature's parts
    image = draw(*parent);
    EXPECT_NEAR(at(image, 30, 20).r, 128, 2);

    // Additive: red on a green ground gives yellow.
    parent->setOpacity(255);
    armature->setBlendFunc(BlendMode::Additive);
    image = draw(*parent, [&] {
        Quad ground;
        // Bottom left, bottom right, top left, top right: a quad takes its corners row by row, not
        // around the outline.
        const Vec2 corners[4] = {{0, 0}, {float(W), 0}, {0, float(H)}, {float(W), float(H)}};
        for (int i = 0; i < 4; ++i)
            ground.v[i] = {corners[i], Color4B{0, 255, 0, 255}, {0, 0}};
        // No texture is given, so the quad is filled with its plain vertex colour.
        renderer->drawQuad(nullptr, BlendMode::Normal, ground);
    });
    EXPECT_EQ(at(image, 30, 20).r, 255);
    EXPECT_EQ(at(image, 30, 20).g, 255);
    // This pixel lies outside the part, so it shows the green ground with no red added.
    EXPECT_EQ(at(image, 10, 10).r, 0);
}

TEST_F(ArmaturePixels, AMissingFileIsReportedAndLoadsNothing) {
    EXPECT_FALSE(ArmatureDataManager::instance().addArmatureFileInfo("nowhere/nowhere.ExportJson"));
    EXPECT_TRUE(Missing::contains("file", "nowhere/nowhere.ExportJson"));
    // The closing brace is left out, so the file exists but does not parse. It is reported under
    // the same "file" kind as one that cannot be found.
    std::ofstream(folder / "bad.ExportJson") << "{\"format\": \"qorvane-armature\"";
    EXPECT_FALSE(ArmatureDataManager::instance().addArmatureFileInfo("bad.ExportJson"));
    EXPECT_TRUE(Missing::contains("file", "bad.ExportJson"));
}
