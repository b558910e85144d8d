/*
 * Passes each change of the button's press state on to its children as a scale. Each handler lets
 * the engine button react first, then gives all the children one scale through scaleChildren().
 * The factories return an empty pointer when allocation fails.
 */
#include "GameEngine/Widgets/SmartButton.h"

#include <new>
#include <vector>

std::shared_ptr<SmartButton> SmartButton::create() {
    std::shared_ptr<SmartButton> button(new (std::nothrow) SmartButton());
    return button;
}

std::shared_ptr<SmartButton> SmartButton::create(const std::string& normalImage, const std::string& selectedImage,
                                                 const std::string& disabledImage, eng::TextureType textureType) {
    std::shared_ptr<SmartButton> button(new (std::nothrow) SmartButton());
    // A failed allocation leaves `button` null, so the images are loaded only into a real object.
    if (button) button->loadTextures(normalImage, selectedImage, disabledImage, textureType);
    return button;
}

void SmartButton::onPressStateChangedToNormal() {
    eng::Button::onPressStateChangedToNormal();
    scaleChildren(1.0f);
}

void SmartButton::onPressStateChangedToPressed() {
    eng::Button::onPressStateChangedToPressed();
    // An absolute scale, so repeated presses do not add up: a zoomScale() of 0.1 gives 1.1 each
    // time.
    scaleChildren(1.0f + zoomScale());
}

void SmartButton::onPressStateChangedToDisabled() {
    eng::Button::onPressStateChangedToDisabled();
    scaleChildren(1.0f);
}

void SmartButton::scaleChildren(float scale) {
    // A copy: stopping a child's actions may run code that changes the list.
    const std::vector<std::shared_ptr<eng::Node>> children = this->children();
    for (const auto& child : children) {
        child->stopAllActions();
        child->setScale(scale);
    }
}
