// The game's settings: named texts with defaults in config.json, each overridable from the
// environment as QORVANE_<NAME> (the save key, service addresses, credentials, advertising
// identifiers and the rest).
//
// The platform may load config.json explicitly at start-up; otherwise the first get() reads the
// packaged "config.json" through the engine's files.
// Credentials are read through here and must never be logged.
#pragma once

#include <string>

namespace Settings {

/// Reads the defaults from a config.json file: one JSON object whose members are the settings'
/// names, with text, number or boolean values. Replaces the defaults read before. Returns false,
/// keeping the earlier defaults, when the file is missing or is not such an object.
bool loadDefaults(const std::string& path);
/// The same from the text of a config.json file.
bool loadDefaultsFromText(const std::string& json);

/// The environment variable QORVANE_<name> when it is set, else the default from config.json,
/// else the empty text. Reads the packaged config.json first when none was loaded yet.
std::string get(const std::string& name);

} // namespace Settings
