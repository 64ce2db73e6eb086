/*
 * Ties one parsed animation to a target node and starts it when its trigger comes. It must be
 * added to its parent before loading, because the target is looked up from there. The stage
 * callbacks then start the animation or register for the named event.
 */
#include "screens/WAnimationController.h"

#include "core/WUtils.h"
#include "screens/WAnimationParser.h"

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"

#include <tinyxml2.h>

using namespace engine;

WAnimationController* WAnimationController::create() { return createObject<WAnimationController>(); }

WAnimationController::WAnimationController() {
    // Only created here; onEnter() registers it. The callback captures this, so it must be
    // unregistered before the controller dies.
    mListener = EventListenerCustom::create("animation", [this](EventCustom* event) {
        const auto* name = static_cast<const char*>(event->getUserData());
        if (mTrigger == Named && name != nullptr && mName == name) play();
    });
}

WAnimationController::~WAnimationController() {
    if (mListening) Director::getInstance()->getEventDispatcher()->removeEventListener(mListener.get());
}

bool WAnimationController::loadFromXml(const tinyxml2::XMLElement* element) {
    const std::string nodeName = WUtils::xmlToString(element, "node", "");
    mTarget = nodeName.empty() ? getParent() : WUtils::getChildByNameRecursevly(getParent(), nodeName);
    if (mTarget == nullptr) return false;
    // Only the first child element is read. If it gives no action, loading still succeeds and the
    // controller does nothing.
    mAction = WAnimationParser::parse(element->FirstChildElement());
    const std::string type = WUtils::xmlToString(element, "type", "onEnter");
    if (type == "onEnter")
        mTrigger = OnEnter;
    else if (type == "onExit")
        mTrigger = OnExit;
    else if (type == "instant")
        mTrigger = Instant;
    else {
        // Any other text is taken as an event name, so a misspelled "onEnter" waits for an event
        // of that name.
        mTrigger = Named;
        mName = type;
    }
    if (mTrigger == Instant && mAction) mTarget->runAction(mAction.get());
    return true;
}

void WAnimationController::play() {
    // From the start again: a run still going (or left paused when the screen went) is dropped first.
    if (!mAction || mTarget == nullptr) return;
    mTarget->stopAction(mAction.get());
    mTarget->runAction(mAction.get());
}

void WAnimationController::onEnter() {
    Node::onEnter();
    if (!mAction) return;
    if (mTrigger == OnEnter) play();
    // The flag keeps a repeated enter from registering the listener twice.
    if (mTrigger == Named && !mListening) {
        // At a fixed priority, so it still hears the event while its screen is paused under a dialog.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(mListener.get(), 1);
        mListening = true;
    }
}

void WAnimationController::onExitTransitionDidStart() {
    Node::onExitTransitionDidStart();
    // Runs when the transition begins, while the screen can still be seen.
    if (mTrigger == OnExit) play();
}

void WAnimationController::onExit() {
    if (mListening) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(mListener.get());
        mListening = false;
    }
    Node::onExit();
}
