#pragma once
// The vertex of one texture-coordinate set: position, normal and one (u, v) pair, 32 bytes.
#include <cstdint>

namespace vosk::zarn::geom {

struct Vertex1SetTex2D {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(Vertex1SetTex2D) == 32);

inline constexpr uint32_t kVertex1SetTex2DFormat = 0x411;

}  // namespace vosk::zarn::geom
