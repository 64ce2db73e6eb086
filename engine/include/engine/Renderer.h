#pragma once

#include "engine/Color.h"
#include "engine/Math.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class Texture2D;

// A corner of a drawn triangle, in design coordinates, with its texture coordinate (0 to 1 across the
// texture; beyond that for repeating textures) and its tint.
struct Vertex {
    Vec2 position;
    Vec2 texCoord;
    Color4B color;
};

// Where the scene tree is drawn. The director gives it one frame at a time; the backend behind it (a
// window, an offscreen picture, nothing) maps design coordinates to its pixels.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame(Color4F clearColor) = 0;
    // Triangles given by index triples; a null texture draws the vertex colours alone.
    virtual void drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                               const std::uint16_t* indices, std::size_t indexCount) = 0;
    // Restricts drawing to a design-space rectangle, within any clip already in force.
    virtual void pushClip(const Rect& designRect) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;
};

// Draws the rectangle `local` of a node through its node-to-world transform, mapping `uv` of the texture
// onto it (uv origin at the top-left of the picture).
void drawQuad(Renderer& renderer, const Texture2D* texture, const AffineTransform& nodeToWorld, const Rect& local,
              const Rect& uv, Color4B color);

// A renderer that draws nothing and counts what it was given (the headless driver's default).
class NullRenderer : public Renderer {
public:
    void beginFrame(Color4F) override { mTrianglesThisFrame = 0; }
    void drawTriangles(const Texture2D*, const Vertex*, std::size_t, const std::uint16_t*,
                       std::size_t indexCount) override {
        mTrianglesThisFrame += indexCount / 3;
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void endFrame() override {}

    std::size_t getTrianglesLastFrame() const { return mTrianglesThisFrame; }

private:
    std::size_t mTrianglesThisFrame = 0;
};

}  // namespace engine
