/*
 * Runs the packaged particle effects in a real GL context, reads the rendered pixels back and
 * judges them by their summed colour and by how many are lit. The combine effect is then run again
 * without drawing, to see that it ends in time.
 */
#include "Bake/Common.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Render/Texture.h"
#include "Platform/Engine/Render/GLTestContext.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

struct Light {
    double r = 0, g = 0, b = 0;
    int lit = 0; // pixels with any light
};

Light lightOf(const Image& image) {
    Light sum;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Color4B c = image.at(x, y);
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
            // The limit is on the sum of the three channels: (10, 10, 10) does not count as lit,
            // but (11, 10, 10) does.
            sum.lit += (c.r + c.g + c.b) > 30;
        }
    return sum;
}

} // namespace

// Every effect the game asks for exists, loads, and glows in its species' colour around the piece.
TEST(GameParticles, PickUpEffectsGlowInTheirColourAndTheCombineBurstSpreads) {
    test::GLTestContext context(160, 160);
    ASSERT_GL_READY(context);
    context.makeCurrent();
    FileUtils::instance().setAssetsRoot(QORVANE_ASSETS);
    const struct {
        const char* file;
        int dominant; // 0 red, 1 green, 2 blue, -1 warm white
    } effects[] = {{"particles/pickup_green.plist", 1},  {"particles/pickup_red.plist", 0},
                   {"particles/pickup_yellow.plist", 0}, {"particles/pickup_blue.plist", 2},
                   {"particles/pickup_item.plist", 0},   {"particles/combine_effect.plist", -1}};
    {
        // The inner block destroys the renderer before the textures are cleared at the end of the
        // test.
        Renderer renderer;
        for (const auto& e : effects) {
            const auto system = ParticleSystem::create(e.file);
            ASSERT_TRUE(system->isActive()) << e.file;
            EXPECT_TRUE(system->config().additive) << e.file;
            system->setPosition(80, 80);
            for (int i = 0; i < 18; ++i) // 0.3 s
                system->update(1.0f / 60);
            EXPECT_GT(system->particleCount(), 5u) << e.file;
            renderer.beginFrame(160, 160, Rect(0, 0, 160, 160), Rect(0, 0, 160, 160));
            system->visit(renderer, Affine::identity(), DrawContext{});
            renderer.endFrame();
            const Light light = lightOf(renderer.readPixels());
            EXPECT_GT(light.lit, 400) << e.file; // a glow, not a few dots
            const double channels[3] = {light.r, light.g, light.b};
            // The named channel must beat both others in total over the picture, so single pixels
            // may differ.
            if (e.dominant >= 0) {
                for (int c = 0; c < 3; ++c) {
                    if (c == e.dominant) continue;
                    EXPECT_GT(channels[e.dominant], channels[c]) << e.file << " channel " << c;
                }
            } else {
                EXPECT_GT(light.r, light.b) << e.file; // gold-white sparks
            }
        }
    }
    // The burst is over within the second that the board gives it.
    const auto burst = ParticleSystem::create("particles/combine_effect.plist");
    for (int i = 0; i < 60; ++i)
        burst->update(1.0f / 60);
    // Sixty steps of 1/60 make one second, by which time the last particle must be gone too.
    EXPECT_FALSE(burst->isActive());
    EXPECT_EQ(burst->particleCount(), 0u);
    // The cache is shared and outlives this test, but the context does not, so the textures are
    // dropped while it still exists.
    TextureCache::instance().clear();
}
