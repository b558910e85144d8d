/*
 * Checks how arguments and environment variables become the Options the desktop program starts
 * with. The variables come from a map in FakeEnv, so results do not depend on the machine running
 * the tests. parse() sends both through parseCommandLine and the tests read the outcome from
 * `action`, with `error` holding the text when arguments are refused. The locale, data folder and
 * usage helpers are also called directly, to pin down rules that parsing builds on.
 */
#include "Desktop/CommandLine.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace desktop;

namespace {

struct FakeEnv {
    std::map<std::string, std::string> vars;
    // The returned function keeps a pointer to this object, so it must not be called after the
    // FakeEnv is gone. A temporary is fine within one expression, as in
    // defaultDataDir(FakeEnv{...}.get()).
    Environment get() const {
        // An absent name gives null, as getenv does, while a name set to "" gives an empty string,
        // so a test can tell the two apart.
        return [this](const char* name) -> const char* {
            const auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
    }
};

// The list holds no program name: its first element is already an option, and an empty list gives
// a count of 0.
Options parse(std::vector<const char*> args, const FakeEnv& env = FakeEnv{{{"HOME", "/home/p"}}}) {
    return parseCommandLine(static_cast<int>(args.size()), args.data(), env.get());
}

TEST(CommandLineTest, DefaultsComeFromTheEnvironment) {
    const Options o = parse({}, FakeEnv{{{"HOME", "/home/p"}, {"LANG", "ja_JP.UTF-8"}}});
    EXPECT_EQ(o.action, Options::Action::Run);
    EXPECT_EQ(o.frameWidth, 640);
    EXPECT_EQ(o.frameHeight, 1024);
    EXPECT_EQ(o.dataDir, "/home/p/.local/share/qorvane");
    EXPECT_EQ(o.languageName, "ja");
    EXPECT_EQ(o.languageCode, eng::Language::Japanese);
}

TEST(CommandLineTest, OptionsTakeValuesEitherWay) {
    const Options o = parse({"--language", "cn", "--frame=1080x1920", "--data", "/tmp/x"});
    EXPECT_EQ(o.action, Options::Action::Run);
    EXPECT_EQ(o.languageCode, eng::Language::ChineseSimplified);
    EXPECT_EQ(o.frameWidth, 1080);
    EXPECT_EQ(o.frameHeight, 1920);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(parse({"--language=fr"}).languageCode, eng::Language::French);
}

TEST(CommandLineTest, HelpAndVersionWinOverTheRest) {
    EXPECT_EQ(parse({"--help"}).action, Options::Action::Help);
    // The unknown option after --version does not turn the result into an error.
    EXPECT_EQ(parse({"--version", "--nonsense"}).action, Options::Action::Version);
    EXPECT_EQ(parse({"--help"}, FakeEnv{}).action, Options::Action::Help); // no HOME needed
}

TEST(CommandLineTest, BadArgumentsGiveOneLine) {
    // Covers unknown and stray arguments, missing or empty values, sizes that are malformed or out
    // of range, and a value given to a flag. "de" is refused here as an option value although a
    // German locale is accepted below.
    const std::vector<std::vector<const char*>> cases = {
        {"--bogus"},
        {"game.sav"},
        {"--language"},
        {"--language", "de"},
        {"--frame", "640"},
        {"--frame", "0x1024"},
        {"--frame", "-1x5"},
        {"--frame", "640x1024x2"},
        {"--frame", "99999x1"},
        {"--frame=x"},
        {"--data"},
        {"--data="},
        {"--help=yes"},
    };
    for (const auto& args : cases) {
        const Options o = parse(args);
        EXPECT_EQ(o.action, Options::Action::Error) << args[0];
        EXPECT_FALSE(o.error.empty());
        EXPECT_EQ(o.error.find('\n'), std::string::npos) << o.error;
    }
    EXPECT_NE(parse({"--language", "de"}).error.find("'de'"), std::string::npos);
}

TEST(CommandLineTest, LocaleChoosesTheLanguage) {
    // Encoding and modifier are cut off, so "fr_FR@euro" gives "fr". Chinese is split by region:
    // CN gives "cn", TW and HK give "zh". LC_ALL and LC_MESSAGES each win over LANG, and a
    // language without a code falls back to English.
    const struct {
        std::map<std::string, std::string> vars;
        const char* name;
        int code;
    } cases[] = {
        {{}, "en", eng::Language::English},
        {{{"LANG", "C"}}, "en", eng::Language::English},
        {{{"LANG", "de_DE.UTF-8"}}, "de", eng::Language::German},
        {{{"LANG", "pt_BR.UTF-8"}}, "pt", eng::Language::Portuguese},
        {{{"LANG", "sv_SE.UTF-8"}}, "en", eng::Language::English}, // no code for Swedish
        {{{"LANG", "ja_JP.UTF-8"}}, "ja", eng::Language::Japanese},
        {{{"LANG", "zh_CN.UTF-8"}}, "cn", eng::Language::ChineseSimplified},
        {{{"LANG", "zh_TW.UTF-8"}}, "zh", eng::Language::ChineseTraditional},
        {{{"LANG", "zh_HK"}}, "zh", eng::Language::ChineseTraditional},
        {{{"LANG", "fr_FR@euro"}}, "fr", eng::Language::French},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", "fr_CA.UTF-8"}}, "fr", eng::Language::French},
        {{{"LANG", "fr_FR"}, {"LC_MESSAGES", "zh_CN"}}, "cn", eng::Language::ChineseSimplified},
        {{{"LANG", "ja_JP"}, {"LC_ALL", ""}}, "ja", eng::Language::Japanese}, // empty counts as unset
    };
    for (const auto& c : cases) {
        FakeEnv env{c.vars};
        const auto [name, code] = languageFromLocale(env.get());
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(code, c.code);
    }
    FakeEnv japanese{{{"HOME", "/h"}, {"LANG", "ja_JP"}}};
    EXPECT_EQ(parse({"--language", "en"}, japanese).languageCode, eng::Language::English); // the option wins
}

TEST(CommandLineTest, DataFolderFollowsXdg) {
    // XDG_DATA_HOME counts only as an absolute path: "rel" is passed over in favour of HOME. With
    // neither variable the result is empty, which parsing turns into an error unless --data names
    // a folder.
    EXPECT_EQ(defaultDataDir(FakeEnv{{{"XDG_DATA_HOME", "/d"}, {"HOME", "/h"}}}.get()), "/d/qorvane");
    EXPECT_EQ(defaultDataDir(FakeEnv{{{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}}}.get()), "/h/.local/share/qorvane");
    EXPECT_EQ(defaultDataDir(FakeEnv{}.get()), "");
    const Options o = parse({}, FakeEnv{});
    EXPECT_EQ(o.action, Options::Action::Error); // nowhere to keep the saved game
    EXPECT_EQ(parse({"--data", "/x"}, FakeEnv{}).action, Options::Action::Run);
}

TEST(CommandLineTest, UsageNamesEveryOption) {
    const std::string usage = usageText("qorvane");
    for (const char* option : {"--help", "--version", "--language", "--frame", "--data"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

} // namespace
