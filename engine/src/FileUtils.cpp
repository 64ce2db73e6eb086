#include "engine/FileUtils.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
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

std::string reason(int error) { return std::strerror(error); }

// A path of up to PATH_MAX bytes, NUL-terminated, on the stack.
struct PathBuffer {
    char text[PATH_MAX];
    bool set(std::string_view head, std::string_view tail) {
        if (head.size() + tail.size() >= sizeof text) return false;
        std::memcpy(text, head.data(), head.size());
        std::memcpy(text + head.size(), tail.data(), tail.size());
        text[head.size() + tail.size()] = '\0';
        return true;
    }
};

// A path made absolute once, from the working directory of the moment: full paths handed out stay
// valid when they are looked up again or the working directory changes.
std::string absolutePath(const std::string& path) {
    // An empty path stays empty, so that the writable path can still be tested for being unset.
    if (path.empty()) return path;
    std::error_code error;
    const std::string absolute = fs::absolute(path, error).lexically_normal().string();
    return error ? path : absolute;
}

// Closes a descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : mFd(fd) {}
    ~Descriptor() {
        if (mFd >= 0) ::close(mFd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return mFd; }
    // Closes now, for the callers that must know whether the close failed.
    int close() {
        const int result = ::close(mFd);
        // Forgetting the number keeps the destructor from closing it a second time, when it may
        // already belong to another file.
        mFd = -1;
        return result;
    }

private:
    int mFd;
};

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils files;
    return files;
}

void FileUtils::setAssetRoot(const std::string& root) { mAssetRoot = absolutePath(root); }
void FileUtils::setSearchPaths(const std::vector<std::string>& paths) { mSearchPaths = paths; }

// The first regular file wins: an absolute path is only checked, a relative one is tried below
// each search path in order and last in the root itself. With root /app/assets and search path hd,
// a.png is looked for as /app/assets/hd/a.png, then as /app/assets/a.png. An empty result means
// not found.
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

FileUtils::ReadResult FileUtils::readFile(const std::string& fullPath, std::size_t limit) const {
    ReadResult result;
    // Without O_NONBLOCK a FIFO put where the file belongs would hold the open until a writer came.
    Descriptor fd(::open(fullPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return result;
        result.status = ReadResult::Failed;
        result.error = reason(errno);
        return result;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        result.status = ReadResult::Failed;
        result.error = reason(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = ReadResult::Failed;
        result.error = S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a regular file";
        return result;
    }
    if (static_cast<std::uint64_t>(info.st_size) > limit) {
        result.status = ReadResult::TooLarge;
        result.error = std::to_string(info.st_size) + " bytes, more than " + std::to_string(limit);
        return result;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            result.status = ReadResult::Failed;
            result.error = reason(errno);
            return result;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        // The file may have grown since it was measured.
        if (text.size() > limit) {
            result.status = ReadResult::TooLarge;
            result.error = "more than " + std::to_string(limit) + " bytes";
            return result;
        }
    }
    result.status = ReadResult::Ok;
    result.text = std::move(text);
    return result;
}

FileUtils::AppendResult FileUtils::appendToFile(const std::string& text, const std::string& fullPath) const {
    AppendResult result;
    // A FIFO with no reader fails the open at once (ENXIO) instead of blocking it; one with a reader,
    // a device or a directory is found by fstat. Neither is a file to keep records in.
    Descriptor fd(::open(fullPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
        const int error = errno;
        result.status = error == ENXIO || error == EISDIR ? AppendResult::NotRegular : AppendResult::Failed;
        result.error = error == ENXIO ? "it is a FIFO" : reason(error);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = AppendResult::NotRegular;
        result.error = "it is not a regular file";
        return result;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd.get(), text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            result.status = AppendResult::Failed;
            result.error = reason(n < 0 ? errno : ENOSPC);
            return result;
        }
        written += static_cast<std::size_t>(n);
    }
    WriteFailure failure;
    if (!keep(fullPath, &failure)) {
        result.status = AppendResult::Failed;
        result.error = failure.reason;
        return result;
    }
    result.status = AppendResult::Ok;
    return result;
}

void FileUtils::setWritablePath(const std::string& path) {
    mWritablePath = absolutePath(path);
    if (!mWritablePath.empty() && mWritablePath.back() != '/') mWritablePath += '/';
}

std::string FileUtils::getWritablePath() const {
    if (!mWritablePath.empty()) {
        std::error_code error;
        // The directory is created on demand at each call; an error is dropped, so a non-empty
        // result does not prove that it exists.
        fs::create_directories(mWritablePath, error);
    }
    return mWritablePath;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath, WriteFailure* failure) const {
    const auto fail = [failure](int error) {
        if (failure != nullptr) {
            // A file size limit stops this file as a full disk would.
            failure->noSpace = error == ENOSPC || error == EDQUOT || error == EFBIG;
            failure->reason = reason(error);
        }
        return false;
    };
    // The temporary's and the folder's names are made on the stack, so that a save at every change of
    // the profile allocates nothing; a name too long for that is one the system would refuse.
    PathBuffer temporary, directory;
    const std::size_t slash = fullPath.rfind('/');
    const std::string_view folder =
        slash == std::string::npos ? std::string_view(".") : std::string_view(fullPath).substr(0, slash ? slash : 1);
    if (!temporary.set(fullPath, kTemporarySuffix) || !directory.set(folder, "")) return fail(ENAMETOOLONG);

    // One fixed name per file: an interrupted write leaves at most one temporary, which the next write
    // takes over. Whatever has the name is unlinked first and the file made anew, so a FIFO (which would
    // block the open) or a link (to a device, say) there is replaced, never written through; a directory
    // cannot be unlinked and fails the open. A missing folder is made when the open says it is missing.
    const auto openTemporary = [&temporary] {
        ::unlink(temporary.text);
        return ::open(temporary.text, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    };
    int opened = openTemporary();
    if (opened < 0 && errno == ENOENT && slash != std::string::npos) {
        std::error_code ignored;
        fs::create_directories(directory.text, ignored);
        opened = openTemporary();
    }
    Descriptor fd(opened);
    if (fd.get() < 0) return fail(errno);
    std::size_t written = 0;
    int writeError = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd.get(), text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            writeError = n < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (writeError == 0 && ::fsync(fd.get()) != 0) writeError = errno;
    if (fd.close() != 0 && writeError == 0) writeError = errno;
    if (writeError != 0) {
        ::unlink(temporary.text);
        return fail(writeError);
    }
    if (::rename(temporary.text, fullPath.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.text);
        return fail(renameError);
    }
    // The rename lives in the directory: flush it too, or a power cut can bring the old file back.
    Descriptor dir(::open(directory.text, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return keep(fullPath, failure);
}

bool FileUtils::keep(const std::string& fullPath, WriteFailure* failure) const {
    WriteFailure ignored;
    return !mKeeper || mKeeper(fullPath, failure != nullptr ? failure : &ignored);
}

}  // namespace engine
