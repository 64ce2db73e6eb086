#pragma once

#include "screens/WScene.h"

// The first screen: it shows the splash layout while the game loads everything on its first frame, then
// hands over to the play menu once half a second of frame time has passed, fading out above it while the
// menu comes in ("anims/splash.xml").
class WSplashScene : public WScene {
public:
    WSplashScene();
    bool init() override;
    void update(float dt) override;
    bool needsEveryFrame() const override { return true; }  // its clock runs

    // Counts the time the program spent starting before the splash's first frame (opening the window,
    // setting up drawing) towards its half second, so the play menu follows half a second after launch
    // rather than after the first frame. For the splash already created, before its first frame.
    static void countLaunchTime(float seconds);

private:
    // One splash per run; both live with it.
    static float sCountdown;
    static bool sScenesLoaded;
};
