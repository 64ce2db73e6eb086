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

#include "QuietStderr.h"

#include <SDL.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

extern char** environ;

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

    bool openURL(const std::string& url) override {
        if (!isWebAddress(url)) return false;
        // The address is one argument of the opener; no shell ever sees it.
        char opener[] = "xdg-open";
        std::string argument = url;
        char* argv[] = {opener, argument.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) return false;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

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

bool saveScreenshot(const SdlRenderer& renderer, const std::string& path) {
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
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && drawsNowhere(SDL_GetCurrentVideoDriver())) {
        log("%s", options.noDisplayMessage.c_str());
        SDL_Quit();
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        log("desktop: cannot open a window: %s", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (sdlRenderer == nullptr) {
        log("desktop: cannot draw in the window: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }

    Director* director = Director::getInstance();
    int pixelsW = options.width, pixelsH = options.height;
    SDL_GetRendererOutputSize(sdlRenderer, &pixelsW, &pixelsH);
    auto view = std::make_unique<WindowView>();
    view->setFrameSize({static_cast<float>(pixelsW), static_cast<float>(pixelsH)});
    view->setTitle(options.title);
    View* viewPtr = view.get();
    director->setView(std::move(view));
    auto renderer = std::make_unique<SdlRenderer>(sdlRenderer, *viewPtr);
    SdlRenderer* rendererPtr = renderer.get();
    director->setRenderer(std::move(renderer));
    director->setAudio(std::make_unique<SdlAudio>());
    director->setFontRasterizer(std::make_unique<FreeTypeFonts>());

    DesktopPlatform platform(options.language);
    app.setPlatform(&platform);
    SDL_StartTextInput();

    int exitCode = app.applicationDidFinishLaunching() ? 0 : 1;
    if (exitCode == 0 && options.onLaunched) options.onLaunched();
    bool running = exitCode == 0;
    bool inBackground = false;
    bool mouseDown = false;
    Uint64 lastFrameEnd = SDL_GetPerformanceCounter();
    float lastFrameWork = 0;
    unsigned long frames = 0;
    EventDispatcher* events = director->getEventDispatcher();

    auto toDesign = [&](int x, int y) {
        int windowW = 1, windowH = 1;
        SDL_GetWindowSize(window, &windowW, &windowH);
        const float sx = static_cast<float>(pixelsW) / static_cast<float>(windowW);
        const float sy = static_cast<float>(pixelsH) / static_cast<float>(windowH);
        return viewPtr->frameToDesign({static_cast<float>(x) * sx, static_cast<float>(y) * sy});
    };

    // Events that may change what is shown (input, a window uncovered or resized) call for a new frame.
    auto handle = [&](const SDL_Event& e) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            case SDL_TEXTINPUT:
            case SDL_WINDOWEVENT:
                rendererPtr->invalidate();
                director->markSceneChanged();
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown) director->markSceneChanged();
                break;
            default: break;
        }
        switch (e.type) {
            case SDL_QUIT: running = false; break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown = true;
                    events->dispatchTouch(EventTouch::Phase::Began, 0, toDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown) events->dispatchTouch(EventTouch::Phase::Moved, 0, toDesign(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                    mouseDown = false;
                    events->dispatchTouch(EventTouch::Phase::Ended, 0, toDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat || e.key.keysym.sym == SDLK_BACKSPACE)
                    events->dispatchKey(EventKeyboard::Kind::Pressed, translateKey(e.key.keysym.sym));
                break;
            case SDL_KEYUP: events->dispatchKey(EventKeyboard::Kind::Released, translateKey(e.key.keysym.sym)); break;
            case SDL_TEXTINPUT: events->dispatchKey(EventKeyboard::Kind::Text, KeyCode::None, e.text.text); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        if (!inBackground) {
                            inBackground = true;
                            app.applicationDidEnterBackground();
                        }
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        if (inBackground) {
                            inBackground = false;
                            app.applicationWillEnterForeground();
                        }
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        SDL_GetRendererOutputSize(sdlRenderer, &pixelsW, &pixelsH);
                        viewPtr->setFrameSize({static_cast<float>(pixelsW), static_cast<float>(pixelsH)});
                        break;
                    default: break;
                }
                break;
            default: break;
        }
    };

    // A function queued for the main thread from another thread wakes the loop from its sleep.
    const Uint32 wakeUpEvent = SDL_RegisterEvents(1);
    if (wakeUpEvent != static_cast<Uint32>(-1)) {
        director->getScheduler()->setWakeUpHook([wakeUpEvent] {
            SDL_Event wake{};
            wake.type = wakeUpEvent;
            SDL_PushEvent(&wake);
        });
    }
    // Frames come at the display's rate (vsync), and never faster than that or 60 Hz where vsync is not
    // honoured (a virtual display): the loop sleeps until the next frame is due.
    double interval = director->getAnimationInterval();
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode) == 0 && mode.refresh_rate > 0)
        interval = 1.0 / mode.refresh_rate;
    const Uint64 ticksPerFrame = static_cast<Uint64>(interval * static_cast<double>(SDL_GetPerformanceFrequency()));
    Uint64 nextFrame = SDL_GetPerformanceCounter();
    double plannedSleep = 0;  // how long the loop meant to sleep since the last frame

    while (running) {
        const Uint64 now = SDL_GetPerformanceCounter();
        // A counted run steps every frame; otherwise a frame comes only when the engine has work, and
        // draws only when the scene's look changed.
        double wait = 0;
        if (!director->isAnimating()) {
            wait = 0.05;
        } else {
            const double untilFrame = now < nextFrame ? secondsBetween(now, nextFrame) : 0.0;
            wait = options.maxFrames ? untilFrame
                                     : sleepBeforeStep(untilFrame, director->getTimeToNextWork(), secondsBetween(lastFrameEnd, now));
        }
        SDL_Event e;
        if (wait > 0) {
            plannedSleep = std::max(plannedSleep, secondsBetween(lastFrameEnd, now) + wait);
            // Whole milliseconds, at most a second at a time: the loop looks again when it wakes.
            const int ms = static_cast<int>(std::min(1000.0, std::ceil(wait * 1000)));
            if (SDL_WaitEventTimeout(&e, ms)) handle(e);
        }
        while (running && SDL_PollEvent(&e)) handle(e);
        if (!running) break;
        if (wait > 0 || !director->isAnimating()) continue;  // woken early or in the background: look again

        const Uint64 stepStart = SDL_GetPerformanceCounter();
        const float dt = options.fixedFrameTime > 0 ? options.fixedFrameTime
                                                    : frameStep(lastFrameWork, secondsBetween(lastFrameEnd, stepStart),
                                                                static_cast<float>(plannedSleep));
        const bool lastFrame = options.maxFrames && ++frames >= options.maxFrames;
        // The screenshot reads the frame back: it must be drawn, changed or not.
        if (lastFrame && !options.screenshotPath.empty()) director->markSceneChanged();
        director->mainLoop(dt);
        if (director->drewLastStep()) {
            if (lastFrame && !options.screenshotPath.empty() && !saveScreenshot(*rendererPtr, options.screenshotPath))
                exitCode = 1;
            rendererPtr->present();
        }
        lastFrameEnd = SDL_GetPerformanceCounter();
        lastFrameWork = secondsBetween(stepStart, lastFrameEnd);
        plannedSleep = 0;
        // The next frame is due one interval after this one was; a loop that fell behind starts over now.
        nextFrame += ticksPerFrame;
        if (nextFrame + ticksPerFrame < lastFrameEnd) nextFrame = lastFrameEnd;
        if (lastFrame) running = false;
    }

    director->getScheduler()->setWakeUpHook(nullptr);
    app.setPlatform(nullptr);
    Director::purge();  // textures go before the renderer they were uploaded to
    SDL_DestroyRenderer(sdlRenderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return exitCode;
}

}  // namespace engine::sdl
