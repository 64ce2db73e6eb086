// Feeds arbitrary bytes as "user.json": loading never crashes, and what loads, saves and loads again is
// the same profile (the saved text of the second load equals the first's, member order aside).
#include "FuzzGame.h"

#include "progress/WUser.h"

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// A fresh profile, as at a launch, loaded from the text.
std::string loadAndSave(const fuzz::Game& context, const std::string& text) {
    context.clearWritable();
    fuzz::writeFile(context.writable() / "user.json", text);
    WUser user;
    user.init();
    return user.toJSON();
}

[[noreturn]] void fail(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "save round trip: %s\nfirst:  %s\nsecond: %s\n", what, first.c_str(), second.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::Game context;
    const std::string first = loadAndSave(context, std::string(reinterpret_cast<const char*>(data), size));
    const std::string second = loadAndSave(context, first);
    rapidjson::Document a, b;
    a.Parse<rapidjson::kParseIterativeFlag>(first.data(), first.size());
    b.Parse<rapidjson::kParseIterativeFlag>(second.data(), second.size());
    if (a.HasParseError()) fail("what was saved does not parse", first, second);
    if (b.HasParseError() || a != b) fail("what was saved loads as something else", first, second);
    return 0;
}
