#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Reading the read-only assets and writing the app's own files.
//
// Asset paths are relative to one asset root and are looked up in each search path in turn
// ("720x1280/" + path), then in the root itself. Absolute paths are used as they are.
class FileUtils {
public:
    static FileUtils& instance();

    void setAssetRoot(const std::string& root);
    const std::string& getAssetRoot() const { return mAssetRoot; }
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return mSearchPaths; }

    // The full path of an existing file, or empty text.
    std::string fullPathForFilename(const std::string& path) const;
    bool isFileExist(const std::string& path) const { return !fullPathForFilename(path).empty(); }
    // The whole file; empty when it is missing or unreadable.
    std::string getStringFromFile(const std::string& path) const;
    std::vector<std::uint8_t> getDataFromFile(const std::string& path) const;

    // One of the app's own files, read by its full path (never through the search paths). Missing means
    // nothing is there; any other failure (no permission, a directory, an I/O error, a file larger than
    // the limit) is Failed or TooLarge with the reason, and the file must then be left alone.
    struct ReadResult {
        enum Status { Ok, Missing, Failed, TooLarge };
        Status status = Missing;
        std::string text;
        std::string error;
    };
    // Only a regular file is read: a FIFO, a device or a directory is Failed at once, without blocking.
    ReadResult readFile(const std::string& fullPath, std::size_t limit) const;

    // Adds the text at the end of one of the app's own files, creating it. Only a regular file is
    // written: anything else there (a FIFO, a device, a directory) is NotRegular, at once, and left alone.
    struct AppendResult {
        enum Status { Ok, NotRegular, Failed };
        Status status = Failed;
        std::string error;
    };
    AppendResult appendToFile(const std::string& text, const std::string& fullPath) const;

    // The directory for the app's own files, absolute and ending with "/"; created on first use. A
    // relative path is taken from the working directory once, here, so that later reads and writes
    // agree on the place whatever the asset root is.
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;
    // Replaces the file at fullPath as a whole: the text goes to fullPath + ".tmp" in the same directory,
    // which is flushed to disk and renamed over the old one, and the directory is flushed after the
    // rename, so readers see the old or the new file only, also after a power cut. On failure the old
    // file is untouched and failure (when given) says why: the disk or the quota is full, or anything
    // else (no permission, a read-only file system, a directory in the way, an I/O error). Anything else
    // that has the temporary's name (a FIFO, a link) is replaced.
    struct WriteFailure {
        bool noSpace = false;
        std::string reason;
    };
    bool writeStringToFile(const std::string& text, const std::string& fullPath, WriteFailure* failure = nullptr) const;
    // Where a written file needs a further step to last (a browser's storage is written back after each
    // save), the platform sets a keeper. It runs after every whole-file write and every append; its false
    // answer, with failure filled in, is the write's failure.
    using Keeper = std::function<bool(const std::string& fullPath, WriteFailure* failure)>;
    void setKeeper(Keeper keeper) { mKeeper = std::move(keeper); }
    // The temporary name writeStringToFile uses for fullPath.
    static std::string temporaryPathFor(const std::string& fullPath) { return fullPath + kTemporarySuffix; }
    static constexpr const char* kTemporarySuffix = ".tmp";

private:
    FileUtils() = default;
    bool keep(const std::string& fullPath, WriteFailure* failure) const;

    std::string mAssetRoot;
    std::vector<std::string> mSearchPaths;
    std::string mWritablePath;
    Keeper mKeeper;
};

}  // namespace engine
