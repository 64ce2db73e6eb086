#pragma once

#include "engine/Application.h"
#include "engine/Math.h"

class WGame;

// The app as the engine sees it: launch sets up the view and hands over to initGame(), which creates the
// game object with the platform's services. Each platform's app says which services those are. Its code
// is in launch/, with the game object's.
class WApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop and schedules the reminders.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Creates the game object, attaches the platform's services, initialises it and shows the splash screen.
    virtual void initGame();

protected:
    // The platform's services for a new game object; without an override the game has none.
    virtual void attachServices(WGame&) {}
};

// The design area for a frame: 720 × 1280 stretched to the frame's shape.
engine::Size designResolutionFor(engine::Size frame);
