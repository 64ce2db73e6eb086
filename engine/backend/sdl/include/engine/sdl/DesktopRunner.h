#pragma once

#include "engine/Math.h"

#include <functional>
#include <string>

namespace engine {

class Application;

namespace sdl {

struct DesktopOptions {
    int width = 540;
    int height = 960;
    std::string title = "Orvello";
    // Stop after this many frames (0: run until the window closes); for checks under a virtual display.
    unsigned long maxFrames = 0;
    // Runs right after the app's launch hook, before the first frame.
    std::function<void()> onLaunched;
};

// Opens the window, hooks the engine up to it (drawing, sound, input, background and foreground) and
// runs the app's frames until the window is closed. Returns the process exit code.
int runDesktop(Application& app, const DesktopOptions& options);

// Parses "WxH" as a window size; false when it is not two positive numbers.
bool parseWindowSize(const std::string& text, int& width, int& height);

}  // namespace sdl
}  // namespace engine
