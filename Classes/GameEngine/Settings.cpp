/*
 * Keeps one process-wide table of named texts and answers lookups from it. A file is read whole
 * and handed to the text parser, which fills the table and marks it loaded. get() fills it on
 * demand, then asks the environment before the table. The table and the mark are function-local
 * statics, so they exist by the time another static initialiser asks for a setting.
 */
#include "GameEngine/Settings.h"

#include "Engine/Files/FileUtils.h"

#include <rapidjson/document.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace Settings {
namespace {

std::map<std::string, std::string>& defaults() {
    static std::map<std::string, std::string> values;
    return values;
}

bool& loaded() {
    static bool done = false;
    return done;
}

} // namespace

bool loadDefaults(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    return loadDefaultsFromText(text.str());
}

bool loadDefaultsFromText(const std::string& json) {
    rapidjson::Document doc;
    // The iterative parser keeps deeply nested input off the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    // Filled aside and moved in at the end, so names missing from the new text do not linger from
    // the old table.
    std::map<std::string, std::string> values;
    for (const auto& member : doc.GetObject()) {
        const std::string name(member.name.GetString(), member.name.GetStringLength());
        const auto& value = member.value;
        // Integers are tested before other numbers: 5 becomes "5", while 0.5 goes through the
        // double form and becomes "0.500000". Members that are null, arrays or objects match no
        // branch and are left out.
        if (value.IsString())
            values[name] = std::string(value.GetString(), value.GetStringLength());
        else if (value.IsBool())
            values[name] = value.GetBool() ? "true" : "false";
        else if (value.IsInt64())
            values[name] = std::to_string(value.GetInt64());
        else if (value.IsNumber())
            values[name] = std::to_string(value.GetDouble());
    }
    defaults() = std::move(values);
    // Set only on success, so after a failed read the next get() tries the packaged file again.
    loaded() = true;
    return true;
}

std::string get(const std::string& name) {
    // Without an explicit load, the packaged config.json is found through the engine's files.
    if (!loaded()) {
        const std::string text = eng::FileUtils::instance().getDataFromFile("config.json");
        if (!text.empty()) loadDefaultsFromText(text);
    }
    if (const char* env = std::getenv(("QORVANE_" + name).c_str())) return env;
    const auto found = defaults().find(name);
    return found == defaults().end() ? std::string() : found->second;
}

} // namespace Settings
