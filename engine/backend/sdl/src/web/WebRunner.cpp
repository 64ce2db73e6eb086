#include "engine/sdl/WebRunner.h"

#include "../WindowLoop.h"
#include "WebAudio.h"
#include "WebSoftwareRenderer.h"
#include "WebStorage.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/sdl/SdlRenderer.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace engine::sdl {

namespace {

// clang-format off
EM_JS(char*, orvello_web_language, (), {
    return allocateUTF8((navigator.languages && navigator.languages[0]) || navigator.language || "en");
});

EM_JS(int, orvello_web_open, (const char* url), {
    return window.open(UTF8ToString(url), "_blank", "noopener") ? 1 : 0;
});

// 0: no WebGL; 1: WebGL on a GPU; 2: WebGL drawn in software. The browser's name for it goes to *name.
EM_JS(int, orvello_web_gl, (char** name), {
    let gl = null;
    try { gl = document.createElement("canvas").getContext("webgl"); } catch (e) {}
    if (!gl) return 0;
    const info = gl.getExtension("WEBGL_debug_renderer_info");
    const renderer = String(info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER));
    const lose = gl.getExtension("WEBGL_lose_context");
    if (lose) lose.loseContext();
    HEAPU32[name >> 2] = allocateUTF8(renderer);
    return /swiftshader|llvmpipe|softpipe|software/i.test(renderer) ? 2 : 1;
});

// Fetches a file beside the page into the packed asset folder, then calls orvello_web_fetched.
EM_JS(void, orvello_web_fetch, (void* done, const char* url, const char* into), {
    const address = UTF8ToString(url);
    const path = UTF8ToString(into);
    fetch(address).then((response) => {
        if (!response.ok) throw new Error("HTTP " + response.status);
        return response.arrayBuffer();
    }).then((bytes) => {
        FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
        FS.writeFile(path, new Uint8Array(bytes));
        _orvello_web_fetched(done, 1);
    }).catch((error) => {
        console.warn("fetch: " + address + ": " + (error && error.message || error));
        if (Module.orvelloNotice) Module.orvelloNotice("fetch", address);
        _orvello_web_fetched(done, 0);
    });
});

// The page counts the frames drawn (a frame that changed nothing draws nothing).
EM_JS(void, orvello_web_drew, (), { Module.orvelloFramesDrawn = (Module.orvelloFramesDrawn || 0) + 1; });

EM_JS(void, orvello_web_frames_done, (), {
    if (Module.orvelloFramesDone) Module.orvelloFramesDone();
});
// clang-format on

std::string takeString(char* text) {
    const std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    return owned ? std::string(owned.get()) : std::string();
}

// The browser as the engine's platform: the page's language, new tabs for web addresses, and assets
// fetched from beside the page.
class WebPlatform : public Platform {
public:
    explicit WebPlatform(std::string language) : mLanguage(std::move(language)) {}

    std::string getLanguageCode() const override {
        if (!mLanguage.empty()) return mLanguage;
        // "de-DE" reads as the locale "de_DE" does.
        std::string tag = takeString(orvello_web_language());
        for (char& c : tag)
            if (c == '-') c = '_';
        return languageFromLocale(nullptr, nullptr, tag.c_str());
    }

    bool openURL(const std::string& url) override { return isWebAddress(url) && orvello_web_open(url.c_str()) != 0; }

    bool fetchAsset(const std::string& path, const std::function<void(bool)>& done) override {
        const FileUtils& files = FileUtils::instance();
        const std::string folder = files.getSearchPaths().empty() ? std::string() : files.getSearchPaths().front();
        const std::string into = (std::filesystem::path(files.getAssetRoot()) / folder / path).string();
        auto* callback = new std::function<void(bool)>(done);
        orvello_web_fetch(callback, path.c_str(), into.c_str());
        return true;
    }

private:
    std::string mLanguage;
};

// What lives as long as the page: the browser's loop calls back into it, never returning to main.
struct WebSession {
    WebSession(Application& app, const DesktopOptions& options, SDL_Window* window, SDL_Renderer* renderer)
        : options(options),
          window(window, &SDL_DestroyWindow),
          renderer(renderer, &SDL_DestroyRenderer),
          platform(options.language),
          loop(app, this->options, platform, window, makeRenderer(window, renderer), std::make_unique<WebAudio>()) {}

