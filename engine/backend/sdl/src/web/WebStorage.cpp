/*
 * Hooks the browser's storage into FileUtils through a keeper callback, which lets paths outside
 * kWebDataDir pass, reports a refused storage as a failure and otherwise starts a sync.
 */
#include "WebStorage.h"

#include "engine/FileUtils.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace engine::sdl {

namespace {

// clang-format off
EM_JS(char*, orvello_storage_refused, (), {
    const storage = Module.orvelloStorage;
    return storage && storage.refused ? allocateUTF8(storage.refused) : 0;
});

EM_JS(void, orvello_storage_sync, (), { Module.orvelloStorage.sync(); });
// clang-format on

}  // namespace

void keepFilesInBrowser() {
    FileUtils::instance().setKeeper([](const std::string& fullPath, FileUtils::WriteFailure* failure) {
        if (fullPath.rfind(kWebDataDir, 0) != 0) return true;  // not in the stored folder
        // allocateUTF8 takes its buffer from malloc, hence std::free as deleter; 0 arrives as null
        // and means nothing was refused.
        const std::unique_ptr<char, decltype(&std::free)> refused(orvello_storage_refused(), &std::free);
        if (refused) {
            failure->noSpace = false;
            failure->reason = refused.get();
            return false;
        }
        orvello_storage_sync();
        return true;
    });
}

}  // namespace engine::sdl
