#pragma once

#include "screens/WScene.h"

#include "engine/Ref.h"

#include <vector>

namespace engine {
class EventListenerKeyboard;
class Layer;
}  // namespace engine

class WGamePlane;

// The main menu. On the very first run it is a one-word puzzle instead: the player spells the word of
// "LOC_PLAY" on a board, which ends the first run and starts the first level. The crown above the menu
// grows with the crown score.
class WPlayScene : public WScene {
public:
    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    bool onTouchBegin(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onButtonClicked(engine::ui::Button* button) override;
    // Rebuilds the first-run word in the new language.
    void onLocalizationChanged() override;
    // The owl stops rocking under a dialog and rocks on when it goes.
    void onHoldChanged(bool held) override;

    WGamePlane* getPlane() const { return mPlane; }
    engine::Node* getMenu() const { return mMenu; }
    // The crown picture's scale for a crown score.
    static float crownScale(int score);

private:
    void upadateSocialNode();
    // Centres the row of menu tiles that are shown, so a hidden one leaves no gap.
    void layoutTiles();

    engine::Layer* mPlaneLayer = nullptr;  // children
    WGamePlane* mPlane = nullptr;
    engine::Node* mMenu = nullptr;
    engine::Node* mSocialNode = nullptr;
    engine::Node* mOwl = nullptr;       // rocks for ever ("anims/play_menu.xml")
    std::vector<engine::Node*> mTiles;  // the menu's tile row, left to right, as the layout places it
    float mTilesCentre = 0;
    float mTilesStep = 0;
    engine::RefPtr<engine::EventListenerKeyboard> mKeys;  // typing on the first-run board

    // The crown value shown, kept for the whole run (one menu per run); negative until first shown.
    int mShownCrown = -1;
};
