#pragma once

#include "screens/WScene.h"

namespace engine {
class Layer;
}

class WGamePlane;

// The main menu. On the very first run it is a one-word puzzle instead: the player spells the word of
// "LOC_PLAY" on a board, which ends the first run and starts the first level. The crown above the menu
// grows with the crown score.
class WPlayScene : public WScene {
public:
    WPlayScene();
    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    bool onTouchBegin(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onButtonClicked(engine::ui::Button* button) override;
    // Rebuilds the first-run word in the new language.
    void onLocalizationChanged() override;

    WGamePlane* getPlane() const { return mPlane; }
    engine::Node* getMenu() const { return mMenu; }
    // The crown picture's scale for a crown score.
    static float crownScale(int score);

private:
    void upadateSocialNode();

    engine::Layer* mPlaneLayer = nullptr;  // children
    WGamePlane* mPlane = nullptr;
    engine::Node* mMenu = nullptr;
    engine::Node* mSocialNode = nullptr;

    // The crown value shown, kept for the whole run (one menu per run); negative until first shown.
    static int sShownCrown;
};
