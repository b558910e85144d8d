/*
 * Bakes SVGs into pictures for the game, either a folder of frames packed on one page with a
 * plist, or a loose picture on its own. Both paths check a stated scale the same way, collect the
 * files they read for the caller, rasterise, and write last, so a bad source leaves existing
 * outputs alone.
 */
#include "Bake/Bake.h"
#include "Bake/Image.h"
#include "Bake/Pack.h"

#include <algorithm>

namespace bake {

namespace {

/// Largest scale a source may ask for: 4x of a full-screen picture already fills a page.
constexpr double MAX_SCALE = 4;

double readScale(const JsonObject& settings) {
    const double scale = settings.number("scale");
    // Written as a negation so that NaN fails too. The cast makes the message say 4 and not
    // 4.000000.
    if (!(scale > 0) || scale > MAX_SCALE)
        settings.fail("key 'scale' must be above 0 and at most " + std::to_string(static_cast<int>(MAX_SCALE)));
    return scale;
}

void addReferences(Inputs& inputs, const fs::path& svg, const fs::path& root) {
    inputs.push_back(svg);
    for (const auto& ref : svgReferences(svg, root))
        inputs.push_back(ref);
}

} // namespace

std::string packagedImageName(const fs::path& svg) {
    const fs::path stem = svg.stem();
    // The stem has already lost .svg, so this sees an inner extension: a.b.svg has .b, which is no
    // image extension, and becomes a.b.png.
    const auto inner = stem.extension();
    return inner == ".png" || inner == ".jpg" ? stem.string() : stem.string() + ".png";
}

Inputs bakeAtlas(const fs::path& atlasDir, const fs::path& outPlist, const fs::path& root) {
    if (!fs::is_directory(atlasDir)) throw Error(atlasDir, "is not a folder");
    const fs::path settingsFile = atlasDir / "atlas.json";
    if (!fs::exists(settingsFile)) throw Error(settingsFile, "is missing: an atlas folder needs it to state its scale");
    const auto settingsDoc = readJson(settingsFile);
    const JsonObject settings(settingsFile, settingsDoc);
    const double scale = readScale(settings);
    fs::path outPage = outPlist;
    outPage.replace_extension(".qtex");
    if (settings.has("texture")) {
        const fs::path page = settings.string("texture");
        // The plist names the page by file name alone, so the page must lie beside it:
        // sub/page.qtex, .. and names that begin with a dot are refused.
        if (page.empty() || page.has_parent_path() || page.filename().string()[0] == '.')
            settings.fail("key 'texture' must be a plain file name for the page");
        outPage = outPlist.parent_path() / page;
    }

    Inputs inputs{settingsFile};
    std::vector<fs::path> svgs;
    for (const auto& entry : fs::directory_iterator(atlasDir)) {
        const auto& path = entry.path();
        if (path.filename() == "atlas.json") continue;
        if (!entry.is_regular_file() || path.extension() != ".svg")
            throw Error(path, "does not belong in an atlas folder, which holds atlas.json and SVG frames only");
        svgs.push_back(path);
    }
    // Directory order is unspecified; sorting gives the packer the same order on each run.
    std::sort(svgs.begin(), svgs.end());

    std::vector<FrameSource> frames;
    for (const auto& svg : svgs) {
        addReferences(inputs, svg, root);
        frames.push_back({packagedImageName(svg), rasterise(svg, scale, root)});
    }
    const PackedAtlas atlas = packFrames(std::move(frames), atlasDir);
    writeFile(outPage, encodeTexture(atlas.page));
    writeFile(outPlist, atlasDescription(atlas, outPage.filename().string(), scale));
    return inputs;
}

Inputs bakeImage(const fs::path& svg, const fs::path& outPng, const fs::path& root) {
    if (!fs::exists(svg)) throw Error(svg, "does not exist");
    Inputs inputs;
    double scale = 1;
    bool texture = false;
    fs::path sidecar = svg;
    // Appends to the name and replaces nothing: btn.svg looks for btn.svg.json. Without one, the
    // scale stays 1 and the output is a PNG.
    sidecar += ".json";
    if (fs::exists(sidecar)) {
        const auto doc = readJson(sidecar);
        const JsonObject settings(sidecar, doc);
        // A sidecar must state a scale, even when it is there just for the texture key.
        scale = readScale(settings);
        texture = settings.boolean("texture", false);
        inputs.push_back(sidecar);
    }
    addReferences(inputs, svg, root);
    const Bitmap image = rasterise(svg, scale, root);
    writeFile(outPng, texture ? encodeTexture(image) : encodePng(image));
    return inputs;
}

} // namespace bake
