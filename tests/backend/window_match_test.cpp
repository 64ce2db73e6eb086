// The window draws what the headless screenshots show: the same frames go through each window renderer
// of a real (offscreen) window (GL through SDL, and the software one) and through the headless software
// renderer, and their pixels are compared.
#include "core/WApplication.h"
#include "core/WGame.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "menus/WEpisodeLevel.h"
#include "platform/desktop/WDesktopApp.h"
#include "play/WGameScene.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WDialog.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessDriver.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SoftwareRenderer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/View.h"
#include "engine/sdl/RendererChoice.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SoftwareWindowRenderer.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

using sdl::RendererKind;

const char* nameOf(RendererKind kind) { return kind == RendererKind::Gl ? "gl" : "software"; }

// A hidden window of the frame's size with a window renderer of the kind asked for, as the desktop makes it.
class Window {
public:
    Window(const View& view, RendererKind kind) : mView(view), mKind(kind) {
        const Size frame = view.getFrameSize();
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        mWindow = SDL_CreateWindow("Orvello", 0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height),
                                   SDL_WINDOW_HIDDEN);
        if (mWindow && kind == RendererKind::Gl) mSdl = SDL_CreateRenderer(mWindow, -1, 0);
        if (mWindow && (mSdl || kind == RendererKind::Software)) mRenderer = another();
    }
    ~Window() {
        mRenderer.reset();
        if (mSdl) SDL_DestroyRenderer(mSdl);
        if (mWindow) SDL_DestroyWindow(mWindow);
        SDL_Quit();
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    sdl::WindowRenderer* renderer() const { return mRenderer.get(); }
    // A renderer of the same kind on the same window, which has drawn nothing yet.
    std::unique_ptr<sdl::WindowRenderer> another() const {
        if (mKind == RendererKind::Gl) return std::make_unique<sdl::SdlRenderer>(mSdl, mView);
        return std::make_unique<sdl::SoftwareWindowRenderer>(mWindow, mView);
    }
    SDL_Window* window() const { return mWindow; }
    std::string driverName() const {
        SDL_RendererInfo info{};
        return mSdl && SDL_GetRendererInfo(mSdl, &info) == 0 ? info.name : "";
    }

private:
    const View& mView;
    RendererKind mKind;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mSdl = nullptr;
    std::unique_ptr<sdl::WindowRenderer> mRenderer;
};

struct Difference {
    double mean = 0;      // mean of the largest channel difference per pixel
    double farShare = 0;  // share of pixels whose largest channel differs by more than `far`
    static constexpr int far = 24;
};

Difference compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    Difference d;
    const std::size_t pixels = std::min(a.size(), b.size()) / 4;
    if (pixels == 0) return {255, 1};
    std::size_t farCount = 0;
    double sum = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[i * 4 + c] - b[i * 4 + c]));
        sum += worst;
        farCount += worst > Difference::far;
    }
    d.mean = sum / static_cast<double>(pixels);
    d.farShare = static_cast<double>(farCount) / static_cast<double>(pixels);
    return d;
}

