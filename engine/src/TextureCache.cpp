/*
 * Keeps textures alive under two separate schemes. Files are stored in mTextures under their full
 * path and stay until a remove call drops them; web pictures sit in mWeb, most recently used
 * first, and are trimmed to a byte budget. mWebByUrl points into that list and mWebBytes holds its
 * total, so the three must change together. Asynchronous loads decode on a worker, but touch the
 * maps from functions handed to the main thread.
 */
#include "engine/TextureCache.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Texture2D.h"

#include <thread>
#include <utility>

namespace engine {

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    // Destroying a std::thread that is still joinable ends the program, and the workers use this
    // cache.
    for (std::thread& worker : mWorkers) worker.join();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    const std::string full = FileUtils::instance().fullPathForFilename(path);
    if (full.empty()) return nullptr;
    // Looked up by full path, so different names that resolve to the same file share one texture.
    if (Texture2D* cached = getTextureForKey(full)) return cached;
    const std::vector<std::uint8_t> data = FileUtils::instance().getDataFromFile(full);
    Texture2D* texture = Texture2D::createWithPngData(data.data(), data.size());
    if (texture)
        mTextures[full] = texture;
    else
        log("textures: \"%s\" is not a PNG that can be read (%zu bytes)", path.c_str(), data.size());
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    const std::string full = FileUtils::instance().fullPathForFilename(path);
    if (full.empty() || getTextureForKey(full)) {
        // Even a cached or missing file answers through the scheduler, as a decoded one does; the
        // callback gets nullptr when the file is missing.
        scheduler->performFunctionInMainThread([this, path, callback = std::move(callback)] {
            if (callback) callback(addImage(path));
        });
        return;
    }
    // The worker reads and decodes; the texture is made, cached and handed over on the main thread.
    mWorkers.emplace_back([this, full, callback = std::move(callback), scheduler] {
        const std::vector<std::uint8_t> data = FileUtils::instance().getDataFromFile(full);
        // Shared so that the queued function can be copied without copying the pixels, and so that
        // they can still be moved out at the end.
        auto pixels = std::make_shared<std::vector<std::uint8_t>>();
        int w = 0, h = 0;
        const bool decoded = decodePng(data.data(), data.size(), w, h, *pixels);
        scheduler->performFunctionInMainThread([this, full, callback, pixels, decoded, w, h] {
            // Checked again because another request for the same file may have finished meanwhile;
            // its texture is then used and these pixels are dropped.
            Texture2D* texture = getTextureForKey(full);
            if (texture == nullptr && decoded) {
                texture = Texture2D::createWithPixels(w, h, std::move(*pixels));
                addTexture(full, texture);
            }
            if (texture == nullptr) log("textures: \"%s\" is not a PNG that can be read", full.c_str());
            if (callback) callback(texture);
        });
    });
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (texture) mTextures[key] = texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = mTextures.find(key);
    return it == mTextures.end() ? nullptr : it->second.get();
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the cache's own reference. Web pictures are left to trimWebTextures.
    std::erase_if(mTextures, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

void TextureCache::removeAllTextures() {
    mTextures.clear();
    mWeb.clear();
    mWebByUrl.clear();
    mWebBytes = 0;
}

namespace {
std::size_t bytesOf(const Texture2D& texture) { return texture.getPixels().size(); }
}  // namespace

void TextureCache::addWebTexture(const std::string& url, Texture2D* texture) {
    if (texture == nullptr) return;
    // A later reply for the same address replaces the earlier picture.
    if (auto it = mWebByUrl.find(url); it != mWebByUrl.end()) {
        mWebBytes -= bytesOf(*it->second->texture);
        mWeb.erase(it->second);
        mWebByUrl.erase(it);
    }
    mWeb.push_front({url, texture});
    mWebByUrl[url] = mWeb.begin();
    mWebBytes += bytesOf(*texture);
    trimWebTextures();
}

Texture2D* TextureCache::getWebTexture(const std::string& url) {
    auto it = mWebByUrl.find(url);
    if (it == mWebByUrl.end()) return nullptr;
    // Moves the entry to the front without copying it; splice keeps iterators valid, so the one in
    // mWebByUrl still fits.
    mWeb.splice(mWeb.begin(), mWeb, it->second);
    return it->second->texture.get();
}

void TextureCache::setWebBudget(std::size_t bytes) {
    mWebBudget = bytes;
    trimWebTextures();
}

void TextureCache::trimWebTextures() {
    // Walks from the least recently used end and stops once the budget is met. If the remaining
    // pictures are in use, the total stays above it.
    for (auto it = mWeb.end(); mWebBytes > mWebBudget && it != mWeb.begin();) {
        --it;
        // Only the cache's own reference: nothing shows it. A texture made this frame is still held by
        // the autorelease pool as well and waits for the next trim.
        if (it->texture->getReferenceCount() > 1) continue;
        mWebBytes -= bytesOf(*it->texture);
        // Erased before the list entry, which owns the url used as the key.
        mWebByUrl.erase(it->url);
        it = mWeb.erase(it);
    }
}

}  // namespace engine
