/*
 * Checks how GLView maps design points to a window. The frame and the policy decide the scale and
 * the visible part of the design; the drawable then decides the viewport, which keeps the frame's
 * shape and is centred with bars where the shapes differ. Points are converted both ways through
 * that viewport. Each test sets a design resolution on a fake view before it asks for any of
 * these.
 */
#include "Engine/View/GLView.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Supplies the two sizes the geometry is worked out from, so no window or GL context is needed.
class FakeView : public GLView {
public:
    FakeView(Size frame, Size drawable) : frame_(frame), drawable_(drawable) {}
    Size frameSize() const override { return frame_; }
    Size drawableSize() const override { return drawable_; }
    void makeCurrent() override {}
    void swapBuffers() override {}

private:
    Size frame_, drawable_;
};

// The game's rule: a frame less than 1.5 times as tall as it is wide is a tablet, fitted by height.
ResolutionPolicy policyFor(Size frame) {
    // A ratio of exactly 1.5, as in 1000x1500, is not below the limit and is fitted by width;
    // 768x1024 has 1.33 and is fitted by height.
    return frame.height / frame.width < 1.5f ? ResolutionPolicy::FixedHeight : ResolutionPolicy::FixedWidth;
}

struct PolicyCase {
    Size frame;
    ResolutionPolicy policy;
    Rect visible;
    float scale;
};

TEST(GLViewTest, PoliciesFixOneSideAndFollowTheFrameOnTheOther) {
    // The fixed side gives the scale and the other side follows: 1080 / 640 = 1.6875 shows 1920 /
    // 1.6875 points of height, and 2048 / 1024 = 2 shows 1536 / 2 = 768 points of width.
    const PolicyCase cases[] = {
        {{640, 1024}, ResolutionPolicy::FixedWidth, {0, 0, 640, 1024}, 1},
        {{1080, 1920}, ResolutionPolicy::FixedWidth, {0, 0, 640, 1920 / 1.6875f}, 1.6875f},
        {{1000, 1500}, ResolutionPolicy::FixedWidth, {0, 0, 640, 960}, 1.5625f},
        {{768, 1024}, ResolutionPolicy::FixedHeight, {0, 0, 768, 1024}, 1},
        {{1536, 2048}, ResolutionPolicy::FixedHeight, {0, 0, 768, 1024}, 2},
    };
    for (const PolicyCase& c : cases) {
        FakeView view(c.frame, c.frame);
        EXPECT_EQ(policyFor(c.frame), c.policy) << c.frame.width << "x" << c.frame.height;
        view.setDesignResolution({640, 1024}, c.policy);
        EXPECT_FLOAT_EQ(view.scale(), c.scale);
        const Rect v = view.visibleRect();
        EXPECT_FLOAT_EQ(v.minX(), c.visible.minX());
        EXPECT_FLOAT_EQ(v.minY(), c.visible.minY());
        EXPECT_FLOAT_EQ(v.size.width, c.visible.size.width);
        EXPECT_FLOAT_EQ(v.size.height, c.visible.size.height);
        EXPECT_EQ(view.viewport(), Rect(0, 0, c.frame.width, c.frame.height));
        EXPECT_EQ(view.designResolution(), Size(640, 1024));
    }
}

TEST(GLViewTest, IgnoresADesignSizeThatIsNotPositive) {
    FakeView view({640, 1024}, {640, 1024});
    view.setDesignResolution({320, 512}, ResolutionPolicy::FixedHeight);
    // The zero width makes the whole call void: the earlier policy stays as well as the earlier
    // size.
    view.setDesignResolution({0, 512}, ResolutionPolicy::FixedWidth);
    EXPECT_EQ(view.designResolution(), Size(320, 512));
    EXPECT_EQ(view.policy(), ResolutionPolicy::FixedHeight);
}

TEST(GLViewTest, AWiderWindowLetterboxesLeftAndRight) {
    // A 640x1024 frame in a window resized to 1000x800: fitted by height, centred.
    FakeView view({640, 1024}, {1000, 800});
    view.setDesignResolution({640, 1024}, ResolutionPolicy::FixedWidth);
    // The smaller of 1000 / 640 and 800 / 1024 = 0.78125 wins. The picture is 640 * 0.78125 = 500
    // wide, which leaves bars of (1000 - 500) / 2 = 250.
    EXPECT_EQ(view.viewport(), Rect(250, 0, 500, 800));
    EXPECT_FLOAT_EQ(view.pixelsPerPoint(), 500.0f / 640);
    // Window corners (origin top left) of the picture are the design corners.
    const Vec2 topLeft = view.drawableToDesign({250, 0});
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 1024);
    const Vec2 bottomRight = view.drawableToDesign({750, 800});
    EXPECT_FLOAT_EQ(bottomRight.x, 640);
    EXPECT_FLOAT_EQ(bottomRight.y, 0);
    // (100 - 250) / 0.78125 = -192; the result is not clamped to the design.
    EXPECT_LT(view.drawableToDesign({100, 400}).x, 0); // a click on a bar is off the design
}

TEST(GLViewTest, ATallerWindowLetterboxesTopAndBottom) {
    FakeView view({640, 1024}, {640, 1224});
    view.setDesignResolution({640, 1024}, ResolutionPolicy::FixedWidth);
    // The spare height, 1224 - 1024 = 200, is split into two bars of 100.
    EXPECT_EQ(view.viewport(), Rect(0, 100, 640, 1024));
    const Vec2 centre = view.drawableToDesign({320, 612});
    EXPECT_FLOAT_EQ(centre.x, 320);
    EXPECT_FLOAT_EQ(centre.y, 512);
}

TEST(GLViewTest, HighDensityDrawsAtTheDrawablesResolution) {
    // A window of 640x1024 units with a 2x drawable: twice the pixels per point, same design points.
    FakeView view({640, 1024}, {1280, 2048});
    view.setDesignResolution({640, 1024}, ResolutionPolicy::FixedWidth);
    EXPECT_EQ(view.visibleRect(), Rect(0, 0, 640, 1024));
    EXPECT_EQ(view.viewport(), Rect(0, 0, 1280, 2048));
    EXPECT_FLOAT_EQ(view.pixelsPerPoint(), 2);
    // x is 200 / 2 = 100, and y is 1024 - 48 / 2 = 1000.
    const Vec2 p = view.drawableToDesign({200, 48});
    EXPECT_FLOAT_EQ(p.x, 100);
    EXPECT_FLOAT_EQ(p.y, 1000);
}

TEST(GLViewTest, DesignToDrawableInvertsDrawableToDesign) {
    // The shapes differ, so bars, scale and the flip of y all take part in the round trip.
    FakeView view({1080, 1920}, {913, 777});
    view.setDesignResolution({640, 1024}, ResolutionPolicy::FixedWidth);
    for (const Vec2 p : {Vec2{0, 0}, Vec2{320, 512}, Vec2{640, 1137}, Vec2{17.5f, 900}}) {
        const Vec2 back = view.drawableToDesign(view.designToDrawable(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
}

} // namespace
