#pragma once

#include "engine/Ref.h"

#include <memory>
#include <utility>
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
    // True while it counts frame time down (a delay before taps count), which needs every frame to pass.
    virtual bool isCounting() const { return false; }

    WTutorialManager* mManager = nullptr;
};

// Runs the tutorials on screen; every tutorial hangs its overlay on the manager's root node.
class WTutorialManager {
public:
    ~WTutorialManager();

    // Every frame, whether or not the current scene is paused.
    void update(float dt);
    // Whether a running tutorial counts frame time down (WTutorial::isCounting).
    bool isCounting() const;
    // Ends every running tutorial, then makes node the root for the next ones.
    void changeRoot(engine::Node* node);
    engine::Node* getRoot() const { return mRoot.get(); }
    void clearTutorials();
    // Starts a tutorial of kind T on root: ends the running ones, makes root the root, makes the tutorial
    // this manager's, then runs its init(args...), which may already hang its overlay on the root.
    template <class T, class... Args>
    T* start(engine::Node* root, Args&&... args) {
        changeRoot(root);
        auto tutorial = std::make_unique<T>();
        T* started = tutorial.get();
        addTutorial(std::move(tutorial));
        started->init(std::forward<Args>(args)...);
        return started;
    }
    void addTutorial(std::unique_ptr<WTutorial> tutorial);
    std::vector<WTutorial*> getTutorials() const;

private:
    std::vector<std::unique_ptr<WTutorial>> mTutorials;
    engine::RefPtr<engine::Node> mRoot;  // held: a dialog given as root may close before the next change
};
