#pragma once

#include "engine/Ref.h"

#include <vector>

namespace engine {
class Node;
}

class WTutorialManager;

// A guided overlay that runs frame by frame until it ends itself or the manager clears it.
class WTutorial {
public:
    virtual ~WTutorial() = default;
    virtual void update(float dt) = 0;

    WTutorialManager* mManager = nullptr;
};

// Runs the tutorials on screen; every tutorial hangs its overlay on the manager's root node.
class WTutorialManager {
public:
    ~WTutorialManager();

    // Every frame, whether or not the current scene is paused.
    void update(float dt);
    // Ends every running tutorial, then makes node the root for the next ones.
    void changeRoot(engine::Node* node);
    engine::Node* getRoot() const { return mRoot.get(); }
    void clearTutorials();
    // Takes ownership of a tutorial that has just been created for this manager.
    void addTutorial(WTutorial* tutorial);
    const std::vector<WTutorial*>& getTutorials() const { return mTutorials; }

private:
    std::vector<WTutorial*> mTutorials;
    engine::RefPtr<engine::Node> mRoot;  // held: a dialog given as root may close before the next change
};
