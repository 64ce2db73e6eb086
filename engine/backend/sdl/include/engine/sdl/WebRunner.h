#pragma once

#include "engine/sdl/DesktopRunner.h"
#include "engine/sdl/RendererChoice.h"

#include <string>

namespace engine {

class Application;

namespace sdl {

// The app's writable folder in the page, kept in the browser's storage (IndexedDB) by storage.js: read back
// before the program starts, written back after each write.
inline constexpr const char* kWebDataDir = "/data/";

// What WebGL there is on the page, asked of a canvas of its own (the game's canvas must stay free for
// whichever renderer is chosen): none, or drawn by a GPU or by a software rasterizer (SwiftShader, llvmpipe).
struct WebGlFacts {
    bool webGl = false;
    bool software = false;
    std::string renderer;  // the browser's name for what draws WebGL, where it tells
};

// As auto does on the desktop: the engine's software renderer where WebGL is missing or is a software
// rasterizer itself, WebGL otherwise. Asking for GL where there is no WebGL gets the software renderer.
RendererChoice chooseWebRenderer(RendererKind asked, const WebGlFacts& facts);

// Runs the app in the browser page's canvas ("#canvas"), which fills the page at the device's pixel ratio
// and follows its size. The browser owns the loop: a step at each animation frame, drawn only when the
// scene changed. Touch and the mouse are taps, keys are typing; a hidden page is the app's background.
// Returns at once; the loop goes on after it.
void runWeb(Application& app, const DesktopOptions& options);

}  // namespace sdl
}  // namespace engine
