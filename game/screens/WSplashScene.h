#pragma once

#include "screens/WScene.h"

// The first screen: it shows the splash layout while the game loads everything on its first frame, then
// hands over to the play menu once half a second of frame time has passed.
class WSplashScene : public WScene {
public:
    WSplashScene();
    bool init() override;
    void update(float dt) override;

private:
    // One splash per run; both live with it.
    static float sCountdown;
    static bool sScenesLoaded;
};
