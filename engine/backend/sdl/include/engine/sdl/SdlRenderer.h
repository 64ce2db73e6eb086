#pragma once

#include "engine/FrameRecorder.h"
#include "engine/Texture2D.h"
#include "engine/sdl/WindowRenderer.h"

#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class View;

namespace sdl {

// Draws through an SDL renderer with textured triangles. Pictures are uploaded on first use and again
// when their pixels change; repeating textures are drawn as one quad per repetition.
//
// A frame is kept in a picture of the window's size and compared with the one before: only the pixels
// that what is drawn differently can reach are drawn again (the rest of the picture stays), and the
// picture is then copied to the window. Where the renderer has no such pictures every frame is drawn whole.
class SdlRenderer : public WindowRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, const View& view);
    // Uploaded pictures that outlive the renderer leave their GPU copies to SDL, which frees them with it.
    ~SdlRenderer() override;

    void beginFrame(Color4F clearColor) override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                       const std::uint16_t* indices, std::size_t indexCount) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;
    void endFrame() override;
    void present() override;
    void invalidate() override { mRecorder.forget(); }
    void getOutputSize(int& width, int& height) const override;
    Color4B readPixel(int x, int y) const override;
    bool readFrame(int& width, int& height, std::vector<std::uint8_t>& rgba) const override;
    long getRedrawnPixels() const override { return mDamage.area(); }

private:
    void drawNow(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                 const std::uint16_t* indices, std::size_t indexCount);
    void pushClipNow(const Rect& designRect);
    void showKept() const;
    void applyClip();
    void drawTiled(const Texture2D* texture, const Vertex* quad);
    // A quad of a picture that is stored only in part (text kept around its ink): SDL takes texture
    // coordinates within the uploaded part only, so the quad is cut down to where the part lies.
    void drawPart(const Texture2D* texture, const Vertex* quad);
    SDL_Texture* uploaded(const Texture2D& texture);

    SDL_Renderer* mRenderer;
    const View& mView;
    std::shared_ptr<bool> mAlive;  // shared with every upload
    std::vector<PixelBox> mClips;
    int mBlend = 0;  // an SDL_BlendMode
    bool mPremultiplied = false;
    FrameRecorder mRecorder;
    Color4F mClear;
    SDL_Texture* mKept = nullptr;  // the picture the frames are kept in, or null: every frame whole
    bool mRecording = false;
    PixelBox mDamage{0, 0, 0, 0};
    bool mDamageOnly = false;
    float mFlipHeight = 0;            // drawing into the kept picture, mirrored
    bool mNews = false;               // drawn again since the last present
    mutable bool mBackFresh = false;  // the window's drawing buffer holds the kept picture
};

}  // namespace sdl
}  // namespace engine
