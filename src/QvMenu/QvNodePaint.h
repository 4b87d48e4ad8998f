#pragma once
// What the game's nodes share when they test the pointer and paint plain quads.
#include "menuframework/Types.h"

namespace vosk::mosk {

class EffectPipe;
class System;

// The pointer lies within left, top, width, height; a point on an edge is outside.
bool pointerInside(System& system, float left, float top, float width, float height);
// One quad through the pipe's picturePaint, all four corners in colour at depth: (x0, y0), (x1, y0),
// (x1, y1), (x0, y1). Picture 0 paints no picture.
bool paintQuad(System& system, EffectPipe& pipe, int picture, Rectangle* clip, float x0, float y0, float x1, float y1,
               float depth, const Color& colour);
// The same over a rectangle.
bool paintQuad(System& system, EffectPipe& pipe, int picture, Rectangle* clip, const Rectangle& over,
               const Color& colour);

}  // namespace vosk::mosk
