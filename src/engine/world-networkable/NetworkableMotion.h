#pragma once
// Helpers that several networkable kinds share: sampling a transformation,
// the physics node a kind may drive, clearing a node's motion, and the float fields of
// a baseline record (four bytes each, least significant byte first).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector.h"
#include "engine/world-networkable/NetworkableBase.h"

namespace vosk::zarn::world {

class IObject;
class IPhysicsNode;

// Rotation and position of the transformation a kind samples (see sampledTransformation).
void sampleTransformation(const IObject* object, Quat& rotation, Vec3& position);
// The same, the rotation taken from `remembered` (the sampler's own, kept from one sample to the next).
void sampleTransformation(const IObject* object, RememberedRotation& remembered, Quat& rotation, Vec3& position);

inline bool samePosition(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The object's physics node when it has one that moves; an object without a node counts as not
// mobile.
IPhysicsNode* mobilePhysicsNode(const IObject* object);
// Zeroes the node's positional acceleration, rotational speed, rotational acceleration,
// rotational friction and positional friction, in that order; the positional speed stays.
void clearMotionButSpeed(IPhysicsNode* node);
// Zeroes the positional speed, then the rest as clearMotionButSpeed.
void clearMotion(IPhysicsNode* node);

// The prediction of the kinds that hold or move linearly: by the info's mode (PMNone for no info)
// PMNone runs `hold()`, PMLinear `linear(display time, extrapolation time)` with the display time
// `now` less the network manager's interpolation time (100 and 1200 ms without a manager),
// PMCubic and PMUsePhysics nothing, any other mode prints "Invalid PredictionMode.".
void predictHoldOrLinear(const io::INetworkableInfo* info, float now, const std::function<void()>& hold,
                         const std::function<void(float, float)>& linear);

// Linear interpolation between the two samples around time t (the linear sample search): false
// without such a pair, when they lie 500 ms or more apart or share a time stamp, or when the result
// is not finite. A gap of at most 1 ms gives the later sample.
template <class Update>
bool interpolateSamples(const Update* ring, uint32_t count, uint32_t oldest, float t, Quat& rotation, Vec3& position) {
    uint32_t before = 0, after = 0;
    if (!findSamples(ring, count, oldest, t, before, after)) return false;
    const Update& a = ring[before];
    const Update& b = ring[after];
    const float gap = b.time - a.time;
    if (!(gap > 0.0f && gap < 500.0f)) return false;
    const float f = gap > 1.0f ? (t - a.time) / gap : 1.0f;
    Vec3 step = b.position - a.position;
    step *= f;
    position = a.position + step;
    if (!isFiniteVector(position)) return false;
    rotation.slerp(a.rotation, b.rotation, f);
    return true;
}

// A position against the stream's reference position with the precision; without a reference the
// writer puts the uncompressed level (2 bits of 0, three raw floats). A read that is not finite
// fails the update.
void writeReferencedPosition(io::BitStream& stream, const Vec3& position, float precision);
// writeCompressedVector in the room of io::BitStream::kMaxReferencedVectorBits granted to `free`.
inline void putCompressedVector(io::BitStream::FreeWrite& free, const Vec3& p, const Vec3& base, float precision) {
    const float a[3] = {p.x, p.y, p.z}, b[3] = {base.x, base.y, base.z};
    free.putCompressedVector(a, b, precision);
}
// writeReferencedPosition in the room of io::BitStream::kMaxReferencedVectorBits that
// freeNotingGapsFor granted to `free`.
inline void putReferencedPosition(io::BitStream::FreeWrite& free, const Vec3& position, float precision) {
    if (free.hasReference()) {
        const float v[3] = {position.x, position.y, position.z};
        free.putReferencedVectorOrGap(v, precision);
    } else {
        // The class 0 of a full vector.
        free.put(uint64_t(std::bit_cast<uint32_t>(position.x)) << 2, 2 + 32);
        free.put(std::bit_cast<uint32_t>(position.y) | uint64_t(std::bit_cast<uint32_t>(position.z)) << 32, 64);
    }
}
void readReferencedPosition(io::BitStream& stream, Vec3& position, float precision);

// Float `index` of the baseline record that begins at `record`, little-endian, moved as one
// four-byte word.
inline uint32_t littleEndianWord(uint32_t bits) {
    if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap32(bits);
    return bits;
}
inline void putBaseLineFloat(unsigned char* record, size_t index, float value) {
    const uint32_t bits = littleEndianWord(std::bit_cast<uint32_t>(value));
    std::memcpy(record + index * 4, &bits, sizeof bits);
}
inline float getBaseLineFloat(const unsigned char* record, size_t index) {
    uint32_t bits;
    std::memcpy(&bits, record + index * 4, sizeof bits);
    return std::bit_cast<float>(littleEndianWord(bits));
}
inline void putBaseLineVector(unsigned char* record, size_t index, const Vec3& v) {
    putBaseLineFloat(record, index, v.x);
    putBaseLineFloat(record, index + 1, v.y);
    putBaseLineFloat(record, index + 2, v.z);
}
inline Vec3 getBaseLineVector(const unsigned char* record, size_t index) {
    return Vec3(getBaseLineFloat(record, index), getBaseLineFloat(record, index + 1),
                getBaseLineFloat(record, index + 2));
}

}  // namespace vosk::zarn::world