// A scene with something of each kind a frame can change: a picture (over a turned one), a clipped
// panel's child, a clip that draws nothing itself, a bar that shows a growing share of a picture, a text.
struct ChangingScene {
    RefPtr<Texture2D> texture = Texture2D::createWithPixels(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 180));
    RefPtr<Texture2D> rampTexture;
    Sprite* sprite = nullptr;
    LayerColor* inside = nullptr;
    ui::Layout* frame = nullptr;
    Sprite* bar = nullptr;
    Label* text = nullptr;

    explicit ChangingScene(Scene* scene) {
        sprite = Sprite::createWithTexture(texture.get());
        sprite->setScale(6);
        sprite->setOpacity(150);
        sprite->setPosition({200.5f, 300.5f});
        scene->addChild(sprite);
        ui::Layout* panel = ui::Layout::create();
        panel->setContentSize({200, 200});
        panel->setPosition({400, 700});
        panel->setClippingEnabled(true);
        panel->setBackGroundColor({30, 30, 30, 120});
        inside = LayerColor::create({250, 200, 10, 255}, 120, 120);
        inside->setPosition({150, 150});
        panel->addChild(inside);
        scene->addChild(panel);
        // A clipping box that draws nothing itself: when it grows, only its clip changes.
        frame = ui::Layout::create();
        frame->setContentSize({100, 100});
        frame->setPosition({50, 800});
        frame->setClippingEnabled(true);
        frame->addChild(LayerColor::create({200, 30, 90, 255}, 250, 250));
        scene->addChild(frame);
        // A bar that shows a growing share of a picture from its left edge, as the clock does.
        std::vector<std::uint8_t> ramp(64 * 4 * 4);
        for (std::size_t i = 0; i < ramp.size(); i += 4)
            ramp[i] = static_cast<std::uint8_t>(i / 4 % 64 * 4), ramp[i + 3] = 255;
        rampTexture = Texture2D::createWithPixels(64, 4, ramp);
        bar = Sprite::createWithTexture(rampTexture.get());
        bar->setAnchorPoint({0, 0.5f});
        bar->setScale(7.3f, 5);
        bar->setPosition({30.3f, 600});
        bar->setTextureRect({0, 0, 40, 4});
        scene->addChild(bar);
        // A turned picture under where the first one moves: drawn again in part, as triangles.
        Sprite* turned = Sprite::createWithTexture(rampTexture.get());
        turned->setScale(3, 12);
        turned->setRotation(33);
        turned->setPosition({240, 330});
        scene->addChild(turned);
        text = Label::createWithTTF("Before", "fonts/firasans.ttf", 50);
        text->setPosition({360, 1100});
        scene->addChild(text);
    }
};

class WindowMatch : public ::testing::Test {
protected:
    void SetUp() override {
        mData = fs::temp_directory_path() / ("orvello-window-match-" + std::to_string(::getpid()));
        fs::remove_all(mData);
    }
    void TearDown() override {
        mGame.reset();
        mDriver.reset();
        fs::remove_all(mData);
    }

    void startEngine(const std::string& lang = "en") {
        HeadlessDriver::Options options;
        options.assetRoot = ORVELLO_BUILT_ASSETS;
        options.writablePath = mData.string();
        options.language = lang;
        mDriver = std::make_unique<HeadlessDriver>(options);
        FileUtils::instance().setSearchPaths({"720x1280"});
    }

    // Launches the game as the desktop does and waits for the play menu.
    WGame* startGame(const std::string& lang = "en") {
        startEngine(lang);
        mGame = std::make_unique<WDesktopApp>();
        EXPECT_TRUE(mDriver->launch(*mGame));
        mDriver->advance(1.5f);
        return WGame::getGame();
    }

    // Draws the current frame through each window renderer and the headless one; fails, and leaves the
    // pictures for a look, when GL's differs by more than filtering and rounding explain or the software
    // one's differs at all.
    void expectWindowMatches(const std::string& what) {
        const View& view = *Director::getInstance()->getView();
        SoftwareRenderer soft(view);
        Director::getInstance()->render(soft);
        for (RendererKind kind : {RendererKind::Gl, RendererKind::Software}) {
            SCOPED_TRACE(nameOf(kind));
            Window window(view, kind);
            ASSERT_NE(window.renderer(), nullptr) << "no window: " << SDL_GetError();
            // SDL's own software renderer samples the nearest texel; the window the player gets draws with GL.
            if (kind == RendererKind::Gl) {
                ASSERT_NE(window.driverName(), "software")
                    << "no GL renderer for the offscreen window (Mesa's EGL and DRI drivers)";
            }
            Director::getInstance()->render(*window.renderer());
            int w = 0, h = 0;
            std::vector<std::uint8_t> shown;
            ASSERT_TRUE(window.renderer()->readFrame(w, h, shown)) << SDL_GetError();
            ASSERT_EQ(w, soft.getWidth());
            ASSERT_EQ(h, soft.getHeight());
            const Difference d = compare(shown, soft.getPixels());
            const bool close = kind == RendererKind::Gl ? d.mean < 1.0 && d.farShare < 0.0002 : d.mean == 0;
            const std::string name = "window-match-" + what + "-" + nameOf(kind);
            EXPECT_TRUE(close) << what << ": mean difference " << d.mean << ", " << d.farShare * 100
                               << " % of pixels off by more than " << Difference::far << "; see " << name
                               << "-{window,headless}.png in " << fs::current_path();
            if (!close || std::getenv("ORVELLO_KEEP_SHOTS")) {
                writePng(name + "-window.png", w, h, shown);
                soft.savePng(name + "-headless.png");
            }
        }
    }

