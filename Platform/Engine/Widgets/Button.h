// Buttons: a widget with a normal, a pressed and a disabled image and an optional title.
//
// A button is anchored at its middle and as large as its normal image. Its images and title are
// its own, not children: children added by the owner (labels, icons) draw above the image. While
// pressed it shows the pressed image (the normal one when it has none) and, with the press zoom
// on, scales its image by 1 + zoomScale(). Disabled, it shows the disabled image (or the normal
// one). Buttons take touches by default.
#pragma once

#include "Engine/Nodes/Sprite.h"
#include "Engine/Widgets/Widget.h"

#include <memory>
#include <string>

namespace eng {

/// Where a widget's image names point: image files or sprite frames of the loaded atlases.
enum class TextureType { File, Frame };

class Button : public Widget {
public:
    /// A button without images.
    static std::shared_ptr<Button> create();
    /// A button with images; empty names are left out.
    static std::shared_ptr<Button> create(const std::string& normal, const std::string& pressed = "",
                                          const std::string& disabled = "", TextureType type = TextureType::File);
    Button();

    /// Sets the three images; empty names are left out. The content size follows the normal image.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureType type = TextureType::File);
    void loadTextureNormal(const std::string& name, TextureType type = TextureType::File);
    void loadTexturePressed(const std::string& name, TextureType type = TextureType::File);
    void loadTextureDisabled(const std::string& name, TextureType type = TextureType::File);
    /// The names the images were loaded from ("" when none).
    const std::string& normalImageName() const { return names_[0]; }

    /// Zooming the image while pressed; off by default.
    void setPressedActionEnabled(bool on) { zoomOnPress_ = on; }
    bool isPressedActionEnabled() const { return zoomOnPress_; }
    /// The pressed image's extra scale (0.1 by default: 110 %).
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float zoomScale() const { return zoomScale_; }
    /// The image's own scale now (1, or 1 + zoomScale() while pressed with the zoom on).
    float imageScale() const { return imageScale_; }

    /// A title drawn centred over the image (a label, usually); null removes it.
    void setTitleNode(std::shared_ptr<Node> title);
    Node* titleNode() const { return title_.get(); }

    /// Mirrors every image.
    void setFlippedX(bool on);
    bool isFlippedX() const { return flipX_; }

    /// Draws the image and the title, between the negative-z children and the others.
    void draw(Renderer& renderer, const Affine& world, const DrawContext& context) override;

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    /// The image showing now, or null.
    Sprite* shownImage() const;

private:
    std::shared_ptr<Sprite> load(const std::string& name, TextureType type);

    std::shared_ptr<Sprite> images_[3]; // normal, pressed, disabled
    std::string names_[3];
    std::shared_ptr<Node> title_;
    bool zoomOnPress_ = false;
    float zoomScale_ = 0.1f;
    float imageScale_ = 1;
    int state_ = 0; // 0 normal, 1 pressed, 2 disabled
    bool flipX_ = false;
};

} // namespace eng
