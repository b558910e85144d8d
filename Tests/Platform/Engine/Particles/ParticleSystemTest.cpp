/*
 * Runs particle systems for a known number of frames and checks the counts, motion, colours and
 * pixels that result. The tests of emission and motion change a few fields of `steady`, put the
 * system into the scene with `add` and advance it with `seconds`, so an expected count follows
 * from rate, life and limit. The pixel test has no scene: it makes its own GL context, steps the
 * system by hand, draws it over a blue ground and reads the frame back. The random sequence, the
 * record of missing files, the texture cache and the search paths are shared state, which the
 * tests set or clear around their use.
 */
#include "Engine/Particles/ParticleSystem.h"

#include "Engine/Base/Missing.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Render/Texture.h"
#include "Platform/Engine/Render/GLTestContext.h"
#include "Platform/Engine/Scene/EngineFixture.h"
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace eng;

namespace {

// At 60 frames a second this rate lets out one particle per frame, so the count equals the frames
// run until it meets the limit of 40. Tests that keep the life of 10 seconds end long before it,
// so no particle dies in them.
ParticleConfig steady() {
    ParticleConfig c;
    c.texture = "spark.png";
    c.maxParticles = 40;
    c.emissionRate = 60;
    c.life = 10;
    c.startSize = 20;
    c.endSize = 0;
    return c;
}

class ParticleTest : public test::EngineTest {
protected:
    // Being in the scene is what lets `seconds` advance the system; no test calls `update` on a
    // system added here.
    std::shared_ptr<ParticleSystem> add(const ParticleConfig& config) {
        auto system = ParticleSystem::create(config);
        scene->addChild(system);
        return system;
    }
    // Whole frames only: 0.25 becomes 15. The product is rounded because one that falls a hair
    // short of a whole number would lose a frame if it were cut off.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(std::lround(s * 60)); ++i)
            frame(1.0 / 60);
    }
};

} // namespace

TEST_F(ParticleTest, EmitsAtItsRateUpToItsLimit) {
    const auto system = add(steady());
    seconds(0.5);
    EXPECT_EQ(system->particleCount(), 30u);
    // Sixty more frames would make 90 particles; the limit holds them at 40. Being full does not
    // end the emission, so the system stays active.
    seconds(1.0);
    EXPECT_EQ(system->particleCount(), 40u);
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleTest, ABurstWithADurationStopsAndItsParticlesLiveOutTheirLives) {
    ParticleConfig c = steady();
    // 0.1 seconds at 300 a second make 30 particles, below the limit of 40, so it is the duration
    // that ends the burst.
    c.duration = 0.1f;
    c.emissionRate = 300;
    c.life = 0.5f;
    const auto system = add(c);
    seconds(0.2);
    EXPECT_EQ(system->particleCount(), 30u);
    EXPECT_FALSE(system->isActive());
    // At 0.45 seconds even the oldest particle is short of its 0.5 seconds of life. At 0.65 the
    // last ones, let out near 0.1, are gone too.
    seconds(0.25);
    EXPECT_GT(system->particleCount(), 0u);
    seconds(0.2);
    EXPECT_EQ(system->particleCount(), 0u);
}

TEST_F(ParticleTest, ParticlesFlyFallShrinkAndFadeOverTheirLives) {
    ParticleConfig c = steady();
    // With one particle, index 0 stays the same one. Half a second is the middle of its life of 1,
    // so size 20 to 0 gives 10, and red and blue both pass 0.5.
    c.maxParticles = 1;
    c.life = 1;
    c.angle = 90;
    c.speed = 120;
    c.gravity = {0, -240};
    c.startColor = {1, 0, 0, 1};
    c.endColor = {0, 0, 1, 0};
    const auto system = add(c);
    system->setPosition(50, 50);
    frame(1.0 / 60); // emitted at (50, 50)
    seconds(0.5);
    ASSERT_EQ(system->particleCount(), 1u);
    const auto& p = system->particles()[0];
    // Up at 120 points a second against 240 of gravity: about 30 points up after half a second.
    EXPECT_NEAR(p.position.y, 50 + 120 * 0.5 - 0.5 * 240 * 0.25, 2.5);
    EXPECT_NEAR(p.position.x, 50, 1e-3);
    EXPECT_NEAR(p.size, 10, 0.5);
    EXPECT_NEAR(p.color.r, 0.5, 0.03);
    EXPECT_NEAR(p.color.b, 0.5, 0.03);
    // Moving the system leaves the particle where it was let go.
    const Vec2 before = p.position;
    // A position kept relative to the system would jump by 450 points here.
    system->setPosition(500, 500);
    frame(1.0 / 60);
    EXPECT_NEAR(system->particles()[0].position.x, before.x, 1e-3);
}

