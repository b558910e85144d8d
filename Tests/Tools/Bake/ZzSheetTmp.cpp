/*
 * Draws the movements of one armature as a contact sheet, each frozen at the same moment, and
 * saves the frame as a PNG. Environment variables choose the armature, the time, the columns and
 * how many movements to pass over; without SHEET_ARM the test skips before it makes a GL context.
 */
#include "Engine/Armature/Armature.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Render/SpriteFrame.h"
#include "Engine/Render/Texture.h"
#include "Platform/Engine/Render/GLTestContext.h"
#include <gtest/gtest.h>
using namespace eng;
TEST(ZzSheet, Render) {
    const char* arm = getenv("SHEET_ARM");
    if (!arm) GTEST_SKIP();
    const int W = 720, H = 720;
    test::GLTestContext context(W, H);
    ASSERT_GL_READY(context);
    context.makeCurrent();
    FileUtils::instance().setAssetsRoot(QORVANE_ASSETS);
    FileUtils::instance().addSearchPath("artworks");
    ASSERT_TRUE(ArmatureDataManager::instance().addArmatureFileInfo(std::string(arm) + "/" + arm + ".ExportJson"));
    auto data = ArmatureDataManager::instance().armatureData(arm);
    Renderer renderer;
    renderer.beginFrame(W, H, Rect(0, 0, W, H), Rect(0, 0, W, H));
    int i = 0;
    const float t = getenv("SHEET_T") ? atof(getenv("SHEET_T")) : 0.3f;
    const int cols = getenv("SHEET_COLS") ? atoi(getenv("SHEET_COLS")) : 6;
    const float cell = float(W) / cols;
    int skip = getenv("SHEET_SKIP") ? atoi(getenv("SHEET_SKIP")) : 0;
    for (const auto& [name, m] : data->movements()) {
        if (skip-- > 0) continue;
        auto a = Armature::create(arm);
        a->getAnimation()->play(name);
        a->update(t);
        // Cells fill left to right from the top row, with y counted upwards. At 6 columns a cell
        // is 120 wide, so i = 7 stands at (180, 540).
        a->setPosition((i % cols) * cell + cell / 2, H - (i / cols) * cell - cell / 2);
        // Shrinks to nine tenths of a cell but never enlarges: 216 wide in a 120 cell gives 0.5.
        // The inner max avoids dividing by an empty size.
        float s = std::min(1.0f, cell * 0.9f / std::max(1.0f, std::max(a->contentSize().width, a->contentSize().height)));
        a->setScale(s);
        a->visit(renderer, Affine::identity(), DrawContext{});
        printf("%d %s bounds %.0f %.0f %.0f %.0f\n", i, name.c_str(), m.bounds.origin.x, m.bounds.origin.y, m.bounds.size.width, m.bounds.size.height);
        ++i;
        if (i >= cols * cols) break;
    }
    renderer.endFrame();
    renderer.readPixels().savePng("/tmp/sheet.png");
}
