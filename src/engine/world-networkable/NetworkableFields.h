#pragma once
// Field codings that several networkable kinds share: bounded integers as ranged values (with the
// +1 shift that lets -1 travel), floats scaled into the signed float coding, and the slot a kind's
// record takes in a baseline.
#include <cstdint>

#include "Engine/IoNetwork/BitStream.h"

namespace vosk::zarn::io {
struct BaseLineData;
}

namespace vosk::zarn::world {

// `value` + 1 as a ranged value 0..upper (compared unsigned, so -2 and below are out of bounds):
// out of bounds it writes nothing, warns and marks the stream failed.
void writeShiftedRanged(io::BitStream& stream, int32_t value, uint32_t upper);
// The ranged value 0..upper read in the writer's width, less 1. A value the width holds but the
// bound does not is refused: false, `value` unchanged, a format error line. An underrun gives -1
// with the stream marked failed (the reader's own message).
bool readShiftedRanged(io::BitStream& stream, uint32_t upper, int32_t& value);

// `value` / `scale` as a signed float of `bits` bits. Beyond -scale..scale (NaN too) nothing is
// written, the out-of-range line is printed and the stream marked failed. A scale of 0 sends 0
// whatever the value, which a reader of scale 0 reads back as 0.
void writeScaledField(io::BitStream& stream, float value, float scale, uint32_t bits);
float readScaledField(io::BitStream& stream, float scale, uint32_t bits);

// The `units` (2 bytes each) that a record takes in the baseline at its cursor, the cursor moved
// past them; null with the out-of-bounds line when they pass 512 units.
unsigned char* takeBaseLineSlot(io::BaseLineData& baseline, uint32_t units);

}  // namespace vosk::zarn::world
