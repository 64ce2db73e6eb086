#pragma once

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

#include <new>
#include <set>

namespace engine {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Touch;
namespace ui {
class Button;
}
}  // namespace engine

class WDialog;
class WDialogManager;

// The base of every screen: the background (a colour over a tiled pattern), a white overlay for restarts,
// the screen's stack of dialogs, touches and the back key routed to virtual hooks, buttons wired to
// onButtonClicked, texts translated by node name and the energy and star counters of the top bar.
// Screens are created once and entered many times; every entry refreshes the counters and the texts.
class WScene : public engine::Scene {
public:
    // Creates and initialises a screen; null when init() fails. The caller retains what it keeps.
    template <class T>
    static T* createScene() {
        T* scene = new (std::nothrow) T();
        if (scene == nullptr) return nullptr;
        if (!scene->init()) {
            scene->release();
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }

    WScene();
    ~WScene() override;

    bool init() override;
    void onEnter() override;

    virtual bool onTouchBegin(engine::Touch*, engine::Event*) { return false; }
    virtual void onTouchMoved(engine::Touch*, engine::Event*) {}
    virtual void onTouchEnded(engine::Touch*, engine::Event*) {}
    // The device back key and the layout's "BTN_BACK".
    virtual void doBack() {}
    virtual void onButtonClicked(engine::ui::Button*) {}
    virtual void onLocalizationChanged() {}
    // Runs while the screen is covered by white during restart().
    virtual void onRestart() {}
    // Whether the screen's update needs every frame (a running clock). Otherwise it only follows what taps,
    // animations and timers change and runs in the frames they bring, so a still screen lets the loop sleep.
    virtual bool needsEveryFrame() const { return false; }
    // The screen has just been held (a dialog or a tutorial came over it) or let go: what it animates on
    // its own nodes can stand still with it, as the screen's own updates and actions do.
    virtual void onHoldChanged(bool /*held*/) {}

    // Wires the back key and the "BTN_BACK" button to doBack(); a screen that rebuilds its layout calls it
    // again for the new button, and the key stays wired once.
    void initBack();
    // Every button of root's subtree gets the zoom on press and calls onButtonClicked.
    void applyOnButtonClicked(engine::Node* root);
    // Every text widget of root's subtree whose node name has a translation shows it.
    static void applyLocalization(engine::Node* root);
    // Refreshes "ENERGY_COUNT" and "STARS_COUNT" of the current scene; animate pulses "ENERGY_NODE".
    static void updateUserCurrency(bool animate);
    // The screen stands still while anything holds it: a dialog stack and a tutorial may both hold it,
    // and it only runs again when the last of them lets go.
    void pauseBy(const void* holder);
    void resumeBy(const void* holder);
    bool isHeld() const { return !mPauseHolders.empty(); }

    // White flash around onRestart().
    void restart();
    void showDialog(WDialog* dialog);
    WDialogManager* getDialogManager() const { return mDialogManager; }
    engine::LayerColor* getOverlay() const { return mOverlay; }

protected:
    engine::Color4B mBackgroundColor;
    bool mPattern = true;

private:
    void addPatternMargins();

    WDialogManager* mDialogManager;
    engine::RefPtr<engine::EventListenerTouchOneByOne> mTouchListener;
    engine::RefPtr<engine::EventListenerKeyboard> mBackListener;
    engine::LayerColor* mOverlay = nullptr;  // child
    std::set<const void*> mPauseHolders;
};
