// The game's command line, and the defaults that the environment gives when an option is left out.
//
//   --help               prints the usage and exits
//   --version            prints the version and exits
//   --language CODE      en, ja, zh (Chinese outside mainland China), cn (mainland China) or fr;
//                        otherwise the locale's language (LC_ALL, then LC_MESSAGES, then LANG),
//                        English when the engine has no code for it
//   --frame WxH          the screen size the game lays itself out for, in pixels (default 640x1024)
//   --data DIR           the data folder (default $XDG_DATA_HOME/qorvane, or ~/.local/share/qorvane)
//
// Each option takes its value as the next argument or after "=".
#pragma once

#include "Engine/App/Application.h"

#include <functional>
#include <string>
#include <utility>

namespace desktop {

struct Options {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::string error; // one line, for Action::Error
    int languageCode = eng::Language::English;
    std::string languageName = "en";
    int frameWidth = 640;
    int frameHeight = 1024;
    std::string dataDir;
};

/// Reads an environment variable; null when unset.
using Environment = std::function<const char*(const char* name)>;
/// The process's own environment.
Environment processEnvironment();

/// Parses the arguments after the program name. Never exits or prints.
Options parseCommandLine(int argc, const char* const* argv, const Environment& env);
/// The usage text printed by --help.
std::string usageText(const std::string& program);
/// The language code of a --language value, or -1 when it is not one of the five.
int languageCodeForName(const std::string& name);
/// The language of the locale in the environment: its two-letter name ("cn" for mainland Chinese)
/// and the engine's code; English when the engine has no code for it.
std::pair<std::string, int> languageFromLocale(const Environment& env);
/// The default data folder for that environment, or "" when neither XDG_DATA_HOME nor HOME is usable.
std::string defaultDataDir(const Environment& env);

} // namespace desktop
