#pragma once
// The field forms that game events are written in, shared by every event class: text fields of a
// fixed size written whole, counted texts, sign-and-magnitude numbers and the text of a stored
// field. Ranged values are the bit stream's own (writeRanged / readRanged).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vosk::zarn::io {
class BitStream;
}

namespace vosk::qv::eventfields {

// The text held in a field: up to its first zero byte, or the whole field when it has none.
std::string_view fieldText(const char* field, size_t size);
// A peer's text as a log line may show it: control characters and bytes outside ASCII escaped, so
// that no line feed, carriage return or escape byte of a peer reaches the output.
std::string shown(std::string_view text);
// The text up to its first zero character.
std::string_view upToZero(std::string_view text);

// Fills a field of `size` bytes with the first min(size - 1, text size) bytes of the text and
// zeros behind them, so that no stale byte reaches the wire. Returns the bytes stored.
size_t setText(char* field, size_t size, std::string_view text);

// A text field travels whole: size x 8 bits.
void writeTextField(zarn::io::BitStream* stream, const char* field, size_t size);
// Reads the whole field. When the stream is too short for it, the stream fails (kind 2, no
// message) and the field is left empty.
void readTextField(zarn::io::BitStream* stream, char* field, size_t size);

// A counted text: an 8-bit length and that many bytes of the field. A length beyond the field
// (or above 255) is not written: the stream fails with the out-of-range kind.
void writeCountedText(zarn::io::BitStream* stream, const char* field, size_t size, uint32_t length);
// Reads the length L and L bytes into the field, zero-filling the rest of it, and returns L. A
// length above `maxLength` (which never exceeds the field's size) cannot be held: the stream fails
// with kind 2, nothing is stored and 0 is returned. Bytes that run short fail the stream likewise.
uint32_t readCountedText(zarn::io::BitStream* stream, char* field, size_t size, uint32_t maxLength);

// A signed number: the sign bit (1 negative), then the low `magnitudeBits` bits of its absolute value.
void writeSigned(zarn::io::BitStream* stream, int32_t value, uint32_t magnitudeBits);
int32_t readSigned(zarn::io::BitStream* stream, uint32_t magnitudeBits);

}  // namespace vosk::qv::eventfields
