/*
 * Turns the scripted-play tool's arguments into a DriveOptions and builds its usage text. One pass
 * over the arguments takes out the clock start and the saved values and gathers the others, which
 * go to the game's own parser once the pass has ended. A failure is reported through options.game,
 * so a caller must look at its action before using the result: the clock and saved values read
 * before the failure are still in it.
 */
#include "Drive/Options.h"

#include "Engine/Base/Clock.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace drive {
namespace {

// Whole seconds, optionally negative, with nothing else around them, that the virtual clock can
// start from and still run on.
bool parseEpoch(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would look like a failure.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // strtoll skips leading blanks and takes a plus sign, which the first-character test refuses:
    // " 5" and "+5" fail there, while "12x" and a lone "-" fail because the parse stops before the
    // end of the text.
    if (errno != 0 || end != text.c_str() + text.size() ||
        (text[0] != '-' && !std::isdigit(static_cast<unsigned char>(text[0]))))
        return false;
    if (value > eng::VirtualClock::MAX_EPOCH_START || value < -eng::VirtualClock::MAX_EPOCH_START) return false;
    out = value;
    return true;
}

} // namespace

// The defaults are written out as text here, so a change to DEFAULT_CLOCK_EPOCH needs the same
// change in this string.
std::string driveUsageText(const std::string& program) {
    return "Usage: " + program +
           " [OPTION]... < COMMANDS\n"
           "Plays Qorvane offscreen on a virtual clock, one command a line, one JSON answer a line.\n"
           "\n"
           "  --help             show this help and exit\n"
           "  --data DIR         data folder (default $XDG_DATA_HOME/qorvane or ~/.local/share/qorvane)\n"
           "  --language CODE    en, ja, zh, cn or fr (default en)\n"
           "  --frame WxH        screen size in pixels (default 640x1024)\n"
           "  --clock SECONDS    virtual clock's start, seconds since the epoch (default 1767225600)\n"
           "  --set KEY=TEXT     save TEXT encrypted under KEY before the game starts (repeatable)\n"
           "\n"
           "Commands (points are design points; FINGER defaults to 0):\n"
           "  wait SECONDS       run frames of 1/60 s without drawing\n"
           "  down X Y [FINGER]  move X Y [FINGER]  up X Y [FINGER]  cancel [FINGER]\n"
           "  press NAME         touch the front-most visible button whose normal image is NAME\n"
           "  background         foreground\n"
           "  seed N             reseed the 48-bit random generator\n"
           "  get KEY            the decrypted saved text, or null\n"
           "  shot FILE          draw a frame and write it as PNG\n"
           "  state              scene, popup, sheet, status, score, coins, steps, board, labels, missing\n";
}

DriveOptions parseDriveOptions(const std::vector<std::string>& args, const desktop::Environment& env) {
    // These pointers borrow from args, which stays unchanged until the call below returns.
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const auto& a : args)
        argv.push_back(a.c_str());
    return parseDriveOptions(static_cast<int>(argv.size()), argv.data(), env);
}

DriveOptions parseDriveOptions(int argc, const char* const* argv, const desktop::Environment& env) {
    DriveOptions options;
    const auto fail = [&](const std::string& why) {
        options.game.action = desktop::Options::Action::Error;
        options.game.error = why + " (try --help)";
        return options;
    };
    // The tool's own options are taken out; the rest are the game's and parsed as the game does.
    std::vector<const char*> rest;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        std::string value;
        bool hasValue = false;
        const auto eq = arg.find('=');
        // Only the first "=" splits, so "--set=A=b=c" gives the option "--set" and the value
        // "A=b=c". hasValue tells "--clock=" with its empty value from "--clock", which takes the
        // next argument.
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            hasValue = true;
        }
        if (arg != "--clock" && arg != "--set") {
            // Help ends the pass at once and wins over bad game options, which are parsed later,
            // but not over a bad --clock or --set that came before it.
            if (arg == "--help" && !hasValue) {
                options.game.action = desktop::Options::Action::Help;
                return options;
            }
            // Refused here because main stops on Help and Error alone and would go on to start the
            // game for another action.
            if (arg == "--version") return fail("unknown option '--version'");
            // The untouched argument is passed on, with its "=value" still attached.
            rest.push_back(argv[i]);
            continue;
        }
        if (!hasValue) {
            if (i + 1 >= argc || !argv[i + 1]) return fail("option '" + arg + "' needs a value");
            // The next argument is taken whatever it looks like, so "--clock -5" works.
            value = argv[++i];
        }
        if (arg == "--clock") {
            if (!parseEpoch(value, options.clockEpoch))
                return fail("bad clock '" + value + "': use whole seconds since the epoch, at most " +
                            std::to_string(eng::VirtualClock::MAX_EPOCH_START) + " either way");
        } else {
            // The key ends at the first "=" and may not be empty; the text may be empty or hold
            // more "=" signs.
            const auto sep = value.find('=');
            if (sep == std::string::npos || sep == 0) return fail("bad saved value '" + value + "': use KEY=TEXT");
            options.sets.emplace_back(value.substr(0, sep), value.substr(sep + 1));
        }
    }
    // A script plays the same whatever the locale of the machine it runs on.
    const desktop::Environment withoutLocale = [&env](const char* name) -> const char* {
        // All three are hidden because each can name the message language when the ones before it
        // are unset.
        if (!std::strcmp(name, "LC_ALL") || !std::strcmp(name, "LC_MESSAGES") || !std::strcmp(name, "LANG"))
            return nullptr;
        return env(name);
    };
    // This replaces options.game whole; clockEpoch and sets lie outside it and keep what the loop
    // stored.
    options.game = desktop::parseCommandLine(static_cast<int>(rest.size()), rest.data(), withoutLocale);
    return options;
}

} // namespace drive
