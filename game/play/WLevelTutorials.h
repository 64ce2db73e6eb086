#pragma once

#include "screens/WTutorialManager.h"

#include "engine/Ref.h"

#include <set>
#include <string>

namespace engine {
class Event;
class Node;
class Touch;
}  // namespace engine

class WGameScene;

// The first level's guide: stage 1 over the paused game until a tap (after 0.7 s), free play until the
// first word, stage 2, a tap, stage 3, a tap, and the game goes on.
class WMainGameTutorial : public WTutorial {
public:
    ~WMainGameTutorial() override;
    void init(WGameScene* scene);
    void update(float dt) override;
    bool isCounting() const override { return mDelay > 0; }

    void setStage(int stage);
    void endStage();
    // Closes stage 1 and hands the same tap to the game.
    void setSkipStage(engine::Touch* touch, engine::Event* event);
    int getStage() const { return mStage; }
    bool isWaitingForFirstWord() const { return mWaitFirstWord; }
    engine::Node* getLayout() const { return mLayout.get(); }

private:
    void onStageTapped(int stage, engine::Touch* touch, engine::Event* event);
    bool onStageKey(const std::string& text);
    void leaveFirstStage();
    void showBoard(engine::Node* stage);

    WGameScene* mScene = nullptr;
    engine::RefPtr<engine::Node> mLayout;
    int mStage = -1;
    bool mWaitFirstWord = false;
    float mDelay = 0;
    std::set<engine::Node*> mWiredAreas;  // tap areas that already have their listener
};

// The win dialog's guide to the crown score, shown on the first win of a second level.
class WWinGameTutorial : public WTutorial {
public:
    ~WWinGameTutorial() override;
    void init();
    void update(float dt) override;
    bool isCounting() const override { return mDelay > 0; }
    void skip();
    engine::Node* getLayout() const { return mLayout.get(); }

private:
    engine::RefPtr<engine::Node> mLayout;
    float mDelay = 0;
};
