// The space behind every scene: a still column of dark space images with a column of star
// images over it that drifts down at 10 points a second and wraps round without end.
//
// The facade makes one for the whole run, moves it into each scene as it enters and advances it
// every frame, so the stars keep their place and motion across scene changes.
#pragma once

#include "Engine/Nodes/Sprite.h"
#include "Engine/Scene/Node.h"

#include <memory>
#include <vector>

class UIBackgroundNode : public eng::Node {
public:
    /// Points a second that the stars drift down.
    static constexpr float STAR_SPEED = 10;

    static std::shared_ptr<UIBackgroundNode> create();
    /// Builds the tiles for the visible height of the screen.
    void setup();
    /// Moves the stars by `dt` seconds; a tile that has gone wholly below the bottom edge goes
    /// directly above the topmost one.
    void update(float dt) override;

    /// The star tiles, bottom to top as built.
    const std::vector<std::shared_ptr<eng::Sprite>>& getStarTiles() const { return starTiles; }
    int getStarTileHeight() const { return starTileHeight; }

private:
    std::vector<std::shared_ptr<eng::Sprite>> starTiles;
    int starTileHeight = 0;
};
