/*
 * Bakes a small rig from JSON and SVG sources written into a scratch folder, then reads the result
 * back through the engine's own parser, so the baker's output and the runtime's reading of it are
 * checked together. The first test follows one good rig from source to bone order, movement bounds
 * and atlas. The second feeds in one broken description after another and checks the error text
 * and that no output appears.
 */
#include "BakeFixture.h"

#include "Bake/Bake.h"
#include "Bake/Image.h"
#include "Engine/Armature/ArmatureData.h"

using namespace bake;

class ArmatureBake : public BakeFixture {
protected:
    // The three pictures stay the same in each call and only the JSON varies, so a failing case
    // can be put down to its description. A second call overwrites the first one's files.
    void writeRig(const std::string& armatureJson) {
        write("artworks/rig.armature/armature.json", armatureJson);
        write("artworks/rig.armature/body.svg", svg(20, 10, "<rect width=\"20\" height=\"10\" fill=\"#ff0000\"/>"));
        write("artworks/rig.armature/eye.svg", svg(4, 4, "<circle cx=\"2\" cy=\"2\" r=\"2\" fill=\"#ffffff\"/>"));
        // A 40-point canvas that draws only a 10-point square up and right of its centre.
        write("artworks/rig.armature/spark.svg",
              svg(40, 40, "<rect x=\"25\" y=\"5\" width=\"10\" height=\"10\" fill=\"#ffff00\"/>"));
    }
    fs::path exportJson() const { return out / "artworks/rig/rig.ExportJson"; }
};

TEST_F(ArmatureBake, WritesTheRuntimeFilePartsAtlasAndMovementBounds) {
    // The child bone comes first in the source; the baked file lists parents first.
    writeRig(R"({"armature": "rig", "fps": 60, "bones": [
        {"name": "eye", "parent": "body", "x": 5, "y": 0, "z": 1},
        {"name": "body", "parent": "", "x": 0, "y": 0, "z": 0}],
      "movements": {
        "idle": {"duration": 30, "loop": true, "tracks": {
          "body": [{"frame": 0, "display": "body.svg", "x": 0, "tween": "easeInOut"}, {"frame": 30, "x": 10}],
          "eye": [{"frame": 0, "display": "eye.svg"}, {"frame": 10, "display": ""}]}},
        "spark": {"duration": 5, "tracks": {"body": [{"frame": 0, "display": "spark.svg"}]}},
        "empty": {"duration": 5, "tracks": {}}}})");
    bakeArmature(root / "artworks/rig.armature", exportJson(), root);

    std::string error;
    const auto data = eng::ArmatureData::parse(readFile(exportJson()), &error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->atlas(), "rig0.plist");
    ASSERT_EQ(data->bones().size(), 2u);
    EXPECT_EQ(data->bones()[0].name, "body");
    // Parents are stored as indexes into the baked list: the eye was first in the source, yet it
    // now follows the body and points at entry 0. The tracks below use the same order, body at 0
    // and eye at 1.
    EXPECT_EQ(data->bones()[1].parent, 0);
    const auto* idle = data->movement("idle");
    ASSERT_TRUE(idle);
    EXPECT_TRUE(idle->loop);
    // The key's "body.svg" becomes "rig/body.png", which must match the frame name in the atlas
    // checked further down.
    EXPECT_EQ(idle->tracks[0][0].display, "rig/body.png");
    EXPECT_EQ(idle->tracks[1][1].display, "");
    // The body (20 × 10) travels from x 0 to 10: bounds from -10 to 20, 10 tall.
    EXPECT_NEAR(idle->bounds.minX(), -10, 1e-3);
    // The eye reaches only from 3 to 7 right of the body's centre, inside the body's outline, so
    // it adds nothing to these bounds.
    EXPECT_NEAR(idle->bounds.maxX(), 20, 1e-3);
    EXPECT_NEAR(idle->bounds.size.height, 10, 1e-3);
    EXPECT_EQ(data->movement("empty")->bounds.size.width, 0);
    // Bounds hold what is drawn, not the empty margin of a part's canvas.
    const eng::Rect spark = data->movement("spark")->bounds;
    // The square spans 25 to 35 across and 5 to 15 down a canvas centred on (20, 20). Measured
    // from that centre with y upwards, it covers 5 to 15 on both axes.
    EXPECT_NEAR(spark.minX(), 5, 0.6);
    EXPECT_NEAR(spark.maxX(), 15, 0.6);
    EXPECT_NEAR(spark.minY(), 5, 0.6);
    EXPECT_NEAR(spark.maxY(), 15, 0.6);

    const auto atlas = readJson(out / "artworks/rig/rig0.plist");
    EXPECT_EQ(atlas["scale"].GetInt(), 2);
    EXPECT_STREQ(atlas["texture"].GetString(), "rig0.qtex");
    // The body is 20 points wide and the atlas scale is 2, hence 40 pixels.
    EXPECT_EQ(atlas["frames"]["rig/body.png"]["size"][0].GetInt(), 40);
    EXPECT_TRUE(atlas["frames"].HasMember("rig/eye.png"));
    EXPECT_GT(readTexture(out / "artworks/rig/rig0.qtex").width, 0);
}

TEST_F(ArmatureBake, BrokenSourcesNameTheFileAndTheFault) {
    const auto movement = [](const std::string& track) {
        return std::string(
                   R"({"armature": "rig", "bones": [{"name": "body"}], "movements": {"idle": {"duration": 10, "tracks": {"body": [)") +
               track + "]}}}}";
    };
    const struct {
        std::string source;
        const char* says;
    } cases[] = {
        {R"({"armature": "other", "bones": [], "movements": {}})", "folder is named for \"rig\""},
        {movement(R"({"frame": 0, "display": "arm.svg"})"), "shows \"arm.svg\", which is no SVG"},
        {movement(R"({"frame": 0, "tween": "wobble"})"), "movement 'idle' track 'body' key 0: 'tween'"},
        {R"({"armature": "rig", "bones": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}], "movements": {}})",
         "form a loop"},
        {R"({"armature": "rig", "bones": [{"name": "a", "parent": "c"}], "movements": {}})", "names the parent 'c'"},
    };
    for (const auto& c : cases) {
        writeRig(c.source);
        const std::string message = errorOf([&] { bakeArmature(root / "artworks/rig.armature", exportJson(), root); });
        EXPECT_NE(message.find((root / "artworks/rig.armature/armature.json").string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
    // All the cases share this output path, so one file left behind by any failed bake would show
    // here.
    EXPECT_FALSE(fs::exists(exportJson()));
}
