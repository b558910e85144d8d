/*
 * Sizes screen roots to the design resolution, routes input events to their virtual handlers,
 * fills coloured boxes and clips drawing to a rectangle. A coloured box stores its colour and
 * alpha as node colour and opacity, and reads both back from the draw context when it is drawn.
 */
#include "Engine/Nodes/Layers.h"

#include "Engine/Scene/Director.h"

namespace eng {

std::shared_ptr<Layer> Layer::create() {
    return std::make_shared<Layer>();
}

Layer::Layer() {
    setContentSize(Director::instance().designSize());
}

std::shared_ptr<EventListenerTouchOneByOne> Layer::addTouchListener(bool swallow) {
    auto l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    // The callbacks hold a bare this and call virtual functions, so a subclass's overrides run.
    // Whoever keeps the returned listener must not let it fire after the layer is gone.
    l->onTouchBegan = [this](const Touch& t) { return onTouchBegan(t); };
    l->onTouchMoved = [this](const Touch& t) { onTouchMoved(t); };
    l->onTouchEnded = [this](const Touch& t) { onTouchEnded(t); };
    l->onTouchCancelled = [this](const Touch& t) { onTouchCancelled(t); };
    addEventListener(l);
    return l;
}

std::shared_ptr<EventListenerKeyboard> Layer::addKeyboardListener() {
    auto l = EventListenerKeyboard::create();
    l->onKeyPressed = [this](int key) { onKeyPressed(key); };
    l->onKeyReleased = [this](int key) { onKeyReleased(key); };
    addEventListener(l);
    return l;
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B color) {
    const Size s = Director::instance().designSize();
    return create(color, s.width, s.height);
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    auto layer = std::make_shared<LayerColor>();
    layer->setContentSize({width, height});
    layer->setColor({color.r, color.g, color.b});
    layer->setOpacity(color.a);
    return layer;
}

void LayerColor::draw(Renderer& renderer, const Affine& world, const DrawContext& context) {
    const Color4B c = premultipliedColor(context.color, context.opacity / 255.0f);
    const Size s = contentSize();
    Quad q;
    const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
    for (int i = 0; i < 4; ++i)
        q.v[i] = Vertex{world.apply(corners[i]), c, {0, 0}};
    renderer.drawQuad(nullptr, blend_, q);
}

std::shared_ptr<ClippingRectNode> ClippingRectNode::create(Size size) {
    auto node = std::make_shared<ClippingRectNode>();
    node->setContentSize(size);
    return node;
}

void ClippingRectNode::visit(Renderer& renderer, const Affine& parentWorld, const DrawContext& parentContext) {
    if (!clipping_ || !isVisible()) {
        Node::visit(renderer, parentWorld, parentContext);
        return;
    }
    const Affine world = parentWorld * nodeToParentTransform();
    const Size s = contentSize();
    renderer.pushClip(world.apply(Rect{0, 0, s.width, s.height}));
    // The base visit gets parentWorld, not world, or the node's own transform would count twice;
    // world only places the clip. The pop must follow the children, or nodes drawn later would be
    // clipped too.
    Node::visit(renderer, parentWorld, parentContext);
    renderer.popClip();
}

} // namespace eng
