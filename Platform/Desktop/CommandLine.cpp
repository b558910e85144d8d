/*
 * Turns the argument list and a lookup of environment variables into one Options value. The parser
 * walks the arguments once, checks each value as it meets it and stops at the first mistake, which
 * it hands back as an Error action with a line of text. Only after the walk are a language and
 * data folder left out of the arguments filled in from the environment. The environment is passed
 * in as a function, so the parser and the default helpers read no variable by themselves.
 */
#include "Desktop/CommandLine.h"

#include <cstdlib>
#include <cstring>

namespace desktop {
namespace {

struct Language {
    const char* name;
    int code;
};

// What --language takes.
constexpr Language OPTION_LANGUAGES[] = {
    {"en", eng::Language::English},
    {"ja", eng::Language::Japanese},
    {"zh", eng::Language::ChineseTraditional},
    {"cn", eng::Language::ChineseSimplified},
    {"fr", eng::Language::French},
};

// Locale languages the engine has a code for; Chinese is told apart by country.
constexpr Language LOCALE_LANGUAGES[] = {
    {"en", eng::Language::English},   {"fr", eng::Language::French},     {"it", eng::Language::Italian},
    {"de", eng::Language::German},    {"es", eng::Language::Spanish},    {"nl", eng::Language::Dutch},
    {"ru", eng::Language::Russian},   {"ko", eng::Language::Korean},     {"ja", eng::Language::Japanese},
    {"hu", eng::Language::Hungarian}, {"pt", eng::Language::Portuguese}, {"ar", eng::Language::Arabic},
};

// Inclusive bound for either side: 16384 passes, 16385 is refused.
constexpr int MAX_FRAME_SIDE = 16384;

// A positive decimal number with nothing else around it.
bool parseSide(const std::string& text, int& out) {
    // At most five characters keep the sum far from overflowing an int. Leading zeros count
    // towards them: 00640 gives 640, 000640 is refused. On failure out keeps its value.
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value <= 0 || value > MAX_FRAME_SIDE) return false;
    out = value;
    return true;
}

} // namespace

Environment processEnvironment() {
    return [](const char* name) -> const char* { return std::getenv(name); };
}

int languageCodeForName(const std::string& name) {
    // The comparison is exact, so neither EN nor en_US is found.
    for (const Language& l : OPTION_LANGUAGES)
        if (name == l.name) return l.code;
    return -1;
}

std::pair<std::string, int> languageFromLocale(const Environment& env) {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = env(name);
        // A variable set to an empty string counts as unset. The first filled one decides alone,
        // even when its language turns out to be unknown.
        if (value && *value) {
            locale = value;
            break;
        }
    }
    // "ll_CC.encoding@modifier": the language, then the country.
    const std::string language = locale.substr(0, locale.find_first_of("_.@"));
    std::string country;
    const auto underscore = locale.find('_');
    // zh_TW.UTF-8 gives zh and TW. With no encoding or modifier find_first_of returns npos, and
    // the huge count that results makes substr run to the end.
    if (underscore != std::string::npos)
        country = locale.substr(underscore + 1, locale.find_first_of(".@", underscore) - underscore - 1);
    if (language == "zh") {
        // Simplified script where it is the norm; Taiwan, Hong Kong and Macau write traditional.
        if (country == "CN" || country == "SG") return {"cn", eng::Language::ChineseSimplified};
        // Plain zh without a country lands here too.
        return {"zh", eng::Language::ChineseTraditional};
    }
    for (const Language& l : LOCALE_LANGUAGES)
        if (language == l.name) return {l.name, l.code};
    // Also reached by an empty locale, C and POSIX.
    return {"en", eng::Language::English};
}

std::string defaultDataDir(const Environment& env) {
    // The XDG base directory rules ignore a relative XDG_DATA_HOME.
    const char* xdg = env("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/qorvane";
    const char* home = env("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/qorvane";
    // Empty is the failure signal that parseCommandLine turns into an error.
    return {};
}

std::string usageText(const std::string& program) {
    return "Usage: " + program +
           " [OPTION]...\n"
           "Qorvane: drag aliens around the board and combine identical ones.\n"
           "\n"
           "  --help             show this help and exit\n"
           "  --version          show the version and exit\n"
           "  --language CODE    en, ja, zh, cn or fr (default: from the locale)\n"
           "  --frame WxH        screen size the game lays itself out for (default 640x1024)\n"
           "  --data DIR         data folder (default $XDG_DATA_HOME/qorvane or ~/.local/share/qorvane)\n";
}

Options parseCommandLine(int argc, const char* const* argv, const Environment& env) {
    Options options;
    const auto fail = [&](const std::string& why) {
        options.action = Options::Action::Error;
        options.error = why + " (try --help)";
        return options;
    };
    bool languageGiven = false;
    bool dataGiven = false;
    bool stop = false; // --help or --version: the rest is not checked
    for (int i = 0; i < argc && !stop; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        std::string value;
        bool hasValue = false;
        if (arg.rfind("--", 0) == 0) {
            const auto eq = arg.find('=');
            // Split at the first = only, so a value may hold more of them: --data=/a=b gives /a=b.
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg.resize(eq);
                hasValue = true;
            }
        }
        // Fills value and, when it comes from the next argument, moves i past it. That argument is
        // taken even when it begins with dashes, so --data --help names a folder. --data= counts
        // as given but empty.
        const auto takeValue = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= argc || !argv[i + 1]) return false;
            value = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "--version") {
            if (hasValue) return fail("option '" + arg + "' takes no value");
            options.action = arg == "--help" ? Options::Action::Help : Options::Action::Version;
            stop = true;
        } else if (arg == "--language") {
            if (!takeValue()) return fail("option '--language' needs a value: en, ja, zh, cn or fr");
            const int code = languageCodeForName(value);
            if (code < 0) return fail("unknown language '" + value + "': use en, ja, zh, cn or fr");
            options.languageName = value;
            options.languageCode = code;
            languageGiven = true;
        } else if (arg == "--frame") {
            if (!takeValue()) return fail("option '--frame' needs a value such as 640x1024");
            // The first x splits the value; a second one ends up in the height, where parseSide
            // refuses it. The sides are stored only when both parse.
            const auto x = value.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !parseSide(value.substr(0, x), w) || !parseSide(value.substr(x + 1), h))
                return fail("bad frame size '" + value + "': use WIDTHxHEIGHT in pixels, such as 640x1024");
            options.frameWidth = w;
            options.frameHeight = h;
        } else if (arg == "--data") {
            if (!takeValue() || value.empty()) return fail("option '--data' needs a folder");
            options.dataDir = value;
            dataGiven = true;
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    if (!languageGiven) {
        const auto [name, code] = languageFromLocale(env);
        options.languageName = name;
        options.languageCode = code;
    }
    // Help and Version need no folder, so they work even where HOME is unset.
    if (!dataGiven && options.action == Options::Action::Run) {
        options.dataDir = defaultDataDir(env);
        if (options.dataDir.empty()) return fail("no data folder: HOME is not set; give one with --data");
    }
    return options;
}

} // namespace desktop
