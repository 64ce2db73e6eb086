#pragma once

#include "engine/Renderer.h"

#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class View;

namespace sdl {

// Draws through an SDL renderer with textured triangles. Pictures are uploaded on first use and again
// when their pixels change; repeating textures are drawn as one quad per repetition.
class SdlRenderer : public Renderer {
public:
    SdlRenderer(SDL_Renderer* renderer, const View& view);
    // Uploaded pictures that outlive the renderer leave their GPU copies to SDL, which frees them with it.
    ~SdlRenderer() override;

    void beginFrame(Color4F clearColor) override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                       const std::uint16_t* indices, std::size_t indexCount) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;
    void endFrame() override {}
    // Shows the frame drawn last on the window.
    void present();

    // Reads a pixel of the frame drawn last, counted from the top-left corner (for checks).
    Color4B readPixel(int x, int y) const;
    // Reads the whole frame drawn last, before it is presented: straight RGBA, top row first, opaque as
    // the window shows it. False when the renderer cannot read back.
    bool readFrame(int& width, int& height, std::vector<std::uint8_t>& rgba) const;

private:
    struct ClipRect {
        int x, y, w, h;
    };
    void applyClip();
    void drawTiled(const Texture2D* texture, const Vertex* quad);
    SDL_Texture* uploaded(const Texture2D& texture);

    SDL_Renderer* mRenderer;
    const View& mView;
    std::shared_ptr<bool> mAlive;  // shared with every upload
    std::vector<ClipRect> mClips;
    int mBlend = 0;  // an SDL_BlendMode
    bool mPremultiplied = false;
};

}  // namespace sdl
}  // namespace engine
