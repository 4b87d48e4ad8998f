#pragma once
// The stored forms of the collision records as array-block elements, and the one warning with
// which a collision mesh refuses a damaged block.
#include <string>

#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Io/ArrayBlock.h"

namespace vosk::zarn::io {

template <>
struct BlockElement<geom::CollisionVertex> {
    static constexpr uint32_t size = 16;
    static void encode(const geom::CollisionVertex& v, uint8_t* out) {
        BlockElement<float>::encode(v.x, out);
        BlockElement<float>::encode(v.y, out + 4);
        BlockElement<float>::encode(v.z, out + 8);
        BlockElement<uint16_t>::encode(v.material, out + 12);
        BlockElement<uint16_t>::encode(v.reserved, out + 14);
    }
    static void decode(const uint8_t* in, geom::CollisionVertex& v) {
        BlockElement<float>::decode(in, v.x);
        BlockElement<float>::decode(in + 4, v.y);
        BlockElement<float>::decode(in + 8, v.z);
        BlockElement<uint16_t>::decode(in + 12, v.material);
        BlockElement<uint16_t>::decode(in + 14, v.reserved);
    }
};

template <>
struct BlockElement<geom::CollisionFace> {
    static constexpr uint32_t size = 8;
    static void encode(const geom::CollisionFace& f, uint8_t* out) {
        for (int i = 0; i < 3; ++i) BlockElement<uint16_t>::encode(f.corner[i], out + 2 * i);
        BlockElement<uint16_t>::encode(f.material, out + 6);
    }
    static void decode(const uint8_t* in, geom::CollisionFace& f) {
        for (int i = 0; i < 3; ++i) BlockElement<uint16_t>::decode(in + 2 * i, f.corner[i]);
        BlockElement<uint16_t>::decode(in + 6, f.material);
    }
};

}  // namespace vosk::zarn::io

namespace vosk::zarn::geom {

// "Invalid version <v> in <class>, expected: <expected>" on the warning channel; false.
bool refuseCollisionBlockVersion(const char* className, uint32_t version, const char* expected);
// "Damaged <class> block: <reason>; nothing loaded" on the warning channel; false.
bool refuseCollisionBlock(const char* className, const std::string& reason);

}  // namespace vosk::zarn::geom
