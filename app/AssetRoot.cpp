#include "AssetRoot.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string findAssetRoot() {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    // The build tree keeps programs a folder or two below its root; an install keeps them in bin/.
    fs::path dir = exe.parent_path();
    for (int up = 0; up < 3 && !dir.empty(); ++up, dir = dir.parent_path()) {
        for (const fs::path& candidate : {dir / "assets", dir / "share/orvello/assets"}) {
            if (fs::is_directory(candidate / "720x1280", error)) return candidate.string();
        }
    }
    return {};
}

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/orvello/";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/orvello/";
    return "./orvello-data/";
}
