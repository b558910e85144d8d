// The title's logo drawn on its own: its glow fades out inside the logo's picture, so that the
// picture's rectangle never shows against the sky.
#include "UITestFixture.h"

#include <algorithm>
#include <cstdlib>

namespace {

class TitleLogo : public uitest::UITest {};

TEST_F(TitleLogo, TheGlowShowsNoEdgeOfItsPicture) {
    auto logo = eng::Armature::create("effect_library");
    logo->getAnimation()->play("title");
    logo->setPosition(320, 600);
    scene->addChild(logo);
    frame(0);
    const eng::Image with = draw();
    logo->setVisible(false);
    const eng::Image without = draw();
    // The logo's picture is 560 by 250 points around the movement's origin and bobs 5 points up;
    // look just inside its top and bottom edges and its sides.
    int worst = 0;
    const auto compare = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(with.height - 1 - y) * with.width + x) * 4;
        for (size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(with.pixels[i + c]) - int(without.pixels[i + c])));
    };
    for (int x = 320 - 278; x <= 320 + 278; ++x) {
        compare(x, 600 + 125 - 3);
        compare(x, 600 - 125 + 3);
    }
    for (int y = 600 - 122; y <= 600 + 122; ++y) {
        compare(320 - 278, y);
        compare(320 + 278, y);
    }
    EXPECT_LE(worst, 6) << "the glow is cut off by the edge of its picture";
}

} // namespace
