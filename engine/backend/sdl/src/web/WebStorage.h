#pragma once

#include "engine/sdl/WebRunner.h"

namespace engine::sdl {

// Every whole-file write into the writable folder is followed by writing the folder back to the browser's
// storage; where the browser refused its storage, the write reports the failure.
void keepFilesInBrowser();

}  // namespace engine::sdl
