// The window backend on a (virtual) display: a real window, one frame drawn, a pixel read back.
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "engine/sdl/DesktopRunner.h"
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <limits>

using namespace engine;

// The objects are built in dependency order: SDL window, SDL renderer, view, then the engine's
// renderer on top of both. The asserts stop the test early because each later call needs the
// handle made before it.
TEST(Window, DrawsAColourLayerThatReadsBack) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("Orvello", 0, 0, 180, 320, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, 0);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    int w = 0, h = 0;
    // The size is asked for in pixels, since on a scaled display it can differ from the 180 by 320
    // given to the window.
    SDL_GetRendererOutputSize(sdl, &w, &h);
    {
        Director* director = Director::getInstance();
        auto view = std::make_unique<View>();
        view->setFrameSize({static_cast<float>(w), static_cast<float>(h)});
        // At 180 by 320 pixels the scale is 180 / 720 = 0.25 on both axes, so ShowAll leaves no
        // bars and the layer's 360 units end at pixel column 90.
        view->setDesignResolutionSize(720, 1280, ResolutionPolicy::ShowAll);
        auto renderer = std::make_unique<sdl::SdlRenderer>(sdl, *view);
        // A plain pointer is kept for reading pixels, because ownership moves to the director
        // below. It must not be used after the purge.
        sdl::SdlRenderer* drawn = renderer.get();
        director->setView(std::move(view));
        director->setRenderer(std::move(renderer));
        director->setClearColor({1, 1, 1, 1});
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create({30, 160, 90, 255}, 360, 1280));  // the left half
        director->runWithScene(scene);
        director->step(1.f / 60);
        // The points are the middles of the two halves, (45, 160) and (135, 160) at 180 by 320,
        // well away from the edge at column 90. The right one shows the white clear colour.
        EXPECT_EQ(drawn->readPixel(w / 4, h / 2), Color4B(30, 160, 90, 255));
        EXPECT_EQ(drawn->readPixel(3 * w / 4, h / 2), Color4B(255, 255, 255, 255));
        // The director holds the renderer that was built on `sdl`, so it is purged while the SDL
        // renderer and window still exist.
        Director::purge();
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

// The whole string has to be two positive numbers joined by an x. A missing side, a zero, a sign,
// a space or trailing text rejects it.
TEST(Window, SizeOption) {
    int w = 0, h = 0;
    EXPECT_TRUE(sdl::parseWindowSize("540x960", w, h));
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    for (const char* bad : {"", "540", "x960", "540x", "0x960", "540x-1", "54 0x960", "540x960x"})
        EXPECT_FALSE(sdl::parseWindowSize(bad, w, h)) << bad;
}

// The step is the work time plus the time between frames, the latter held between 0 and 0.1 s:
// 0.01 + 5 gives 0.01 + 0.1 = 0.11.
TEST(Window, FrameStepCountsWorkAndCapsOnlyStalls) {
    struct Case {
        float work, between, step;
        const char* what;
    } const cases[] = {
        {0.016f, 0.001f, 0.017f, "an ordinary frame"},
        {0.7f, 0.002f, 0.702f, "the loading frame counts in full"},
        {0.01f, 5.f, 0.11f, "a stall between frames is capped"},
        {0.f, -0.5f, 0.f, "a clock going back gives no negative step"},
    };
    for (const Case& c : cases) EXPECT_NEAR(sdl::frameStep(c.work, c.between), c.step, 1e-5f) << c.what;
    // The loop slept on purpose until a timer was due: that time is game time, not a stall.
    EXPECT_NEAR(sdl::frameStep(0.001f, 2.f, 2.f), 2.001f, 1e-5f);
    // A planned sleep raises the cap by its own length: 0.001 + (2 + 0.1) = 2.101.
    EXPECT_NEAR(sdl::frameStep(0.001f, 9.f, 2.f), 2.101f, 1e-5f) << "a stall beyond the planned sleep is capped";
}

// The sleep is the longer of the time to the next frame and the time left until work, toWork -
// sinceStep, and never negative. In the third row 2.0 - 0.5 = 1.5 beats 0.010.
TEST(Window, SleepsUntilTheNextFrameAndFurtherUntilTheEngineHasWork) {
    const double never = std::numeric_limits<double>::infinity();
    struct Case {
        double untilFrame, toWork, sinceStep, sleep;
        const char* what;
    } const cases[] = {
        {0.010, 0, 0.006, 0.010, "work every frame: the pacing decides"},
        {0, 0, 0.020, 0, "a frame is due and so is work"},
        {0.010, 2.0, 0.5, 1.5, "a timer later than the next frame"},
        {0, 2.0, 2.5, 0, "a timer overdue"},
        {0.004, never, 1.0, never, "nothing scheduled: until an event"},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(sdl::sleepBeforeStep(c.untilFrame, c.toWork, c.sinceStep), c.sleep) << c.what;
}

// A renderer asked for by name wins over the facts. Auto takes GL when software is not forced, a
// GPU device exists, and the display is either not X11 or has direct rendering.
TEST(Window, RendererChoice) {
    using sdl::RendererKind;
    const RendererKind gl = RendererKind::Gl, software = RendererKind::Software;
    struct Case {
        RendererKind asked;
        sdl::GlFacts facts;  // forced to software, GPU device, on X11, X server's direct rendering
        RendererKind chosen;
        const char* what;
    } const cases[] = {
        {RendererKind::Auto, {false, true, true, true}, gl, "an X server with DRI and a GPU"},
        {RendererKind::Auto, {false, true, false, false}, gl, "a GPU, not on X (Wayland, no display)"},
        {RendererKind::Auto, {false, false, true, true}, software, "no GPU device to reach"},
        {RendererKind::Auto, {false, true, true, false}, software, "an X server without DRI, as Xvfb"},
        {RendererKind::Auto, {true, true, true, true}, software, "LIBGL_ALWAYS_SOFTWARE"},
        {gl, {false, false, true, false}, gl, "GL asked for"},
        {software, {false, true, true, true}, software, "software asked for"},
    };
    for (const Case& c : cases) {
        const sdl::RendererChoice choice = sdl::chooseRenderer(c.asked, c.facts);
        EXPECT_EQ(choice.kind, c.chosen) << c.what;
        EXPECT_FALSE(choice.reason.empty()) << c.what;
    }
    // The variable starts as GL, so the last check proves that parsing wrote to it. Names match
    // exactly, including case and spaces.
    RendererKind kind = gl;
    for (const char* bad : {"", "GL", "soft", "auto "}) EXPECT_FALSE(sdl::parseRendererKind(bad, kind)) << bad;
    EXPECT_TRUE(sdl::parseRendererKind("software", kind));
    EXPECT_EQ(kind, software);
}
