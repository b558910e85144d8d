#include "Engine/Armature/ArmatureData.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Two bones: "arm" hangs from "body" 10 points to the right. "body" moves right by 30 over frames
// 0 to 10 (linear) and then turns a quarter clockwise at 20 (held until then); "arm" shows a part
// from frame 5 and keeps it, fading out by frame 20.
const char* TWO_BONES = R"({
  "format": "qorvane-armature", "version": 1, "name": "rig", "fps": 30, "atlas": "rig0.plist",
  "bones": [
    {"name": "body", "z": 2},
    {"name": "arm", "parent": "body", "x": 10, "z": 1}
  ],
  "movements": {
    "walk": {"duration": 20, "loop": true, "tracks": {
      "body": [{"frame": 0, "display": "rig/body.png"},
               {"frame": 10, "x": 30, "tween": "none"},
               {"frame": 20, "x": 30, "rotation": 90}],
      "arm": [{"frame": 5, "display": "rig/arm.png", "opacity": 255, "blend": "additive"},
              {"frame": 20, "opacity": 0}]
    }}
  }
})";

std::shared_ptr<ArmatureData> parsed(const std::string& json) {
    std::string error;
    auto data = ArmatureData::parse(json, &error);
    EXPECT_TRUE(data) << error;
    return data;
}

} // namespace

TEST(Tween, EachCurveStartsAtZeroEndsAtOneAndShapesTheMiddle) {
    const struct {
        Tween tween;
        float quarter;
    } cases[] = {
        {Tween::Linear, 0.25f}, {Tween::EaseIn, 0.0625f}, {Tween::EaseOut, 0.4375f}, {Tween::EaseInOut, 0.125f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(tweenProgress(c.tween, 0), 0);
        EXPECT_FLOAT_EQ(tweenProgress(c.tween, 1), 1);
        EXPECT_FLOAT_EQ(tweenProgress(c.tween, 0.25f), c.quarter);
    }
    EXPECT_FLOAT_EQ(tweenProgress(Tween::EaseInOut, 0.75f), 0.875f);
    EXPECT_FLOAT_EQ(tweenProgress(Tween::None, 0.9f), 0);
}

TEST(ArmatureData, PosesFollowKeysTweensAndParents) {
    const auto data = parsed(TWO_BONES);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->drawOrder(), (std::vector<int>{1, 0})); // arm (z 1) before body (z 2)
    const MovementData* walk = data->movement("walk");
    ASSERT_TRUE(walk);
    std::vector<BonePose> pose;

    data->pose(*walk, 5, pose);
    EXPECT_FLOAT_EQ(pose[0].x, 15); // halfway along the linear key
    EXPECT_EQ(*pose[0].display, "rig/body.png");
    EXPECT_FLOAT_EQ(pose[1].world.apply(Vec2(0, 0)).x, 25); // the arm rides on the body
    EXPECT_TRUE(pose[1].additive);

    data->pose(*walk, 2, pose);
    EXPECT_FLOAT_EQ(pose[1].opacity, 255); // before its first key the first key holds
    EXPECT_EQ(*pose[1].display, "rig/arm.png");

    data->pose(*walk, 15, pose);
    EXPECT_FLOAT_EQ(pose[0].x, 30); // "none" holds until the next key
    EXPECT_FLOAT_EQ(pose[0].rotation, 0);
    EXPECT_EQ(*pose[0].display, "rig/body.png"); // a key without a display keeps the last one
    EXPECT_NEAR(pose[1].opacity, 85, 0.01);

    data->pose(*walk, 25, pose); // past the end: the last key holds
    EXPECT_FLOAT_EQ(pose[0].rotation, 90);
    // A quarter turn clockwise with y up puts the arm below the body.
    const Vec2 arm = pose[1].world.apply(Vec2(0, 0));
    EXPECT_NEAR(arm.x, 30, 1e-4);
    EXPECT_NEAR(arm.y, -10, 1e-4);
}

TEST(ArmatureData, BoundsCoverEveryShownDisplayOverTheMovement) {
    const auto data = parsed(TWO_BONES);
    ASSERT_TRUE(data);
    const Rect bounds = data->computeBounds(*data->movement("walk"), [](const std::string& frame) {
        return frame == "rig/body.png" ? Rect(-10, -5, 20, 10) : Rect(-2, -2, 4, 4);
    });
    // The body, 20 wide, sweeps from x 0 to 30.
    EXPECT_NEAR(bounds.minX(), -10, 1e-3);
    EXPECT_NEAR(bounds.maxX(), 42, 1e-3); // the arm, 2 wide, at x 40 on frames 10 to 19
    // Turned at frame 20 the body stands 20 tall; the arm has faded out by then.
    EXPECT_NEAR(bounds.minY(), -10, 1e-3);
    EXPECT_NEAR(bounds.maxY(), 10, 1e-3);
}

TEST(ArmatureData, MalformedDocumentsSayWhere) {
    const auto withMovement = [](const std::string& movement) {
        return std::string(R"({"format": "qorvane-armature", "version": 1, "name": "r",
            "bones": [{"name": "a"}], "movements": {"m": )") +
               movement + "}}";
    };
    const struct {
        std::string json;
        const char* says;
    } cases[] = {
        {"[1]", "not a JSON object"},
        {R"({"format": "other", "version": 1})", "format"},
        {R"({"format": "qorvane-armature", "version": 1, "name": "r", "bones": [{"name": "b", "parent": "c"}], "movements": {}})",
         "bone 'b': names the parent 'c'"},
        {withMovement(R"({"duration": 0, "tracks": {}})"), "movement 'm': 'duration'"},
        {withMovement(R"({"duration": 9, "tracks": {"x": [{"frame": 0}]}})"), "track 'x': names no bone"},
        {withMovement(R"({"duration": 9, "tracks": {"a": [{"frame": 4}, {"frame": 2}]}})"),
         "key 1: 'frame' must come after"},
        {withMovement(R"({"duration": 9, "tracks": {"a": [{"frame": 0, "tween": "bounce"}]}})"), "key 0: 'tween'"},
        {withMovement(R"({"duration": 9, "tracks": {"a": [{"frame": 10}]}})"), "from 0 to the movement's duration"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ArmatureData::parse(c.json, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}
