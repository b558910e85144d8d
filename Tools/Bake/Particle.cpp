/*
 * Turns a JSON particle recipe into the JSON description that is packaged, checking values and
 * filling in defaults on the way. bakeParticle adds each key to one output document, with colour
 * and pair handling the array values. The checks depend on recipe.fail not returning, and the file
 * is written last, so a rejected recipe leaves outPlist as it was.
 */
#include "Bake/Bake.h"

#include <rapidjson/document.h>

namespace bake {

namespace {

/// More particles than this in one system would be a slip of the keyboard, not an effect.
constexpr int MAX_PARTICLES = 5000;

// Copies four channels, or the fallback, after a range check that applies to the variance colours
// too.
void colour(const JsonObject& recipe, const char* key, const std::vector<double>& fallback, rapidjson::Document& out) {
    const auto values = recipe.numbers(key, 4, fallback);
    rapidjson::Value array(rapidjson::kArrayType);
    for (double v : values) {
        if (v < 0 || v > 1) recipe.fail(std::string("key '") + key + "' holds colour channels from 0 to 1");
        array.PushBack(v, out.GetAllocator());
    }
    // StringRef keeps the pointer without copying, so key must outlive out; the callers pass
    // literals.
    out.AddMember(rapidjson::StringRef(key), array, out.GetAllocator());
}

void pair(const JsonObject& recipe, const char* key, rapidjson::Document& out) {
    const auto values = recipe.numbers(key, 2, {0, 0});
    rapidjson::Value array(rapidjson::kArrayType);
    array.PushBack(values[0], out.GetAllocator()).PushBack(values[1], out.GetAllocator());
    out.AddMember(rapidjson::StringRef(key), array, out.GetAllocator());
}

} // namespace

Inputs bakeParticle(const fs::path& recipeFile, const fs::path& outPlist) {
    const auto doc = readJson(recipeFile);
    const JsonObject recipe(recipeFile, doc);
    rapidjson::Document out(rapidjson::kObjectType);
    auto& a = out.GetAllocator();
    out.AddMember("format", "qorvane-particle", a);
    out.AddMember("version", 1, a);

    const std::string texture = recipe.string("texture");
    const fs::path texturePath(texture);
    // Judges the text alone: two dots in a row are refused anywhere, even in "a..b.png", and the
    // extension must be lower case.
    if (texturePath.is_absolute() || texture.find("..") != std::string::npos || texturePath.extension() != ".png")
        recipe.fail("key 'texture' must name a packaged PNG by its path below the resources folder");
    out.AddMember("texture", rapidjson::Value(texture.c_str(), a), a);

    const int maxParticles = recipe.integer("maxParticles");
    if (maxParticles < 1 || maxParticles > MAX_PARTICLES)
        recipe.fail("key 'maxParticles' must be from 1 to " + std::to_string(MAX_PARTICLES));
    out.AddMember("maxParticles", maxParticles, a);

    const double duration = recipe.number("duration", -1);
    // Of the values up to 0 just -1 passes; 0 and -0.5 are refused.
    if (duration != -1 && !(duration > 0))
        recipe.fail("key 'duration' must be -1 (endless) or a number of seconds above 0");
    out.AddMember("duration", duration, a);

    const double life = recipe.number("life");
    if (!(life > 0)) recipe.fail("key 'life' must be a number of seconds above 0");
    const double emissionRate = recipe.number("emissionRate");
    if (emissionRate < 0) recipe.fail("key 'emissionRate' must not be negative");
    // Read ahead of the table below because it is also the fallback for endSize: a startSize of 8
    // without endSize gives an endSize of 8.
    const double startSize = recipe.number("startSize");
    if (startSize < 0) recipe.fail("key 'startSize' must not be negative");

    const struct {
        const char* key;
        double value;
    } scalars[] = {
        {"emissionRate", emissionRate},
        {"life", life},
        {"lifeVar", recipe.number("lifeVar", 0)},
        {"angle", recipe.number("angle", 0)},
        {"angleVar", recipe.number("angleVar", 0)},
        {"speed", recipe.number("speed", 0)},
        {"speedVar", recipe.number("speedVar", 0)},
        {"startSize", startSize},
        {"startSizeVar", recipe.number("startSizeVar", 0)},
        {"endSize", recipe.number("endSize", startSize)},
        {"endSizeVar", recipe.number("endSizeVar", 0)},
    };
    for (const auto& s : scalars)
        out.AddMember(rapidjson::StringRef(s.key), s.value, a);
    pair(recipe, "gravity", out);
    pair(recipe, "posVar", out);
    colour(recipe, "startColor", {1, 1, 1, 1}, out);
    colour(recipe, "startColorVar", {0, 0, 0, 0}, out);
    // Without endColor the start colour is used again, so [1, 0.5, 0, 1] stays as it is. The inner
    // fallback has to match the one given for startColor above.
    colour(recipe, "endColor", recipe.numbers("startColor", 4, {1, 1, 1, 1}), out);
    colour(recipe, "endColorVar", {0, 0, 0, 0}, out);

    const std::string blend = recipe.string("blend", "normal");
    if (blend != "normal" && blend != "additive") recipe.fail("key 'blend' must be \"normal\" or \"additive\"");
    out.AddMember("blend", rapidjson::Value(blend.c_str(), a), a);

    writeFile(outPlist, toJson(out));
    // The texture is named in the output but its pixels are not read, so the recipe is the one
    // input.
    return {recipeFile};
}

} // namespace bake
