// The UI fixture with the facade built on the fresh settings store, for nodes that read the game
// in progress (player levels, discoveries). Without a host or plugins, the facade's services do
// nothing. A test may set the device language before calling game().
#pragma once

#include "Engine/Render/Texture.h"
#include "Rules/GameManager.h"
#include "UITestFixture.h"

#include <cstdlib>

namespace uitest {

class UIGameTest : public UITest {
protected:
    void TearDown() override {
        Game::destroyInstance();
        UITest::TearDown();
    }

    /// The facade's game, built on first use with the language set now.
    GameManager& game() { return *Game::getInstance()->getGameManager(); }
    PlayerLevelManager& levels() { return *game().getPlayerLevelManager(); }
    /// Gives the player `total` points in all; the levels reached are marked new.
    void earn(int total) { levels().addScore(total - levels().getTotalScore()); }

    /// Draws a frame; when QORVANE_UI_SHOTS names a folder, also saves it there as `name`.png so
    /// that the node can be looked at.
    eng::Image shot(const std::string& name) {
        eng::Image image = draw();
        if (const char* folder = std::getenv("QORVANE_UI_SHOTS")) {
            EXPECT_TRUE(image.savePng(std::string(folder) + "/" + name + ".png")) << name;
        }
        return image;
    }
    /// The colour at a design point of a drawn frame (the frame is as large as the design screen).
    static eng::Color4B pixelAt(const eng::Image& image, eng::Vec2 p) {
        const int x = static_cast<int>(p.x * image.width / 640);
        const int y = image.height - 1 - static_cast<int>(p.y * image.height / 1024); // rows run from the top
        const size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
        return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
    }
};

} // namespace uitest
