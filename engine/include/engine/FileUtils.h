#pragma once

#include <cstdint>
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

    // The directory for the app's own files, ending with "/"; created on first use.
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;
    // Replaces the file at fullPath as a whole: the text goes to a temporary file in the same directory,
    // which is flushed to disk and renamed over the old one, so readers see the old or the new file only.
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;

private:
    FileUtils() = default;

    std::string mAssetRoot;
    std::vector<std::string> mSearchPaths;
    std::string mWritablePath;
};

}  // namespace engine