    // The engine started on a ChangingScene over stripes, stepped once.
    std::unique_ptr<ChangingScene> startChangingScene() {
        startEngine();
        Scene* scene = stripedScene();
        auto changing = std::make_unique<ChangingScene>(scene);
        Director::getInstance()->runWithScene(scene);
        mDriver->step();
        return changing;
    }

    // A white frame with six coloured stripes across it.
    static Scene* stripedScene() {
        Director::getInstance()->setClearColor({1, 1, 1, 1});
        Scene* scene = Scene::create();
        for (int i = 0; i < 6; ++i) {
            LayerColor* stripe = LayerColor::create({static_cast<std::uint8_t>(40 * i), 90, 200, 255}, 120, 1280);
            stripe->setPosition({120.f * static_cast<float>(i), 0});
            scene->addChild(stripe);
        }
        return scene;
    }

    fs::path mData;
    std::unique_ptr<HeadlessDriver> mDriver;
    std::unique_ptr<WDesktopApp> mGame;
};

// A scene of the engine's own nodes: colour layers at half opacity over stripes, a picture moved by half a
// pixel and magnified, and a turned line of text.
TEST_F(WindowMatch, HalfTransparentQuadsPicturesAndTurnedText) {
    startEngine();
    Scene* scene = stripedScene();
    LayerColor* veil = LayerColor::create({43, 43, 43, 100}, 720, 600);
    veil->setPosition({0, 100});
    scene->addChild(veil);
    LayerColor* half = LayerColor::create({255, 0, 0, 255}, 300, 200);
    half->setOpacity(128);
    half->setPosition({200.5f, 800.5f});
    scene->addChild(half);

    // A disc, transparent black outside as picture files often are: magnified, filtering that does not weigh
    // texels by their alpha draws a dark ring around it.
    const int n = 32;
    std::vector<std::uint8_t> disc(static_cast<std::size_t>(n) * n * 4, 0);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float r = std::hypot(static_cast<float>(x) + 0.5f - n / 2.f, static_cast<float>(y) + 0.5f - n / 2.f);
            const float a = r < n / 2.f - 2 ? 1.f : 0.f;
            std::uint8_t* p = &disc[(static_cast<std::size_t>(y) * n + x) * 4];
            if (a > 0) p[0] = 250, p[1] = 200, p[2] = 30, p[3] = static_cast<std::uint8_t>(a * 255);
        }
    }
    RefPtr<Texture2D> texture = Texture2D::createWithPixels(n, n, disc);
    ASSERT_TRUE(texture);
    Sprite* sprite = Sprite::createWithTexture(texture.get());
    sprite->setPosition({360.5f, 400.5f});
    sprite->setScale(5.3f);
    sprite->setOpacity(200);
    scene->addChild(sprite);

    Label* text = Label::createWithTTF("Turned text, Повёрнутый текст", "fonts/firasans.ttf", 44);
    text->setTextColor({20, 20, 20, 255});
    text->setPosition({360, 1000});
    text->setRotation(-23);
    scene->addChild(text);

    Director::getInstance()->runWithScene(scene);
    mDriver->step();
    expectWindowMatches("quads");
    // A second window (the first one closed) uploads the pictures again rather than drawing with the
    // first one's freed copies.
    expectWindowMatches("quads-second-window");
}

