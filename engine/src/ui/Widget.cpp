/*
 * Gives nodes touch input, press states and a choice between natural and custom size. A touch that
 * hits an enabled, visible widget highlights it, is reported to the nearest scroll view above, and
 * ends as a click or a cancel. Subclasses supply the looks through the onPressStateChanged methods
 * and the layout through onSizeChanged. mHighlighted follows the finger, while mPressCancelled
 * marks a press that a scroll view has taken over.
 */
#include "engine/ui/Widget.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

Widget::Widget() = default;
Widget::~Widget() = default;

Widget* Widget::create() { return createObject<Widget>(); }

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == mTouchEnabled) return;
    mTouchEnabled = enabled;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        // Taken out of the dispatcher before the reference is dropped; its callbacks hold a plain
        // pointer to this widget.
        dispatcher->removeEventListener(mTouchListener.get());
        mTouchListener.reset();
        return;
    }
    mTouchListener = EventListenerTouchOneByOne::create();
    mTouchListener->setSwallowTouches(mSwallow);
    mTouchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    mTouchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    mTouchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    mTouchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(mTouchListener.get(), this);
}

void Widget::setSwallowTouches(bool swallow) {
    mSwallow = swallow;
    if (mTouchListener) mTouchListener->setSwallowTouches(swallow);
}

// Changes both input and look. setBright alone changes only the look, since onTouchBegan tests
// mEnabled.
void Widget::setEnabled(bool enabled) {
    mEnabled = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    mBright = bright;
    refreshPressState();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == mHighlighted) return;
    mHighlighted = highlighted;
    refreshPressState();
}

// The disabled look wins over the highlight, so a widget dimmed while held does not look pressed.
void Widget::refreshPressState() {
    if (!mBright)
        onPressStateChangedToDisabled();
    else if (mHighlighted)
        onPressStateChangedToPressed();
    else
        onPressStateChangedToNormal();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    mIgnoreSize = ignore;
    // Applies the last requested size again, so turning the option off brings back a custom size
    // that was set while it was on.
    setContentSize(mCustomSize);
}

void Widget::setContentSize(const Size& size) {
    mCustomSize = size;
    Node::setContentSize(mIgnoreSize ? getVirtualRendererSize() : size);
    onSizeChanged();
}

// For a changed picture or text. mCustomSize is left alone, and onSizeChanged runs even at the
// same size because the new content may need another scale.
void Widget::updateContentSizeFromRenderer() {
    if (mIgnoreSize) Node::setContentSize(getVirtualRendererSize());
    onSizeChanged();
}

// A child scrolled out of a clipping layout still has its own area, so every clipping ancestor
// must contain the point as well, each tested in its own space.
bool Widget::isInsideClippingAncestors(Vec2 worldPoint) const {
    for (const Node* p = getParent(); p != nullptr; p = p->getParent()) {
        auto* layout = dynamic_cast<const Layout*>(p);
        if (layout && layout->isClippingEnabled()) {
            const Vec2 local = layout->convertToNodeSpace(worldPoint);
            const Size size = layout->getContentSize();
            if (!Rect(0, 0, size.width, size.height).containsPoint(local)) return false;
        }
    }
    return true;
}

bool Widget::hitTest(Vec2 worldPoint) const {
    // Squashed flat (scale 0) there is nothing to touch, and no inverse to map the point with.
    const AffineTransform toWorld = getNodeToWorldTransform();
    // The determinant is zero when an axis is scaled to 0: a scale of (0, 1) gives 0 * 1 - 0 * 0.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return false;
    const Vec2 local = toWorld.inverse().apply(worldPoint);
    const Size size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local) && isInsideClippingAncestors(worldPoint);
}

// Starts at the parent, so a scroll view does not find itself, and nested ones report to the
// nearest outer one.
ScrollView* Widget::findScrollingParent() const {
    for (Node* p = getParent(); p != nullptr; p = p->getParent()) {
        if (auto* scroll = dynamic_cast<ScrollView*>(p)) return scroll;
    }
    return nullptr;
}

namespace {

bool shownWithAncestors(const Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace

bool Widget::onTouchBegan(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);  // a handler may take the widget off the tree
    // Cleared before the hit test, so a press cancelled earlier cannot affect this touch.
    mPressCancelled = false;
    if (!mEnabled || !shownWithAncestors(this) || !hitTest(touch->getLocation())) return false;
    setHighlighted(true);
    // Told before the callback runs, so the scroll view has left any old drag by the time the
    // handler acts.
    if (ScrollView* scroll = findScrollingParent()) scroll->interceptChildTouch(this, touch, TouchEventType::Began);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    // The scroll view hears every move, also after it cancelled the press, so the drag goes on.
    if (ScrollView* scroll = findScrollingParent()) {
        if (scroll->interceptChildTouch(this, touch, TouchEventType::Moved)) return;
    }
    if (mPressCancelled) return;
    // Sliding off drops the highlight and sliding back restores it; onTouchEnded uses that to tell
    // a click from a cancel.
    setHighlighted(hitTest(touch->getLocation()));
    moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    if (ScrollView* scroll = findScrollingParent()) scroll->interceptChildTouch(this, touch, TouchEventType::Ended);
    // cancelPress() has already sent the cancel event, so the release sends nothing more.
    if (mPressCancelled) {
        mPressCancelled = false;
        return;
    }
    // Disabled while held: the touch no longer counts.
    const bool clicked = mHighlighted && mEnabled;
    // Comes after clicked is read, as it clears the flag that clicked depends on.
    setHighlighted(false);
    if (clicked)
        releaseUpEvent();
    else
        cancelUpEvent();
}

void Widget::onTouchCancelled(Touch*, Event*) {
    RefPtr<Widget> keep(this);
    setHighlighted(false);
    cancelUpEvent();
}

// Ends the press while the finger is still down. The flag stays set until the touch ends or a new
// one begins, so repeated calls send a single cancel event.
void Widget::cancelPress() {
    if (mPressCancelled) return;
    mPressCancelled = true;
    setHighlighted(false);
    cancelUpEvent();
}

void Widget::pushDownEvent() {
    if (mTouchCallback) mTouchCallback(this, TouchEventType::Began);
}

void Widget::moveEvent() {
    if (mTouchCallback) mTouchCallback(this, TouchEventType::Moved);
}

void Widget::releaseUpEvent() {
    // Copies: the callback may replace the handlers or release the widget's last owner.
    TouchCallback touch = mTouchCallback;
    ClickCallback click = mClickCallback;
    // The touch handler hears of the release before the click handler does. The click copy still
    // runs if the first handler replaces or clears mClickCallback.
    if (touch) touch(this, TouchEventType::Ended);
    if (click) click(this);
}

void Widget::cancelUpEvent() {
    if (mTouchCallback) mTouchCallback(this, TouchEventType::Canceled);
}

}  // namespace engine::ui
