#pragma once

#include "engine/EventListener.h"
#include "engine/ui/Layout.h"

namespace engine {
namespace ui {

// A clipped window onto a larger inner container that the player drags vertically, or scrolls with the
// mouse wheel over it (kWheelStep a notch). Children added to the scroll view live in the inner
// container. A touch that starts on a child widget and then moves beyond a small threshold becomes a drag
// of the list and no longer clicks the child.
class ScrollView : public Layout {
public:
    static ScrollView* create();
    bool init() override;

    Layout* getInnerContainer() const { return mInner; }
    void setInnerContainerSize(const Size& size);
    Size getInnerContainerSize() const;
    // 0 shows the top of the inner container, 100 its bottom.
    void jumpToPercentVertical(float percent);
    void jumpToTop() { jumpToPercentVertical(0); }
    void jumpToBottom() { jumpToPercentVertical(100); }
    // How far the inner container is scrolled down from its top, in points.
    float getScrollOffset() const;
    // Moves the inner container up by dy points (down for a negative dy), stopping at either end.
    void scrollBy(float dy);

    void addChild(Node* child, int localZOrder, const std::string& name) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    const std::vector<Node*>& getChildren() const override;
    Node* getChildByName(const std::string& name) const override;
    void setContentSize(const Size& size) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    // A child widget's touch passes through here; returns true once the drag has taken it over.
    bool interceptChildTouch(Widget* child, Touch* touch, Widget::TouchEventType type);

    // How far one notch of the wheel moves the list, in points.
    static constexpr float kWheelStep = 90;

private:
    void clampInner();
    void onWheel(EventMouse* event);

    Layout* mInner = nullptr;  // child
    RefPtr<EventListenerMouse> mWheel;
    bool mDragging = false;
    bool mChildTouch = false;
};

}  // namespace ui
}  // namespace engine
