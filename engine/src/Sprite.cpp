/*
 * Shows a texture, or a rectangle cut out of it, as a node tinted with the draw colour. The init
 * overloads funnel into setTexture, which resets the rectangle to the whole texture, and from
 * there into setTextureRect, which makes the node as large as the rectangle. draw then turns that
 * rectangle into texture fractions.
 */
#include "engine/Sprite.h"

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

Sprite* Sprite::create() { return createObject<Sprite>(); }
Sprite* Sprite::create(const std::string& path) { return createObject<Sprite>(path); }
Sprite* Sprite::create(const std::string& path, const Rect& rect) { return createObject<Sprite>(path, rect); }
Sprite* Sprite::createWithTexture(Texture2D* texture) { return createObject<Sprite>(texture); }

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return Node::init();
}

bool Sprite::init(const std::string& path) { return init() && setTexture(path); }

bool Sprite::init(const std::string& path, const Rect& rect) {
    if (!init(path)) return false;
    // Has to follow the load, because setTexture sets the rectangle back to the whole texture.
    setTextureRect(rect);
    return true;
}

bool Sprite::init(Texture2D* texture) {
    if (!init() || texture == nullptr) return false;
    setTexture(texture);
    return true;
}

bool Sprite::setTexture(const std::string& path) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(path);
    // A failed load returns before the present texture and rectangle are touched.
    if (texture == nullptr) return false;
    setTexture(texture);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    // Compared before the assignment below, after which the two would be equal.
    if (texture != mTexture.get()) lookChanged();
    mTexture = texture;
    setTextureRect(texture ? Rect{{0, 0}, texture->getContentSize()} : Rect{});
}

void Sprite::setTextureRect(const Rect& rect) {
    if (!(rect == mTextureRect)) lookChanged();
    mTextureRect = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Color4B color = getDrawColor();
    if (!mTexture || color.a == 0) return;
    const Size texture = mTexture->getContentSize();
    // A 64x64 rectangle at (64, 32) in a 256x128 texture gives origin (0.25, 0.25) and size (0.25,
    // 0.5).
    const Rect uv{mTextureRect.origin.x / texture.width, mTextureRect.origin.y / texture.height,
                  mTextureRect.size.width / texture.width, mTextureRect.size.height / texture.height};
    const Size size = getContentSize();
    drawQuad(renderer, mTexture.get(), nodeToWorld, {0, 0, size.width, size.height}, uv, color);
}

}  // namespace engine
