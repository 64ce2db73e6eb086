/*
 * Turns a local rectangle into four transformed, single-coloured vertices and hands them to the
 * renderer as two triangles.
 */
#include "engine/Renderer.h"

namespace engine {

void drawQuad(Renderer& renderer, const Texture2D* texture, const AffineTransform& nodeToWorld, const Rect& local,
              const Rect& uv, Color4B color) {
    // Texture v grows downwards from the picture's top row while y grows upwards.
    const Vertex vertices[4] = {
        {nodeToWorld.apply(Vec2{local.getMinX(), local.getMinY()}), {uv.getMinX(), uv.getMaxY()}, color},
        {nodeToWorld.apply(Vec2{local.getMaxX(), local.getMinY()}), {uv.getMaxX(), uv.getMaxY()}, color},
        {nodeToWorld.apply(Vec2{local.getMaxX(), local.getMaxY()}), {uv.getMaxX(), uv.getMinY()}, color},
        {nodeToWorld.apply(Vec2{local.getMinX(), local.getMaxY()}), {uv.getMinX(), uv.getMinY()}, color},
    };
    // Corners run bottom-left, bottom-right, top-right, top-left. Both triangles share the
    // diagonal 0 to 2 and wind the same way; SoftwareRenderer's fast path for upright quads relies
    // on that shared diagonal.
    static constexpr std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(texture, vertices, 4, indices, 6);
}

}  // namespace engine