TEST_F(WindowMatch, GameScreens) {
    struct Case {
        const char* lang;
        const char* name;
        void (*open)(WGame*, HeadlessDriver&);
    };
    // clang-format off
    const Case cases[] = {
        {"en", "tutorial", [](WGame* game, HeadlessDriver& driver) {
             ASSERT_TRUE(game->openLevel("e_nature", 0));
             driver.advance(1.0f);
         }},
        {"ru", "tutorial-ru", [](WGame* game, HeadlessDriver& driver) {
             ASSERT_TRUE(game->openLevel("e_nature", 0));
             driver.advance(1.0f);
         }},
        {"en", "dialog", [](WGame*, HeadlessDriver& driver) {
             WDialog::showOkDialog("Orvello", "A dialog over the play menu", {});
             driver.advance(1.0f);
         }},
        {"en", "episodes", [](WGame* game, HeadlessDriver& driver) {
             game->changeScene("episodes", "cross");
             driver.advance(1.5f);
         }},
        {"en", "map", [](WGame* game, HeadlessDriver& driver) {
             auto* map = dynamic_cast<WEpisodeLevel*>(game->changeScene("episode_level", "cross"));
             ASSERT_NE(map, nullptr);
             map->initWithEpisode(game->getDataBase()->getEpisode(0));
             driver.advance(1.0f);
         }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WGame* game = startGame(c.lang);
        ASSERT_NE(game, nullptr);
        c.open(game, *mDriver);
        expectWindowMatches(c.name);
        TearDown();
        SetUp();
    }
}

// The clock bar is the accent teal while time is plenty and pulses the warning red below 40 %: a tint
// multiplies, so a bar picture of any colour but light grey gave another colour (teal times red is a
// dark brown).
TEST_F(WindowMatch, ClockBarIsTealThenPulsesRed) {
    WGame* game = startGame();
    ASSERT_NE(game, nullptr);
    game->getUser()->setBoolData(WSave::TutorialComplete, true);
    ASSERT_TRUE(game->openLevel("e_nature", 1));
    mDriver->advance(1.0f);
    auto* level = dynamic_cast<WGameScene*>(game->getCurrentScene());
    ASSERT_NE(level, nullptr);
    auto* bar = dynamic_cast<ui::LoadingBar*>(WUtils::getChildByNameRecursevly(level, "TIMER_BAR"));
    ASSERT_NE(bar, nullptr);
    const View& view = *Director::getInstance()->getView();
    // Inside the bar's body near its left end, which the fill covers until the last seconds.
    const Vec2 probe = view.designToFrame(bar->convertToWorldSpace({30, bar->getContentSize().height * 0.3f}));
    auto barColour = [&] {
        SoftwareRenderer soft(view);
        Director::getInstance()->render(soft);
        return soft.pixelAt(static_cast<int>(probe.x), static_cast<int>(probe.y));
    };

    const Color4B plenty = barColour();
    EXPECT_LT(plenty.r, 80);
    EXPECT_GT(plenty.g, 120);
    EXPECT_GT(plenty.b, 110);

    // On to a moment of the pulse at nearly full opacity, with a few seconds left.
    for (int i = 0; i < 60 * 40 && !(level->getTime() < 12 && bar->getOpacity() > 240); ++i) mDriver->step();
    ASSERT_LT(level->getTime(), 12);
    const Color4B low = barColour();
    EXPECT_GT(low.r, 180);
    EXPECT_LT(low.g, 100);
    EXPECT_LT(low.b, 100);
    expectWindowMatches("clock-low");
}

std::vector<std::uint8_t> frameOf(sdl::WindowRenderer& renderer) {
    Director::getInstance()->render(renderer);
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    EXPECT_TRUE(renderer.readFrame(w, h, rgba));
    return rgba;
}

// A frame drawn again only where it changed shows what the frame drawn whole shows, pixel for pixel,
// through either window renderer: moved pictures, new text, a clipped panel's child, and nothing changed.
TEST_F(WindowMatch, FrameDrawnAgainWhereItChangedIsTheWholeFrame) {
    for (RendererKind kind : {RendererKind::Gl, RendererKind::Software}) {
        SCOPED_TRACE(nameOf(kind));
        const std::unique_ptr<ChangingScene> changing = startChangingScene();
        ChangingScene& sc = *changing;

        const View& view = *Director::getInstance()->getView();
        Window kept(view, kind);
        ASSERT_NE(kept.renderer(), nullptr) << "no window: " << SDL_GetError();
        frameOf(*kept.renderer());
        const long whole = kept.renderer()->getRedrawnPixels();

        const struct {
            const char* what;
            std::function<void()> change;
            bool drawsNothing = false;
            // clang-format off
        } steps[] = {
            {"a picture moved", [&] { sc.sprite->setPosition({260.25f, 340.75f}); }},
            {"new text", [&] { sc.text->setString("After, longer"); }},
            {"a clipped child moved", [&] { sc.inside->setPosition({-40, 20}); }},
            {"a clip grew", [&] { sc.frame->setContentSize({180, 160}); }},
            {"a bar grew by less than reaches another pixel", [&] { sc.bar->setTextureRect({0, 0, 40.01f, 4}); }, true},
            {"a bar grew by pixels", [&] { sc.bar->setTextureRect({0, 0, 43.5f, 4}); }},
            {"a bar grew by a little more", [&] { sc.bar->setTextureRect({0, 0, 43.6f, 4}); }},
            {"nothing changed", [] {}, true},
        };
        // clang-format on
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            step.change();
            const std::vector<std::uint8_t> partly = frameOf(*kept.renderer());
            EXPECT_LT(kept.renderer()->getRedrawnPixels(), whole / 4) << "drawn again where it changed only";
            if (step.drawsNothing) {
                EXPECT_EQ(kept.renderer()->getRedrawnPixels(), 0);
            }
            const std::vector<std::uint8_t> full = frameOf(*kept.another());
            ASSERT_EQ(partly.size(), full.size());
            std::size_t differing = 0;
            for (std::size_t i = 0; i < full.size(); ++i) differing += partly[i] != full[i];
            EXPECT_EQ(differing, 0u);
        }
        TearDown();
        SetUp();
    }
}

