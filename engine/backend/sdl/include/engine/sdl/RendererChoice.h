#pragma once

#include <string>

struct SDL_Window;

namespace engine::sdl {

// Which renderer draws the window: GL through SDL, the engine's own software renderer, or whichever
// suits the machine.
enum class RendererKind { Auto, Gl, Software };

// "auto", "gl" or "software"; false for anything else.
bool parseRendererKind(const std::string& text, RendererKind& kind);

// What tells, without making a GL context (which loads the GL driver, LLVM and all, into the process),
// whether GL on this machine would draw on a GPU or be a software rasterizer itself.
struct GlFacts {
    bool softwareForced = false;   // LIBGL_ALWAYS_SOFTWARE asks Mesa for its software rasterizer
    bool gpuDevice = false;        // a GPU device node we may open: /dev/dri/renderD*, /dev/dri/card*, /dev/nvidia*
    bool x11 = false;              // the window is on an X server
    bool directRendering = false;  // that server offers a GPU to its clients' GL (DRI3, DRI2 or NV-GLX)
};

struct RendererChoice {
    RendererKind kind;   // Gl or Software
    std::string reason;  // for the start-up log line
};

// The renderer asked for, or for auto: software where GL could only rasterize in software (forced so,
// no GPU device to reach, or an X server such as Xvfb that gives GL no GPU), GL otherwise.
RendererChoice chooseRenderer(RendererKind asked, const GlFacts& facts);

// The facts as they stand for a window (made without GL): the environment, /dev and the X server.
GlFacts probeGlFacts(SDL_Window* window);

}  // namespace engine::sdl
