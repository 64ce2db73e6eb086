#include "engine/sdl/SdlRenderer.h"

#include "engine/Texture2D.h"
#include "engine/View.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

// The uploaded copy of a picture, kept on the picture itself.
struct Upload : Texture2D::BackendData {
    SDL_Texture* texture = nullptr;
    unsigned version = 0;
    std::shared_ptr<bool> rendererAlive;
    ~Upload() override {
        if (texture && *rendererAlive) SDL_DestroyTexture(texture);
    }
};

// Colour times alpha, as the premultiplied blend expects; filtering such texels weighs each colour by its
// alpha, as the software renderer does, so transparent neighbours leave no dark seams.
std::vector<std::uint8_t> premultiplied(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> out(rgba.size());
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        for (std::size_t c = 0; c < 3; ++c) out[i + c] = static_cast<std::uint8_t>((rgba[i + c] * a + 127) / 255);
        out[i + 3] = static_cast<std::uint8_t>(a);
    }
    return out;
}

// The RGBA that SDL can take for a picture: an alpha-only one becomes white with that alpha only for the
// upload (premultiplied white is the alpha in every channel), so its kept copy stays one byte a pixel.
std::vector<std::uint8_t> uploadPixels(const Texture2D& picture, bool premultiply) {
    if (picture.getFormat() != Texture2D::Format::Alpha)
        return premultiply ? premultiplied(picture.getPixels()) : picture.getPixels();
    const std::vector<std::uint8_t>& alpha = picture.getPixels();
    std::vector<std::uint8_t> out(alpha.size() * 4);
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        const std::uint8_t white = premultiply ? alpha[i] : 255;
        out[i * 4] = out[i * 4 + 1] = out[i * 4 + 2] = white;
        out[i * 4 + 3] = alpha[i];
    }
    return out;
}

SDL_Texture* upload(SDL_Renderer* renderer, const Texture2D& picture, const std::shared_ptr<bool>& alive,
                    SDL_BlendMode blend, bool premultiply) {
    auto* data = static_cast<Upload*>(picture.getBackendData());
    if (data == nullptr) {
        auto fresh = std::make_unique<Upload>();
        fresh->rendererAlive = alive;
        data = fresh.get();
        picture.setBackendData(std::move(fresh));
    }
    if (data->rendererAlive != alive) {
        // Uploaded to an earlier renderer: that copy is gone with it, or is not this renderer's to draw.
        if (data->texture && *data->rendererAlive) SDL_DestroyTexture(data->texture);
        data->texture = nullptr;
        data->rendererAlive = alive;
    }
    if (data->texture == nullptr || data->version != picture.getVersion()) {
        if (data->texture) SDL_DestroyTexture(data->texture);
        data->texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                          picture.getPixelsWide(), picture.getPixelsHigh());
        if (data->texture == nullptr) return nullptr;
        if (premultiply || picture.getFormat() == Texture2D::Format::Alpha) {
            SDL_UpdateTexture(data->texture, nullptr, uploadPixels(picture, premultiply).data(),
                              picture.getPixelsWide() * 4);
        } else {
            SDL_UpdateTexture(data->texture, nullptr, picture.getPixels().data(), picture.getPixelsWide() * 4);
        }
        SDL_SetTextureBlendMode(data->texture, blend);
        data->version = picture.getVersion();
    }
    const bool nearest = picture.getTexParameters().magFilter == Texture2D::Filter::Nearest;
    SDL_SetTextureScaleMode(data->texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return data->texture;
}

// flipHeight > 0 mirrors the frame upside down in a picture of that height (see endFrame).
SDL_Vertex toSdl(const View& view, const Vertex& v, bool premultiply, float flipHeight) {
    Vec2 p = view.designToFrame(v.position);
    if (flipHeight > 0) p.y = flipHeight - p.y;
    SDL_Color c{v.color.r, v.color.g, v.color.b, v.color.a};
    if (premultiply) {
        auto times = [a = static_cast<unsigned>(v.color.a)](std::uint8_t x) {
            return static_cast<Uint8>((x * a + 127) / 255);
        };
        c = {times(c.r), times(c.g), times(c.b), c.a};
    }
    return {{p.x, p.y}, c, {v.texCoord.x, v.texCoord.y}};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const View& view)
    : mRenderer(renderer), mView(view), mAlive(std::make_shared<bool>(true)), mRecorder(view) {
    // Everything is blended over what is drawn, textured or not. Premultiplied colours blend exactly like
    // the software renderer's straight-alpha "over", filtering included; SDL's own software renderer has no
    // custom blend modes and samples the nearest texel, so straight alpha is right there.
    mBlend =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    mPremultiplied = SDL_SetRenderDrawBlendMode(mRenderer, static_cast<SDL_BlendMode>(mBlend)) == 0;
    if (!mPremultiplied) {
        mBlend = SDL_BLENDMODE_BLEND;
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    }
}

