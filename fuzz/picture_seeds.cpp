// picture_seeds OUTDIR PNG...: small pictures for the picture fuzzer made from shipped ones: each PNG
// scaled to fit 48 pixels, again as a PNG and as JPEGs of the kinds cameras and web sites write
// (4:4:4, 4:2:0, grey, progressive). No JPEG ships with the game, and small seeds fuzz faster.
#include "engine/Texture2D.h"

#include <turbojpeg.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> jpeg(int w, int h, const std::vector<std::uint8_t>& rgba, int subsampling, int flags) {
    tjhandle encoder = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> bytes;
    if (encoder && tjCompress2(encoder, rgba.data(), w, 0, h, TJPF_RGBA, &out, &size, subsampling, 85, flags) == 0)
        bytes.assign(out, out + size);
    tjFree(out);
    if (encoder) tjDestroy(encoder);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: picture_seeds OUTDIR PNG...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    const struct {
        const char* suffix;
        int subsampling, flags;
    } kinds[] = {{"444.jpg", TJSAMP_444, 0},
                 {"420.jpg", TJSAMP_420, 0},
                 {"grey.jpg", TJSAMP_GRAY, 0},
                 {"progressive.jpg", TJSAMP_420, TJFLAG_PROGRESSIVE}};
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        if (!engine::decodeImage(bytes.data(), bytes.size(), 48, w, h, rgba)) continue;
        const std::string stem = "small-" + std::filesystem::path(argv[i]).stem().string() + ".";
        write(out / (stem + "png"), engine::encodePng(w, h, rgba));
        for (const auto& kind : kinds)
            write(out / (stem + kind.suffix), jpeg(w, h, rgba, kind.subsampling, kind.flags));
    }
    return 0;
}
