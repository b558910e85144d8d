// A small application for the driver's own tests: one scene named as the title scene, with
// buttons, labels and a popup dialog at known design points, that records what reaches it.
// It chooses the screen policy as the game does (a frame less than 1.5 times as tall as it is
// wide is a tablet, fitted to the height) and stops its frame loop in the background.
#pragma once

#include "Engine/App/Application.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Input/EventListener.h"
#include "Engine/Nodes/Layers.h"
#include "Engine/Scene/Director.h"
#include "Engine/Text/Label.h"
#include "Engine/View/GLView.h"
#include "Engine/Widgets/Button.h"
#include "Engine/Widgets/Layout.h"
#include "Game.h"
#include "UI/UIDialogNode.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test {

/// What the probe application heard, kept past its end.
struct ProbeRecord {
    std::map<std::string, int> clicks;   // button name -> clicks
    std::vector<eng::Vec2> sceneTouches; // design points that reached the scene behind the buttons
    double updateSeconds = 0;            // the sum of every frame's dt
    int frames = 0;
    int backgrounds = 0;
    int foregrounds = 0;
};

inline ProbeRecord& probeRecord() {
    static ProbeRecord record;
    return record;
}

class ProbeApplication final : public eng::Application {
public:
    static constexpr const char* WHITE = "UI/bg/bg_white.png";
    static constexpr const char* BLACK = "UI/bg/bg_black.png";
    /// The white button's centre and size, in design points, near the top-right corner, where a
    /// wrong scale would miss it.
    static constexpr float WHITE_X = 560, WHITE_Y = 960, WHITE_W = 80, WHITE_H = 60;

    ProbeApplication() { probeRecord() = {}; }

    bool applicationDidFinishLaunching() override {
        eng::Director& director = eng::Director::instance();
        eng::GLView& view = *director.view();
        const eng::Size frame = view.frameSize();
        view.setDesignResolution({640, 1024}, frame.height / frame.width < 1.5f ? eng::ResolutionPolicy::FixedHeight
                                                                                : eng::ResolutionPolicy::FixedWidth);
        eng::FileUtils::instance().addSearchPath("artworks");
        Game::getInstance();

        auto scene = eng::Scene::create();
        auto layer = eng::Layer::create();
        layer->setName("title");
        scene->addChild(layer);

        auto listener = eng::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [](const eng::Touch& touch) {
            probeRecord().sceneTouches.push_back(touch.location);
            return true;
        };
        layer->addEventListener(listener);
        layer->schedule(
            [](float dt) {
                probeRecord().updateSeconds += dt;
                ++probeRecord().frames;
            },
            0, "probe");

        addButton(*layer, "white", WHITE, {WHITE_X, WHITE_Y}, {WHITE_W, WHITE_H}, 0);
        // Black buttons: the front-most one on screen is "black front"; those in front of it
        // that cannot be seen must not count.
        addButton(*layer, "black back", BLACK, {320, 600}, {100, 40}, 1);
        addButton(*layer, "black front", BLACK, {320, 400}, {100, 40}, 2);
        addButton(*layer, "black hidden", BLACK, {320, 200}, {100, 40}, 3)->setVisible(false);
        // Two more in front that are not on screen: one slid off its left edge, one scrolled out of
        // the clipping view it lies in.
        addButton(*layer, "black off screen", BLACK, {-200, 400}, {100, 40}, 4);
        auto clip = eng::Layout::create();
        clip->setContentSize({50, 50});
        clip->setClippingEnabled(true);
        layer->addChild(clip, 5);
        addButton(*clip, "black clipped", BLACK, {320, 300}, {100, 40}, 0);

        auto score = eng::Label::createWithTTF("Score", eng::Label::FALLBACK_FONT, 30);
        score->setPosition(320, 800);
        layer->addChild(score);
        auto hidden = eng::Label::createWithTTF("Hidden", eng::Label::FALLBACK_FONT, 30);
        hidden->setPosition(320, 760);
        hidden->setVisible(false);
        layer->addChild(hidden);
        auto titled = addButton(*layer, "titled", BLACK, {100, 100}, {120, 50}, 0);
        titled->setTitleNode(eng::Label::createWithTTF("Play", eng::Label::FALLBACK_FONT, 30));

        auto popup = UIDialogNode::createDialog([](eng::Node*) {});
        layer->addChild(popup, 10);
        dialog = popup;

        director.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        eng::Director::instance().stopAnimation();
        ++probeRecord().backgrounds;
    }
    void applicationWillEnterForeground() override {
        eng::Director::instance().startAnimation();
        ++probeRecord().foregrounds;
    }

    /// Fades for `seconds` to a new scene whose layer is called `name`, with one white button.
    void fadeTo(const std::string& name, float seconds) {
        auto scene = eng::Scene::create();
        auto layer = eng::Layer::create();
        layer->setName(name);
        scene->addChild(layer);
        addButton(*layer, "white after fade", WHITE, {WHITE_X, WHITE_Y}, {WHITE_W, WHITE_H}, 0);
        eng::Director::instance().replaceScene(eng::TransitionFade::create(seconds, scene));
    }

    /// The scene owns it; the application only looks.
    std::weak_ptr<UIDialogNode> dialog;

private:
    // A button of a one-pixel image, scaled to `size` points: the hit test follows the transform.
    static std::shared_ptr<eng::Button> addButton(eng::Node& parent, const std::string& name, const char* image,
                                                  eng::Vec2 centre, eng::Size size, int z) {
        auto button = eng::Button::create(image);
        button->setScale(size.width / button->contentSize().width, size.height / button->contentSize().height);
        button->setPosition(centre);
        button->addClickEventListener([name](eng::Node*) { ++probeRecord().clicks[name]; });
        parent.addChild(button, z);
        return button;
    }
};

} // namespace test
