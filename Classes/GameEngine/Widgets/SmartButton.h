// A button whose children follow its press: while it is held, every child (a label, an icon) is
// drawn at 1 + zoomScale(), the zoom that the button gives its own image when its press zoom is
// on, so that what the owner puts on top of the button grows with it. Released or disabled, the
// children are back at scale 1.
//
// The children's scale is set at once, without animation, on every change of the press state,
// and their running actions are stopped first: an animation that the owner started on a child
// ends at the next press or release. A child added while the button is held keeps its own scale
// until then.
#pragma once

#include "Engine/Widgets/Button.h"

#include <memory>
#include <string>

class SmartButton : public eng::Button {
public:
    /// A button without images, or null when it cannot be set up.
    static std::shared_ptr<SmartButton> create();
    /// A button with its normal, pressed and disabled images (empty names are left out), read
    /// from image files or from sprite frames; null when it cannot be set up.
    static std::shared_ptr<SmartButton> create(const std::string& normalImage, const std::string& selectedImage,
                                               const std::string& disabledImage = "",
                                               eng::TextureType textureType = eng::TextureType::File);

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    /// Stops every child's actions and sets its scale.
    void scaleChildren(float scale);
};
