/*
 * Looks up a font's path by name in a JSON map and copies that file whole to the output, returning
 * both files read so that a change to either can be tracked.
 */
#include "Bake/Bake.h"

namespace bake {

Inputs bakeFont(const fs::path& fontsJson, const std::string& name, const fs::path& outFont) {
    const auto doc = readJson(fontsJson);
    const JsonObject fonts(fontsJson, doc);
    const fs::path source = fonts.string(name.c_str());
    if (!fs::is_regular_file(source))
        throw Error(fontsJson, "maps '" + name + "' to " + source.string() +
                                   ", which is not installed (Tools/packages.txt lists the font packages)");
    writeFile(outFont, readFile(source));
    return {fontsJson, source};
}

} // namespace bake