    static WindowLoop::MakeRenderer makeRenderer(SDL_Window* window, SDL_Renderer* renderer) {
        return [window, renderer](const View& view) -> std::unique_ptr<WindowRenderer> {
            if (renderer != nullptr) return std::make_unique<SdlRenderer>(renderer, view);
            return std::make_unique<WebSoftwareRenderer>(window, view);
        };
    }

    const DesktopOptions options;
    WindowPtr window;
    SdlRendererPtr renderer;
    WebPlatform platform;
    WindowLoop loop;
    unsigned long frames = 0;
};

// One animation frame of the browser: the events since the last one, then a step of the engine, drawn only
// when the scene changed. A counted run stops after its frames and tells the page.
void frame(void* arg) {
    auto& session = *static_cast<WebSession*>(arg);
    WindowLoop& loop = session.loop;
    SDL_Event e;
    while (SDL_PollEvent(&e)) loop.handle(e);
    if (!loop.director().isAnimating()) return;
    const unsigned long max = session.options.maxFrames;
    const bool lastFrame = max != 0 && ++session.frames >= max;
    loop.step(loop.nextStepTime(0), lastFrame);
    if (loop.director().drewLastStep()) orvello_web_drew();
    if (lastFrame) {
        emscripten_cancel_main_loop();
        orvello_web_frames_done();
    }
}

// A hidden page gets no animation frames: SDL's hidden and shown events are handled as the page's
// visibility changes, so the app's background hook runs then, not when the page shows again.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent*, void* arg) {
    WindowLoop& loop = static_cast<WebSession*>(arg)->loop;
    SDL_Event e;
    while (SDL_PollEvent(&e)) loop.handle(e);
    return EM_FALSE;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void orvello_web_fetched(void* handle, int ok) {
    std::unique_ptr<std::function<void(bool)>> done(static_cast<std::function<void(bool)>*>(handle));
    // Delivered in a frame of the game, as replies from the web are.
    Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [done = std::move(*done), ok] { done(ok != 0); });
}

RendererChoice chooseWebRenderer(RendererKind asked, const WebGlFacts& facts) {
    if (!facts.webGl) return {RendererKind::Software, "the browser offers no WebGL"};
    if (asked == RendererKind::Gl) return {RendererKind::Gl, "asked for"};
    if (asked == RendererKind::Software) return {RendererKind::Software, "asked for"};
    if (facts.software) return {RendererKind::Software, "WebGL is drawn in software (" + facts.renderer + ")"};
    return {RendererKind::Gl, "WebGL on a GPU (" + facts.renderer + ")"};
}

void runWeb(Application& app, const DesktopOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("web: cannot start the video system: %s", SDL_GetError());
        return;
    }
    keepFilesInBrowser();
    // The canvas is as large as the page shows it, in the screen's own pixels.
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const int w = cssW > 0 ? static_cast<int>(cssW) : options.width;
    const int h = cssH > 0 ? static_cast<int>(cssH) : options.height;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        log("web: cannot make the canvas a window: %s", SDL_GetError());
        return;
    }
    WebGlFacts facts;
    char* name = nullptr;
    const int gl = orvello_web_gl(&name);
    facts.webGl = gl != 0;
    facts.software = gl == 2;
    facts.renderer = takeString(name);
    const RendererChoice choice = chooseWebRenderer(options.renderer, facts);
    log("renderer: %s (%s)", choice.kind == RendererKind::Software ? "software" : "gl", choice.reason.c_str());
    SDL_Renderer* renderer = nullptr;
    if (choice.kind == RendererKind::Gl && (renderer = SDL_CreateRenderer(window, -1, 0)) == nullptr)
        log("web: WebGL would not start (%s); drawing in software", SDL_GetError());
    // Lives as long as the page.
    auto* session = new WebSession(app, options, window, renderer);
    if (!session->loop.launch()) {
        log("web: the app did not start");
        return;
    }
    emscripten_set_visibilitychange_callback(session, EM_FALSE, onVisibility);
    emscripten_set_main_loop_arg(frame, session, 0, 0);
}

}  // namespace engine::sdl
