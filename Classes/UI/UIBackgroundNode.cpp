#include "UI/UIBackgroundNode.h"

#include "Game.h"

namespace {

/// Adds tiles of `frame` bottom to top while i < visible height / tile height + `extra`.
std::vector<std::shared_ptr<eng::Sprite>> addColumn(eng::Node& parent, const char* frame, float tileHeight,
                                                    float extra) {
    std::vector<std::shared_ptr<eng::Sprite>> tiles;
    if (tileHeight <= 0) return tiles; // a missing image: nothing to tile
    for (int i = 0; i < Game::SCREEN_SIZE.y / tileHeight + extra; ++i) {
        auto tile = eng::Sprite::createWithSpriteFrameName(frame);
        tile->setAnchorPoint({0.5f, 0});
        tile->setPosition(Game::SCREEN_CENTER.x, i * tileHeight);
        parent.addChild(tile, 0);
        tiles.push_back(tile);
    }
    return tiles;
}

} // namespace

std::shared_ptr<UIBackgroundNode> UIBackgroundNode::create() {
    auto node = std::make_shared<UIBackgroundNode>();
    node->setup();
    return node;
}

void UIBackgroundNode::setup() {
    const float spaceHeight = eng::Sprite::createWithSpriteFrameName("space_back_loop.jpg")->contentSize().height;
    addColumn(*this, "space_back_loop.jpg", spaceHeight, 1);
    starTileHeight = static_cast<int>(eng::Sprite::createWithSpriteFrameName("stars_loop.jpg")->contentSize().height);
    starTiles = addColumn(*this, "stars_loop.jpg", static_cast<float>(starTileHeight), 2);
    for (auto& tile : starTiles)
        tile->setBlendMode(eng::BlendMode::Additive);
}

void UIBackgroundNode::update(float dt) {
    // All tiles move first, so the first tile, wrapping above the last one, meets it exactly
    // instead of leaving a seam that grows by one frame's drift on every round.
    for (auto& tile : starTiles)
        tile->setPositionY(tile->position().y - STAR_SPEED * dt);
    const size_t n = starTiles.size();
    for (size_t i = 0; i < n; ++i) {
        eng::Sprite& tile = *starTiles[i];
        if (tile.position().y < -starTileHeight)
            tile.setPositionY(starTiles[(i + n - 1) % n]->position().y + starTileHeight);
    }
}
