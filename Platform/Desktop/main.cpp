// The desktop game: the shell with the game's application.
#include "Desktop/Shell.h"

#include <memory>

namespace {

// Shows an empty screen until the game's application object takes its place.
class BlankApplication final : public eng::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

} // namespace

int main(int argc, char** argv) {
    return desktop::runShell(argc, argv,
                             [](const desktop::ShellPaths&) { return std::make_unique<BlankApplication>(); });
}
