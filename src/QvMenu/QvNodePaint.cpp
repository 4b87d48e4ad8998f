/*
 * Tests the pointer against a screen area and paints quads of a single colour for the game's
 * nodes. The rectangle form of paintQuad works out the far corner and hands over to the corner
 * form, which fills a PaintData and sends it to the pipe.
 */
#include "QvMenu/QvNodePaint.h"

#include "menuframework/Effect.h"
#include "menuframework/System.h"

namespace vosk::mosk {

bool pointerInside(System& system, float left, float top, float width, float height) {
    const Coordinate2& p = system.pointerPosition();
    // Strict on both sides, so an area of zero width or height never contains the pointer.
    return p.x > left && p.x < left + width && p.y > top && p.y < top + height;
}

bool paintQuad(System& system, EffectPipe& pipe, int picture, Rectangle* clip, float x0, float y0, float x1, float y1,
               float depth, const Color& colour) {
    PaintData quad;
    quad.clip = clip;
    const float xs[4] = {x0, x1, x1, x0};
    const float ys[4] = {y0, y0, y1, y1};
    for (int corner = 0; corner < 4; ++corner) {
        quad.vertices[corner].position = Coordinate3(xs[corner], ys[corner], depth);
        quad.vertices[corner].color = colour;
    }
    return pipe.picturePaint(system, picture, quad);
}

bool paintQuad(System& system, EffectPipe& pipe, int picture, Rectangle* clip, const Rectangle& over,
               const Color& colour) {
    // Position (10, 20) with size (30, 40) gives the corners (10, 20) and (40, 60).
    return paintQuad(system, pipe, picture, clip, over.position.x, over.position.y, over.position.x + over.size.x,
                     over.position.y + over.size.y, over.depth, colour);
}

}  // namespace vosk::mosk
