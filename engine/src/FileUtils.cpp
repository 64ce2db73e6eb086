#include "engine/FileUtils.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

template <class Container>
Container readWhole(const std::string& full) {
    std::ifstream in(full, std::ios::binary);
    if (!in) return {};
    return Container(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils files;
    return files;
}

void FileUtils::setAssetRoot(const std::string& root) { mAssetRoot = root; }
void FileUtils::setSearchPaths(const std::vector<std::string>& paths) { mSearchPaths = paths; }

std::string FileUtils::fullPathForFilename(const std::string& path) const {
    if (path.empty()) return {};
    const fs::path p(path);
    if (p.is_absolute()) return isRegularFile(p) ? path : std::string();
    const fs::path root(mAssetRoot);
    for (const std::string& search : mSearchPaths) {
        const fs::path candidate = root / search / p;
        if (isRegularFile(candidate)) return candidate.string();
    }
    const fs::path candidate = root / p;
    return isRegularFile(candidate) ? candidate.string() : std::string();
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    const std::string full = fullPathForFilename(path);
    return full.empty() ? std::string() : readWhole<std::string>(full);
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& path) const {
    const std::string full = fullPathForFilename(path);
    return full.empty() ? std::vector<std::uint8_t>() : readWhole<std::vector<std::uint8_t>>(full);
}

void FileUtils::setWritablePath(const std::string& path) {
    mWritablePath = path;
    if (!mWritablePath.empty() && mWritablePath.back() != '/') mWritablePath += '/';
}

std::string FileUtils::getWritablePath() const {
    if (!mWritablePath.empty()) {
        std::error_code error;
        fs::create_directories(mWritablePath, error);
    }
    return mWritablePath;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
    const fs::path target(fullPath);
    std::error_code error;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);

    static thread_local std::mt19937 random{std::random_device{}()};
    const fs::path temporary = target.string() + ".tmp" + std::to_string(random());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    const bool ok = written == text.size() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok) {
        fs::remove(temporary, error);
        return false;
    }
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace engine
