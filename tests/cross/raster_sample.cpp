// raster_sample OUT_DIR: draws three fixed pictures with the software renderer, through the paths a frame
// takes (gradient and flat triangles, sampled textures of every filter and wrap, quads turned and scaled by
// transforms, clips), and saves them as gradients.png, textures.png and turned.png. The values come from
// integer steps of a seeded generator, so every processor is asked to draw the same: a cross build's test
// compares its pictures with those of the build machine's program.

#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/SoftwareRenderer.h"
#include "engine/Texture2D.h"
#include "engine/View.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Values from integer draws only: the distributions of <random> may differ between libraries.
class Draws {
public:
    float between(float low, float high) {
        const auto step = static_cast<float>(mNext() % 10000u) / 10000.f;
        return low + step * (high - low);
    }
    std::uint8_t byte() { return static_cast<std::uint8_t>(mNext() & 0xffu); }
    Color4B color() {
        const std::uint8_t r = byte(), g = byte(), b = byte(), a = byte();
        return {r, g, b, a};
    }
    Vertex vertex() {
        Vertex v;
        v.position.x = between(-60, 780);
        v.position.y = between(-60, 1340);
        v.texCoord.x = between(-0.3f, 1.3f);
        v.texCoord.y = between(-0.3f, 1.3f);
        v.color = color();
        return v;
    }

private:
    std::mt19937 mNext{20270102};
};

RefPtr<Texture2D> makeTexture(Draws& draws, int width, int height, Texture2D::Format format,
                              Texture2D::Parameters parameters) {
    std::vector<std::uint8_t> pixels(
        static_cast<std::size_t>(width * height * (format == Texture2D::Format::Alpha ? 1 : 4)));
    for (auto& b : pixels) b = draws.byte();
    RefPtr<Texture2D> texture = format == Texture2D::Format::Alpha ? Texture2D::createWithAlpha(width, height, pixels)
                                                                   : Texture2D::createWithPixels(width, height, pixels);
    texture->setTexParameters(parameters);
    return texture;
}

void triangles(SoftwareRenderer& renderer, Draws& draws, const std::vector<RefPtr<Texture2D>>& textures, int count,
               bool flat) {
    const std::uint16_t indices[3] = {0, 1, 2};
    for (int i = 0; i < count; ++i) {
        Vertex v[3] = {draws.vertex(), draws.vertex(), draws.vertex()};
        if (flat) v[1].color = v[2].color = v[0].color;
        renderer.drawTriangles(textures[static_cast<std::size_t>(i) % textures.size()].get(), v, 3, indices, 3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: raster_sample OUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // A frame whose scale from the design area is not a whole number, as on most phones.
    View view;
    view.setFrameSize({733, 1301});
    view.setDesignResolutionSize(720, 1280, ResolutionPolicy::ShowAll);
    SoftwareRenderer renderer(view);
    Draws draws;
    using F = Texture2D::Filter;
    using W = Texture2D::Wrap;
    const std::vector<RefPtr<Texture2D>> textures = {
        makeTexture(draws, 37, 23, Texture2D::Format::Rgba, {F::Linear, F::Linear, W::Clamp, W::Clamp}),
        makeTexture(draws, 16, 16, Texture2D::Format::Rgba, {F::Linear, F::Linear, W::Repeat, W::Repeat}),
        makeTexture(draws, 9, 31, Texture2D::Format::Rgba, {F::Nearest, F::Nearest, W::Repeat, W::Clamp}),
        makeTexture(draws, 64, 11, Texture2D::Format::Alpha, {F::Linear, F::Nearest, W::Clamp, W::Clamp})};
    bool saved = true;

    renderer.beginFrame({0.1f, 0.2f, 0.3f, 1});
    const std::vector<RefPtr<Texture2D>> untextured(1);
    triangles(renderer, draws, untextured, 150, false);
    triangles(renderer, draws, untextured, 150, true);
    renderer.endFrame();
    saved = renderer.savePng(dir + "/gradients.png") && saved;

    renderer.beginFrame({1, 1, 1, 1});
    renderer.pushClip(
        {draws.between(0, 100), draws.between(0, 100), draws.between(500, 700), draws.between(900, 1200)});
    triangles(renderer, draws, textures, 200, false);
    renderer.popClip();
    renderer.endFrame();
    saved = renderer.savePng(dir + "/textures.png") && saved;

    renderer.beginFrame({0, 0, 0, 1});
    for (int i = 0; i < 120; ++i) {
        const float x = draws.between(0, 720), y = draws.between(0, 1280), turn = draws.between(-180, 180);
        const float sx = draws.between(0.3f, 4), sy = draws.between(0.3f, 4);
        const AffineTransform place =
            AffineTransform::translation(x, y) * AffineTransform::rotation(turn) * AffineTransform::scale(sx, sy);
        const Rect local{draws.between(-40, 0), draws.between(-40, 0), draws.between(10, 90), draws.between(10, 90)};
        const Rect uv{draws.between(0, 0.5f), draws.between(0, 0.5f), draws.between(0.2f, 1), draws.between(0.2f, 1)};
        drawQuad(renderer, textures[static_cast<std::size_t>(i) % textures.size()].get(), place, local, uv,
                 draws.color());
    }
    renderer.endFrame();
    saved = renderer.savePng(dir + "/turned.png") && saved;

    if (!saved) std::fprintf(stderr, "raster_sample: cannot write the pictures into %s\n", dir.c_str());
    return saved ? 0 : 1;
}
