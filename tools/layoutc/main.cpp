// layoutc: compiles the text form of a layout into the binary file the game loads.
//   layoutc IN.xml OUT.csb [NAME=VALUE ...]
#include "LayoutXml.h"

#include <cstdio>
#include <fstream>
#include <iterator>

// Returns 2 for a faulty command line and 1 when reading, parsing or writing fails.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: layoutc IN.xml OUT.csb [NAME=VALUE ...]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::map<std::string, std::string> variables;
    for (int i = 3; i < argc; ++i) {
        const std::string pair = argv[i];
        // Splits at the first "=", so "A=b=c" gives A the value "b=c", and "A=" gives it an empty
        // one.
        const auto eq = pair.find('=');
        if (eq == std::string::npos) {
            std::fprintf(stderr, "layoutc: \"%s\" is not NAME=VALUE\n", argv[i]);
            return 2;
        }
        // A name given twice keeps its last value.
        variables[pair.substr(0, eq)] = pair.substr(eq + 1);
    }
    std::string error;
    // The input path is passed on only to start the error messages.
    const auto desc = layoutc::parseLayoutXml(text, argv[1], variables, error);
    if (!desc) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::vector<std::uint8_t> bytes = engine::layout::encode(*desc);
    // Opening truncates an existing file, so it comes after parsing and encoding: a faulty source
    // leaves the earlier output as it was.
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
