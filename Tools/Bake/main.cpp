// qorvane-bake: one invocation bakes one source into its packaged output(s).
//
//   qorvane-bake [--root DIR] [--depfile FILE] COMMAND ARGUMENTS
//
// COMMAND is one of
//   atlas    NAME.atlas OUT.plist          (also writes OUT.qtex)
//   image    NAME.svg OUT.png
//   armature NAME.armature OUT.ExportJson  (also writes OUT's NAME0.plist and NAME0.qtex)
//   particle NAME.particle.json OUT.plist
//   music    NAME.abc OUT.mp3 [SOUNDFONT.sf2]
//   effect   NAME.sfx.json OUT.mp3
//   font     fonts.json NAME OUT
//
// --root names the resources folder that SVG references may reach (default: the working folder);
// --depfile writes the files read, in the form a build tool reads, so changed sources rebake.
#include "Bake/Bake.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

constexpr const char* DEFAULT_SOUND_FONT = "/usr/share/sounds/sf2/TimGM6mb.sf2";

int usage() {
    std::fprintf(stderr, "usage: qorvane-bake [--root DIR] [--depfile FILE] "
                         "atlas|image|armature|particle|music|effect|font SOURCE... OUTPUT\n");
    return 2;
}

std::string escapeDepPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

void writeDepfile(const bake::fs::path& depfile, const bake::fs::path& output, const bake::Inputs& inputs) {
    std::string text = escapeDepPath(bake::fs::absolute(output).lexically_normal().string()) + ":";
    for (const auto& input : inputs)
        text += " \\\n  " + escapeDepPath(bake::fs::absolute(input).lexically_normal().string());
    bake::writeFile(depfile, text + "\n");
}

} // namespace

int main(int argc, char** argv) {
    bake::fs::path root = ".";
    bake::fs::path depfile;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc)
            root = argv[++i];
        else if (std::strcmp(argv[i], "--depfile") == 0 && i + 1 < argc)
            depfile = argv[++i];
        else
            args.emplace_back(argv[i]);
    }
    if (args.size() < 3) return usage();
    const std::string& command = args[0];
    try {
        bake::Inputs inputs;
        bake::fs::path output = args.back();
        if (command == "atlas" && args.size() == 3)
            inputs = bake::bakeAtlas(args[1], output, root);
        else if (command == "image" && args.size() == 3)
            inputs = bake::bakeImage(args[1], output, root);
        else if (command == "armature" && args.size() == 3)
            inputs = bake::bakeArmature(args[1], output, root);
        else if (command == "particle" && args.size() == 3)
            inputs = bake::bakeParticle(args[1], output);
        else if (command == "music" && (args.size() == 3 || args.size() == 4)) {
            output = args[2];
            inputs = bake::bakeMusic(args[1], output, args.size() == 4 ? args[3] : DEFAULT_SOUND_FONT);
        } else if (command == "effect" && args.size() == 3)
            inputs = bake::bakeEffect(args[1], output);
        else if (command == "font" && args.size() == 4)
            inputs = bake::bakeFont(args[1], args[2], output);
        else
            return usage();
        if (!depfile.empty()) writeDepfile(depfile, output, inputs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qorvane-bake: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
