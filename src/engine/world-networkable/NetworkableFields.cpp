/*
 * Codes integers and floats for a bit stream and hands out space in a fixed-size baseline. Each
 * writer has a matching reader, and both sides must be given the same bound, or the same scale and
 * bit count, for a value to survive the trip.
 */
#include "engine/world-networkable/NetworkableFields.h"

#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/NetworkManager.h"

namespace vosk::zarn::world {

namespace {
constexpr uint32_t kBaseLineUnits = 512;
}

void writeShiftedRanged(io::BitStream& stream, int32_t value, uint32_t upper) {
    stream.writeRanged(static_cast<uint32_t>(value) + 1u, 0, upper);
}

bool readShiftedRanged(io::BitStream& stream, uint32_t upper, int32_t& value) {
    const uint32_t raw = stream.readRanged(0, upper);
    // If upper is 5 and three bits are read, 6 and 7 can still arrive, so the bound is checked
    // again.
    if (raw > upper) {
        formatError("value out of bounds %u upper %u", raw, upper);
        return false;
    }
    value = static_cast<int32_t>(raw - 1u);
    return true;
}

void writeScaledField(io::BitStream& stream, float value, float scale, uint32_t bits) {
    // A zero scale cannot divide the value, yet the field still takes its bits so that the reader
    // stays in step.
    if (scale == 0.0f) {
        stream.writeSignedFloat(0.0f, bits);
        return;
    }
    if (std::isnan(value)) {
        streamDebug() << "float value out of range (-scale, scale): scale = " << scale << " value = " << value;
        stream.setError(io::BitStream::ErrOutOfRange);
        return;
    }
    stream.writeScaledFloat(value, scale, bits);
}

float readScaledField(io::BitStream& stream, float scale, uint32_t bits) {
    const float unit = stream.readSignedFloat(bits);
    return scale == 0.0f ? 0.0f : unit * scale;
}

unsigned char* takeBaseLineSlot(io::BaseLineData& baseline, uint32_t units) {
    // The cursor counts units, not bytes: at 510, two more fit exactly, while three are refused
    // and leave it unmoved.
    if (uint32_t(baseline.fill) + units > kBaseLineUnits) {
        streamDebug() << "baseLine offset out of bounds " << baseline.fill << " baseLinedatasize " << units;
        return nullptr;
    }
    unsigned char* slot = baseline.data + size_t(baseline.fill) * 2;
    baseline.fill = static_cast<uint16_t>(baseline.fill + units);
    return slot;
}

}  // namespace vosk::zarn::world
