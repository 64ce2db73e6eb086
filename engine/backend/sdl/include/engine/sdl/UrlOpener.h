#pragma once

#include <string>

namespace engine::sdl {

// Hands a web address to the desktop's opener ("xdg-open", found on PATH) as its one argument, with no shell,
// and returns without waiting for it: without a desktop environment the opener runs the browser in the
// foreground until the browser is closed, and the game's loop must not stand still that long. The opener's
// end is collected on a thread of its own. False when no opener could be started.
bool openWithDesktopOpener(const std::string& url);

}  // namespace engine::sdl
