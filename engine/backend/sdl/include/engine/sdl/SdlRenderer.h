#pragma once

#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"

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
    void endFrame() override;
    // Shows the frame drawn last on the window; nothing when it drew nothing again.
    void present();
    // The window's contents were lost (uncovered, resized): the next frame is drawn and shown whole.
    void invalidate();

    // Reads a pixel of the frame drawn last, counted from the top-left corner (for checks).
    Color4B readPixel(int x, int y) const;
    // Reads the whole frame drawn last, before it is presented: straight RGBA, top row first, opaque as
    // the window shows it. False when the renderer cannot read back.
    bool readFrame(int& width, int& height, std::vector<std::uint8_t>& rgba) const;
    // How many pixels the last frame drew again (all of them when it was drawn whole).
    long getRedrawnPixels() const { return static_cast<long>(mDamage.w) * mDamage.h; }

private:
    struct ClipRect {
        int x, y, w, h;
    };
    // One drawing call of a frame, kept to compare with the next frame's.
    struct Record {
        enum class Kind { Triangles, PushClip, PopClip } kind = Kind::Triangles;
        RefPtr<Texture2D> texture;  // held, so a picture at the same address is never taken for this one
        unsigned version = 0;
        Texture2D::Parameters parameters;
        std::size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        Rect clip;                   // PushClip: the design rectangle
        ClipRect reach{0, 0, 0, 0};  // the pixels it can touch
    };
    struct Frame {
        std::vector<Record> records;
        std::vector<Vertex> vertices;
        std::vector<std::uint16_t> indices;
        Color4F clear;
        int width = 0, height = 0;
        void clearAll() {
            records.clear();
            vertices.clear();
            indices.clear();
        }
    };
    bool sameRecord(const Frame& a, const Record& x, const Frame& b, const Record& y) const;
    bool sameUprightQuadPixels(const Vertex* p, const Vertex* q, std::size_t count, const Texture2D* texture) const;
    ClipRect damage() const;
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
    std::vector<ClipRect> mClips;
    int mBlend = 0;  // an SDL_BlendMode
    bool mPremultiplied = false;
    Frame mFrame, mLastFrame;      // the frame being drawn and the one before it
    SDL_Texture* mKept = nullptr;  // the picture the frames are kept in, or null: every frame whole
    bool mKeptValid = false;       // whether it holds mLastFrame
    bool mRecording = false;
    ClipRect mDamage{0, 0, 0, 0};
    bool mDamageOnly = false;
    float mFlipHeight = 0;            // drawing into the kept picture, mirrored
    bool mNews = false;               // drawn again since the last present
    mutable bool mBackFresh = false;  // the window's drawing buffer holds the kept picture
};

}  // namespace sdl
}  // namespace engine
