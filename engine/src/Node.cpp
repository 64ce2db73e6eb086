/*
 * Keeps a tree of nodes and carries the stage life cycle, drawing, opacity and colour down through
 * it. A parent holds a reference to its children and keeps them sorted by z-order, which drawing
 * and lookups rely on. Entering and leaving the stage switch mRunning and resume or pause what the
 * scheduler, action manager and event dispatcher hold for the node. Changes of look or structure
 * are reported to the Director. Life cycle walks go over retained snapshots, since a hook may edit
 * the tree.
 */
#include "engine/Node.h"

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scheduler.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace engine {

namespace {

const std::string kUpdateKey = "__update";

// The children of a node, each retained, so a hook that edits the tree cannot free one under the walk;
// on the stack for the few children most nodes have, so that entering and leaving the stage allocates
// nothing for them.
class Snapshot {
public:
    // Exactly one of the two stores is filled; begin repeats the same size test to pick it.
    explicit Snapshot(const std::vector<Node*>& children) : mSize(children.size()) {
        if (mSize > kOnStack)
            mMore.assign(children.begin(), children.end());
        else
            std::copy(children.begin(), children.end(), mOnStack.begin());
    }
    const RefPtr<Node>* begin() const { return mSize > kOnStack ? mMore.data() : mOnStack.data(); }
    // Counted from mSize and not from the array's end: with 3 children, the 5 slots left over hold
    // null and must not be reached.
    const RefPtr<Node>* end() const { return begin() + mSize; }

private:
    static constexpr std::size_t kOnStack = 8;
    std::array<RefPtr<Node>, kOnStack> mOnStack;
    std::vector<RefPtr<Node>> mMore;
    std::size_t mSize;
};

}  // namespace

Node* Node::create() { return createObject<Node>(); }

Node::Node() = default;

Node::~Node() {
    Director* director = Director::getInstance();
    // Scheduled callbacks capture a bare `this`, so the node's entries have to be gone before its
    // memory is.
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    for (Node* child : mChildren) {
        // A child held elsewhere outlives this node and must not keep a pointer to it. The release
        // matches the retain in addChild.
        child->mParent = nullptr;
        child->release();
    }
}

bool Node::init() { return true; }

// --- Transform ----------------------------------------------------------------------------------

void Node::lookChanged() { Director::getInstance()->markSceneChanged(); }

// A change in the list of children or its order also changes the picture, so both marks are set.
void Node::treeChanged() {
    Director* director = Director::getInstance();
    director->markSceneChanged();
    director->noteTreeChanged();
}

void Node::setPosition(Vec2 position) {
    // Setting the same value again keeps the cached transform and does not mark the scene as
    // changed; the other setters here follow the same pattern.
    if (position == mPosition) return;
    mPosition = position;
    markTransformDirty();
    lookChanged();
}

void Node::setAnchorPoint(Vec2 anchor) {
    if (anchor == mAnchorPoint) return;
    mAnchorPoint = anchor;
    markTransformDirty();
    lookChanged();
}

// The anchor is a fraction of the content size: (0.5, 0.5) on a 200 × 100 node gives (100, 50).
Vec2 Node::getAnchorPointInPoints() const {
    return {mAnchorPoint.x * mContentSize.width, mAnchorPoint.y * mContentSize.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == mIgnoreAnchorPointForPosition) return;
    mIgnoreAnchorPointForPosition = ignore;
    markTransformDirty();
    lookChanged();
}

void Node::setContentSize(const Size& size) {
    if (size == mContentSize) return;
    mContentSize = size;
    // The transform depends on the anchor in points, which moves with the size.
    markTransformDirty();
    lookChanged();
}

void Node::setScale(float scaleX, float scaleY) {
    if (scaleX == mScaleX && scaleY == mScaleY) return;
    mScaleX = scaleX;
    mScaleY = scaleY;
    markTransformDirty();
    lookChanged();
}

void Node::setRotation(float degrees) {
    if (degrees == mRotation) return;
    mRotation = degrees;
    markTransformDirty();
    lookChanged();
}

// Rebuilt only when a setter has marked it dirty, so whatever feeds it must call
// markTransformDirty. The product applies from right to left: the anchor goes to the origin, then
// scale, rotation and the move to the position. For a 100 × 50 node at (10, 20) with a centred
// anchor, no scale and no rotation, its own (0, 0) lands at (-40, -5); when the anchor is ignored
// for the position, it lands at (10, 20).
const AffineTransform& Node::getNodeToParentTransform() const {
    if (mTransformDirty) {
        const Vec2 anchor = getAnchorPointInPoints();
        Vec2 origin = mPosition;
        if (mIgnoreAnchorPointForPosition) origin += anchor;
        mTransform = AffineTransform::translation(origin.x, origin.y) * AffineTransform::rotation(mRotation) *
                     AffineTransform::scale(mScaleX, mScaleY) * AffineTransform::translation(-anchor.x, -anchor.y);
        mTransformDirty = false;
    }
    return mTransform;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor multiplies on the left, so its transform applies after those of the nodes
    // below it.
    for (const Node* p = mParent; p != nullptr; p = p->mParent) t = p->getNodeToParentTransform() * t;
    return t;
}

// The box is in the parent's coordinates and covers this node's own content size, not its
// children.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect{0, 0, mContentSize.width, mContentSize.height});
}

