#pragma once

#include "engine/Node.h"

#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace engine {
class Action;
class EventListenerCustom;
}  // namespace engine

// An invisible node holding one animation of a script, its target and when it plays: every time the
// screen enters the stage (0), when the screen starts to leave (1), on the custom event "animation" with
// its name (2), or once when loaded (3). It lives as a child of the node the script was loaded on.
class WAnimationController : public engine::Node {
public:
    enum Trigger { OnEnter = 0, OnExit = 1, Named = 2, Instant = 3 };

    static WAnimationController* create();
    WAnimationController();
    ~WAnimationController() override;

    // Reads one controller element; false when its target node is not found.
    bool loadFromXml(const tinyxml2::XMLElement* element);

    void onEnter() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    Trigger getTrigger() const { return static_cast<Trigger>(mTrigger); }
    const std::string& getAnimationName() const { return mName; }
    engine::Node* getTarget() const { return mTarget; }
    engine::Action* getAction() const { return mAction.get(); }

private:
    void play();

    engine::RefPtr<engine::Action> mAction;
    engine::Node* mTarget = nullptr;
    int mTrigger = Named;
    engine::RefPtr<engine::EventListenerCustom> mListener;
    std::string mName;
    bool mListening = false;
};
