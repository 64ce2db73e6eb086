/*
 * Keeps the running tutorials in a list, updates them each frame and deletes them itself; the
 * destructor and changeRoot both end them through clearTutorials.
 */
#include "menus/WTutorialManager.h"

#include "engine/Node.h"

WTutorialManager::~WTutorialManager() { clearTutorials(); }

void WTutorialManager::update(float dt) {
    // By index: a tutorial may start another one while it runs.
    for (std::size_t i = 0; i < mTutorials.size(); ++i) mTutorials[i]->update(dt);
}

void WTutorialManager::changeRoot(engine::Node* node) {
    clearTutorials();
    mRoot = node;
}

void WTutorialManager::clearTutorials() {
    std::vector<WTutorial*> tutorials;
    // Emptied before the deletes, so a tutorial's destructor that reaches back here finds no
    // half-deleted list.
    tutorials.swap(mTutorials);
    for (WTutorial* t : tutorials) delete t;
}

void WTutorialManager::addTutorial(WTutorial* tutorial) {
    tutorial->mManager = this;
    mTutorials.push_back(tutorial);
}
