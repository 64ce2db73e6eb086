/*
 * Shows a clipped window onto a taller inner container and scrolls by moving that container
 * vertically. Child calls are forwarded to the container, so callers see their own nodes and not
 * the container itself. Wheel events, touches on the list and touches on its children all end in
 * scrollBy, which keeps the container within its range. Its y runs from minus the range (top
 * shown) to 0 (bottom shown), the range being the container's height less the window's.
 */
#include "engine/ui/ScrollView.h"

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"

#include <algorithm>

namespace engine::ui {

namespace {

// How far a finger may wander on a child before the touch becomes a drag of the list.
constexpr float kDragThreshold = 12;

}  // namespace

ScrollView* ScrollView::create() { return createObject<ScrollView>(); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    mInner = Layout::create();
    if (mInner == nullptr) return false;
    // The qualified call attaches the container to this node; the override would try to add it to
    // itself.
    Layout::addChild(mInner, 0, "");
    setClippingEnabled(true);
    setTouchEnabled(true);
    mWheel = EventListenerMouse::create();
    mWheel->onScroll = [this](EventMouse* event) { onWheel(event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mWheel.get(), this);
    return true;
}

void ScrollView::onWheel(EventMouse* event) {
    // Only the list under the pointer, and only while it is shown.
    for (const Node* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return;
    }
    if (!hitTest(event->getLocation())) return;
    scrollBy(-event->getScrollY() * kWheelStep);
    event->stopPropagation();
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    mInner->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // The container has to stay, since the other methods use it without a check.
    if (child == mInner) return;
    mInner->removeChild(child, cleanup);
}

void ScrollView::removeAllChildren() { mInner->removeAllChildren(); }

const std::vector<Node*>& ScrollView::getChildren() const { return mInner->getChildren(); }

Node* ScrollView::getChildByName(const std::string& name) const { return mInner->getChildByName(name); }

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // The size may be set before init has made the container. Resizing also returns the list to
    // its top, and a smaller window does not shrink the container.
    if (mInner) setInnerContainerSize(mInner->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    // The inner container is never smaller than the window onto it; it starts scrolled to its top.
    const Size own = getContentSize();
    mInner->setContentSize({std::max(size.width, own.width), std::max(size.height, own.height)});
    jumpToTop();
}

Size ScrollView::getInnerContainerSize() const { return mInner->getContentSize(); }

void ScrollView::jumpToPercentVertical(float percent) {
    const float range = mInner->getContentSize().height - getContentSize().height;
    const float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    // With a window of 400 and a container of 1000 the range is 600, so 25 percent puts y at -450
    // and getScrollOffset then gives 150.
    mInner->setPosition(0, -range + range * p);
}

float ScrollView::getScrollOffset() const {
    const float range = mInner->getContentSize().height - getContentSize().height;
    return mInner->getPositionY() + range;
}

void ScrollView::clampInner() {
    const float range = mInner->getContentSize().height - getContentSize().height;
    // std::clamp needs its lower bound at or below 0; setInnerContainerSize ensures that by making
    // the container at least as tall as the window.
    mInner->setPositionY(std::clamp(mInner->getPositionY(), -range, 0.f));
}

void ScrollView::scrollBy(float dy) {
    mInner->setPositionY(mInner->getPositionY() + dy);
    clampInner();
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    mDragging = false;
    mChildTouch = false;
    return Layout::onTouchBegan(touch, event);
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    // A touch on the list itself scrolls from its first move, with no threshold.
    scrollBy(touch->getDelta().y);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    mDragging = false;
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    mDragging = false;
}

bool ScrollView::interceptChildTouch(Widget* child, Touch* touch, Widget::TouchEventType type) {
    switch (type) {
        case Widget::TouchEventType::Began:
            mDragging = false;
            mChildTouch = true;
            return false;
        case Widget::TouchEventType::Moved:
            // Only vertical travel from the start counts, and it must exceed the threshold: from y
            // 100, 112 is still a press and 113 a drag. Once set, the drag lasts until the touch
            // ends, even if the finger returns.
            if (!mDragging && std::abs(touch->getLocation().y - touch->getStartLocation().y) > kDragThreshold) {
                mDragging = true;
                child->cancelPress();
            }
            if (mDragging) scrollBy(touch->getDelta().y);
            return mDragging;
        case Widget::TouchEventType::Ended:
        case Widget::TouchEventType::Canceled:
            mChildTouch = false;
            mDragging = false;
            return false;
    }
    return false;
}

}  // namespace engine::ui
