#include "screens/WTutorialManager.h"

#include "engine/Node.h"

WTutorialManager::~WTutorialManager() { clearTutorials(); }

void WTutorialManager::update(float dt) {
    // By index: a tutorial may start another one while it runs.
    for (std::size_t i = 0; i < mTutorials.size(); ++i) mTutorials[i]->update(dt);
}

bool WTutorialManager::isCounting() const {
    for (const auto& tutorial : mTutorials)
        if (tutorial->isCounting()) return true;
    return false;
}

void WTutorialManager::changeRoot(engine::Node* node) {
    clearTutorials();
    mRoot = node;
}

void WTutorialManager::clearTutorials() {
    // Out of the list before they go, so that nothing they do on the way sees them.
    std::vector<std::unique_ptr<WTutorial>> tutorials;
    tutorials.swap(mTutorials);
}

void WTutorialManager::addTutorial(std::unique_ptr<WTutorial> tutorial) {
    tutorial->mManager = this;
    mTutorials.push_back(std::move(tutorial));
}

std::vector<WTutorial*> WTutorialManager::getTutorials() const {
    std::vector<WTutorial*> tutorials;
    tutorials.reserve(mTutorials.size());
    for (const auto& t : mTutorials) tutorials.push_back(t.get());
    return tutorials;
}
