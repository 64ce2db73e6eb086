#pragma once

#include "engine/Ref.h"

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture2D;

// Pictures loaded from the asset root, kept by full path until nothing but the cache holds them and
// removeUnusedTextures runs (the director runs it whenever a scene comes or goes).
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture for an asset path, loading it on first use; null when the file is missing or unreadable.
    Texture2D* addImage(const std::string& path);
    // Decodes on a worker thread and calls back on the main thread (null on failure). A texture already
    // cached is handed back on the next frame.
    void addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback);
    void addTexture(const std::string& key, Texture2D* texture);
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeAllTextures();
    // Lets go of the pictures of the asset root that nothing else holds (a screen rebuilt for another
    // episode leaves the last one's behind); they are loaded again when asked for.
    void removeUnusedTextures();

    // Pictures from web addresses, kept within a byte budget: when one more goes over it, the least
    // recently used that nothing else holds are let go; a picture still shown always stays.
    void addWebTexture(const std::string& url, Texture2D* texture);
    // Null when it is not kept; a hit counts as a use.
    Texture2D* getWebTexture(const std::string& url);
    void setWebBudget(std::size_t bytes);
    std::size_t getWebBytes() const { return mWebBytes; }

private:
    struct WebEntry {
        std::string url;
        RefPtr<Texture2D> texture;
    };
    void trimWebTextures();

    std::map<std::string, RefPtr<Texture2D>> mTextures;
    std::list<WebEntry> mWeb;  // most recently used first
    std::unordered_map<std::string, std::list<WebEntry>::iterator> mWebByUrl;
    std::size_t mWebBytes = 0;
    std::size_t mWebBudget = 32u << 20;
    std::vector<std::thread> mWorkers;  // joined when the cache goes
};

}  // namespace engine
