/*
 * Moves typed values through an IStream by way of byte buffers: scalars are copied as raw bytes,
 * strings go out as an int character count followed by their characters. Values carry no type
 * mark, so a reader must ask for the same types in the same order as the writer. The plain
 * overloads pass a short transfer to report and carry on, while the safe ones return false at the
 * first failed step. No state is kept here; the position lives in the stream and is not put back
 * after a failure. calcSeek stands apart and only computes positions.
 */
#include "Engine/Io/StreamUtil.h"

#include <algorithm>
#include <cstring>

#include "Engine/Core/Debug.h"

namespace vosk::zarn::io {

namespace {
constexpr const char* kStreamUtilSource = "Engine/Io/StreamUtil";
// Both limits count characters and are exclusive: 999999 is the longest narrow length that passes
// and 499999 the longest wide one. At two bytes per wide character, either way the payload stays
// below 1000000 bytes.
constexpr uint32_t kMaxString = 1000000;
constexpr uint32_t kMaxWideString = 500000;

// Hands back the debug stream so that a caller can append a message, as the length checks do. The
// line is passed in because __LINE__ used here would name this function instead of the failed
// transfer.
std::ostream& report(int line, const char* expression) {
    return Debug::constdebug(DTAssert, kStreamUtilSource, line, expression);
}

template <class T>
void writeScalar(IStream* stream, T value, int line) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    uint32_t bytesWritten = stream->write(bytes, sizeof(T));
    if (bytesWritten != sizeof(T)) report(line, "bytesWritten == sizeof(value)");
}

template <class T>
void readScalar(IStream* stream, T& value, int line) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));  // bytes that do not arrive keep what they held
    uint32_t bytesRead = stream->read(bytes, sizeof(T));
    std::memcpy(&value, bytes, sizeof(T));
    if (bytesRead != sizeof(T)) report(line, "bytesRead == sizeof(value)");
}

template <class T>
bool safeWriteScalar(IStream* stream, T value) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    return stream->write(bytes, sizeof(T)) == sizeof(T);
}

// The value is assigned only once all its bytes have arrived, so on false it keeps its old
// content, unlike in readScalar, where a partial read mixes old and new bytes. Bytes already taken
// from the stream stay consumed.
template <class T>
bool safeReadScalar(IStream* stream, T& value) {
    uint8_t bytes[sizeof(T)];
    if (stream->read(bytes, sizeof(T)) != sizeof(T)) return false;
    std::memcpy(&value, bytes, sizeof(T));
    return true;
}

