#pragma once

#include "engine/Node.h"

#include <string>

namespace engine {

class Texture2D;

// Draws a rectangle of a texture (the texture rectangle, in pixels with the origin at the picture's
// top-left). The rectangle may be larger than a repeating texture, which then tiles.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& path);
    static Sprite* create(const std::string& path, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    bool init() override;
    bool init(const std::string& path);
    bool init(const std::string& path, const Rect& rect);
    bool init(Texture2D* texture);

    // Loads the picture at an asset path; the texture rectangle becomes the whole picture.
    bool setTexture(const std::string& path);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return mTexture.get(); }
    // Sets the texture rectangle and the content size with it.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return mTextureRect; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    RefPtr<Texture2D> mTexture;
    Rect mTextureRect;
};

}  // namespace engine
