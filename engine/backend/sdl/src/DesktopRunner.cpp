#include "engine/sdl/DesktopRunner.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SoftwareWindowRenderer.h"
#include "engine/sdl/UrlOpener.h"

#include "QuietStderr.h"
#include "WindowLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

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

}  // namespace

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

// The desktop's own loop: it sleeps until the engine has work, an event comes or the next frame is due.
int runLoop(WindowLoop& loop, const DesktopOptions& options, SDL_Window* window) {
    if (!loop.launch()) return loop.exitCode();
    Director& director = loop.director();
    unsigned long frames = 0;
    // Frames come at the display's rate (vsync), and never faster than that or the animation interval
    // (1/60 s unless the app sets another) where vsync is not honoured, as on a virtual display.
    SDL_DisplayMode mode{};
    const double interval =
        SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode) == 0 && mode.refresh_rate > 0
            ? 1.0 / mode.refresh_rate
            : director.getAnimationInterval();
    const auto ticksPerFrame = static_cast<Uint64>(interval * static_cast<double>(SDL_GetPerformanceFrequency()));
    Uint64 nextFrame = SDL_GetPerformanceCounter();
    double plannedSleep = 0;  // how long the loop meant to sleep since the last frame

    while (loop.running()) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double sinceLastStep = secondsBetween(loop.lastFrameEnd(), now);
        // A counted run steps every frame; otherwise a frame comes only when the engine has work, and
        // draws only when the scene's look changed.
        double wait = 0;
        bool idle = false;  // nothing but ambient motion runs: the loop sleeps until a timer, a frame of it or an event
        if (!director.isAnimating()) {
            wait = 0.05;
        } else {
            const double untilFrame = now < nextFrame ? secondsBetween(now, nextFrame) : 0.0;
            const double toWork = director.getTimeToNextWork();
            idle = toWork > 0 && !options.maxFrames;
            wait = options.maxFrames ? untilFrame : sleepBeforeStep(untilFrame, toWork, sinceLastStep);
        }
        // The first event that ends an idle sleep is handled after the engine's clock has caught up with the
        // time slept, so that what it starts begins now. Stepped after it, an animation it started took the
        // whole sleep in its first step (a restart's flash, pressed after a few still seconds on the pause
        // dialog, ran to its end unseen). A bare pointer move starts nothing: it costs no step, so a mouse
        // moving over a still screen keeps it still.
        bool caughtUp = !idle;
        auto handle = [&](const SDL_Event& event) {
            if (!caughtUp && event.type != SDL_MOUSEMOTION) {
                loop.step(loop.nextStepTime(plannedSleep), false);
                plannedSleep = 0;
                caughtUp = true;
            }
            loop.handle(event);
        };
        SDL_Event e;
        if (wait > 0) {
            plannedSleep = std::max(plannedSleep, sinceLastStep + wait);
            // Whole milliseconds, at most a second at a time: the loop looks again when it wakes.
            const int ms = static_cast<int>(std::min(1000.0, std::ceil(wait * 1000)));
            if (SDL_WaitEventTimeout(&e, ms)) handle(e);
        }
        while (loop.running() && SDL_PollEvent(&e)) handle(e);
        if (!loop.running()) break;
        if (wait > 0 || !director.isAnimating()) continue;  // woken early or in the background: look again

        const bool lastFrame = options.maxFrames && ++frames >= options.maxFrames;
        loop.step(loop.nextStepTime(plannedSleep), lastFrame);
        plannedSleep = 0;
        // The next frame is due one interval after this one was; a loop that fell behind starts over now.
        nextFrame += ticksPerFrame;
        if (nextFrame + ticksPerFrame < loop.lastFrameEnd()) nextFrame = loop.lastFrameEnd();
        if (lastFrame) loop.stop();
    }
    return loop.exitCode();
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
    DesktopPlatform platform(options.language);
    // Without an SDL renderer the window is drawn by the engine's software renderer.
    const auto makeRenderer = [&](const View& view) -> std::unique_ptr<WindowRenderer> {
        if (renderer) return std::make_unique<SdlRenderer>(renderer.get(), view);
        return std::make_unique<SoftwareWindowRenderer>(window.get(), view);
    };
    WindowLoop loop(app, options, platform, window.get(), makeRenderer, std::make_unique<SdlAudio>());
    return runLoop(loop, options, window.get());
}

}  // namespace engine::sdl