// The software window hands the window's surface the pixels a frame drew again and nothing else: what
// was there stays elsewhere, a frame that changed nothing hands nothing, and a lost window gets all.
TEST_F(WindowMatch, SoftwareWindowHandsOnlyTheChangedPixelsToTheWindow) {
    const std::unique_ptr<ChangingScene> changing = startChangingScene();
    const View& view = *Director::getInstance()->getView();
    Window window(view, RendererKind::Software);
    ASSERT_NE(window.renderer(), nullptr) << "no window: " << SDL_GetError();
    sdl::WindowRenderer& renderer = *window.renderer();

    // What the window's surface holds, as RGBA.
    auto surface = [&] {
        SDL_Surface* s = SDL_GetWindowSurface(window.window());
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(s->w) * s->h * 4);
        SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                          s->w * 4);
        return rgba;
    };
    // Marks every pixel of the surface with a colour the scene never draws.
    const std::uint8_t mark[4] = {255, 0, 255, 255};
    auto markSurface = [&] {
        SDL_Surface* s = SDL_GetWindowSurface(window.window());
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, mark[0], mark[1], mark[2]));
    };
    auto isMark = [&](const std::vector<std::uint8_t>& rgba, std::size_t i) {
        return std::equal(mark, mark + 3, rgba.begin() + static_cast<std::ptrdiff_t>(i));
    };

    const std::vector<std::uint8_t> before = frameOf(renderer);
    renderer.present();
    ASSERT_EQ(surface(), before) << "the first frame is handed whole";

    markSurface();
    changing->sprite->setPosition({260.25f, 340.75f});
    const std::vector<std::uint8_t> after = frameOf(renderer);
    renderer.present();
    const std::vector<std::uint8_t> shown = surface();
    ASSERT_EQ(shown.size(), after.size());
    std::size_t marked = 0, wrong = 0, changedButNotShown = 0;
    for (std::size_t i = 0; i < shown.size(); i += 4) {
        const bool kept = isMark(shown, i);
        marked += kept;
        wrong += !kept && !std::equal(shown.begin() + static_cast<std::ptrdiff_t>(i),
                                      shown.begin() + static_cast<std::ptrdiff_t>(i + 4),
                                      after.begin() + static_cast<std::ptrdiff_t>(i));
        changedButNotShown += kept && !std::equal(before.begin() + static_cast<std::ptrdiff_t>(i),
                                                  before.begin() + static_cast<std::ptrdiff_t>(i + 4),
                                                  after.begin() + static_cast<std::ptrdiff_t>(i));
    }
    EXPECT_EQ(wrong, 0u) << "what is handed over is the frame";
    EXPECT_EQ(changedButNotShown, 0u) << "every changed pixel is handed over";
    EXPECT_GT(marked, shown.size() / 4 * 9 / 10) << "the rest is not handed over";

    frameOf(renderer);
    renderer.present();
    EXPECT_EQ(surface(), shown) << "nothing changed: nothing handed over";

    renderer.invalidate();
    EXPECT_EQ(frameOf(renderer), after);
    renderer.present();
    EXPECT_EQ(surface(), after) << "a lost window gets the whole frame";
}

}  // namespace
