// Image menus: a node that holds menu items and hands them taps.
//
// An item shows a normal image, a selected one while pressed (the normal one when it has none)
// and a disabled one. A tap that begins and ends on an enabled item calls its callback with the
// item, if the item is still shown and enabled and the press was not lost on the way (the
// dispatcher's rule). A touch that begins on any visible item (a disabled one included) is taken
// and swallowed, so a disabled item still covers what lies behind it. Items are anchored at their
// middle; the menu is a plain node at (0, 0).
#pragma once

#include "Engine/Input/EventListener.h"
#include "Engine/Nodes/Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class MenuItemImage : public Node {
public:
    using Callback = std::function<void(Node* sender)>;
    /// Images are files; empty names are left out.
    static std::shared_ptr<MenuItemImage> create(const std::string& normal, const std::string& selected,
                                                 Callback callback);
    static std::shared_ptr<MenuItemImage> create(const std::string& normal, const std::string& selected,
                                                 const std::string& disabled, Callback callback);
    MenuItemImage();

    /// Switching off or hiding the item that is held down ends the menu's press without acting.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    void setVisible(bool visible) override;
    bool isSelected() const { return selected_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    /// Pressed state; the menu calls these.
    void selected() { selected_ = true; }
    void unselected() { selected_ = false; }
    /// Calls the callback (when enabled).
    void activate();
    /// True when the world point lies inside the item's content box.
    bool hitTest(Vec2 worldPoint) const;

    void draw(Renderer& renderer, const Affine& world, const DrawContext& context) override;

private:
    /// Ends the menu's press when this item is the one held down.
    void endPressIfHeld();
    std::shared_ptr<Sprite> images_[3];
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class Menu : public Node {
public:
    static std::shared_ptr<Menu> create();
    template <typename... Items> static std::shared_ptr<Menu> create(std::shared_ptr<Items>... items) {
        auto menu = create();
        (menu->addChild(std::move(items)), ...);
        return menu;
    }
    Menu();
    /// A disabled menu takes no touch; switching it off ends the press it holds without acting.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }

private:
    MenuItemImage* itemAt(Vec2 worldPoint) const;
    std::shared_ptr<EventListenerTouchOneByOne> listener_;
    std::weak_ptr<Node> pressed_;
    bool enabled_ = true;
};

} // namespace eng