// 16-bit characters as little-endian byte pairs.
std::string wideToBytes(const std::u16string& s) {
    std::string bytes(s.size() * 2, '\0');
    for (size_t i = 0; i < s.size(); ++i) {
        // The low byte goes first: 0x20AC becomes AC 20. Masking and shifting fix this order
        // whatever the machine's own is.
        bytes[2 * i] = static_cast<char>(s[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(s[i] >> 8);
    }
    return bytes;
}

// Resizes the string to `length` characters (new ones zero, a longer string cut) and reads that
// many bytes over it: characters that do not arrive keep what the resize left.
uint32_t readResized(IStream* stream, std::string& s, size_t length) {
    s.resize(length);
    return stream->read(s.data(), static_cast<uint32_t>(length));
}

// The same for 16-bit characters, stored little-endian: a character of which only the low byte
// arrives gets that byte and keeps its high byte.
uint32_t readResized(IStream* stream, std::u16string& s, size_t length) {
    s.resize(length);
    std::vector<uint8_t> bytes(length * 2, 0);
    uint32_t got = stream->read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // An odd count splits a character. With got = 5, bytes 0 to 3 fill s[0] and s[1], and byte 4
    // becomes the low half of s[2]: 0x1234 with an arriving AB turns into 0x12AB.
    for (size_t i = 0; i < got / 2u; ++i) s[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    if (got & 1u) s[got / 2u] = static_cast<char16_t>((s[got / 2u] & 0xFF00u) | bytes[got - 1u]);
    return got;
}
}  // namespace

void reportShortTransfer(int line, const char* expression) { report(line, expression); }

// Defines the four functions for one scalar type. __LINE__ expands to the line where the list
// below is applied, so every scalar type reports the same line, and only the expression tells a
// read from a write.
#define KORRIN_STREAM_SCALAR(T)                                                         \
    void write(IStream* stream, T value) { writeScalar(stream, value, __LINE__); }      \
    void read(IStream* stream, T& value) { readScalar(stream, value, __LINE__); }       \
    bool safeWrite(IStream* stream, T value) { return safeWriteScalar(stream, value); } \
    bool safeRead(IStream* stream, T& value) { return safeReadScalar(stream, value); }
KORRIN_STREAM_SCALAR_TYPES(KORRIN_STREAM_SCALAR)
#undef KORRIN_STREAM_SCALAR

// bool travels as one byte 0 or 1.
void write(IStream* stream, bool value) { writeScalar(stream, static_cast<uint8_t>(value ? 1 : 0), __LINE__); }
// The byte starts from the old value, so a flag whose byte does not arrive stays as it was. Any
// nonzero byte reads as true.
void read(IStream* stream, bool& value) {
    uint8_t b = value ? 1 : 0;
    readScalar(stream, b, __LINE__);
    value = b != 0;
}
bool safeWrite(IStream* stream, bool value) { return safeWriteScalar(stream, static_cast<uint8_t>(value ? 1 : 0)); }
bool safeRead(IStream* stream, bool& value) {
    uint8_t b = 0;
    if (!safeReadScalar(stream, b)) return false;
    value = b != 0;
    return true;
}

void write(IStream* stream, const std::string& value) {
    // The int overload writes the count as its own scalar before the characters. An empty string
    // is the count 0 alone, and the stream gets no second call.
    int length = static_cast<int>(value.size());
    write(stream, length);
    uint32_t bytesWritten = length == 0 ? 0 : stream->write(value.data(), static_cast<uint32_t>(length));
    if (bytesWritten != static_cast<uint32_t>(length)) report(__LINE__, "bytesWritten == length");
}

// A declared length inside the limit is kept as declared. One beyond the limit has been reported
// and is cut to what the stream still holds, so that a hostile length cannot allocate gigabytes.
void read(IStream* stream, std::string& value) {
    // Starting from 0 matters: if nothing of the prefix arrives, the length stays 0 and the string
    // is cleared below.
    int length = 0;
    read(stream, length);
    // The unsigned cast lets one comparison catch both ends: -1 becomes 4294967295 and fails just
    // as 1000000 does.
    if (static_cast<uint32_t>(length) >= kMaxString) {
        report(__LINE__, "length >= 0 && length < 1000000") << "Invalid string length in stream";
        // A declared 2000000 with 300 bytes left becomes 300, and reading goes on. A negative
        // length skips the cut and ends in the clear below.
        if (length > 0)
            length = static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(length), stream->getAvailableBytes()));
    }
    if (length <= 0) {
        value.clear();
        return;
    }
    uint32_t bytesRead = readResized(stream, value, static_cast<size_t>(length));
    if (bytesRead != static_cast<uint32_t>(length)) report(__LINE__, "bytesRead == length");
}

void write(IStream* stream, const std::u16string& value) {
    int length = static_cast<int>(value.size());
    write(stream, length);
    std::string bytes = wideToBytes(value);
    uint32_t bytesWritten = bytes.empty() ? 0 : stream->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (bytesWritten != bytes.size()) report(__LINE__, "bytesWritten == length*sizeof(_STL::wstring::value_type)");
}

