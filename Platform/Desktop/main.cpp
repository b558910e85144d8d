// The desktop game: the shell with the game's application.
#include "Desktop/GameStart.h"
#include "Desktop/Shell.h"

#include "Engine/Base/Log.h"

// Gives runShell a factory that builds the game from the shell's paths. When startGame yields
// nothing, its reason is logged and the empty result is still returned.
int main(int argc, char** argv) {
    return desktop::runShell(argc, argv, [](const desktop::ShellPaths& paths) {
        std::string error;
        auto app = desktop::startGame({paths.assetsDir, paths.dataDir, paths.languageCode},
                                      desktop::makeGameApplication, &error);
        if (!app) eng::logf("GameStart: %s", error.c_str());
        return app;
    });
}