TEST_F(ParticleTest, StopLetsParticlesLiveOutAndResetStartsOver) {
    ParticleConfig c = steady();
    c.life = 0.5f;
    const auto system = add(c);
    // Fifteen frames give 15 particles, none yet 0.5 seconds old. The later waits add up to 0.6
    // seconds after the stop, by which time the youngest has died as well.
    seconds(0.25);
    system->stopSystem();
    const size_t out = system->particleCount();
    EXPECT_EQ(out, 15u);
    seconds(0.1);
    EXPECT_LE(system->particleCount(), out); // none new
    seconds(0.5);
    EXPECT_EQ(system->particleCount(), 0u);
    EXPECT_EQ(system->parent(), scene.get()); // not asked to remove itself

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    seconds(0.25);
    EXPECT_EQ(system->particleCount(), 15u);

    // Stopped before its first frame, a new system emits nothing at all.
    const auto quiet = add(steady());
    // Particles of this config live 10 seconds, so a count of zero after 30 frames means that none
    // was let out, not that they died.
    quiet->stopSystem();
    seconds(0.5);
    EXPECT_EQ(quiet->particleCount(), 0u);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticlesAndLeavesTheGamesRandomSequenceAlone) {
    ParticleConfig c = steady();
    c.angleVar = 180;
    c.speed = 100;
    c.speedVar = 50;
    c.posVar = {10, 10};
    srand48(7);
    const long expected = lrand48();
    // Rewinds the global sequence to where `expected` was drawn. A single draw from it by either
    // system would make the `lrand48` after the run return a later value.
    srand48(7);
    const auto a = add(c), b = add(c);
    a->setSeed(42);
    b->setSeed(42);
    seconds(0.5);
    EXPECT_EQ(lrand48(), expected);
    // Stops the test on a difference, because the loop below indexes both systems by the count of
    // `a`.
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (size_t i = 0; i < a->particleCount(); ++i) {
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
        EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
    }
    // Different seeds scatter differently.
    b->setSeed(43);
    b->resetSystem();
    a->resetSystem();
    a->setSeed(42);
    seconds(0.1);
    EXPECT_NE(a->particles()[0].velocity, b->particles()[0].velocity);
}

TEST_F(ParticleTest, FilesAreParsedAndAMissingOrBrokenFileEmitsNothing) {
    const auto config = ParticleConfig::parse(R"({"format": "qorvane-particle", "version": 1,
        "texture": "particles/spark.png", "maxParticles": 12, "emissionRate": 30, "life": 0.4,
        "startSize": 8, "gravity": [0, -50], "startColor": [1, 0.5, 0, 1], "blend": "additive"})",
                                              nullptr);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->maxParticles, 12);
    EXPECT_EQ(config->gravity, Vec2(0, -50));
    EXPECT_FLOAT_EQ(config->endSize, 8); // defaults to the start size
    EXPECT_EQ(config->endColor, config->startColor);
    EXPECT_TRUE(config->additive);
    // In turn: not an object, nothing besides format and version, and a limit of zero. `error` is
    // new in each round, so its text must come from that parse.
    for (const char* broken : {"[]", R"({"format": "qorvane-particle", "version": 1})",
                               R"({"format": "qorvane-particle", "version": 1, "texture": "a.png",
                                   "maxParticles": 0, "emissionRate": 1, "life": 1, "startSize": 1})"}) {
        std::string error;
        EXPECT_FALSE(ParticleConfig::parse(broken, &error));
        EXPECT_FALSE(error.empty());
    }

    // Emptied first so that the entry found below comes from this `create`. The result is still a
    // system that can be added and reset, and the reset must not start it emitting.
    Missing::clear();
    const auto missing = ParticleSystem::create("particles/nowhere.plist");
    scene->addChild(missing);
    EXPECT_TRUE(Missing::contains("file", "particles/nowhere.plist"));
    missing->resetSystem();
    seconds(0.5);
    EXPECT_EQ(missing->particleCount(), 0u);
}

TEST(ParticlePixels, DrawsTintedAdditiveQuadsAtTheParticles) {
    test::GLTestContext context(64, 48);
    ASSERT_GL_READY(context);
    context.makeCurrent();
    const test::TempFolder made("qorvane-particle-pixels");
    const std::filesystem::path& folder = made.path();
    ASSERT_TRUE(Image::filled(4, 4, Color4B{255, 255, 255, 255}).savePng((folder / "dot.png").string()));
    FileUtils::instance().addSearchPath(folder.string());
    {
        Renderer renderer;
        ParticleConfig c = steady();
        c.texture = "dot.png";
        c.maxParticles = 1;
        // Equal start and end values keep age out of the result: a red square from 15 to 25 on
        // both axes.
        c.startSize = c.endSize = 10;
        c.startColor = c.endColor = {1, 0, 0, 1};
        c.additive = true;
        const auto system = ParticleSystem::create(c);
        system->setPosition(20, 20);
        system->update(1.0f / 60); // outside a scene the test drives it by hand
        ASSERT_EQ(system->particleCount(), 1u);
        renderer.beginFrame(64, 48, Rect(0, 0, 64, 48), Rect(0, 0, 64, 48));
        Quad ground;
        const Vec2 corners[4] = {{0, 0}, {64, 0}, {0, 48}, {64, 48}};
        for (int i = 0; i < 4; ++i)
            ground.v[i] = {corners[i], Color4B{0, 0, 255, 255}, {0, 0}};
        renderer.drawQuad(nullptr, BlendMode::Normal, ground);
        system->visit(renderer, Affine::identity(), DrawContext{});
        renderer.endFrame();
        const Image image = renderer.readPixels();
        // Rows are read from the top while y runs up, so y = 20 is row 27 of 48. Row 20 would be y
        // = 27, outside the square.
        const Color4B centre = image.at(20, 47 - 20);
        EXPECT_EQ(centre.r, 255); // red added to blue
        // Normal blending would have covered the blue with opaque red and left 0 here.
        EXPECT_EQ(centre.b, 255);
        const Color4B outside = image.at(40, 47 - 20);
        EXPECT_EQ(outside.r, 0);
        EXPECT_EQ(outside.b, 255);
    }
    // Done after the renderer and the system have gone out of scope but while the context still
    // lives, since GL objects can be deleted only with their context current.
    TextureCache::instance().clear();
    FileUtils::instance().clearSearchPaths();
}
