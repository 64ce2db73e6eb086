#pragma once

#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;

// A node of the scene tree: a transform, a place among its siblings, visibility, opacity and colour,
// stage life-cycle hooks, per-frame updates and the actions that run on it.
//
// Ownership: a parent holds one reference on each child; a child points back at its parent with a raw
// pointer. Children are kept sorted by local z-order, equal z-orders in the order they were added; that
// order is both the drawing order and the "child order" of lookups by name. A node is "running" while it
// is part of the running scene (between onEnter and onExit); its updates, actions and event listeners
// only run while it is running and not paused.
class Node : public Ref {
public:
    static Node* create();
    virtual bool init();

    // --- Transform -----------------------------------------------------------------------------
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    void setPositionX(float x) { setPosition(Vec2{x, mPosition.y}); }
    void setPositionY(float y) { setPosition(Vec2{mPosition.x, y}); }
    Vec2 getPosition() const { return mPosition; }
    float getPositionX() const { return mPosition.x; }
    float getPositionY() const { return mPosition.y; }

    // The point of the content box, in fractions of its size, that sits at the position and that
    // rotation and scale turn around.
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return mAnchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the position places the content box's corner while rotation and scale still turn
    // around the anchor (layers and scenes work this way).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return mIgnoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return mContentSize; }

    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY);
    // The x scale; nodes scaled unevenly are asked for each axis.
    float getScale() const { return mScaleX; }
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }

    // Clockwise, in degrees.
    void setRotation(float degrees);
    float getRotation() const { return mRotation; }

    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
    Vec2 convertToWorldSpace(Vec2 nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
    // The content box in the parent's coordinates.
    Rect getBoundingBox() const;

    // --- Tree ----------------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    // Every way of adding a child ends here; the child must not have a parent yet.
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Cleanup stops the child's actions and scheduled calls, and those of its subtree.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);

    virtual const std::vector<Node*>& getChildren() const { return mChildren; }
    std::size_t getChildrenCount() const { return getChildren().size(); }
    Node* getParent() const { return mParent; }
    // The first direct child with this name in child order, or null.
    virtual Node* getChildByName(const std::string& name) const;
    // The first node of the subtree, this one included, for which match is true, looking breadth-first:
    // this node, its children in child order, then theirs; null when none is.
    Node* findBreadthFirst(const std::function<bool(Node*)>& match);
    // Calls visit on every node of the subtree in that order; a node's children are read after its visit.
    void forEachBreadthFirst(const std::function<void(Node*)>& visit);
    // The first node called name below this one, breadth-first; this node's own name is not compared.
    Node* findDescendantByName(const std::string& name);
    void setName(const std::string& name) { mName = name; }
    const std::string& getName() const { return mName; }
    void setTag(int tag) { mTag = tag; }
    int getTag() const { return mTag; }
    // The layout file this node is the root of (set by layout::load); empty for nodes no layout made.
    void setLayoutFile(const std::string& path) { mLayoutFile = path; }
    const std::string& getLayoutFile() const { return mLayoutFile; }

    void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return mLocalZOrder; }

    // --- Look ----------------------------------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return mVisible; }

    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return mOpacity; }
    // The opacity drawn: own opacity times that of every ancestor up the unbroken chain of parents
    // that cascade their opacity.
    std::uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return mCascadeOpacity; }

    virtual void setColor(Color3B color);
    Color3B getColor() const { return mColor; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return mCascadeColor; }

    // --- Stage life cycle ----------------------------------------------------------------------
    // Entering the stage resumes the node's updates, actions and listeners; leaving pauses them.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the actions and scheduled calls of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return mRunning; }

    // --- Scheduling ----------------------------------------------------------------------------
    // Calls update(dt) every frame; lower priorities run first.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    // Calls update(dt) in every frame that comes for other work, without asking for frames of its own
    // (Scheduler::Pace::Lazy): for updates that only follow what input, actions or timers changed.
    void scheduleLazyUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Calls callback every interval seconds (every frame for 0) until unscheduled by key.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    // Calls callback once after delay seconds.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();

    // Pauses this node's own updates, actions and event listeners (not its children's).
    void pause();
    void resume();

    // --- Actions -------------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- Drawing -------------------------------------------------------------------------------
    // Draws the subtree: children below z-order 0, this node, then the others.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity,
                       Color3B parentColor);
    // Draws this node alone with its node-to-world transform.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);
    // Appends the nodes of the subtree in drawing order, hidden ones included (orders event listeners).
    virtual void collectDrawOrder(std::vector<Node*>& out);

    Node();

protected:
    ~Node() override;

    // The colour and opacity this node was last drawn with, cascading included.
    Color4B getDrawColor() const { return mDrawColor; }
    std::uint8_t displayedOpacityUnder(std::uint8_t parentOpacity) const;
    Color3B displayedColorUnder(Color3B parentColor) const;
    // Tells the director that what this node draws changed, so the next frame is drawn. Every setter of
    // something drawn calls it when the value really changes; subclasses with a look of their own too.
    static void lookChanged();
    // The same, for a change of the tree's shape.
    static void treeChanged();

private:
    void insertChild(Node* child);
    void detachChild(Node* child, bool cleanup);
    void markTransformDirty() { mTransformDirty = true; }

    Node* mParent = nullptr;
    std::vector<Node*> mChildren;  // each retained
    std::string mName;
    std::string mLayoutFile;
    int mTag = -1;
    int mLocalZOrder = 0;

    Vec2 mPosition;
    Vec2 mAnchorPoint;
    Size mContentSize;
    float mScaleX = 1;
    float mScaleY = 1;
    float mRotation = 0;
    bool mIgnoreAnchorPointForPosition = false;
    mutable bool mTransformDirty = true;
    mutable AffineTransform mTransform;

    bool mVisible = true;
    std::uint8_t mOpacity = 255;
    Color3B mColor;
    bool mCascadeOpacity = false;
    bool mCascadeColor = false;

    Color4B mDrawColor;
    bool mRunning = false;
};

}  // namespace engine