void read(IStream* stream, std::u16string& value) {
    int length = 0;
    read(stream, length);
    // The length counts characters but the stream counts bytes, hence the halving: 600000 declared
    // with 101 bytes left gives 50 characters, and the odd byte stays unread.
    if (static_cast<uint32_t>(length) >= kMaxWideString) {
        report(__LINE__, "length >= 0 && length < 500000") << "Invalid string length in stream";
        if (length > 0)
            length =
                static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(length), stream->getAvailableBytes() / 2));
    }
    if (length <= 0) {
        value.clear();
        return;
    }
    uint32_t bytesRead = readResized(stream, value, static_cast<size_t>(length));
    if (bytesRead != static_cast<uint64_t>(length) * 2u)
        report(__LINE__, "bytesRead == length*sizeof(_STL::wstring::value_type)");
}

void write(IStream* stream, std::ostringstream& value) { write(stream, value.str()); }

// A raw block has no length prefix, so the reader must know the size from elsewhere. With size 0
// the stream is not called and data is not used.
void write(IStream* stream, const void* data, uint32_t size) {
    uint32_t bytesWritten = size == 0 ? 0 : stream->write(data, size);
    if (bytesWritten != size) report(__LINE__, "bytesWritten == size");
}

void read(IStream* stream, void* data, uint32_t size) {
    uint32_t bytesRead = size == 0 ? 0 : stream->read(data, size);
    if (bytesRead != size) report(__LINE__, "bytesRead == size");
}

namespace {
// A string's length prefix, refused (and reported) when it is not below `limit`.
bool safeReadLength(IStream* stream, uint32_t limit, int& length) {
    if (!safeRead(stream, length)) return false;
    if (static_cast<uint32_t>(length) >= limit) {
        streamDebug() << "Invalid string length in stream";
        return false;
    }
    return true;
}
}  // namespace

bool safeWrite(IStream* stream, const std::string& value) {
    if (!safeWrite(stream, static_cast<int>(value.size()))) return false;
    if (value.empty()) return true;
    return stream->write(value.data(), static_cast<uint32_t>(value.size())) == value.size();
}

bool safeRead(IStream* stream, std::string& value) {
    int length = 0;
    if (!safeReadLength(stream, kMaxString, length)) return false;
    if (length == 0) {
        value.clear();
        return true;
    }
    // On a short read the string has already been resized and partly overwritten, so after false
    // its content is neither the old value nor the new one. A refused length leaves it untouched.
    return readResized(stream, value, static_cast<size_t>(length)) == static_cast<uint32_t>(length);
}

bool safeWrite(IStream* stream, const std::u16string& value) {
    if (!safeWrite(stream, static_cast<int>(value.size()))) return false;
    if (value.empty()) return true;
    std::string bytes = wideToBytes(value);
    return stream->write(bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
}

bool safeRead(IStream* stream, std::u16string& value) {
    int length = 0;
    if (!safeReadLength(stream, kMaxWideString, length)) return false;
    if (length == 0) {
        value.clear();
        return true;
    }
    return readResized(stream, value, static_cast<size_t>(length)) == static_cast<uint64_t>(length) * 2u;
}

bool safeWrite(IStream* stream, std::ostringstream& value) { return safeWrite(stream, value.str()); }

bool safeWrite(IStream* stream, const void* data, uint32_t size) {
    return (size == 0 ? 0 : stream->write(data, size)) == size;
}

bool safeRead(IStream* stream, void* data, uint32_t size) { return (size == 0 ? 0 : stream->read(data, size)) == size; }

// Works in 64 bits so that neither a large position plus an offset nor a negative target can wrap.
// With size 100 and position 40, Current with -50 gives -10 and is refused, leaving 40; End with
// -10 gives 90.
bool calcSeek(SeekOrigin origin, int offset, uint32_t size, uint32_t& position) {
    int64_t target;
    switch (origin) {
        case Begin: target = offset; break;
        case Current: target = static_cast<int64_t>(position) + offset; break;
        case End:
            if (offset > 0) return false;
            target = static_cast<int64_t>(size) + offset;
            break;
        default: return false;
    }
    // The target may equal size: standing just behind the last byte is a valid position.
    if (target < 0 || target > static_cast<int64_t>(size)) return false;
    position = static_cast<uint32_t>(target);
    return true;
}

}  // namespace vosk::zarn::io
