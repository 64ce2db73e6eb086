#pragma once

#include "engine/Application.h"

// A small app that shows what the engine can do: the demo layout with a colour layer fading in, text in
// English and Russian, a sprite and a button that zooms when pressed. It stands in for the game until
// the game's own start-up exists.
class DemoApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
