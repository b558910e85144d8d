// A paged view: pages side by side in a clipped strip, turned by swiping or by scrollToPage.
//
// The view is as large as one page and clips to it. A horizontal swipe longer than a quarter of
// the page turns to the neighbouring page; a shorter one springs back. A swipe that starts on a
// button inside the view turns the page and cancels the button's click. While the view scrolls by
// itself, or while its touch is off, the buttons inside it take no touch.
//
// Scroll events go to the listener with the view as sender: Scrolling and ContainerMoved every
// time the pages move, AutoScrollEnded when a scroll by itself arrives, and Turning when the
// current page changed by the end of that scroll.
#pragma once

#include "Engine/Widgets/Layout.h"

#include <functional>
#include <memory>
#include <vector>

namespace eng {

class PageView : public Layout {
public:
    enum class ScrollEvent { Scrolling, ContainerMoved, AutoScrollEnded, Turning };
    using ScrollCallback = std::function<void(Node* sender, ScrollEvent)>;

    static std::shared_ptr<PageView> create();
    PageView();

    /// Sets the size of the view and of every page slot.
    void setContentSize(Size size) override;
    /// Adds a page at the end, or at `index` (clamped to the page count).
    void addPage(std::shared_ptr<Node> page);
    void insertPage(std::shared_ptr<Node> page, size_t index);
    size_t pageCount() const { return pages_.size(); }
    Node* page(size_t index) const { return index < pages_.size() ? pages_[index].get() : nullptr; }
    /// The strip that holds the pages; its x is minus the scrolled distance.
    Node* innerContainer() const { return inner_.get(); }

    size_t currentPageIndex() const { return current_; }
    /// Shows the page at once, without scrolling.
    void setCurrentPageIndex(size_t index);
    /// Makes the page current at once and scrolls to it by itself.
    void scrollToPage(size_t index);
    /// Seconds a scroll by itself takes (0.3 by default).
    void setAutoScrollDuration(float seconds) { autoDuration_ = seconds; }
    bool isAutoScrolling() const { return autoScrolling_; }
    /// True while a touch drags the pages.
    bool isDragging() const { return dragging_; }

    void addScrollEventListener(ScrollCallback callback) { scrolled_ = std::move(callback); }

    /// Whether widgets inside may take a touch now.
    bool acceptsChildTouches() const { return isTouchEnabled() && !autoScrolling_; }
    /// A widget inside reports the touch it took, so a swipe that starts on it still turns pages.
    void interceptTouch(TouchEventType type, Widget* child, const Touch& touch);

    void onEnter() override;
    void update(float dt) override;

    bool takesTouchAt(Vec2 worldPoint) const override;

protected:
    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;

private:
    void layoutPages();
    void emit(ScrollEvent event);
    void setOffset(float x);
    float pageOffset(size_t index) const;
    void trackBegan(Vec2 world);
    void trackMoved(Vec2 world, Widget* child);
    void trackEnded(bool cancelled);

    std::shared_ptr<Node> inner_;
    std::vector<std::shared_ptr<Node>> pages_;
    size_t current_ = 0;
    ScrollCallback scrolled_;
    bool tracking_ = false;
    bool dragging_ = false;
    float startX_ = 0;
    float lastX_ = 0;
    float dragStartOffset_ = 0;
    bool autoScrolling_ = false;
    float autoFrom_ = 0, autoTo_ = 0, autoElapsed_ = 0, autoDuration_ = 0.3f;
    size_t pageAtAutoStart_ = 0;
};

} // namespace eng
