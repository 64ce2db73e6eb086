// Feeds arbitrary bytes to the layout loader: it must refuse or build, never crash or read out of bounds.
#include "FuzzSupport.h"

#include "engine/AutoreleasePool.h"
#include "engine/LayoutFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::Engine context;
    if (auto desc = engine::layout::decode(data, size)) {
        engine::layout::build(*desc);
        engine::AutoreleasePool::instance().drain();
    }
    return 0;
}
