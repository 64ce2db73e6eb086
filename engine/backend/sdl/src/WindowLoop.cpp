/*
 * Joins the engine's director to an SDL window and feeds it the window's input. The constructor
 * gives the director a view, a renderer, audio and fonts, and keeps plain pointers to the view and
 * renderer it handed over. After launch, the owner passes events to handle, which mostly marks the
 * scene changed and dispatches the engine's own event, then calls step, which presents only what
 * was drawn. The pixel size kept here ties pointer positions to the frame, and the end time and
 * work of one step set the length of the next.
 */
#include "WindowLoop.h"

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FreeTypeFonts.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Texture2D.h"
#include "engine/View.h"
#include "engine/sdl/WindowRenderer.h"

#include <algorithm>
#include <vector>

namespace engine::sdl {

// The ticks are subtracted as integers, so a short interval keeps its precision. They are
// unsigned: `from` must not be later than `to`, or the difference wraps to a huge time.
float secondsBetween(Uint64 from, Uint64 to) {
    return static_cast<float>(to - from) / static_cast<float>(SDL_GetPerformanceFrequency());
}

// Work counts in full, while the gap counts up to 0.1 s beyond the planned sleep, so a stalled
// loop does not make the game jump. With 0.01 s of work and 0.006 s planned, a gap of 0.007 gives
// 0.017, but a gap of 2 s gives only 0.116.
float frameStep(float previousFrameWork, float betweenFrames, float plannedSleep) {
    return std::max(0.f, previousFrameWork) + std::clamp(betweenFrames, 0.f, std::max(0.f, plannedSleep) + 0.1f);
}

// The longer of the two waits wins, and a negative one means no sleep. With 0.002 until the next
// frame, 0.010 as the time to work and 0.004 since the last step, the result is 0.006.
double sleepBeforeStep(double untilNextFrame, double timeToWork, double sinceLastStep) {
    return std::max({0.0, untilNextFrame, timeToWork - sinceLastStep});
}

namespace {

class WindowView : public View {};

KeyCode translateKey(SDL_Keycode key) {
    // SDL's letter keycodes are lower-case ASCII: SDLK_c lies 2 above SDLK_a and becomes 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return letterKey(static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return digitKey(key - SDLK_0);
    // Relies on the engine's F keys being consecutive like SDL's: F5 is F1 + 4 in both.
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

// A false result makes step set the exit code to 1.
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

// Options, app and window are borrowed and must outlive the loop, since later calls still read
// them.
WindowLoop::WindowLoop(Application& app, const DesktopOptions& options, Platform& platform, SDL_Window* window,
                       const MakeRenderer& makeRenderer, std::unique_ptr<Audio> audio)
    : mApp(app), mOptions(options), mWindow(window) {
    mDirector = Director::getInstance();
    auto view = std::make_unique<WindowView>();
    view->setTitle(options.title);
    // Taken before the move below, which leaves `view` empty.
    mView = view.get();
    // The view goes to the director first: the renderer is made for it, the frame size set once
    // the renderer tells the window's pixels.
    mDirector->setView(std::move(view));
    std::unique_ptr<WindowRenderer> renderer = makeRenderer(*mView);
    mRenderer = renderer.get();
    mRenderer->getOutputSize(mPixelsW, mPixelsH);
    mView->setFrameSize({static_cast<float>(mPixelsW), static_cast<float>(mPixelsH)});
    mDirector->setRenderer(std::move(renderer));
    mDirector->setAudio(std::move(audio));
    mDirector->setFontRasterizer(std::make_unique<FreeTypeFonts>());
    mEvents = mDirector->getEventDispatcher();
    app.setPlatform(&platform);
}

// The hook goes first, so work queued from here on pushes no more SDL events.
WindowLoop::~WindowLoop() {
    mDirector->getScheduler()->setWakeUpHook(nullptr);
    mApp.setPlatform(nullptr);
    Director::purge();  // textures go before the renderer they were uploaded to
}

bool WindowLoop::launch() {
    SDL_StartTextInput();
    mExitCode = mApp.applicationDidFinishLaunching() ? 0 : 1;
    if (mExitCode == 0 && mOptions.onLaunched) mOptions.onLaunched();
    mRunning = mExitCode == 0;
    // The clock starts after the app's launch, so loading time is not counted in the first step.
    mLastFrameEnd = SDL_GetPerformanceCounter();
    wakeOnQueuedWork();
    return mRunning;
}

// SDL reports the mouse in window units, the view expects frame pixels. In an 800x600 window of
// 1600x1200 pixels, (100, 50) becomes (200, 100) before frameToDesign.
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
        // Typed characters come apart from key presses: text goes out with KeyCode::None, while
        // the key itself goes through onKey.
        case SDL_TEXTINPUT:
            mDirector->markSceneChanged();
            mEvents->dispatchKey(EventKeyboard::Kind::Text, KeyCode::None, e.text.text);
            break;
        case SDL_WINDOWEVENT: onWindow(e.window); break;
        // The wake-up event ends here too: its arrival is all that matters.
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
        // Ended is sent only after a Began, so a release whose press was not seen here is dropped.
        mMouseDown = false;
        mEvents->dispatchTouch(EventTouch::Phase::Ended, 0, toDesign(e.x, e.y));
    }
}

void WindowLoop::onMouseMotion(const SDL_MouseMotionEvent& e) {
    // Returns before marking the scene, so a pointer that merely hovers costs no frames.
    if (!mMouseDown) return;
    mDirector->markSceneChanged();
    mEvents->dispatchTouch(EventTouch::Phase::Moved, 0, toDesign(e.x, e.y));
}

void WindowLoop::onMouseWheel(const SDL_MouseWheelEvent& e) {
    // A flipped wheel reports the opposite sign: -1 becomes 1 here. Purely horizontal scrolling
    // has y 0 and is dropped below.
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
        // Auto-repeat is dropped except for Backspace, so holding it keeps erasing; held letters
        // still repeat through the text events.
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
            // SDL may send both hidden and minimized for one change; the flag lets the app's hook
            // run once.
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
            // Read again in pixels, as the event carries window units; toDesign scales by these
            // values.
            mRenderer->getOutputSize(mPixelsW, mPixelsH);
            mView->setFrameSize({static_cast<float>(mPixelsW), static_cast<float>(mPixelsH)});
            break;
        default: break;
    }
}

