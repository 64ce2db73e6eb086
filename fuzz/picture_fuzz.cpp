// Feeds arbitrary bytes to the picture decoders, as a download (PNG or JPEG, scaled to an avatar, and to a
// small side so that small inputs go the way large pictures do) and as a shipped PNG: they decode or
// refuse, never crash or read out of bounds, and what they decode fits.
#include "FuzzSupport.h"

#include "core/WConsts.h"

#include "engine/AutoreleasePool.h"
#include "engine/Texture2D.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::Engine context;
    for (const int side : {WConsts::avatarMaxSide, 16}) {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
        if (engine::decodeImage(data, size, side, width, height, rgba) &&
            (width < 1 || height < 1 || width > side || height > side ||
             rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4))
            __builtin_trap();
    }
    engine::Texture2D::createWithPngData(data, size);
    engine::AutoreleasePool::instance().drain();
    return 0;
}