SdlRenderer::~SdlRenderer() {
    if (mKept) SDL_DestroyTexture(mKept);
    *mAlive = false;
}

void SdlRenderer::beginFrame(Color4F c) {
    mClips.clear();
    // The kept picture follows the window's size; without one the frame is drawn whole, at once.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    int keptW = 0, keptH = 0;
    if (mKept) SDL_QueryTexture(mKept, nullptr, nullptr, &keptW, &keptH);
    if (mKept && (w != keptW || h != keptH)) {
        SDL_DestroyTexture(mKept);
        mKept = nullptr;
    }
    if (mKept == nullptr && w > 0 && h > 0 && SDL_RenderTargetSupported(mRenderer)) {
        mKept = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (mKept) {
            SDL_SetTextureBlendMode(mKept, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(mKept, SDL_ScaleModeNearest);
        }
        mRecorder.forget();
    }
    mRecording = mKept != nullptr;
    mClear = c;
    if (mRecording) {
        mRecorder.begin(c, w, h);
        return;
    }
    SDL_RenderSetClipRect(mRenderer, nullptr);
    SDL_SetRenderDrawColor(mRenderer, static_cast<Uint8>(std::lround(c.r * 255)),
                           static_cast<Uint8>(std::lround(c.g * 255)), static_cast<Uint8>(std::lround(c.b * 255)),
                           static_cast<Uint8>(std::lround(c.a * 255)));
    SDL_RenderClear(mRenderer);
}

void SdlRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                                const std::uint16_t* indices, std::size_t indexCount) {
    if (mRecording)
        mRecorder.addTriangles(texture, vertices, vertexCount, indices, indexCount);
    else
        drawNow(texture, vertices, vertexCount, indices, indexCount);
}

