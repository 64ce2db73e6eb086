#pragma once

#include "engine/Math.h"
#include "engine/sdl/RendererChoice.h"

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
    // Game time per frame; 0 follows the clock. A fixed step makes a run of maxFrames frames repeatable.
    float fixedFrameTime = 0;
    // When set, the last frame is saved there as a PNG, read back from the window's renderer.
    std::string screenshotPath;
    // The device language; empty takes it from the locale.
    std::string language;
    // Logged, with exit code 1, when SDL finds no display and falls back to drawing nowhere (unless
    // SDL_VIDEODRIVER asks for such a driver on purpose).
    std::string noDisplayMessage = "no display found";
    // Which renderer draws the window (auto: see chooseRenderer).
    RendererKind renderer = RendererKind::Auto;
    // Runs right after the app's launch hook, before the first frame.
    std::function<void()> onLaunched;
};

// Opens the window, hooks the engine up to it (drawing, sound, input, background and foreground) and
// runs the app's frames until the window is closed. Returns the process exit code.
int runDesktop(Application& app, const DesktopOptions& options);

// The game time of a frame: the previous frame's own work counts in full (a frame that loads the game
// takes long, and the splash times itself by it), and so does the time the loop meant to sleep before
// it; a stall beyond that (a debugger, a dragged window) counts as a tenth of a second, not a jump in time.
float frameStep(float previousFrameWork, float betweenFrames, float plannedSleep = 0);

// How long the frame loop sleeps before the next step: until the pacing allows a frame, and further until
// the engine has work (timeToWork counts from the last step, which was sinceLastStep ago); infinity when
// nothing is ever due. Events wake it earlier.
double sleepBeforeStep(double untilNextFrame, double timeToWork, double sinceLastStep);

// Parses "WxH" as a window size; false when it is not two positive numbers.
bool parseWindowSize(const std::string& text, int& width, int& height);

}  // namespace sdl
}  // namespace engine
