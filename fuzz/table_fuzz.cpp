// Feeds arbitrary bytes to the reader of key-value text files (localization tables, episode facts and
// names): it gives a table or an empty one, never a crash.
#include "FuzzSupport.h"

#include "data/WLocalization.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::Engine context;
    WLocalization::parseLocalizateMap(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
