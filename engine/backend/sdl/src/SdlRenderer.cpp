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
        if (premultiply) {
            SDL_UpdateTexture(data->texture, nullptr, premultiplied(picture.getPixels()).data(), picture.getPixelsWide() * 4);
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

SDL_Vertex toSdl(const View& view, const Vertex& v, bool premultiply) {
    const Vec2 p = view.designToFrame(v.position);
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
    : mRenderer(renderer), mView(view), mAlive(std::make_shared<bool>(true)) {
    // Everything is blended over what is drawn, textured or not. Premultiplied colours blend exactly like
    // the software renderer's straight-alpha "over", filtering included; SDL's own software renderer has no
    // custom blend modes and samples the nearest texel, so straight alpha is right there.
    mBlend = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    mPremultiplied = SDL_SetRenderDrawBlendMode(mRenderer, static_cast<SDL_BlendMode>(mBlend)) == 0;
    if (!mPremultiplied) {
        mBlend = SDL_BLENDMODE_BLEND;
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    }
}

SdlRenderer::~SdlRenderer() { *mAlive = false; }

void SdlRenderer::beginFrame(Color4F c) {
    mClips.clear();
    SDL_RenderSetClipRect(mRenderer, nullptr);
    SDL_SetRenderDrawColor(mRenderer, static_cast<Uint8>(std::lround(c.r * 255)), static_cast<Uint8>(std::lround(c.g * 255)),
                           static_cast<Uint8>(std::lround(c.b * 255)), static_cast<Uint8>(std::lround(c.a * 255)));
    SDL_RenderClear(mRenderer);
}

void SdlRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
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
    std::vector<SDL_Vertex> out(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i) out[i] = toSdl(mView, vertices[i], mPremultiplied);
    std::vector<int> idx(indices, indices + indexCount);
    SDL_RenderGeometry(mRenderer, sdlTexture, out.data(), static_cast<int>(out.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void SdlRenderer::drawTiled(const Texture2D* texture, const Vertex* q) {
    // q is a quad from drawQuad: u runs along q0→q1, v along q1→q2 (v grows towards q0/q1).
    SDL_Texture* sdlTexture = uploaded(*texture);
    const float u0 = q[0].texCoord.x, u1 = q[1].texCoord.x;
    const float vTop = q[3].texCoord.y, vBottom = q[0].texCoord.y;
    auto at = [&](float u, float v) {
        // Bilinear position inside the quad for texture coordinates (u, v).
        const float s = (u - u0) / (u1 - u0);
        const float t = (v - vTop) / (vBottom - vTop);  // 0 at the top edge (q3, q2), 1 at the bottom (q0, q1)
        const Vec2 top = q[3].position + (q[2].position - q[3].position) * s;
        const Vec2 bottom = q[0].position + (q[1].position - q[0].position) * s;
        return top + (bottom - top) * t;
    };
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
            for (int i = 0; i < 4; ++i) out[i] = toSdl(mView, corners[i], mPremultiplied);
            static const int indices[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(mRenderer, sdlTexture, out, 4, indices, 6);
        }
    }
}

SDL_Texture* SdlRenderer::uploaded(const Texture2D& texture) {
    return upload(mRenderer, texture, mAlive, static_cast<SDL_BlendMode>(mBlend), mPremultiplied);
}

void SdlRenderer::pushClip(const Rect& r) {
    const Vec2 a = mView.designToFrame({r.getMinX(), r.getMaxY()});
    const Vec2 b = mView.designToFrame({r.getMaxX(), r.getMinY()});
    ClipRect c{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
               static_cast<int>(std::lround(b.x - a.x)), static_cast<int>(std::lround(b.y - a.y))};
    if (!mClips.empty()) {
        const ClipRect& o = mClips.back();
        const int x0 = std::max(c.x, o.x), y0 = std::max(c.y, o.y);
        const int x1 = std::min(c.x + c.w, o.x + o.w), y1 = std::min(c.y + c.h, o.y + o.h);
        c = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    mClips.push_back(c);
    applyClip();
}

void SdlRenderer::popClip() {
    if (!mClips.empty()) mClips.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (mClips.empty()) {
        SDL_RenderSetClipRect(mRenderer, nullptr);
        return;
    }
    const SDL_Rect r{mClips.back().x, mClips.back().y, mClips.back().w, mClips.back().h};
    SDL_RenderSetClipRect(mRenderer, &r);
}

void SdlRenderer::present() { SDL_RenderPresent(mRenderer); }

Color4B SdlRenderer::readPixel(int x, int y) const {
    const SDL_Rect r{x, y, 1, 1};
    Uint8 px[4] = {0, 0, 0, 0};
    SDL_RenderReadPixels(mRenderer, &r, SDL_PIXELFORMAT_RGBA32, px, 4);
    return {px[0], px[1], px[2], px[3]};
}

bool SdlRenderer::readFrame(int& width, int& height, std::vector<std::uint8_t>& rgba) const {
    if (SDL_GetRendererOutputSize(mRenderer, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    if (SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) return false;
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace engine::sdl
