/*
 * Decides whether a window is drawn through GL or by the software renderer. Facts are first
 * gathered from the environment, the device nodes and, on X11, the server's extensions; the choice
 * is then made from those facts and the asked kind alone, and carries a reason for the log.
 */
#include "engine/sdl/RendererChoice.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace engine::sdl {

namespace {

// Mesa reads the variable as a boolean that only these words make false.
bool softwareGlForced() {
    const char* value = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (value == nullptr) return false;
    // Case is ignored, so "No" reads as off, while a word outside this list, such as "2", forces
    // software.
    for (const char* no : {"0", "n", "no", "f", "false"})
        if (strcasecmp(value, no) == 0) return false;
    return true;
}

// A GPU device node this process may open, as a GL driver would need.
bool gpuDeviceReachable() {
    std::error_code error;
    // With the error code, a missing /dev/dri yields an empty loop instead of an exception, and
    // the check below still runs.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if ((name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) &&
            access(entry.path().c_str(), R_OK | W_OK) == 0)
            return true;
    }
    return access("/dev/nvidiactl", R_OK | W_OK) == 0;
}

}  // namespace

GlFacts probeGlFacts(SDL_Window* window) {
    GlFacts facts;
    facts.softwareForced = softwareGlForced();
    facts.gpuDevice = gpuDeviceReachable();
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL requires the version to be filled in before the call below, which fails without it.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        facts.x11 = true;
        int opcode = 0, event = 0, error = 0;
        for (const char* extension : {"DRI3", "DRI2", "NV-GLX"})
            if (XQueryExtension(info.info.x11.display, extension, &opcode, &event, &error))
                facts.directRendering = true;
    }
#else
    (void)window;
#endif
    return facts;
}

// On an unknown word kind keeps its earlier value, so a caller's default survives.
bool parseRendererKind(const std::string& text, RendererKind& kind) {
    if (text == "auto")
        kind = RendererKind::Auto;
    else if (text == "gl")
        kind = RendererKind::Gl;
    else if (text == "software")
        kind = RendererKind::Software;
    else
        return false;
    return true;
}

// The order matters: an explicit request wins over every fact, so asking for Gl with no GPU device
// still gives Gl. Missing direct rendering counts only on X11, since elsewhere that flag stays
// unprobed.
RendererChoice chooseRenderer(RendererKind asked, const GlFacts& facts) {
    if (asked == RendererKind::Gl) return {RendererKind::Gl, "asked for"};
    if (asked == RendererKind::Software) return {RendererKind::Software, "asked for"};
    if (facts.softwareForced) return {RendererKind::Software, "LIBGL_ALWAYS_SOFTWARE is set"};
    if (!facts.gpuDevice) return {RendererKind::Software, "no GPU device for GL to use"};
    if (facts.x11 && !facts.directRendering)
        return {RendererKind::Software, "the X server gives GL no GPU (no DRI3, DRI2 or NV-GLX)"};
    return {RendererKind::Gl, "a GPU is there"};
}

}  // namespace engine::sdl
