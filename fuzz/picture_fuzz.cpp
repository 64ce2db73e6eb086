// Feeds arbitrary bytes to the picture decoders, as a download (PNG or JPEG, scaled to an avatar) and as
// a shipped PNG: they decode or refuse, never crash or read out of bounds.
#include "FuzzSupport.h"

#include "core/WConsts.h"

#include "engine/AutoreleasePool.h"
#include "engine/Texture2D.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::Engine context;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    if (engine::decodeImage(data, size, WConsts::avatarMaxSide, width, height, rgba) &&
        (width > WConsts::avatarMaxSide || height > WConsts::avatarMaxSide ||
         rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4))
        __builtin_trap();
    engine::Texture2D::createWithPngData(data, size);
    engine::AutoreleasePool::instance().drain();
    return 0;
}