// --- Tree ---------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps the z-order and name the child already has.
    if (child) addChild(child, child->mLocalZOrder, child->mName);
}

void Node::addChild(Node* child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->mName);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    assert(child != nullptr && child != this);
    assert(child->mParent == nullptr && "a node has one parent");
    // Repeats the asserts for builds that compile them out: a refused child is left unchanged.
    if (child == nullptr || child->mParent != nullptr || child == this) return;
    child->retain();
    // The z-order must be stored before insertChild, which finds the place from it.
    child->mLocalZOrder = localZOrder;
    child->mName = name;
    child->mParent = this;
    insertChild(child);
    treeChanged();
    // On a running parent the child enters at once, through both hooks in order. Otherwise it
    // waits for the parent's own onEnter.
    if (mRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Needs a list already sorted by z. Among siblings at 0, 0, 1 a new child at 0 goes in at index 2.
void Node::insertChild(Node* child) {
    // After every sibling of lower or equal z, so equal z-orders keep the order they were added in.
    auto at = std::upper_bound(mChildren.begin(), mChildren.end(), child->mLocalZOrder,
                               [](int z, const Node* n) { return z < n->mLocalZOrder; });
    mChildren.insert(at, child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->mParent != this) return;
    detachChild(child, cleanup);
}

// The hooks run while the child is still linked to its parent. Without cleanup its actions and
// callbacks are paused but kept, so it can be added again and carry on.
void Node::detachChild(Node* child, bool cleanup) {
    RefPtr<Node> keep(child);  // the exit hooks run on a live node
    // The child's own state decides: during this node's enter or exit walk a sibling may not have
    // entered yet, or may not have left yet.
    if (child->mRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Searched for only now, because the hooks may have changed the list. If one of them already
    // removed the child, nothing is found and its reference is not released twice.
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it != mChildren.end()) {
        mChildren.erase(it);
        child->mParent = nullptr;
        child->release();
        treeChanged();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent's reference may be the last, so a caller without one of its own must not use the
    // node afterwards.
    if (mParent) mParent->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    for (const RefPtr<Node>& child : Snapshot(mChildren)) {
        // The parent test skips children that a hook has already taken away. Children a hook adds
        // during the walk are not in the snapshot and stay.
        if (child->mParent == this) detachChild(child.get(), cleanup);
    }
}

Node* Node::getChildByName(const std::string& name) const {
    // Looks at direct children only; with equal names the one earliest in z-order wins.
    for (Node* child : mChildren) {
        if (child->mName == name) return child;
    }
    return nullptr;
}

namespace {

// The first node `depth` levels below node, in child order, for which match is true; reached tells
// whether any node lies that deep.
Node* matchAtDepth(Node* node, int depth, const std::function<bool(Node*)>& match, bool& reached) {
    if (depth == 0) {
        reached = true;
        return match(node) ? node : nullptr;
    }
    for (Node* child : node->getChildren()) {
        if (Node* found = matchAtDepth(child, depth - 1, match, reached)) return found;
    }
    return nullptr;
}

}  // namespace

Node* Node::findBreadthFirst(const std::function<bool(Node*)>& match) {
    // Depth after depth, each reached by a walk from here: a queue's order without a queue, so that a
    // lookup (a screen's, at every word) allocates nothing. The trees are shallow.
    for (int depth = 0;; ++depth) {
        bool reached = false;
        if (Node* found = matchAtDepth(this, depth, match, reached)) return found;
        // A pass that meets no node at its depth proves the tree has ended. For a root with two
        // leaves, depths 0 and 1 are tested and depth 2 ends the search. Upper levels are walked
        // again in each pass, but match runs on a node only at that node's own depth.
        if (!reached) return nullptr;
    }
}

// Never reporting a match makes the search go through the whole tree, this node first. No Snapshot
// is taken, so visit must leave the child lists alone.
void Node::forEachBreadthFirst(const std::function<void(Node*)>& visit) {
    findBreadthFirst([&visit](Node* node) {
        visit(node);
        return false;
    });
}

Node* Node::findDescendantByName(const std::string& name) {
    // The search starts at this node, so it has to be excluded by hand.
    return findBreadthFirst([this, &name](Node* node) { return node != this && node->getName() == name; });
}

void Node::setLocalZOrder(int localZOrder) {
    if (mParent == nullptr) {
        // Without a parent there is no list to sort; the value is used when the node is added
        // without a z-order of its own.
        mLocalZOrder = localZOrder;
        return;
    }
    auto& siblings = mParent->mChildren;
    // Taken out and put back so the list stays sorted for insertChild; the parent's reference
    // carries over, with no retain or release. The node lands after siblings of equal z even if
    // its z is unchanged: with A and B both at 0, setting A to 0 again gives B, A.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    mLocalZOrder = localZOrder;
    mParent->insertChild(this);
    treeChanged();
}

// --- Look ---------------------------------------------------------------------------------------

void Node::setVisible(bool visible) {
    if (visible == mVisible) return;
    mVisible = visible;
    lookChanged();
}

void Node::setOpacity(std::uint8_t opacity) {
    if (opacity == mOpacity) return;
    mOpacity = opacity;
    lookChanged();
}

// Decides what the children receive; this node's own opacity is not affected.
void Node::setCascadeOpacityEnabled(bool enabled) {
    if (enabled == mCascadeOpacity) return;
    mCascadeOpacity = enabled;
    lookChanged();
}

void Node::setColor(Color3B color) {
    if (color == mColor) return;
    mColor = color;
    lookChanged();
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (enabled == mCascadeColor) return;
    mCascadeColor = enabled;
    lookChanged();
}

// Full opacity is 255, and the division rounds down: 128 under 128 gives 16384 / 255 = 64.
std::uint8_t Node::displayedOpacityUnder(std::uint8_t parentOpacity) const {
    return static_cast<std::uint8_t>(mOpacity * parentOpacity / 255);
}

Color3B Node::displayedColorUnder(Color3B parentColor) const {
    return {static_cast<std::uint8_t>(mColor.r * parentColor.r / 255),
            static_cast<std::uint8_t>(mColor.g * parentColor.g / 255),
            static_cast<std::uint8_t>(mColor.b * parentColor.b / 255)};
}

std::uint8_t Node::getDisplayedOpacity() const {
    // Climbs for as long as parents cascade; one that does not counts as fully opaque, whatever
    // its own opacity. This must agree with what visit passes down.
    const std::uint8_t parent =
        (mParent && mParent->mCascadeOpacity) ? mParent->getDisplayedOpacity() : std::uint8_t{255};
    return displayedOpacityUnder(parent);
}

Color3B Node::getDisplayedColor() const {
    const Color3B parent = (mParent && mParent->mCascadeColor) ? mParent->getDisplayedColor() : Color3B::white();
    return displayedColorUnder(parent);
}

// --- Stage life cycle ---------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are walked, so a child that a hook adds here enters through
    // addChild. The test on the child's mRunning keeps one that has already entered from entering
    // twice.
    mRunning = true;
    resume();
    for (const RefPtr<Node>& child : Snapshot(mChildren)) {
        if (child->mParent == this && !child->mRunning) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    for (const RefPtr<Node>& child : Snapshot(mChildren)) {
        if (child->mParent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    for (const RefPtr<Node>& child : Snapshot(mChildren)) {
        if (child->mParent == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    pause();
    // Cleared before the children leave, so a child that an exit hook adds to this node does not
    // enter the stage.
    mRunning = false;
    for (const RefPtr<Node>& child : Snapshot(mChildren)) {
        if (child->mParent == this && child->mRunning) child->onExit();
    }
}

// Drops actions and callbacks for the whole subtree, where onExit only pauses them. The children
// stay attached.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (const RefPtr<Node>& child : Snapshot(mChildren)) child->cleanup();
}

// --- Scheduling ---------------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // Kept alive for the call: an update may take its own node off the tree.
    Director::getInstance()->getScheduler()->scheduleUpdate(this, priority, !mRunning, [this](float dt) {
        RefPtr<Node> keep(this);
        update(dt);
    });
}

// Differs from scheduleUpdateWithPriority in its pace and its fixed priority of 0.
void Node::scheduleLazyUpdate() {
    Director::getInstance()->getScheduler()->scheduleUpdate(
        this, 0, !mRunning,
        [this](float dt) {
            RefPtr<Node> keep(this);
            update(dt);
        },
        Scheduler::Pace::Lazy);
}

void Node::unscheduleUpdate() { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

// The node is retained only while the callback runs, not while it is scheduled, so a schedule
// alone does not keep a node alive; the destructor removes the entry.
void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(this, key, interval, -1, 0, !mRunning,
                                                      [this, callback = std::move(callback)](float dt) {
                                                          RefPtr<Node> keep(this);
                                                          callback(dt);
                                                      });
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // Where schedule passes -1 for endless repeats and no delay, this passes no repeats and the
    // delay, for a single call.
    Director::getInstance()->getScheduler()->schedule(this, key, 0, 0, delay, !mRunning,
                                                      [this, callback = std::move(callback)](float dt) {
                                                          RefPtr<Node> keep(this);
                                                          callback(dt);
                                                      });
}

void Node::unschedule(const std::string& key) { Director::getInstance()->getScheduler()->unschedule(this, key); }

void Node::unscheduleAllCallbacks() { Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

// Touches this node's entries only; the children are reached by the walks in onEnter and onExit.
// mRunning does not change, so a node paused by hand stays on stage and is still drawn.
void Node::pause() {
    Director* director = Director::getInstance();
    director->getScheduler()->pauseTarget(this);
    director->getActionManager()->pauseTarget(this);
    director->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    Director* director = Director::getInstance();
    director->getScheduler()->resumeTarget(this);
    director->getActionManager()->resumeTarget(this);
    director->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- Actions ------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    Director* director = Director::getInstance();
    // A paused node's first action must wait too; the action manager knows no pause without actions.
    const bool paused = !mRunning || director->getScheduler()->isTargetPaused(this);
    if (action) director->getActionManager()->addAction(action, this, paused);
    // Handed back so calls can be chained; a null action adds nothing and comes back as null.
    return action;
}

void Node::stopAction(Action* action) { Director::getInstance()->getActionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager()->removeActionByTag(tag, this); }

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- Drawing ------------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity,
                 Color3B parentColor) {
    // A hidden node hides its whole subtree, whatever the children's own flags say.
    if (!mVisible) return;
    const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    // Stored before draw runs, since draw overrides read it through getDrawColor.
    mDrawColor = Color4B(displayedColorUnder(parentColor), displayedOpacityUnder(parentOpacity));
    const std::uint8_t childOpacity = mCascadeOpacity ? mDrawColor.a : std::uint8_t{255};
    const Color3B childColor = mCascadeColor ? mDrawColor.rgb() : Color3B::white();
    std::size_t i = 0;
    // Relies on the sorted list: with children at -1, 0 and 2, the first is drawn behind this node
    // and the other two over it. The index carries on into the second loop, so no child is drawn
    // twice.
    for (; i < mChildren.size() && mChildren[i]->mLocalZOrder < 0; ++i)
        mChildren[i]->visit(renderer, toWorld, childOpacity, childColor);
    draw(renderer, toWorld);
    for (; i < mChildren.size(); ++i) mChildren[i]->visit(renderer, toWorld, childOpacity, childColor);
}

void Node::draw(Renderer&, const AffineTransform&) {}

// Follows the same order as visit and must change along with it; nodes later in the list are drawn
// over earlier ones. Hidden nodes are listed too, as mVisible is not tested here.
void Node::collectDrawOrder(std::vector<Node*>& out) {
    std::size_t i = 0;
    for (; i < mChildren.size() && mChildren[i]->mLocalZOrder < 0; ++i) mChildren[i]->collectDrawOrder(out);
    out.push_back(this);
    for (; i < mChildren.size(); ++i) mChildren[i]->collectDrawOrder(out);
}

}  // namespace engine
