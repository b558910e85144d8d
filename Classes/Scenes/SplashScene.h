// The first scene of every run. While it is built it loads what the later scenes take from the
// shared caches (the interface atlases, the three animation files, every sound); it shows the
// splash image for 3 s, then opens the opening story on the first run, the tutorial until it has
// been finished once, and the title otherwise.
#pragma once

#include "Engine/Nodes/Layers.h"
#include "Engine/Scene/Scene.h"

#include <memory>

class SplashScene : public eng::Layer {
public:
    /// Seconds the splash image stays.
    static constexpr float SHOW_TIME = 3.0f;
    /// Seconds of the fade through black into the next scene.
    static constexpr float FADE_TIME = 0.3f;

    static std::shared_ptr<eng::Scene> scene();
    static std::shared_ptr<SplashScene> create();

    /// Loads the shared resources, shows the image, starts the timer, builds the facade's shared
    /// nodes and starts the game-services sign-in. Always true.
    bool init();
    /// Replaces the splash with the scene that the saved flags call for.
    void gotoMainPage();
};
