#pragma once

#include "engine/Application.h"
#include "engine/Math.h"

// The app as the engine sees it: launch sets up the view and hands over to initGame(), which creates the
// game object with the platform's services. Platforms with services of their own override initGame().
class WApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop and schedules the reminders.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The desktop's game object and services.
    virtual void initGame();
};

// The design area for a frame: 720 × 1280 stretched to the frame's shape.
engine::Size designResolutionFor(engine::Size frame);
