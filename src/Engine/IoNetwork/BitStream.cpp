/*
 * Packs bit-sized values into a byte buffer and reads them back, starting at the lowest bit of the
 * first byte. Writing moves mWritePos, reading moves mReadPos, and mBitSize says how many bits are
 * valid. A checked write that does not fit sets an error that makes later checked writes do
 * nothing, so a run of fields can be written and the error looked at once. Vectors and quaternions
 * are built from such fields, and a reader has to ask for the same fields, widths, ranges and
 * bases in the order they were written. Resets clear the bytes that were used, so new writes start
 * from zeros.
 */
#include "Engine/IoNetwork/BitStream.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "Engine/Core/Debug.h"

namespace vosk::zarn::io {

bool BitStream::m_relativeCompressionEnabled = true;
// writeVectorClass recognises these two tables by address and takes ready-made ranges for them. A
// copy with the same widths would have its ranges worked out on each call.
const uint32_t BitStream::m_compressionVectorBitTable[4] = {kCompressionBits[0], kCompressionBits[1],
                                                            kCompressionBits[2], kCompressionBits[3]};
const uint32_t BitStream::m_highCompressionVectorBitTable[4] = {kHighCompressionBits[0], kHighCompressionBits[1],
                                                                kHighCompressionBits[2], kHighCompressionBits[3]};

namespace {

// Copies n bits from src at srcBit to dst at dstBit; the destination bits outside the range
// keep their values.
void copyBits(unsigned char* dst, uint32_t dstBit, const unsigned char* src, uint32_t srcBit, uint32_t n) {
    while (n > 0) {
        uint32_t sb = srcBit & 7, db = dstBit & 7;
        // A chunk stays within one source byte and one destination byte. Copying 10 bits from bit
        // 5 to bit 2 goes in chunks of 3, 3 and 4.
        uint32_t chunk = 8 - (sb > db ? sb : db);
        if (chunk > n) chunk = n;
        unsigned mask = (1u << chunk) - 1u;
        unsigned bits = (static_cast<unsigned>(src[srcBit >> 3]) >> sb) & mask;
        unsigned char& d = dst[dstBit >> 3];
        d = static_cast<unsigned char>((d & ~(mask << db)) | (bits << db));
        srcBit += chunk;
        dstBit += chunk;
        n -= chunk;
    }
}

// Clears the bits [from, to), the others keep their values.
void clearBits(unsigned char* data, uint32_t from, uint32_t to) {
    // Needs from < to. From 5 to 20, byte 0 keeps its low 5 bits, byte 1 becomes zero and byte 2
    // loses its low 4 bits.
    const uint32_t first = from >> 3, last = to >> 3;
    const auto below = [](uint32_t bits) { return static_cast<unsigned char>((1u << bits) - 1u); };
    if (first == last) {
        data[first] &= static_cast<unsigned char>(~(below(to - from) << (from & 7)));
        return;
    }
    uint32_t whole = first;
    if (from & 7) data[whole++] &= below(from & 7);
    std::memset(data + whole, 0, last - whole);
    // When the range ends on a byte boundary, data[last] is outside it and may be past the buffer,
    // so it is left alone.
    if (to & 7) data[last] &= static_cast<unsigned char>(~below(to & 7));
}

// The n low bits of v (n <= 32) into the buffer at bit pos, the bits around them kept: one
// eight-byte word where the buffer has room for it, else byte by byte (at most five).
void putValue(unsigned char* data, uint32_t byteSize, uint32_t pos, uint32_t v, uint32_t n) {
    // For 6 bits at position 13, at is 1, shift is 5 and the byte loop touches (5 + 6 + 7) >> 3 =
    // 2 bytes. The mask is 64 bits wide because shift and n can add up to 39.
    const uint32_t at = pos >> 3, shift = pos & 7;
    const uint64_t mask = ((uint64_t(1) << n) - 1) << shift;
    const uint64_t bits = (uint64_t(v) << shift) & mask;
    // The word form needs a little-endian host, where bit 0 of the word is bit 0 of the first
    // byte. memcpy avoids an unaligned access.
    if (std::endian::native == std::endian::little && uint64_t(at) + 8 <= byteSize) {
        uint64_t word;
        std::memcpy(&word, data + at, 8);
        word = (word & ~mask) | bits;
        std::memcpy(data + at, &word, 8);
        return;
    }
    for (uint32_t i = 0, bytes = (shift + n + 7) >> 3; i < bytes; ++i)
        data[at + i] = static_cast<unsigned char>((data[at + i] & ~(mask >> (8 * i))) | (bits >> (8 * i)));
}

// The n bits (n <= 32) at bit pos, which lie inside the buffer.
uint32_t takeValue(const unsigned char* data, uint32_t byteSize, uint32_t pos, uint32_t n) {
    // Mirrors putValue. Near the end of the buffer just the bytes holding the field are read, so
    // nothing past the buffer is touched.
    const uint32_t at = pos >> 3, shift = pos & 7;
    uint64_t word = 0;
    if (std::endian::native == std::endian::little && uint64_t(at) + 8 <= byteSize) {
        std::memcpy(&word, data + at, 8);
    } else {
        for (uint32_t i = 0, bytes = (shift + n + 7) >> 3; i < bytes; ++i) word |= uint64_t(data[at + i]) << (8 * i);
    }
    return static_cast<uint32_t>((word >> shift) & ((uint64_t(1) << n) - 1));
}

uint32_t floatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

float bitsFloat(uint32_t u) {
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// 2^(bits - 1) as a float, as std::ldexp gives it: built from its exponent for the widths a
// table holds.
float halfRange(uint32_t bits) {
    // Powers of two up to 2^63 are exact in a float, so the conversion loses nothing: 8 bits give
    // 128.
    if (bits >= 1 && bits <= 64) return static_cast<float>(uint64_t(1) << (bits - 1));
    return std::ldexp(1.0f, static_cast<int>(bits) - 1);
}

// The largest value of the width, 255 for 8 bits. It is a double because a float cannot hold 2^32
// - 1 exactly.
double unitMax(uint32_t numBits) {
    return numBits >= 32 ? 4294967295.0 : static_cast<double>((1ull << numBits) - 1ull);
}

}  // namespace

BitStream::BitStream(uint32_t byteSize) {
    unsigned char* data = byteSize ? new unsigned char[byteSize] : nullptr;
    // Set before init, which reaches clearState, and that reads mOwnsData to decide how much to
    // clear.
    mOwnsData = true;
    init(data, byteSize);
}

// The buffer stays the caller's: it has to outlive the stream and is not deleted here. It is also
// zeroed at once, so bytes to be read have to be put in afterwards, for example with loadReceived.
BitStream::BitStream(unsigned char* data, uint32_t byteSize) {
    mOwnsData = false;
    init(data, byteSize);
}

BitStream::~BitStream() {
    if (mOwnsData) delete[] mData;
}

// The number of bytes to clear is worked out before clearFields, which zeroes the two fields it
// comes from.
void BitStream::clearState() {
    // A buffer from outside may have been written by its owner anywhere: it is cleared whole.
    const uint32_t touched = mOwnsData ? std::min(mByteSize, std::max(mTouchedBytes, getByteSize())) : mByteSize;
    clearFields();
    if (mData && touched) std::memset(mData, 0, touched);
}

// Resets the state but not the bytes, so the callers clear those themselves. mByteLimit and
// mBitLimit are left as they are: a reset keeps them and init removes them.
void BitStream::clearFields() {
    mTouchedBytes = 0;
    mReadPos = mWritePos = mBitSize = 0;
    mError = false;
    mErrorCode = ErrNone;
    mRedirectSaved = BSPosition();
    mMode = WriteMode;
    mMarkActive = false;
    mMarkPos = BSPosition();
    mMarkBitSize = 0;
    mRedirectActive = false;
    clearReference();
}

void BitStream::init(unsigned char* data, uint32_t byteSize) {
    mData = data;
    mByteSize = data ? byteSize : 0;
    mTouchedBytes = mByteSize;  // a new buffer is cleared whole
    mByteLimit = mBitLimit = 0;
    clearState();
}

void BitStream::reset() { clearState(); }

void BitStream::setByteSize(uint32_t bytes) {
    if (bytes > mByteSize) {
        streamError() << "Invalid size set";
        return;
    }
    // Remembers the most bytes used before mBitSize may shrink. After 100 written bytes and
    // setByteSize(10), a reset still clears all 100.
    mTouchedBytes = std::max(mTouchedBytes, getByteSize());
    mBitSize = bytes * 8;
}

// Makes the stream a reader of a copy of the bytes. When it returns false the stream has already
// been reset: empty and in write mode.
bool BitStream::loadReceived(const unsigned char* bytes, uint32_t count) {
    if (mOwnsData && count <= mByteSize && count > 0 && bytes != nullptr) {
        // As reset() and the copy leave it, with only the bytes the copy does not cover cleared.
        const uint32_t touched = std::min(mByteSize, std::max(mTouchedBytes, getByteSize()));
        clearFields();
        std::memcpy(mData, bytes, count);
        // If 300 bytes were in use and 120 arrive, bytes 120 to 299 are zeroed, so nothing of the
        // former content stays behind the new one.
        if (touched > count) std::memset(mData + count, 0, touched - count);
        mBitSize = count * 8;
        mMode = ReadMode;
        return true;
    }
    // Reached for a buffer from outside, for a count of 0 and for input that is refused. A count
    // of 0 succeeds and leaves an empty stream in read mode.
    reset();
    if (count > mByteSize || (count > 0 && bytes == nullptr)) return false;
    if (count) std::memcpy(mData, bytes, count);
    setByteSize(count);
    mReadPos = mWritePos = 0;
    mMode = ReadMode;
    return true;
}

bool BitStream::setPosition(const BSPosition& place) {
    // Positions past the valid bits are refused and nothing is changed.
    if (place.pos > mBitSize) return false;
    if (mMode == ReadMode)
        mReadPos = place.pos;
    else
        mWritePos = place.pos;
    mMode = place.mode == ReadMode ? ReadMode : WriteMode;
    return true;
}

void BitStream::skipBitsChecked(uint32_t n) {
    if (mMode == ReadMode) {
        // Added in 64 bits so that a large n cannot wrap around and pass the test. On failure the
        // position stays where it was.
        if (uint64_t(mReadPos) + n > mBitSize) {
            setError(ErrReadUnderrun);
            return;
        }
        mReadPos += n;
    } else {
        uint64_t end = uint64_t(mWritePos) + n;
        if (end > uint64_t(mByteSize) * 8 || (mBitLimit != 0 && end > mBitLimit)) {
            setError(ErrWriteOverrun);
            return;
        }
        mWritePos = static_cast<uint32_t>(end);
        // Skipped bits count as written with whatever the buffer holds, so they can be reserved
        // now and filled in later.
        if (mBitSize < mWritePos) mBitSize = mWritePos;
    }
}

// Moves writing to another place until resetWritePosition brings it back. One redirect can be
// active at a time, as there is one saved position.
void BitStream::setWritePosition(BSPosition& place) {
    if (mMode == ReadMode) {
        formatDebug("mode == read");
        return;
    }
    if (mRedirectActive) {
        formatError("SetWritePosition without matching call to resetWritePosition");
        return;
    }
    // The current place has to be saved before setPosition overwrites it.
    getPosition(mRedirectSaved);
    mRedirectActive = true;
    setPosition(place);
}

void BitStream::resetWritePosition() {
    if (!mRedirectActive) {
        formatError("Call to resetWritePosition without prior call to setPosition");
        return;
    }
    mRedirectActive = false;
    // Writes made during the redirect may have raised mBitSize but did not lower it, so the saved
    // position is still within the valid bits.
    setPosition(mRedirectSaved);
}

void BitStream::refuseMarkedWrite() { formatError("Cannot begin a new marked write whilst another is in progress"); }

void BitStream::refuseMarkEnd() { formatError("Cannot end a non existant marked write"); }

void BitStream::rewind(const BSPosition& place, uint32_t bitSize) {
    // Bits past the restored size were zero before they were written; clearing them again
    // leaves the buffer exactly as it was.
    if (mBitSize > bitSize && mData) {
        clearBits(mData, bitSize, mBitSize);
        mBitSize = bitSize;
    }
    // Comes after mBitSize is restored, because setPosition checks the place against it.
    setPosition(place);
}

void BitStream::cancelMarkedWrite() {
    if (!mMarkActive) {
        formatError("Cannot cancel a non existant marked write");
        return;
    }
    rewind(mMarkPos, mMarkBitSize);
    // An overrun inside the marked part is taken back along with its bits, so writing can go on
    // from the mark as if the part had not been tried.
    clearError();
    mMarkActive = false;
}

bool BitStream::readBits(void* out, uint32_t n) {
    // The wrong mode is reported, but the call does not return for it: the read goes on from
    // mReadPos.
    if (mMode == WriteMode) formatError("cant readBits when stream in writeMode");
    if (n == 0 || out == nullptr) return false;
    if (uint64_t(mReadPos) + n > mBitSize) {
        setError(ErrReadUnderrun);
        return false;
    }
    auto* o = static_cast<unsigned char*>(out);
    // Makes the unused high bits of the last byte zero: 10 bits fill two bytes, and the top 6 bits
    // of the second are 0.
    std::memset(o, 0, (n + 7) / 8);
    copyBits(o, 0, mData, mReadPos, n);
    mReadPos += n;
    return true;
}

bool BitStream::writeBits(const void* in, uint32_t n) {
    if (mMode == ReadMode) formatError("cant writeBits when stream in readMode");
    // An earlier error blocks the write, so nothing lands behind a field that is missing.
    if (n == 0 || mError || in == nullptr) return false;
    uint64_t end = uint64_t(mWritePos) + n;
    // mBitLimit can set a bound below the buffer's size; 0 means there is none.
    if (end > uint64_t(mByteSize) * 8 || (mBitLimit != 0 && end > mBitLimit)) {
        setError(ErrWriteOverrun);
        return false;
    }
    copyBits(mData, mWritePos, static_cast<const unsigned char*>(in), 0, n);
    mWritePos = static_cast<uint32_t>(end);
    if (mBitSize < mWritePos) mBitSize = mWritePos;
    return true;
}

// ---- Typed values ----------------------------------------------------------------------------

// The same checks and messages as readBits, without its byte-wise copy.
uint32_t BitStream::readValue(uint32_t numBits) {
    // A failed read returns 0 and leaves mReadPos alone. Since 0 can also be a real value, the
    // error that was set is what tells them apart. A width of 0 gives 0 and a message but sets no
    // error.
    if (numBits > 32) numBits = 32;
    if (mMode == WriteMode) formatError("cant readBits when stream in writeMode");
    if (numBits == 0 || uint64_t(mReadPos) + numBits > mBitSize) {
        if (numBits != 0) setError(ErrReadUnderrun);
        formatError("Buffer underrun numBits %d", static_cast<int>(numBits));
        return 0;
    }
    const uint32_t v = takeValue(mData, mByteSize, mReadPos, numBits);
    mReadPos += numBits;
    return v;
}

bool BitStream::readBool() { return readValue(1) != 0; }

// The same checks as writeBits, without its byte-wise copy.
void BitStream::writeUIntChecked(uint32_t v, uint32_t numBits) {
    // Bits of v above numBits are masked off by putValue and do not disturb neighbouring fields.
    if (numBits > 32) numBits = 32;
    if (mMode == ReadMode) formatError("cant writeBits when stream in readMode");
    if (numBits == 0 || mError) return;
    const uint64_t end = uint64_t(mWritePos) + numBits;
    if (end > uint64_t(mByteSize) * 8 || (mBitLimit != 0 && end > mBitLimit)) {
        setError(ErrWriteOverrun);
        return;
    }
    putValue(mData, mByteSize, mWritePos, v, numBits);
    mWritePos = static_cast<uint32_t>(end);
    if (mBitSize < mWritePos) mBitSize = mWritePos;
}

// Puts up to 64 bits in one step. When a condition is not met it returns false with nothing
// written and no error set, so the caller can fall back on the checked writes.
inline bool BitStream::writeFitting(uint64_t v, uint32_t numBits) {
    const uint32_t at = mWritePos >> 3, shift = mWritePos & 7;
    const uint64_t end = uint64_t(mWritePos) + numBits;
    // numBits - 1u wraps for 0, so one comparison rejects both 0 and widths above 64. Asking for
    // 16 bytes of room covers the nine that may be touched.
    if (std::endian::native != std::endian::little || numBits - 1u >= 64u || mMode != WriteMode || mError ||
        uint64_t(at) + 16 > mByteSize || (mBitLimit != 0 && end > mBitLimit))
        return false;
    // Nine bytes hold the 64 bits at any of the eight bit offsets: the first eight as one word,
    // the ninth for what the shift pushes past them.
    const uint64_t field = numBits == 64 ? ~uint64_t(0) : (uint64_t(1) << numBits) - 1;
    v &= field;
    uint64_t word;
    __builtin_memcpy(&word, mData + at, 8);
    word = (word & ~(field << shift)) | (v << shift);
    __builtin_memcpy(mData + at, &word, 8);
    // With shift 5 and 62 bits, total is 67 and the ninth byte takes the top 3 bits, v >> 59.
    // total exceeds 64 only when shift is at least 1, so the shift by 64 - shift stays below 64.
    if (const uint32_t total = shift + numBits; total > 64) {
        const unsigned high = (1u << (total - 64)) - 1u;
        mData[at + 8] =
            static_cast<unsigned char>((mData[at + 8] & ~high) | (static_cast<unsigned>(v >> (64 - shift)) & high));
    }
    mWritePos = static_cast<uint32_t>(end);
    if (mBitSize < mWritePos) mBitSize = mWritePos;
    return true;
}

uint32_t BitStream::rangedBits(uint32_t lower, uint32_t upper) {
    // Gives the bits needed to write count itself: 0 to 4 has count 5 and takes 3 bits, 0 to 7 has
    // count 8 and takes 4. Equal bounds take 1 bit. Writer and reader both use this width, so a
    // change here changes the format.
    uint64_t count = upper >= lower ? uint64_t(upper) - lower + 1 : 1;
    uint32_t w = 0;
    while (w < 33 && (uint64_t(1) << w) <= count) ++w;
    return w > 32 ? 32 : w;
}

void BitStream::writeRanged(uint32_t v, uint32_t lower, uint32_t upper) {
    // Nothing is written for a value out of range, but the error set here stops the checked writes
    // after it.
    if (v < lower || v > upper) {
        streamWarning() << "Value out of bounds val: " << v << " lower " << lower << " upper: " << upper;
        setError(ErrOutOfRange);
        return;
    }
    // Only the distance from lower is sent: 12 in the range 10 to 20 goes out as 2 in 4 bits.
    writeUInt(v - lower, rangedBits(lower, upper));
}

// Needs the bounds the writer used. After an underrun readValue gives 0, so the result is lower.
uint32_t BitStream::readRanged(uint32_t lower, uint32_t upper) { return readValue(rangedBits(lower, upper)) + lower; }

// The sign is the lowest bit and the magnitude lies above it, not two's complement: raw 11 (binary
// 1011) is magnitude 5 with the sign set, so -5. Eight bits reach from -127 to 127.
int32_t BitStream::readSInt(uint32_t numBits) {
    uint32_t raw = readValue(numBits);
    uint32_t magnitude = raw >> 1;
    return (raw & 1u) ? -static_cast<int32_t>(magnitude) : static_cast<int32_t>(magnitude);
}

// The float's bit pattern is sent unchanged, so the value comes back exactly.
void BitStream::writeFloat(float v) { writeUInt(floatBits(v), 32); }

float BitStream::readFloat() { return bitsFloat(readValue(32)); }

void BitStream::writeUnsignedFloatChecked(float v, uint32_t numBits) {
    if (numBits == 0) return;
    if (numBits > 32) numBits = 32;
    if (v > 1.0f) {
        streamDebug() << "float value out of range > 1: " << v;
        setError(ErrOutOfRange);
        return;
    }
    // A NaN passes the test above, as comparisons with it are false. It has to be replaced here
    // because converting it to an integer is undefined.
    if (!(v >= 0.0f)) v = 0.0f;  // negative or NaN: the lowest value
    // Rounds towards zero: 0.5 in 8 bits is 127.5 and goes out as 127, which reads back as about
    // 0.498. 0 and 1 come back exactly.
    double scaled = std::trunc(static_cast<double>(v) * unitMax(numBits));
    writeUInt(static_cast<uint32_t>(scaled), numBits);
}

float BitStream::readUnsignedFloat(uint32_t numBits) {
    if (numBits == 0) return 0.0f;
    if (numBits > 32) numBits = 32;
    return static_cast<float>(static_cast<double>(readValue(numBits)) / unitMax(numBits));
}

void BitStream::refuseSignedFloat(float v) {
    streamDebug() << "float value out of range (-1, 1): " << v;
    setError(ErrOutOfRange);
}

// Stretches 0..1 to -1..1. In 8 bits the raw values 127 and 128 give about -0.0039 and 0.0039, so
// an exact zero does not come back.
float BitStream::readSignedFloat(uint32_t numBits) { return 2.0f * readUnsignedFloat(numBits) - 1.0f; }

void BitStream::writeScaledFloat(float v, float scale, uint32_t numBits) {
    if (v < -scale || v > scale) {
        streamDebug() << "float value out of range (-scale, scale): scale = " << scale << " value = " << v;
        setError(ErrOutOfRange);
        return;
    }
    // A scale of 0 lets just the value 0 through the test above, and 0 is written for it instead
    // of dividing 0 by 0. The reader has to multiply by the same scale.
    writeSignedFloat(scale != 0.0f ? v / scale : 0.0f, numBits);
}

float BitStream::readScaledFloat(float scale, uint32_t numBits) { return readSignedFloat(numBits) * scale; }

void BitStream::writeFullVector(float x, float y, float z) {
    if (plainFor(3 * 32)) {
        FreeWrite free(*this);
        free.putFullVector(x, y, z);
        free.finish();
        return;
    }
    writeFloat(x);
    writeFloat(y);
    writeFloat(z);
}

void BitStream::readFullVector(float* x, float* y, float* z) {
    // All three are read before any pointer is looked at, so a null pointer drops its value but
    // the stream still moves on by 96 bits.
    float a = readFloat(), b = readFloat(), c = readFloat();
    if (x) *x = a;
    if (y) *y = b;
    if (z) *z = c;
}

// Writes a 2-bit class and then the vector, and returns the class. Class 0 is followed by three
// whole floats, 98 bits in all; the others are followed by three signed step counts from base,
// each table[class] bits wide.
int BitStream::writeVectorClass(const float p[3], const float base[3], float precision, const uint32_t* table) {
    // The two tables' class ranges are worked out beforehand.
    float own[4] = {};
    const float* ranges = table == m_compressionVectorBitTable       ? kCompressionRanges
                          : table == m_highCompressionVectorBitTable ? kHighCompressionRanges
                                                                     : own;
    // For another table the ranges come from its widths. Index 0 is left out because class 0 sends
    // whole floats and has no step width.
    if (ranges == own)
        for (int i = 1; i < 4; ++i) own[i] = halfRange(table[i]);
    const VectorFields f = vectorFields(p, base, precision, table, ranges);
    if (f.kind == 0) {
        writeUInt(0, 2);
        writeFullVector(p[0], p[1], p[2]);
        return 0;
    }
    // The packed word has the class in its low 2 bits and field i at bit 2 + width * i. With a
    // width of 10 the fields start at bits 2, 12 and 22 and the whole takes 32 bits.
    if (f.firstBits <= 64 && writeFitting(f.first, f.firstBits)) return f.kind;
    // Field by field, as far as they fit: the class, then each step's signed field.
    const uint32_t width = table[f.kind];
    // Lays down the same bits in the same order as the single word, so the reader cannot tell
    // which way was taken. Here a lack of room sets the stream's error.
    writeUInt(static_cast<uint32_t>(f.kind), 2);
    for (uint32_t i = 0; i < 3; ++i)
        writeUInt(static_cast<uint32_t>(f.first >> (2 + width * i)) & (0xFFFFFFFFu >> (32 - width)), width);
    return f.kind;
}

void BitStream::readVectorClass(float out[3], const float base[3], float precision, const uint32_t* table) {
    // Two bits give 0 to 3, so the index stays inside the four-entry table. An underrun gives
    // class 0 and three floats of 0.
    uint32_t k = readValue(2);
    if (k == 0) {
        readFullVector(&out[0], &out[1], &out[2]);
        return;
    }
    // Each part is base plus whole steps: with base 10, precision 0.01 and 25 steps the result is
    // 10.25. Another base or precision than the writer's shifts the vector without any error.
    for (int i = 0; i < 3; ++i) out[i] = base[i] + precision * static_cast<float>(readSInt(table[k]));
}

// Read back with readCompressedVector. The high-compression pair takes its widths from another
// table, and mixing the two can misread the fields that follow as well.
int BitStream::writeCompressedVector(const float p[3], const float base[3], float precision) {
    return writeVectorClass(p, base, precision, m_compressionVectorBitTable);
}

void BitStream::readCompressedVector(float out[3], const float base[3], float precision) {
    readVectorClass(out, base, precision, m_compressionVectorBitTable);
}

int BitStream::writeHighCompressedVector(const float p[3], const float base[3], float precision) {
    return writeVectorClass(p, base, precision, m_highCompressionVectorBitTable);
}

void BitStream::readHighCompressedVector(float out[3], const float base[3], float precision) {
    readVectorClass(out, base, precision, m_highCompressionVectorBitTable);
}

__m128 BitStream::scaledToUnit(float x, float y, float z, float w) {
    streamDebug() << "quat values out of range (not normalized? " << w << "/" << x << "/" << y << "/" << z;
    // Fallback: scale to unit length.
    float norm = std::sqrt(x * x + y * y + z * z + w * w);
    // A length of zero or one that is not finite cannot be divided by, so such parts are returned
    // unchanged. Parts of 0, 0, 0, 2 become 0, 0, 0, 1.
    if (norm > 0.0f && std::isfinite(norm)) {
        x /= norm, y /= norm, z /= norm, w /= norm;
    }
    return _mm_setr_ps(x, y, z, w);
}

// Sends the sign of w and then x, y and z; the size of w is left out, as a unit quaternion's other
// parts determine it. With 10 bits a part that makes 31 bits.
void BitStream::writeQuaternion(float x, float y, float z, float w, uint32_t numBits) {
    // The unsigned subtraction lets widths 1 to 32 through and turns away 0, which wraps.
    if (numBits - 1u < 32u && plainFor(1 + 3 * numBits)) {
        // writeSignedFloat's fields of the parts, none refused, put without each write's checks.
        FreeWrite free(*this);
        free.putQuaternion(x, y, z, w, numBits);
        free.finish();
        return;
    }
    float parts[4];
    _mm_storeu_ps(parts, quaternionParts(x, y, z, w));
    writeBool(parts[3] < 0.0f);
    writeSignedFloat(parts[0], numBits);
    writeSignedFloat(parts[1], numBits);
    writeSignedFloat(parts[2], numBits);
}

void BitStream::readQuaternion(float* x, float* y, float* z, float* w, uint32_t numBits) {
    bool negative = readBool();
    float a = readSignedFloat(numBits), b = readSignedFloat(numBits), c = readSignedFloat(numBits);
    float sum = a * a + b * b + c * c;
    // w is what remains to unit length: x = 0.6 with y and z at 0 gives 0.8. Rounding in the sent
    // parts can push the sum just above 1, so it is capped to keep the square root from going
    // negative.
    float r = std::sqrt(1.0f - (sum < 1.0f ? sum : 1.0f));
    if (x) *x = a;
    if (y) *y = b;
    if (z) *z = c;
    if (w) *w = negative ? -r : r;
}

// ---- Referenced writes and copies ----

void BitStream::noteGap(uint32_t at, const float v[3], float precision) {
    // Records the vector's values and where its bits belong. The values are copied, so the
    // caller's array may change afterwards.
    Gap gap;
    gap.at = at;
    gap.v[0] = v[0], gap.v[1] = v[1], gap.v[2] = v[2];
    gap.precision = precision;
    mGaps->push_back(gap);
}

void BitStream::writeReferencedVector(const float v[3], float precision) {
    // While mGaps is set nothing is written and mWritePos does not move. Otherwise the vector is
    // sent relative to mReference, which the reader has to know as well.
    if (mGaps != nullptr) {
        noteGap(mWritePos, v, precision);
        return;
    }
    if (freeFor(kMaxReferencedVectorBits)) {
        FreeWrite free(*this);
        free.putReferencedVector(v, precision);
        free.finish();
    } else {
        writeVectorClass(v, mReference, precision, m_compressionVectorBitTable);
    }
}

void BitStream::noteCountGap(uint32_t& count) {
    Gap gap;
    gap.at = mWritePos;
    // Keeps the address and not the value, so the variable has to stay alive for as long as the
    // gap list is in use.
    gap.count = &count;
    mGaps->push_back(gap);
}

bool BitStream::roomForChecked(uint32_t bits) {
    // While gaps are being collected the question is noted with its position and answered with
    // true for now; the true here does not mean that the room was measured.
    if (mGaps != nullptr) {
        Gap gap;
        gap.at = mWritePos;
        gap.room = bits;
        gap.check = true;
        mGaps->push_back(gap);
        return true;
    }
    uint64_t left = 0;
    if (mMode == ReadMode) {
        left = mBitSize > mReadPos ? mBitSize - mReadPos : 0;
    } else {
        // mByteLimit replaces the buffer size when it is set. With a limit of 100 bytes and
        // mWritePos at 790 there are 10 bits left, so 10 fits and 11 does not.
        const uint64_t end = uint64_t(mByteLimit != 0 ? mByteLimit : mByteSize) * 8;
        // Compared before subtracting, since the unsigned difference would wrap if the position
        // were already past the end.
        left = end > mWritePos ? end - mWritePos : 0;
    }
    return bits <= left;
}

void BitStream::appendBitsChecked(const unsigned char* source, uint32_t from, uint32_t bits) {
    constexpr uint32_t kChunk = 32;
    // Where not all of it fits (or the stream failed): 32 bits at a time, each write checked.
    while (bits > 0) {
        const uint32_t n = bits < kChunk ? bits : kChunk;
        uint64_t word = 0;
        // A piece of 32 bits at any bit offset spans at most five bytes, but eight are read for
        // each piece. The source therefore has to be readable for up to seven bytes past the one
        // where the last piece starts.
        for (int i = 0; i < 8; ++i) word |= uint64_t(source[(from >> 3) + i]) << (8 * i);
        // For from = 13 the word starts at byte 1 and is shifted down by 5. The pieces that fit
        // are written; the first that does not sets the error.
        writeUInt(static_cast<uint32_t>(word >> (from & 7)), n);
        from += n;
        bits -= n;
    }
}

}  // namespace vosk::zarn::io
