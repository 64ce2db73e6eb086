#pragma once

#include "engine/Node.h"

#include <functional>

namespace engine {

class EventListenerTouchOneByOne;
class Touch;
class Event;

namespace ui {

// Base of the interactive widgets. A touch-enabled widget claims a touch that begins inside its content
// box (and inside every clipping ancestor) while it is visible and enabled, shows itself pressed while
// the finger stays on it, and reports a click when the touch ends on it.
class Widget : public Node {
public:
    enum class TouchEventType { Began, Moved, Ended, Canceled };
    using ClickCallback = std::function<void(Ref*)>;
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;

    Widget();
    ~Widget() override;
    static Widget* create();
    bool init() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return mTouchEnabled; }
    // A disabled widget takes no touches and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    void setBright(bool bright);
    bool isHighlighted() const { return mHighlighted; }
    void setHighlighted(bool highlighted);
    void setSwallowTouches(bool swallow);

    void addClickEventListener(ClickCallback callback) { mClickCallback = std::move(callback); }
    void addTouchEventListener(TouchCallback callback) { mTouchCallback = std::move(callback); }

    // When set, the widget's size is always that of what it shows (its picture or its text) and a size
    // given to it is kept aside; otherwise the given size holds and the look is fitted into it.
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return mIgnoreSize; }
    void setContentSize(const Size& size) override;

    // True when the world point lies in the content box and in every clipping ancestor.
    virtual bool hitTest(Vec2 worldPoint) const;

    // Touch hooks; subclasses may extend them (a scroll view watches its children's touches).
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // Ends a press without a click (a scroll view takes the touch over).
    void cancelPress();

protected:
    virtual void pushDownEvent();
    virtual void moveEvent();
    // The touch ended on the widget: the click.
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // The natural size of what the widget shows.
    virtual Size getVirtualRendererSize() const { return mCustomSize; }
    // Subclasses fit their look into the content size here.
    virtual void onSizeChanged() {}
    // To be called when the natural size of the look changed.
    void updateContentSizeFromRenderer();
    void refreshPressState();

private:
    bool isInsideClippingAncestors(Vec2 worldPoint) const;
    class ScrollView* findScrollingParent() const;

    bool mTouchEnabled = false;
    bool mEnabled = true;
    bool mBright = true;
    bool mHighlighted = false;
    bool mPressCancelled = false;
    bool mIgnoreSize = false;
    bool mSwallow = true;
    Size mCustomSize;
    RefPtr<EventListenerTouchOneByOne> mTouchListener;
    ClickCallback mClickCallback;
    TouchCallback mTouchCallback;
};

}  // namespace ui
}  // namespace engine
