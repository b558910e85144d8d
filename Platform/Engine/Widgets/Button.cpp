/*
 * Keeps a button's images and name for each press state and draws the one the state calls for,
 * with the title on top. The press callbacks only store an index and a scale, which draw() reads
 * on its next run, so a state change touches no sprite. The index 0, 1 or 2 selects the same slot
 * in the image and name arrays. The content size comes from the normal image alone.
 */
#include "Engine/Widgets/Button.h"

namespace eng {

std::shared_ptr<Button> Button::create() {
    return std::make_shared<Button>();
}

std::shared_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled, TextureType type) {
    auto b = std::make_shared<Button>();
    b->loadTextures(normal, pressed, disabled, type);
    return b;
}

Button::Button() {
    setAnchorPoint({0.5f, 0.5f});
    setTouchEnabled(true);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

// An empty name gives null, which clears the slot it is loaded into. A new sprite takes over the
// current flip, so setFlippedX() works before loading as well as after.
std::shared_ptr<Sprite> Button::load(const std::string& name, TextureType type) {
    if (name.empty()) return nullptr;
    auto s = type == TextureType::Frame ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
    s->setFlippedX(flipX_);
    return s;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureType type) {
    names_[0] = name;
    images_[0] = load(name, type);
    setContentSize(images_[0] ? images_[0]->contentSize() : Size{});
}

void Button::loadTexturePressed(const std::string& name, TextureType type) {
    names_[1] = name;
    images_[1] = load(name, type);
}

void Button::loadTextureDisabled(const std::string& name, TextureType type) {
    names_[2] = name;
    images_[2] = load(name, type);
}

void Button::setTitleNode(std::shared_ptr<Node> title) {
    title_ = std::move(title);
}

void Button::setFlippedX(bool on) {
    flipX_ = on;
    for (auto& image : images_)
        if (image) image->setFlippedX(on);
}

// Falls back to the normal image when the state's own image is absent or has no sprite frame. The
// result is null when there is no normal image either.
Sprite* Button::shownImage() const {
    const auto& chosen = images_[state_];
    return chosen && chosen->spriteFrame() ? chosen.get() : images_[0].get();
}

void Button::onPressStateChangedToNormal() {
    state_ = 0;
    imageScale_ = 1;
}

void Button::onPressStateChangedToPressed() {
    state_ = 1;
    // The scale is fixed at the moment of the press: 0.1 gives 1.1, and a setZoomScale() during
    // the press shows only at the next one.
    imageScale_ = zoomOnPress_ ? 1 + zoomScale_ : 1;
}

void Button::onPressStateChangedToDisabled() {
    state_ = 2;
    imageScale_ = 1;
}

void Button::draw(Renderer& renderer, const Affine& world, const DrawContext& context) {
    const Size s = contentSize();
    const Vec2 centre{s.width / 2, s.height / 2};
    // The press zoom scales the image about the button's centre.
    Affine zoom;
    zoom.a = zoom.d = imageScale_;
    // Keeps the centre in place: at width 100 and scale 1.1 this is 50 * -0.1 = -5, so x = 50 maps
    // to 55 - 5 = 50, while the edges go to -5 and 105.
    zoom.tx = centre.x * (1 - imageScale_);
    zoom.ty = centre.y * (1 - imageScale_);
    const Affine imageWorld = world * zoom;
    if (Sprite* image = shownImage()) {
        image->setPosition(centre);
        image->visit(renderer, imageWorld, context);
    }
    if (title_) {
        title_->setPosition(centre);
        title_->visit(renderer, imageWorld, context);
    }
}

} // namespace eng
