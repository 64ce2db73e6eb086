#pragma once

#include "engine/Ref.h"

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Texture2D;

// Pictures loaded from the asset root, kept by full path for the life of the cache.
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

private:
    std::map<std::string, RefPtr<Texture2D>> mTextures;
    std::vector<std::thread> mWorkers;  // joined when the cache goes
};

}  // namespace engine
