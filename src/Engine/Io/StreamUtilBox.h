#pragma once
// Bounding boxes in the stream encodings: the two corners as six floats; reading recomputes the
// box's radii. Kept apart from StreamUtil.h so that only users of the math types include them.
#include <cstring>

#include "Engine/Io/StreamUtil.h"
#include "Engine/Math/BoundingBox.h"

namespace vosk::zarn::io {

inline void write(IStream* stream, const LocalBoundingBox& box) {
    const float corners[6] = {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z};
    uint8_t bytes[sizeof corners];
    std::memcpy(bytes, corners, sizeof bytes);
    if (stream->write(bytes, sizeof bytes) != sizeof bytes)
        reportShortTransfer(__LINE__, "bytesWritten == 2*sizeof(Vec3)");
}

inline void read(IStream* stream, LocalBoundingBox& box) {
    float corners[6] = {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z};
    uint8_t bytes[sizeof corners];
    std::memcpy(bytes, corners, sizeof bytes);  // what does not arrive keeps its value
    uint32_t bytesRead = stream->read(bytes, sizeof bytes);
    std::memcpy(corners, bytes, sizeof bytes);
    box.min = Vec3(corners[0], corners[1], corners[2]);
    box.max = Vec3(corners[3], corners[4], corners[5]);
    if (bytesRead != sizeof bytes) reportShortTransfer(__LINE__, "bytesRead == 2*sizeof(Vec3)");
    box.calcRadius();
}

}  // namespace vosk::zarn::io