void SdlRenderer::drawNow(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                          const std::uint16_t* indices, std::size_t indexCount) {
    SDL_Texture* sdlTexture = texture ? uploaded(*texture) : nullptr;
    if (texture && sdlTexture == nullptr) return;
    if (texture && vertexCount == 4 && texture->getTexParameters().wrapS == Texture2D::Wrap::Repeat) {
        const bool beyond = std::any_of(vertices, vertices + 4, [](const Vertex& v) {
            return v.texCoord.x < 0 || v.texCoord.x > 1.0001f || v.texCoord.y < 0 || v.texCoord.y > 1.0001f;
        });
        if (beyond) {
            drawTiled(texture, vertices);
            return;
        }
    }
    if (texture &&
        (texture->getWholeWide() != texture->getPixelsWide() || texture->getWholeHigh() != texture->getPixelsHigh())) {
        if (vertexCount == 4) drawPart(texture, vertices);
        return;
    }
    std::vector<SDL_Vertex> out(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i) out[i] = toSdl(mView, vertices[i], mPremultiplied, mFlipHeight);
    std::vector<int> idx(indices, indices + indexCount);
    SDL_RenderGeometry(mRenderer, sdlTexture, out.data(), static_cast<int>(out.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

namespace {

// Where texture coordinates (u, v) lie inside q, a quad from drawQuad: u runs along q0→q1, v along q1→q2
// (v grows towards q0/q1).
Vec2 quadPoint(const Vertex* q, float u, float v) {
    const float u0 = q[0].texCoord.x, u1 = q[1].texCoord.x;
    const float vTop = q[3].texCoord.y, vBottom = q[0].texCoord.y;
    const float s = (u - u0) / (u1 - u0);
    const float t = (v - vTop) / (vBottom - vTop);  // 0 at the top edge (q3, q2), 1 at the bottom (q0, q1)
    const Vec2 top = q[3].position + (q[2].position - q[3].position) * s;
    const Vec2 bottom = q[0].position + (q[1].position - q[0].position) * s;
    return top + (bottom - top) * t;
}

}  // namespace

void SdlRenderer::drawPart(const Texture2D* texture, const Vertex* q) {
    SDL_Texture* sdlTexture = uploaded(*texture);
    if (sdlTexture == nullptr) return;
    const float wholeW = static_cast<float>(texture->getWholeWide()),
                wholeH = static_cast<float>(texture->getWholeHigh());
    const float partW = static_cast<float>(texture->getPixelsWide()),
                partH = static_cast<float>(texture->getPixelsHigh());
    // The part's edges in the whole's coordinates, within what the quad shows of it.
    const float u0 = q[0].texCoord.x, u1 = q[1].texCoord.x, vTop = q[3].texCoord.y, vBottom = q[0].texCoord.y;
    if (u1 <= u0 || vBottom <= vTop) return;
    const float ua = std::max(u0, static_cast<float>(texture->getOffsetX()) / wholeW);
    const float ub = std::min(u1, (static_cast<float>(texture->getOffsetX()) + partW) / wholeW);
    const float va = std::max(vTop, static_cast<float>(texture->getOffsetY()) / wholeH);
    const float vb = std::min(vBottom, (static_cast<float>(texture->getOffsetY()) + partH) / wholeH);
    if (ub <= ua || vb <= va) return;
    auto inPart = [&](float u, float v) {
        return Vec2{std::clamp((u * wholeW - static_cast<float>(texture->getOffsetX())) / partW, 0.f, 1.f),
                    std::clamp((v * wholeH - static_cast<float>(texture->getOffsetY())) / partH, 0.f, 1.f)};
    };
    const Vertex corners[4] = {
        {quadPoint(q, ua, vb), inPart(ua, vb), q[0].color},
        {quadPoint(q, ub, vb), inPart(ub, vb), q[0].color},
        {quadPoint(q, ub, va), inPart(ub, va), q[0].color},
        {quadPoint(q, ua, va), inPart(ua, va), q[0].color},
    };
    SDL_Vertex out[4];
    for (int i = 0; i < 4; ++i) out[i] = toSdl(mView, corners[i], mPremultiplied, mFlipHeight);
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(mRenderer, sdlTexture, out, 4, indices, 6);
}

void SdlRenderer::drawTiled(const Texture2D* texture, const Vertex* q) {
    SDL_Texture* sdlTexture = uploaded(*texture);
    const float u0 = q[0].texCoord.x, u1 = q[1].texCoord.x;
    const float vTop = q[3].texCoord.y, vBottom = q[0].texCoord.y;
    auto at = [&](float u, float v) { return quadPoint(q, u, v); };
    const int iu0 = static_cast<int>(std::floor(u0)), iu1 = static_cast<int>(std::ceil(u1));
    const int iv0 = static_cast<int>(std::floor(vTop)), iv1 = static_cast<int>(std::ceil(vBottom));
    for (int iv = iv0; iv < iv1; ++iv) {
        for (int iu = iu0; iu < iu1; ++iu) {
            const float ua = std::max(u0, static_cast<float>(iu)), ub = std::min(u1, static_cast<float>(iu + 1));
            const float va = std::max(vTop, static_cast<float>(iv)), vb = std::min(vBottom, static_cast<float>(iv + 1));
            if (ub <= ua || vb <= va) continue;
            const Vertex corners[4] = {
                {at(ua, vb), {ua - static_cast<float>(iu), vb - static_cast<float>(iv)}, q[0].color},
                {at(ub, vb), {ub - static_cast<float>(iu), vb - static_cast<float>(iv)}, q[0].color},
                {at(ub, va), {ub - static_cast<float>(iu), va - static_cast<float>(iv)}, q[0].color},
                {at(ua, va), {ua - static_cast<float>(iu), va - static_cast<float>(iv)}, q[0].color},
            };
            SDL_Vertex out[4];
            for (int i = 0; i < 4; ++i) out[i] = toSdl(mView, corners[i], mPremultiplied, mFlipHeight);
            static const int indices[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(mRenderer, sdlTexture, out, 4, indices, 6);
        }
    }
}

SDL_Texture* SdlRenderer::uploaded(const Texture2D& texture) {
    return upload(mRenderer, texture, mAlive, static_cast<SDL_BlendMode>(mBlend), mPremultiplied);
}

void SdlRenderer::pushClip(const Rect& r) {
    if (mRecording)
        mRecorder.addPushClip(r);
    else
        pushClipNow(r);
}

void SdlRenderer::pushClipNow(const Rect& r) {
    const Vec2 a = mView.designToFrame({r.getMinX(), r.getMaxY()});
    const Vec2 b = mView.designToFrame({r.getMaxX(), r.getMinY()});
    PixelBox c{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
               static_cast<int>(std::lround(b.x - a.x)), static_cast<int>(std::lround(b.y - a.y))};
    if (!mClips.empty()) {
        const PixelBox& o = mClips.back();
        const int x0 = std::max(c.x, o.x), y0 = std::max(c.y, o.y);
        const int x1 = std::min(c.x + c.w, o.x + o.w), y1 = std::min(c.y + c.h, o.y + o.h);
        c = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    mClips.push_back(c);
    applyClip();
}

void SdlRenderer::popClip() {
    if (mRecording) {
        mRecorder.addPopClip();
        return;
    }
    if (!mClips.empty()) mClips.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (mClips.empty() && !mDamageOnly) {
        SDL_RenderSetClipRect(mRenderer, nullptr);
        return;
    }
    PixelBox c = mClips.empty() ? mDamage : mClips.back();
    if (mDamageOnly) {
        const int x0 = std::max(c.x, mDamage.x), y0 = std::max(c.y, mDamage.y);
        const int x1 = std::min(c.x + c.w, mDamage.x + mDamage.w), y1 = std::min(c.y + c.h, mDamage.y + mDamage.h);
        c = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    const SDL_Rect r{c.x, mFlipHeight > 0 ? static_cast<int>(mFlipHeight) - c.y - c.h : c.y, c.w, c.h};
    SDL_RenderSetClipRect(mRenderer, &r);
}

void SdlRenderer::endFrame() {
    if (!mRecording) return;
    mRecording = false;
    mDamage = mRecorder.damage();
    if (!mDamage.isEmpty()) {
        SDL_SetRenderTarget(mRenderer, mKept);
        int height = 0;
        SDL_QueryTexture(mKept, nullptr, nullptr, nullptr, &height);
        // The kept picture's rows run the other way up from the window's, and where an edge falls exactly
        // between pixels the window's rasterizer decides by that direction: the frame is drawn into it
        // mirrored and copied back mirrored, so every pixel comes out as drawn straight into the window.
        mFlipHeight = static_cast<float>(height);
        mDamageOnly = true;
        mClips.clear();
        applyClip();
        // Clearing the changed part only: a filled rectangle that replaces what is there.
        const Color4F& c = mClear;
        SDL_SetRenderDrawColor(mRenderer, static_cast<Uint8>(std::lround(c.r * 255)),
                               static_cast<Uint8>(std::lround(c.g * 255)), static_cast<Uint8>(std::lround(c.b * 255)),
                               static_cast<Uint8>(std::lround(c.a * 255)));
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
        const SDL_Rect area{mDamage.x, height - mDamage.y - mDamage.h, mDamage.w, mDamage.h};
        SDL_RenderFillRect(mRenderer, &area);
        SDL_SetRenderDrawBlendMode(mRenderer, static_cast<SDL_BlendMode>(mBlend));
        mRecorder.replay(*this, mDamage);  // not recording: each call draws now
        mDamageOnly = false;
        mFlipHeight = 0;
        mClips.clear();
        SDL_SetRenderTarget(mRenderer, nullptr);
        showKept();
        mNews = true;
    }
    mRecorder.keep();
}

void SdlRenderer::showKept() const {
    SDL_RenderSetClipRect(mRenderer, nullptr);
    SDL_RenderCopyEx(mRenderer, mKept, nullptr, nullptr, 0, nullptr, SDL_FLIP_VERTICAL);
    mBackFresh = true;
}

void SdlRenderer::getOutputSize(int& width, int& height) const {
    SDL_GetRendererOutputSize(mRenderer, &width, &height);
}

void SdlRenderer::present() {
    // A frame that drew nothing again leaves the window as it is (its last frame is still shown).
    if (mKept && !mNews) return;
    SDL_RenderPresent(mRenderer);
    mBackFresh = false;  // after presenting, what the window's drawing buffer holds is undefined
    mNews = false;
}

Color4B SdlRenderer::readPixel(int x, int y) const {
    if (mKept && !mBackFresh) showKept();
    const SDL_Rect r{x, y, 1, 1};
    Uint8 px[4] = {0, 0, 0, 0};
    SDL_RenderReadPixels(mRenderer, &r, SDL_PIXELFORMAT_RGBA32, px, 4);
    return {px[0], px[1], px[2], px[3]};
}

bool SdlRenderer::readFrame(int& width, int& height, std::vector<std::uint8_t>& rgba) const {
    if (mKept && !mBackFresh) showKept();
    if (SDL_GetRendererOutputSize(mRenderer, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    if (SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) return false;
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace engine::sdl
