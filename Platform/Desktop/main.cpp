// The desktop game: the shell with the game's application.
#include "Desktop/Shell.h"
#include "Engine/Render/Renderer.h"

#include <memory>

namespace {

// Shows an empty screen until the game's application object takes its place.
class BlankApp final : public desktop::ShellApp {
public:
    void start(desktop::Window& window, const desktop::Options&) override {
        window_ = &window;
        renderer_ = std::make_unique<eng::Renderer>();
        window.setDesignResolution({640, 1024}, window.frameSize().height / window.frameSize().width < 1.5f
                                                    ? eng::ResolutionPolicy::FixedHeight
                                                    : eng::ResolutionPolicy::FixedWidth);
    }
    void frame() override {
        const eng::Size drawable = window_->drawableSize();
        renderer_->beginFrame(int(drawable.width), int(drawable.height), window_->viewport(), window_->visibleRect());
        renderer_->endFrame();
    }
    void touchBegan(int, eng::Vec2) override {}
    void touchMoved(int, eng::Vec2) override {}
    void touchEnded(int, eng::Vec2) override {}
    void touchCancelled(int, eng::Vec2) override {}
    void keyPressed(int) override {}
    void enterBackground() override {}
    void enterForeground() override {}
    void quit() override {}

private:
    desktop::Window* window_ = nullptr;
    std::unique_ptr<eng::Renderer> renderer_;
};

} // namespace

int main(int argc, char** argv) {
    return desktop::runShell(argc, argv, [](const desktop::ShellPaths&) { return std::make_unique<BlankApp>(); });
}