// A function queued for the main thread from another thread wakes the loop from its sleep.
void WindowLoop::wakeOnQueuedWork() {
    const Uint32 wakeUpEvent = SDL_RegisterEvents(1);
    // SDL has no event numbers left: without the hook, queued work waits until something else
    // wakes the loop.
    if (wakeUpEvent == static_cast<Uint32>(-1)) return;
    // Runs on the thread that queues the work, so it captures just the number and touches nothing
    // of the loop; SDL_PushEvent may be called from other threads.
    mDirector->getScheduler()->setWakeUpHook([wakeUpEvent] {
        SDL_Event wake{};
        wake.type = wakeUpEvent;
        SDL_PushEvent(&wake);
    });
}

float WindowLoop::nextStepTime(double plannedSleep) const {
    // A fixed time ignores the clock, so a slow machine gets the same steps as a fast one.
    if (mOptions.fixedFrameTime > 0) return mOptions.fixedFrameTime;
    return frameStep(mLastFrameWork, secondsBetween(mLastFrameEnd, SDL_GetPerformanceCounter()),
                     static_cast<float>(plannedSleep));
}

void WindowLoop::step(float dt, bool lastFrame) {
    const Uint64 stepStart = SDL_GetPerformanceCounter();
    // The screenshot reads the frame back: it must be drawn, changed or not.
    if (lastFrame && !mOptions.screenshotPath.empty()) mDirector->markSceneChanged();
    mDirector->mainLoop(dt);
    if (mDirector->drewLastStep()) {
        // Saved before present, after which a renderer's back buffer need not hold the frame any
        // more.
        if (lastFrame && !mOptions.screenshotPath.empty() && !saveScreenshot(*mRenderer, mOptions.screenshotPath))
            mExitCode = 1;
        mRenderer->present();
    }
    // Taken after present, so time spent blocking there counts as work, which frameStep does not
    // cap.
    mLastFrameEnd = SDL_GetPerformanceCounter();
    mLastFrameWork = secondsBetween(stepStart, mLastFrameEnd);
}

}  // namespace engine::sdl
