// The bake steps. Each turns one source in Resources/ into its packaged output(s), throws Error
// naming the source when it is missing or malformed, and returns every file it read, for the
// build's dependency tracking.
#pragma once

#include "Bake/Common.h"

#include <vector>

namespace bake {

using Inputs = std::vector<fs::path>;

/// The packaged name of an image baked from an SVG: "btn.svg" → "btn.png"; a name that already
/// ends in an image extension keeps it ("stars_loop.jpg.svg" → "stars_loop.jpg").
std::string packagedImageName(const fs::path& svg);

/// NAME.atlas/ (atlas.json + one SVG per frame) → NAME.plist and its page NAME.qtex beside it.
/// Frame names are the packaged image names of the SVGs; atlas.json may name the page file.
Inputs bakeAtlas(const fs::path& atlasDir, const fs::path& outPlist, const fs::path& root);

/// A loose SVG → PNG at one pixel a point, or at the scale of its NAME.svg.json sidecar, which
/// may also ask for texture data under the same name (`"texture": true`) for a picture that only
/// the game draws and that it must load fast.
Inputs bakeImage(const fs::path& svg, const fs::path& outPng, const fs::path& root);

/// NAME.armature/ (armature.json + part SVGs) → NAME/NAME.ExportJson with its parts atlas
/// NAME/NAME0.plist and NAME/NAME0.qtex in the same folder.
Inputs bakeArmature(const fs::path& armatureDir, const fs::path& outExportJson, const fs::path& root);

/// NAME.particle.json → NAME.plist, the particle format the engine reads.
Inputs bakeParticle(const fs::path& recipe, const fs::path& outPlist);

/// NAME.abc (a score) → NAME.mp3 through MIDI, the General MIDI sound font, SoX and LAME, shaped by
/// the NAME.abc.json sidecar.
Inputs bakeMusic(const fs::path& score, const fs::path& outMp3, const fs::path& soundFont);

/// NAME.sfx.json (a recipe of synthesised segments) → NAME.mp3.
Inputs bakeEffect(const fs::path& recipe, const fs::path& outMp3);

/// Copies the font that fonts.json maps to `name` to `outFont`.
Inputs bakeFont(const fs::path& fontsJson, const std::string& name, const fs::path& outFont);

} // namespace bake
