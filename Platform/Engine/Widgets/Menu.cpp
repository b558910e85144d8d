/*
 * Hands a touch to one menu item at a time and runs that item's callback on release. The menu's
 * listener looks up the item under the finger, remembers it weakly in pressed_ and moves the
 * selected mark along as the finger moves. Items only hold flags, which draw() turns into an
 * image. Disabling the menu, or disabling or hiding a selected item, ends the press through the
 * event dispatcher.
 */
#include "Engine/Widgets/Menu.h"

namespace eng {

std::shared_ptr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected,
                                                     Callback callback) {
    return create(normal, selected, "", std::move(callback));
}

std::shared_ptr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected,
                                                     const std::string& disabled, Callback callback) {
    auto item = std::make_shared<MenuItemImage>();
    const std::string names[3] = {normal, selected, disabled};
    for (int i = 0; i < 3; ++i)
        if (!names[i].empty()) item->images_[i] = Sprite::create(names[i]);
    // The size that hitTest() checks comes from the normal image alone.
    if (item->images_[0]) item->setContentSize(item->images_[0]->contentSize());
    item->callback_ = std::move(callback);
    return item;
}

MenuItemImage::MenuItemImage() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
}

void MenuItemImage::setEnabled(bool on) {
    if (!on) endPressIfHeld();
    enabled_ = on;
}

void MenuItemImage::setVisible(bool visible) {
    if (!visible) endPressIfHeld();
    Node::setVisible(visible);
}

void MenuItemImage::endPressIfHeld() {
    if (selected_ && parent()) EventDispatcher::instance().nodeStoppedTakingTouches(*parent(), false);
}

void MenuItemImage::activate() {
    if (enabled_ && callback_) {
        // The call goes through a copy, so the callback may replace itself with setCallback() or
        // drop the item while it runs.
        const auto call = callback_;
        call(this);
    }
}

bool MenuItemImage::hitTest(Vec2 worldPoint) const {
    return Rect{{0, 0}, contentSize()}.contains(convertToNodeSpace(worldPoint));
}

void MenuItemImage::draw(Renderer& renderer, const Affine& world, const DrawContext& context) {
    int state = !enabled_ ? 2 : (selected_ ? 1 : 0);
    // A missing image, or one without a sprite frame, falls back to the normal image.
    if (!images_[state] || !images_[state]->spriteFrame()) state = 0;
    if (Sprite* image = images_[state].get()) {
        const Size s = contentSize();
        image->setPosition(s.width / 2, s.height / 2);
        image->visit(renderer, world, context);
    }
}

std::shared_ptr<Menu> Menu::create() {
    return std::make_shared<Menu>();
}

Menu::Menu() {
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](const Touch& t) {
        if (!enabled_) return false;
        MenuItemImage* item = itemAt(t.location);
        if (!item) return false;
        // A disabled item is remembered and its touch claimed too, but it is never marked
        // selected.
        pressed_ = item->self();
        if (item->isEnabled()) item->selected();
        return true;
    };
    listener_->onTouchMoved = [this](const Touch& t) {
        const auto was = pressed_.lock();
        MenuItemImage* now = itemAt(t.location);
        // Also covers a finger that was on no item and still is, as both sides are then null.
        if (was.get() == now) return;
        if (auto* item = dynamic_cast<MenuItemImage*>(was.get())) item->unselected();
        pressed_.reset();
        if (now) {
            pressed_ = now->self();
            if (now->isEnabled()) now->selected();
        }
    };
    listener_->onTouchEnded = [this](const Touch&) {
        const auto item = std::dynamic_pointer_cast<MenuItemImage>(pressed_.lock());
        // Cleared before the callback runs, so code called from there finds no press pending. The
        // local shared pointer keeps the item alive until activate() returns.
        pressed_.reset();
        if (!item) return;
        item->unselected();
        // The item may have been removed or hidden since the touch began; activate() itself checks
        // that it is enabled.
        if (item->parent() == this && item->isVisible()) item->activate();
    };
    listener_->onTouchCancelled = [this](const Touch&) {
        if (auto item = std::dynamic_pointer_cast<MenuItemImage>(pressed_.lock())) item->unselected();
        pressed_.reset();
    };
    // Answers with the same test as onTouchBegan, but changes nothing.
    listener_->wouldClaim = [this](const Touch& t) { return enabled_ && itemAt(t.location); };
    addEventListener(listener_);
}

void Menu::setEnabled(bool on) {
    if (enabled_ && !on) EventDispatcher::instance().nodeStoppedTakingTouches(*this, false);
    enabled_ = on;
}

MenuItemImage* Menu::itemAt(Vec2 worldPoint) const {
    const auto& items = children();
    // Later children draw over earlier ones, so the search runs from the back of the list.
    for (auto it = items.rbegin(); it != items.rend(); ++it) // the front-most first
        if (auto* item = dynamic_cast<MenuItemImage*>(it->get());
            item && item->isVisible() && item->hitTest(worldPoint))
            return item;
    return nullptr;
}

} // namespace eng
