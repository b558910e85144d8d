// Plain full-screen layers, coloured rectangles and rectangular clipping.
#pragma once

#include "Engine/Input/EventListener.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Node.h"

#include <memory>

namespace eng {

/// A node the size of the design resolution, anchored at (0, 0): the usual root of a screen.
/// It has default touch and key handlers that screens override; they hear events once the
/// matching listener is attached.
class Layer : public Node {
public:
    static std::shared_ptr<Layer> create();
    Layer();

    /// Attaches a one-by-one touch listener bound to the touch handlers below. Returns it.
    std::shared_ptr<EventListenerTouchOneByOne> addTouchListener(bool swallow);
    /// Attaches a keyboard listener bound to the key handlers below. Returns it.
    std::shared_ptr<EventListenerKeyboard> addKeyboardListener();

    /// Default handlers: a touch is not taken, keys (the back key too) do nothing.
    virtual bool onTouchBegan(const Touch& touch) { return false; }
    virtual void onTouchMoved(const Touch& touch) {}
    virtual void onTouchEnded(const Touch& touch) {}
    virtual void onTouchCancelled(const Touch& touch) {}
    virtual void onKeyPressed(int key) {}
    virtual void onKeyReleased(int key) {}
};

/// A rectangle of one colour over its content box, anchored at (0, 0). The colour's alpha is
/// the node's opacity.
class LayerColor : public Layer {
public:
    /// Covers the design resolution.
    static std::shared_ptr<LayerColor> create(Color4B color);
    static std::shared_ptr<LayerColor> create(Color4B color, float width, float height);
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    void draw(Renderer& renderer, const Affine& world, const DrawContext& context) override;

private:
    BlendMode blend_ = BlendMode::Normal;
};

/// Draws its children only inside its own content box (under its transform's bounds).
class ClippingRectNode : public Node {
public:
    static std::shared_ptr<ClippingRectNode> create(Size size);
    /// Clipping can be switched off; the node then draws like a plain node.
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }
    void visit(Renderer& renderer, const Affine& parentWorld, const DrawContext& parentContext) override;

private:
    bool clipping_ = true;
};

} // namespace eng
