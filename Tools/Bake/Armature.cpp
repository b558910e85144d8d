/*
 * Bakes an armature folder: checks armature.json, rasterises the part SVGs, builds a runtime
 * document whose displays name atlas frames, then packs the frames and adds bounds to the
 * movements. The engine's own ArmatureData parses the document before packing, so a source it
 * refuses stops the bake, and the parsed data later computes the bounds. The order matters: frame
 * names must exist before displays are renamed, and atlas rectangles before bounds. Outputs are
 * written at the end, after the last check.
 */
#include "Bake/Bake.h"
#include "Bake/Image.h"
#include "Bake/Pack.h"
#include "Engine/Armature/ArmatureData.h"

#include <algorithm>
#include <map>
#include <set>

namespace bake {

namespace {

/// Parts are drawn at twice their point size, like the rest of the interface.
constexpr double PARTS_SCALE = 2;

// The bones with every parent before its children, keeping the source order otherwise.
std::vector<const rapidjson::Value*> parentsFirst(const JsonObject& source) {
    // The map and the result hold pointers into the source document, so that document must outlive
    // both.
    const auto& bones = source.array("bones");
    std::map<std::string, const rapidjson::Value*> byName;
    std::vector<std::string> order;
    for (const auto& b : bones.GetArray()) {
        const JsonObject bone(source.file(), b, "a bone");
        const std::string name = bone.string("name");
        // emplace refuses a name already in the map, so one test catches an empty name and a
        // duplicate. Parents are looked up by name, which must therefore be unique.
        if (name.empty() || !byName.emplace(name, &b).second)
            source.fail("bone '" + name + "' needs a name of its own");
        order.push_back(name);
    }
    std::vector<const rapidjson::Value*> sorted;
    std::set<std::string> placed;
    // Goes over the list until all bones are placed, taking a bone once its parent is in. For hand
    // (parent arm), arm (parent body) and body, the first pass places body, the second arm, the
    // third hand; a list already in order needs one pass.
    while (sorted.size() < order.size()) {
        bool progress = false;
        for (const auto& name : order) {
            if (placed.count(name)) continue;
            const JsonObject bone(source.file(), *byName[name], "bone '" + name + "'");
            const std::string parent = bone.string("parent", "");
            if (!parent.empty() && !byName.count(parent))
                bone.fail("names the parent '" + parent + "', which is no bone of the armature");
            if (parent.empty() || placed.count(parent)) {
                sorted.push_back(byName[name]);
                placed.insert(name);
                progress = true;
            }
        }
        // After a pass that places nothing, no later pass could do better: the remaining bones
        // wait on each other, or a bone names itself as its parent.
        if (!progress) source.fail("its bones' parents form a loop");
    }
    return sorted;
}

} // namespace

Inputs bakeArmature(const fs::path& armatureDir, const fs::path& outExportJson, const fs::path& root) {
    if (!fs::is_directory(armatureDir)) throw Error(armatureDir, "is not a folder");
    const fs::path sourceFile = armatureDir / "armature.json";
    if (!fs::exists(sourceFile)) throw Error(sourceFile, "is missing: an armature folder needs it");
    const auto sourceDoc = readJson(sourceFile);
    const JsonObject source(sourceFile, sourceDoc);
    const std::string name = source.string("armature");
    // The folder hero.armature gives hero. The name also goes into the frame and output names, so
    // a copied folder with its old armature.json stops here.
    const std::string folderName = armatureDir.filename().replace_extension("").string();
    if (name != folderName)
        source.fail("key 'armature' is \"" + name + "\" but the folder is named for \"" + folderName + "\"");

    // Parts: every SVG of the folder, framed under the armature's name so that two armatures'
    // parts of the same file name never replace each other in the frame cache.
    Inputs inputs{sourceFile};
    std::map<std::string, std::string> frameOfFile;
    std::vector<FrameSource> frames;
    std::vector<fs::path> svgs;
    for (const auto& entry : fs::directory_iterator(armatureDir)) {
        const auto& path = entry.path();
        if (path.filename() == "armature.json") continue;
        if (!entry.is_regular_file() || path.extension() != ".svg")
            throw Error(path, "does not belong in an armature folder, which holds armature.json and part SVGs only");
        svgs.push_back(path);
    }
    std::sort(svgs.begin(), svgs.end());
    for (const auto& svg : svgs) {
        inputs.push_back(svg);
        for (const auto& ref : svgReferences(svg, root))
            inputs.push_back(ref);
        // For an armature hero, arm.svg becomes the frame hero/arm.png, while the map's key stays
        // arm.svg, the spelling that displays use in armature.json.
        const std::string frame = name + "/" + packagedImageName(svg);
        frameOfFile[svg.filename().string()] = frame;
        frames.push_back({frame, rasterise(svg, PARTS_SCALE, root)});
    }

    // The runtime document: the source with its parts renamed to frames, bones parents first.
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& a = doc.GetAllocator();
    const std::string atlasName = name + "0.plist";
    doc.AddMember("format", "qorvane-armature", a);
    doc.AddMember("version", 1, a);
    doc.AddMember("name", rapidjson::Value(name.c_str(), a), a);
    doc.AddMember("fps", source.number("fps", 60), a);
    doc.AddMember("atlas", rapidjson::Value(atlasName.c_str(), a), a);
    rapidjson::Value bones(rapidjson::kArrayType);
    // Deep copies: the values must live in this document's allocator, and the source stays as
    // read.
    for (const auto* bone : parentsFirst(source))
        bones.PushBack(rapidjson::Value(*bone, a), a);
    doc.AddMember("bones", bones, a);
    const JsonObject movementsSource = source.object("movements");
    rapidjson::Value movements(movementsSource.value(), a);
    for (auto& movement : movements.GetObject()) {
        const std::string where = std::string("movement '") + movement.name.GetString() + "'";
        if (!movement.value.IsObject() || !movement.value.HasMember("tracks") || !movement.value["tracks"].IsObject())
            source.fail(where + " needs a 'tracks' object");
        for (auto& track : movement.value["tracks"].GetObject()) {
            if (!track.value.IsArray()) continue; // the engine's parser says what is wrong with it
            for (auto& key : track.value.GetArray()) {
                // Keys without a string display pass through unchanged and are left to the parser
                // below.
                if (!key.IsObject() || !key.HasMember("display") || !key["display"].IsString()) continue;
                const std::string display = key["display"].GetString();
                if (display.empty()) continue;
                const auto frame = frameOfFile.find(display);
                if (frame == frameOfFile.end())
                    source.fail(where + " track '" + track.name.GetString() + "' shows \"" + display +
                                "\", which is no SVG of the armature's folder");
                key["display"].SetString(frame->second.c_str(), a);
            }
        }
    }
    doc.AddMember("movements", movements, a);

    std::string error;
    // Parses the same text form that is written out later, with its decimals already cut; the
    // bounds are not in it yet.
    const auto data = eng::ArmatureData::parse(toJson(doc), &error);
    if (!data) source.fail(error);
    // Tested before the next line, which moves the frames away.
    if (frames.empty()) throw Error(armatureDir, "holds no part SVGs");
    const PackedAtlas atlas = packFrames(std::move(frames), armatureDir);
    // Bounds hold what is drawn: each part's opaque pixels, not the empty margin of its canvas.
    std::map<std::string, eng::Rect> partRects; // by frame name, points around the bone
    for (const auto& f : atlas.frames) {
        // Turns pixels into points and a centre offset into a corner. A part 40 pixels wide with
        // offsetX 10 is 20 points wide, and its left edge lies at 10 / 2 - 20 / 2 = -5.
        const double w = f.rect.w / PARTS_SCALE, h = f.rect.h / PARTS_SCALE;
        const double x = f.offsetX / PARTS_SCALE - w / 2, y = f.offsetY / PARTS_SCALE - h / 2;
        partRects[f.name] =
            eng::Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
    }
    for (auto& movement : doc["movements"].GetObject()) {
        const auto* m = data->movement(movement.name.GetString());
        const eng::Rect b = data->computeBounds(*m, [&](const std::string& frame) { return partRects[frame]; });
        rapidjson::Value bounds(rapidjson::kArrayType);
        bounds.PushBack(b.origin.x, a).PushBack(b.origin.y, a).PushBack(b.size.width, a).PushBack(b.size.height, a);
        movement.value.AddMember("bounds", bounds, a);
    }

    const fs::path folder = outExportJson.parent_path();
    // The page and its description go first, so if writing either fails, the former ExportJson
    // stays in place.
    writeFile(folder / (name + "0.qtex"), encodeTexture(atlas.page));
    writeFile(folder / atlasName, atlasDescription(atlas, name + "0.qtex", PARTS_SCALE));
    writeFile(outExportJson, toJson(doc));
    return inputs;
}

} // namespace bake
