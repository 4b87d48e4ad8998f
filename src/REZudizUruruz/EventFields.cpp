/*
 * Reads and writes the text and number forms that events share on the bit stream. Writers and
 * readers come in pairs that must agree on widths, and failures are left as an error on the stream
 * for the caller to check.
 */
#include "REZudizUruruz/EventFields.h"

#include <algorithm>
#include <cstring>

#include "Engine/Core/StringUtils.h"
#include "Engine/IoNetwork/BitStream.h"

namespace vosk::qv::eventfields {

using zarn::io::BitStream;

std::string_view fieldText(const char* field, size_t size) {
    // The search stops at the field's size, so a field without a zero byte is not read past its
    // end.
    const void* zero = std::memchr(field, 0, size);
    return {field, zero ? static_cast<size_t>(static_cast<const char*>(zero) - field) : size};
}

std::string shown(std::string_view text) { return zarn::escapeForLog(std::string(text)); }

// Without a zero, find gives npos, the largest value, and the minimum falls back to the whole
// text.
std::string_view upToZero(std::string_view text) { return text.substr(0, std::min(text.find('\0'), text.size())); }

size_t setText(char* field, size_t size, std::string_view text) {
    if (size == 0) return 0;
    // One byte is kept for the zero: "abcdef" in a field of 4 is stored as "abc" and 3 is
    // returned.
    size_t n = std::min(size - 1, text.size());
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, size - n);
    return n;
}

void writeTextField(BitStream* stream, const char* field, size_t size) {
    stream->writeBits(field, static_cast<uint32_t>(size * 8));
}

void readTextField(BitStream* stream, char* field, size_t size) {
    if (!stream->readBits(field, static_cast<uint32_t>(size * 8))) std::memset(field, 0, size);
}

void writeCountedText(BitStream* stream, const char* field, size_t size, uint32_t length) {
    if (length > size || length > 255) {
        stream->setError(BitStream::ErrOutOfRange);
        return;
    }
    stream->writeUInt(length, 8);
    if (length > 0) stream->writeBits(field, length * 8);
}

uint32_t readCountedText(BitStream* stream, char* field, size_t size, uint32_t maxLength) {
    // Cleared first, so a refused length leaves an empty field too.
    std::memset(field, 0, size);
    uint32_t length = stream->readUInt(8);
    if (length > maxLength || length > size) {
        stream->setError(BitStream::ErrReadUnderrun);
        return 0;
    }
    if (length > 0 && !stream->readBits(field, length * 8)) {
        // A failed read may have stored some bytes already.
        std::memset(field, 0, size);
        return 0;
    }
    return length;
}

void writeSigned(BitStream* stream, int32_t value, uint32_t magnitudeBits) {
    // One bit is added for the sign: 7 magnitude bits take 8 on the wire and cover -127 to 127.
    stream->writeSInt(value, magnitudeBits + 1);
}

int32_t readSigned(BitStream* stream, uint32_t magnitudeBits) { return stream->readSInt(magnitudeBits + 1); }

}  // namespace vosk::qv::eventfields
