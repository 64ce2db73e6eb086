#pragma once

#include "engine/Math.h"
#include "engine/sdl/DesktopRunner.h"

#include <SDL.h>

#include <functional>
#include <memory>

namespace engine {

class Application;
class Audio;
class Director;
class EventDispatcher;
class Platform;
class View;

namespace sdl {

class WindowRenderer;

// SDL's own objects, each let go by its owner.
// Made once SDL has started; SDL stops when it goes.
struct SdlSession {
    SdlSession() = default;
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    ~SdlSession() { SDL_Quit(); }
};
using WindowPtr = std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)>;
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)>;

// The running game in its window: the engine hooked up to the window (drawing, sound, input, background
// and foreground) and SDL's events turned into the engine's. Whoever owns the loop (the desktop's own, a
// browser's animation frames) hands it the events and calls its steps. The engine is unhooked before the
// window and its renderer go.
class WindowLoop {
public:
    // Makes the renderer that draws the window, for the loop's view.
    using MakeRenderer = std::function<std::unique_ptr<WindowRenderer>(const View& view)>;
    WindowLoop(Application& app, const DesktopOptions& options, Platform& platform, SDL_Window* window,
               const MakeRenderer& makeRenderer, std::unique_ptr<Audio> audio);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // The app's launch hook, then the options' onLaunched; false when the app would not start.
    bool launch();
    void handle(const SDL_Event& e);
    // One step of the engine of dt seconds, drawn and presented when the scene changed (the last frame of
    // a run with a screenshot is always drawn, and saved).
    void step(float dt, bool lastFrame);
    // The game time of a step that starts now, following the clock unless the options fix it.
    float nextStepTime(double plannedSleep) const;
    bool running() const { return mRunning; }
    void stop() { mRunning = false; }
    int exitCode() const { return mExitCode; }
    Director& director() const { return *mDirector; }
    WindowRenderer& renderer() const { return *mRenderer; }
    Uint64 lastFrameEnd() const { return mLastFrameEnd; }

private:
    void onMouseButton(const SDL_MouseButtonEvent& e, bool down);
    void onMouseMotion(const SDL_MouseMotionEvent& e);
    void onMouseWheel(const SDL_MouseWheelEvent& e);
    void onKey(const SDL_KeyboardEvent& e, bool down);
    void onWindow(const SDL_WindowEvent& e);
    void wakeOnQueuedWork();
    Vec2 toDesign(int x, int y) const;

    Application& mApp;
    const DesktopOptions& mOptions;
    SDL_Window* mWindow;
    Director* mDirector = nullptr;
    EventDispatcher* mEvents = nullptr;
    View* mView = nullptr;
    WindowRenderer* mRenderer = nullptr;
    int mPixelsW = 0, mPixelsH = 0;
    int mExitCode = 0;
    bool mRunning = false;
    bool mInBackground = false;
    bool mMouseDown = false;
    Uint64 mLastFrameEnd = 0;
    float mLastFrameWork = 0;
};

float secondsBetween(Uint64 from, Uint64 to);

}  // namespace sdl
}  // namespace engine
