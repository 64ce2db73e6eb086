#include "engine/sdl/DesktopRunner.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FreeTypeFonts.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Texture2D.h"
#include "engine/View.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SoftwareWindowRenderer.h"
#include "engine/sdl/UrlOpener.h"

#include "QuietStderr.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace engine::sdl {

namespace {

// The desktop as the engine's platform: the locale's language and the desktop's web opener.
class DesktopPlatform : public Platform {
public:
    explicit DesktopPlatform(std::string language) : mLanguage(std::move(language)) {}

    std::string getLanguageCode() const override {
        if (!mLanguage.empty()) return mLanguage;
        return languageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    }

    bool openURL(const std::string& url) override { return isWebAddress(url) && openWithDesktopOpener(url); }

private:
    std::string mLanguage;
};

// SDL falls back to these when it finds no display: the game would run on where nobody sees it.
bool drawsNowhere(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

float secondsBetween(Uint64 from, Uint64 to) {
    return static_cast<float>(to - from) / static_cast<float>(SDL_GetPerformanceFrequency());
}

class WindowView : public View {};

KeyCode translateKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return letterKey(static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return digitKey(key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Back;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Enter;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_DELETE: return KeyCode::Delete;
        default: return KeyCode::Other;
    }
}

bool saveScreenshot(const WindowRenderer& renderer, const std::string& path) {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    if (!renderer.readFrame(width, height, rgba)) {
        log("desktop: cannot read the window back: %s", SDL_GetError());
        return false;
    }
    if (!writePng(path, width, height, rgba)) {
        log("desktop: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

float frameStep(float previousFrameWork, float betweenFrames, float plannedSleep) {
    return std::max(0.f, previousFrameWork) + std::clamp(betweenFrames, 0.f, std::max(0.f, plannedSleep) + 0.1f);
}

double sleepBeforeStep(double untilNextFrame, double timeToWork, double sinceLastStep) {
    return std::max({0.0, untilNextFrame, timeToWork - sinceLastStep});
}

bool parseWindowSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + x) return false;
    const long h = std::strtol(text.c_str() + x + 1, &end, 10);
    if (*end != '\0' || w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

namespace {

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

// The running game in its window: the engine hooked up to the window, SDL's events turned into the
// engine's, and the frame loop. The engine is unhooked before the window and its renderer go.
class WindowLoop {
public:
    // Without an SDL renderer the window is drawn by the engine's software renderer.
    WindowLoop(Application& app, const DesktopOptions& options, SDL_Window* window, SDL_Renderer* sdlRenderer)
        : mApp(app), mOptions(options), mWindow(window), mPlatform(options.language) {
        mDirector = Director::getInstance();
        auto view = std::make_unique<WindowView>();
        view->setTitle(options.title);
        mView = view.get();
        // The view goes to the director first: the renderer is made for it, the frame size set once
        // the renderer tells the window's pixels.
        mDirector->setView(std::move(view));
        std::unique_ptr<WindowRenderer> renderer;
        if (sdlRenderer)
            renderer = std::make_unique<SdlRenderer>(sdlRenderer, *mView);
        else
            renderer = std::make_unique<SoftwareWindowRenderer>(window, *mView);
        mRenderer = renderer.get();
        mRenderer->getOutputSize(mPixelsW, mPixelsH);
        mView->setFrameSize({static_cast<float>(mPixelsW), static_cast<float>(mPixelsH)});
        mDirector->setRenderer(std::move(renderer));
        mDirector->setAudio(std::make_unique<SdlAudio>());
        mDirector->setFontRasterizer(std::make_unique<FreeTypeFonts>());
        mEvents = mDirector->getEventDispatcher();
        app.setPlatform(&mPlatform);
    }

    ~WindowLoop() {
        mDirector->getScheduler()->setWakeUpHook(nullptr);
        mApp.setPlatform(nullptr);
        Director::purge();  // textures go before the renderer they were uploaded to
    }

    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // Launches the app and runs frames until the window closes or the counted frames are done.
    int run();

private:
    void handle(const SDL_Event& e);
    void onMouseButton(const SDL_MouseButtonEvent& e, bool down);
    void onMouseMotion(const SDL_MouseMotionEvent& e);
    void onMouseWheel(const SDL_MouseWheelEvent& e);
    void onKey(const SDL_KeyboardEvent& e, bool down);
    void onWindow(const SDL_WindowEvent& e);
    void wakeOnQueuedWork();
    // The seconds between frames: the display's refresh, else the director's animation interval.
    double frameInterval() const;
    // One step of the engine, drawn and presented when the scene changed.
    void step(bool lastFrame);
    Vec2 toDesign(int x, int y) const;

    Application& mApp;
    const DesktopOptions& mOptions;
    SDL_Window* mWindow;
    DesktopPlatform mPlatform;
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
    double mPlannedSleep = 0;  // how long the loop meant to sleep since the last frame
};

Vec2 WindowLoop::toDesign(int x, int y) const {
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(mWindow, &windowW, &windowH);
    const float sx = static_cast<float>(mPixelsW) / static_cast<float>(windowW);
    const float sy = static_cast<float>(mPixelsH) / static_cast<float>(windowH);
    return mView->frameToDesign({static_cast<float>(x) * sx, static_cast<float>(y) * sy});
}

void WindowLoop::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: mRunning = false; break;
        case SDL_MOUSEBUTTONDOWN: onMouseButton(e.button, true); break;
        case SDL_MOUSEBUTTONUP: onMouseButton(e.button, false); break;
        case SDL_MOUSEMOTION: onMouseMotion(e.motion); break;
        case SDL_MOUSEWHEEL: onMouseWheel(e.wheel); break;
        case SDL_KEYDOWN: onKey(e.key, true); break;
        case SDL_KEYUP: onKey(e.key, false); break;
        case SDL_TEXTINPUT:
            mDirector->markSceneChanged();
            mEvents->dispatchKey(EventKeyboard::Kind::Text, KeyCode::None, e.text.text);
            break;
        case SDL_WINDOWEVENT: onWindow(e.window); break;
        default: break;
    }
}

// Input may change what is shown: it calls for a frame (drawn again where it changed). A window event
// may have lost the window's contents: it calls for a whole one.
void WindowLoop::onMouseButton(const SDL_MouseButtonEvent& e, bool down) {
    mDirector->markSceneChanged();
    if (e.button != SDL_BUTTON_LEFT) return;
    if (down) {
        mMouseDown = true;
        mEvents->dispatchTouch(EventTouch::Phase::Began, 0, toDesign(e.x, e.y));
    } else if (mMouseDown) {
        mMouseDown = false;
        mEvents->dispatchTouch(EventTouch::Phase::Ended, 0, toDesign(e.x, e.y));
    }
}

void WindowLoop::onMouseMotion(const SDL_MouseMotionEvent& e) {
    if (!mMouseDown) return;
    mDirector->markSceneChanged();
    mEvents->dispatchTouch(EventTouch::Phase::Moved, 0, toDesign(e.x, e.y));
}

void WindowLoop::onMouseWheel(const SDL_MouseWheelEvent& e) {
    const float notches = static_cast<float>(e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y);
    if (notches == 0) return;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);  // the wheel event of SDL 2.0 carries no pointer position
    mDirector->markSceneChanged();
    mEvents->dispatchScroll(toDesign(x, y), notches);
}

void WindowLoop::onKey(const SDL_KeyboardEvent& e, bool down) {
    mDirector->markSceneChanged();
    if (!down) {
        mEvents->dispatchKey(EventKeyboard::Kind::Released, translateKey(e.keysym.sym));
    } else if (!e.repeat || e.keysym.sym == SDLK_BACKSPACE) {
        mEvents->dispatchKey(EventKeyboard::Kind::Pressed, translateKey(e.keysym.sym));
    }
}

void WindowLoop::onWindow(const SDL_WindowEvent& e) {
    mRenderer->invalidate();
    mDirector->markSceneChanged();
    switch (e.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            if (!mInBackground) {
                mInBackground = true;
                mApp.applicationDidEnterBackground();
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            if (mInBackground) {
                mInBackground = false;
                mApp.applicationWillEnterForeground();
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            mRenderer->getOutputSize(mPixelsW, mPixelsH);
            mView->setFrameSize({static_cast<float>(mPixelsW), static_cast<float>(mPixelsH)});
            break;
        default: break;
    }
}

// A function queued for the main thread from another thread wakes the loop from its sleep.
void WindowLoop::wakeOnQueuedWork() {
    const Uint32 wakeUpEvent = SDL_RegisterEvents(1);
    if (wakeUpEvent == static_cast<Uint32>(-1)) return;
    mDirector->getScheduler()->setWakeUpHook([wakeUpEvent] {
        SDL_Event wake{};
        wake.type = wakeUpEvent;
        SDL_PushEvent(&wake);
    });
}

// Frames come at the display's rate (vsync), and never faster than that or the animation interval
// (1/60 s unless the app sets another) where vsync is not honoured, as on a virtual display.
double WindowLoop::frameInterval() const {
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(mWindow)), &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return mDirector->getAnimationInterval();
}

void WindowLoop::step(bool lastFrame) {
    const Uint64 stepStart = SDL_GetPerformanceCounter();
    const float dt = mOptions.fixedFrameTime > 0 ? mOptions.fixedFrameTime
                                                 : frameStep(mLastFrameWork, secondsBetween(mLastFrameEnd, stepStart),
                                                             static_cast<float>(mPlannedSleep));
    // The screenshot reads the frame back: it must be drawn, changed or not.
    if (lastFrame && !mOptions.screenshotPath.empty()) mDirector->markSceneChanged();
    mDirector->mainLoop(dt);
    if (mDirector->drewLastStep()) {
        if (lastFrame && !mOptions.screenshotPath.empty() && !saveScreenshot(*mRenderer, mOptions.screenshotPath))
            mExitCode = 1;
        mRenderer->present();
    }
    mLastFrameEnd = SDL_GetPerformanceCounter();
    mLastFrameWork = secondsBetween(stepStart, mLastFrameEnd);
    mPlannedSleep = 0;
}

int WindowLoop::run() {
    SDL_StartTextInput();
    mExitCode = mApp.applicationDidFinishLaunching() ? 0 : 1;
    if (mExitCode == 0 && mOptions.onLaunched) mOptions.onLaunched();
    mRunning = mExitCode == 0;
    mLastFrameEnd = SDL_GetPerformanceCounter();
    unsigned long frames = 0;

    wakeOnQueuedWork();
    const Uint64 ticksPerFrame =
        static_cast<Uint64>(frameInterval() * static_cast<double>(SDL_GetPerformanceFrequency()));
    Uint64 nextFrame = SDL_GetPerformanceCounter();

    while (mRunning) {
        const Uint64 now = SDL_GetPerformanceCounter();
        // A counted run steps every frame; otherwise a frame comes only when the engine has work, and
        // draws only when the scene's look changed.
        double wait = 0;
        if (!mDirector->isAnimating()) {
            wait = 0.05;
        } else {
            const double untilFrame = now < nextFrame ? secondsBetween(now, nextFrame) : 0.0;
            wait = mOptions.maxFrames ? untilFrame
                                      : sleepBeforeStep(untilFrame, mDirector->getTimeToNextWork(),
                                                        secondsBetween(mLastFrameEnd, now));
        }
        SDL_Event e;
        if (wait > 0) {
            mPlannedSleep = std::max(mPlannedSleep, secondsBetween(mLastFrameEnd, now) + wait);
            // Whole milliseconds, at most a second at a time: the loop looks again when it wakes.
            const int ms = static_cast<int>(std::min(1000.0, std::ceil(wait * 1000)));
            if (SDL_WaitEventTimeout(&e, ms)) handle(e);
        }
        while (mRunning && SDL_PollEvent(&e)) handle(e);
        if (!mRunning) break;
        if (wait > 0 || !mDirector->isAnimating()) continue;  // woken early or in the background: look again

        const bool lastFrame = mOptions.maxFrames && ++frames >= mOptions.maxFrames;
        step(lastFrame);
        // The next frame is due one interval after this one was; a loop that fell behind starts over now.
        nextFrame += ticksPerFrame;
        if (nextFrame + ticksPerFrame < mLastFrameEnd) nextFrame = mLastFrameEnd;
        if (lastFrame) mRunning = false;
    }
    return mExitCode;
}

}  // namespace

int runDesktop(Application& app, const DesktopOptions& options) {
    int started = 0;
    {
        QuietStderr quiet;
        started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (started != 0) {
        log("desktop: cannot start the video system: %s", SDL_GetError());
        return 1;
    }
    const SdlSession session;
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && drawsNowhere(SDL_GetCurrentVideoDriver())) {
        log("%s", options.noDisplayMessage.c_str());
        return 1;
    }
    WindowPtr window(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI),
                     &SDL_DestroyWindow);
    if (window == nullptr) {
        log("desktop: cannot open a window: %s", SDL_GetError());
        return 1;
    }
    const RendererChoice choice = chooseRenderer(options.renderer, probeGlFacts(window.get()));
    log("renderer: %s (%s)", choice.kind == RendererKind::Software ? "software" : "gl", choice.reason.c_str());
    // The software renderer has no vsync to wait for: the loop's own pacing (60 Hz where the display
    // tells no rate) holds it.
    SdlRendererPtr renderer(nullptr, &SDL_DestroyRenderer);
    if (choice.kind == RendererKind::Gl) {
        renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_PRESENTVSYNC));
        if (renderer == nullptr) {
            log("desktop: cannot draw in the window: %s", SDL_GetError());
            return 1;
        }
    }
    WindowLoop loop(app, options, window.get(), renderer.get());
    return loop.run();
}

}  // namespace engine::sdl
