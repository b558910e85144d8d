// The facade's two nodes that outlive every scene: the scrolling background and the purchase
// overlay.
#include "Game.h"

#include "UI/IAPNode.h"
#include "UI/UIBackgroundNode.h"

void Game::setupUIClassObject() {
    // The splash scene builds them once; a second call keeps the nodes the scenes already use.
    if (!iapNode) iapNode = IAPNode::create();
    if (!backgroundNode) backgroundNode = UIBackgroundNode::create();
}

void Game::setParentNode(eng::Node* scene) {
    if (!backgroundNode) return;
    // Moved without clean-up, so the stars keep their place and motion from scene to scene.
    if (backgroundNode->parent()) backgroundNode->removeFromParent(false);
    if (scene) scene->addChild(backgroundNode, 0);
}

void Game::update(float dt) {
    if (backgroundNode) backgroundNode->update(dt);
}
