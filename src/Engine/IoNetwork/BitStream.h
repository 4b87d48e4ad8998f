#pragma once
// The bit-level stream in which network messages are packed: bits least significant first,
// separate read and write positions, an optional byte limit and an error state on overrun.
#include <emmintrin.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace vosk::zarn::io {

// A saved place in a stream: a bit position and a mode.
struct BSPosition {
    uint32_t pos = 0;
    int mode = 0;
};

// The field widths of the vector classes 0 to 3, and 2^(width - 1), the class's range.
inline constexpr uint32_t kCompressionBits[4] = {32, 20, 16, 12};
inline constexpr uint32_t kHighCompressionBits[4] = {32, 12, 10, 8};
constexpr float vectorClassRange(uint32_t bits) { return static_cast<float>(uint64_t(1) << (bits - 1)); }
inline constexpr float kCompressionRanges[4] = {
    vectorClassRange(kCompressionBits[0]), vectorClassRange(kCompressionBits[1]), vectorClassRange(kCompressionBits[2]),
    vectorClassRange(kCompressionBits[3])};
inline constexpr float kHighCompressionRanges[4] = {
    vectorClassRange(kHighCompressionBits[0]), vectorClassRange(kHighCompressionBits[1]),
    vectorClassRange(kHighCompressionBits[2]), vectorClassRange(kHighCompressionBits[3])};

class BitStream {
public:
    enum Mode { WriteMode = 0, ReadMode = 1 };
    enum ErrorCode { ErrNone = 0, ErrWriteOverrun = 1, ErrReadUnderrun = 2, ErrOutOfRange = 4 };

    explicit BitStream(uint32_t byteSize);
    BitStream(unsigned char* data, uint32_t byteSize);
    ~BitStream();
    BitStream(const BitStream&) = delete;
    BitStream& operator=(const BitStream&) = delete;

    void init(unsigned char* data, uint32_t byteSize);
    void reset();
    void setByteSize(uint32_t bytes);
    void setByteLimit(uint32_t bytes) {
        mByteLimit = bytes;
        mBitLimit = bytes * 8;
    }
    uint32_t getByteSize() const { return (mBitSize + 7) / 8; }

    // Prepares the stream for reading a received datagram: reset, copy (only when the bytes
    // fit), setByteSize, both positions 0, read mode. False when the bytes do not fit.
    bool loadReceived(const unsigned char* bytes, uint32_t count);

    // Handing the bytes out for writing makes reset() clear the whole buffer again.
    unsigned char* getData() {
        mTouchedBytes = mByteSize;
        return mData;
    }
    const unsigned char* getData() const { return mData; }
    uint32_t getBufferSize() const { return mByteSize; }
    uint32_t getBitSize() const { return mBitSize; }
    uint32_t getReadPos() const { return mReadPos; }
    uint32_t getWritePos() const { return mWritePos; }
    uint32_t getByteLimit() const { return mByteLimit; }
    int getMode() const { return mMode; }
    void setMode(int mode) { mMode = mode == ReadMode ? ReadMode : WriteMode; }

    bool getPosition(BSPosition& place) const {
        place.pos = mMode == ReadMode ? mReadPos : mWritePos;
        place.mode = mMode;
        return true;
    }
    bool setPosition(const BSPosition& place);
    // A write's skip that fits is taken here; a read's, or one past the buffer or the limit, out of line.
    void skipBits(uint32_t n) {
        const uint64_t end = uint64_t(mWritePos) + n;
        if (mMode == WriteMode && end <= uint64_t(mByteSize) * 8 && (mBitLimit == 0 || end <= mBitLimit)) {
            mWritePos = static_cast<uint32_t>(end);
            if (mBitSize < mWritePos) mBitSize = mWritePos;
            return;
        }
        skipBitsChecked(n);
    }
    void setWritePosition(BSPosition& place);
    void resetWritePosition();
    // Begun while another is open, or ended while none is: an error line, out of line.
    void beginMarkedWrite() {
        if (mMarkActive) return refuseMarkedWrite();
        mMarkActive = true;
        getPosition(mMarkPos);
        mMarkBitSize = mBitSize;
    }
    void endMarkedWrite() {
        if (!mMarkActive) return refuseMarkEnd();
        mMarkActive = false;
    }
    void cancelMarkedWrite();
    // Returns to `place` and lowers the size to `bitSize` (never raises it); the bits beyond the
    // new size are cleared, so the buffer is as it was when the stream had that size.
    void rewind(const BSPosition& place, uint32_t bitSize);
    bool isMarkedWriteActive() const { return mMarkActive; }
    // Between setWritePosition and resetWritePosition.
    bool isWriteRedirected() const { return mRedirectActive; }

    bool hasError() const { return mError; }
    int getErrorCode() const { return mErrorCode; }
    void clearError() {
        mError = false;
        mErrorCode = ErrNone;
    }
    // Marks the stream failed with the error kind, as its own readers and writers do; used by
    // readers above it that refuse a value the stream itself cannot judge (a length too long for its
    // field, say).
    void setError(int code) {
        mError = true;
        mErrorCode = code;
    }

    bool readBits(void* out, uint32_t n);
    bool writeBits(const void* in, uint32_t n);

    // ---- Typed values ----
    void writeBool(bool v) { writeUInt(v ? 1 : 0, 1); }
    bool readBool();
    // The low numBits bits, numBits <= 32. Inside the buffer, under the limit and with no error
    // the value goes into one eight-byte word here; anything else takes the checked path.
    void writeUInt(uint32_t v, uint32_t numBits) {
        const uint32_t at = mWritePos >> 3;
        if (std::endian::native == std::endian::little && numBits - 1u < 32u && mMode == WriteMode && !mError &&
            uint64_t(at) + 8 <= mByteSize && (mBitLimit == 0 || uint64_t(mWritePos) + numBits <= mBitLimit)) {
            const uint32_t shift = mWritePos & 7;
            const uint64_t mask = ((uint64_t(1) << numBits) - 1) << shift;
            uint64_t word;
            __builtin_memcpy(&word, mData + at, 8);
            word = (word & ~mask) | ((uint64_t(v) << shift) & mask);
            __builtin_memcpy(mData + at, &word, 8);
            mWritePos += numBits;
            if (mBitSize < mWritePos) mBitSize = mWritePos;
            return;
        }
        writeUIntChecked(v, numBits);
    }
    // The next numBits bits, numBits <= 32. Inside the data in read mode the value comes from one
    // eight-byte word here; anything else (and every failure's message) takes the checked path.
    uint32_t readUInt(uint32_t numBits) {
        const uint32_t at = mReadPos >> 3;
        if (std::endian::native == std::endian::little && numBits - 1u < 32u && mMode == ReadMode &&
            uint64_t(mReadPos) + numBits <= mBitSize && uint64_t(at) + 8 <= mByteSize) {
            uint64_t word;
            __builtin_memcpy(&word, mData + at, 8);
            const uint32_t v = static_cast<uint32_t>((word >> (mReadPos & 7)) & ((uint64_t(1) << numBits) - 1));
            mReadPos += numBits;
            return v;
        }
        return readValue(numBits);
    }
    // The smallest w for which 2^w > upper - lower + 1.
    static uint32_t rangedBits(uint32_t lower, uint32_t upper);
    void writeRanged(uint32_t v, uint32_t lower, uint32_t upper);
    uint32_t readRanged(uint32_t lower, uint32_t upper);
    // The sign in the lowest bit, the magnitude's low numBits - 1 bits above it.
    void writeSInt(int32_t v, uint32_t numBits) {
        if (numBits == 0) return;
        if (numBits > 32) numBits = 32;
        writeUInt(signedField(v, numBits), numBits);
    }
    // The field writeSInt writes for v in numBits (1 to 32).
    static uint32_t signedField(int32_t v, uint32_t numBits) {
        uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
        const uint32_t magBits = numBits - 1;
        magnitude &= magBits == 0 ? 0u : (0xFFFFFFFFu >> (32 - magBits));
        return (magnitude << 1) | (v < 0 ? 1u : 0u);
    }
    int32_t readSInt(uint32_t numBits);
    void writeFloat(float v);
    float readFloat();
    // v in [0, 1] as the integer part of v * (2^numBits - 1); negative and NaN give 0, above 1
    // is refused (error 4).
    void writeUnsignedFloat(float v, uint32_t numBits) {
        if (numBits - 1u < 32u && v <= 1.0f) {
            writeUInt(unsignedFloatField(v, numBits), numBits);
            return;
        }
        writeUnsignedFloatChecked(v, numBits);
    }
    // The field writeUnsignedFloat writes for v of at most 1 in numBits (1 to 32).
    [[gnu::always_inline]] static uint32_t unsignedFloatField(float v, uint32_t numBits) {
        if (!(v >= 0.0f)) v = 0.0f;
        const double top = numBits == 32 ? 4294967295.0 : static_cast<double>((uint64_t(1) << numBits) - 1);
        // In [0, 2^32 - 1]: the conversion truncates as std::trunc would.
        return static_cast<uint32_t>(static_cast<int64_t>(static_cast<double>(v) * top));
    }
    float readUnsignedFloat(uint32_t numBits);
    // v in [-1, 1] as (v + 1) / 2 in numBits; outside is refused (error 4).
    void writeSignedFloat(float v, uint32_t numBits) {
        if (v < -1.0f || v > 1.0f) {
            refuseSignedFloat(v);
            return;
        }
        writeUnsignedFloat((v + 1.0f) * 0.5f, numBits);
    }
    float readSignedFloat(uint32_t numBits);
    void writeScaledFloat(float v, float scale, uint32_t numBits);
    float readScaledFloat(float scale, uint32_t numBits);

    void writeFullVector(float x, float y, float z);
    void readFullVector(float* x, float* y, float* z);
    // Class chosen by the distance from the base in steps of `precision`; returns the class.
    int writeCompressedVector(const float p[3], const float base[3], float precision);
    void readCompressedVector(float out[3], const float base[3], float precision);
    int writeHighCompressedVector(const float p[3], const float base[3], float precision);
    void readHighCompressedVector(float out[3], const float base[3], float precision);
    void writeQuaternion(float x, float y, float z, float w, uint32_t numBits);
    void readQuaternion(float* x, float* y, float* z, float* w, uint32_t numBits);

    // Adapters for the engine's vector and quaternion types (anything with x, y, z [, w]).
    template <class V>
    void writeFullVector(const V& v) {
        writeFullVector(v.x, v.y, v.z);
    }
    template <class V>
    void readFullVector(V& v) {
        readFullVector(&v.x, &v.y, &v.z);
    }
    template <class V>
    int writeCompressedVector(const V& p, const V& base, float precision) {
        const float a[3] = {p.x, p.y, p.z}, b[3] = {base.x, base.y, base.z};
        return writeCompressedVector(a, b, precision);
    }
    template <class V>
    void readCompressedVector(V& out, const V& base, float precision) {
        float o[3];
        const float b[3] = {base.x, base.y, base.z};
        readCompressedVector(o, b, precision);
        out.x = o[0], out.y = o[1], out.z = o[2];
    }
    template <class Q>
    void writeQuaternion(const Q& q, uint32_t numBits) {
        writeQuaternion(q.x, q.y, q.z, q.w, numBits);
    }
    template <class Q>
    void readQuaternion(Q& q, uint32_t numBits) {
        readQuaternion(&q.x, &q.y, &q.z, &q.w, numBits);
    }

    // Reference position for relative position writes.
    void setReference(float x, float y, float z) {
        mReference[0] = x, mReference[1] = y, mReference[2] = z;
        mHasReference = true;
    }
    void clearReference() {
        mReference[0] = mReference[1] = mReference[2] = 0.0f;
        mHasReference = false;
    }
    bool hasReference() const { return mHasReference; }
    const float* getReference() const { return mReference; }
    // A position relative to the reference, which the stream has.
    void writeReferencedVector(const float v[3], float precision);
    template <class V>
    void writeReferencedVector(const V& v, float precision) {
        const float a[3] = {v.x, v.y, v.z};
        writeReferencedVector(a, precision);
    }
    // Whether `bits` more are free: in write mode up to the limit (else the buffer's end), in read
    // mode those written and not read yet.
    [[gnu::always_inline]] bool roomFor(uint32_t bits) {
        if (mGaps == nullptr && mMode == WriteMode) {
            const uint64_t end = uint64_t(mByteLimit != 0 ? mByteLimit : mByteSize) * 8;
            return bits <= (end > mWritePos ? end - mWritePos : 0);
        }
        return roomForChecked(bits);
    }

    // ---- Writes recorded once and copied into other streams ----
    // What a recording stream leaves to each copy: a position relative to the copy's reference,
    // a check that the copy has room for `room` more bits at that place, or a writer's count of its
    // writes (`count`), which a copy writes as it stands and raises once the copy has it in.
    struct Gap {
        uint32_t at = 0;  // the bit position in the recording stream
        float v[3] = {0.0f, 0.0f, 0.0f};
        float precision = 0.0f;
        uint32_t room = 0;
        bool check = false;
        uint32_t* count = nullptr;
    };
    // While a gap list is set, writeReferencedVector, roomFor and writeCount note a gap there
    // instead of writing or judging (roomFor answers yes).
    void setGaps(std::vector<Gap>* gaps) { mGaps = gaps; }
    // Whether a gap list is set: the writes are recorded to be copied.
    bool isRecording() const { return mGaps != nullptr; }
    // The bits of a count of successful writes: the last field of a writer that raises `count`
    // after each write of it that succeeded, but not after a recording stream's, where the count
    // becomes a gap (unless the stream has failed) that each copy fills and counts.
    void writeCount(uint32_t& count) {
        if (mGaps == nullptr)
            writeUInt(count, kCountBits);
        else if (!mError)
            noteCountGap(count);
    }
    static constexpr uint32_t kCountBits = 32;
    // Writes the low `numBits` (at most 32) of v at bit `at`, which lies below the write position
    // (a length filled in after what it measures), as setWritePosition, writeUInt and
    // resetWritePosition would; the write position stays.
    void patchUInt(uint32_t at, uint32_t v, uint32_t numBits) {
        const uint32_t saved = mWritePos;
        if (mMode != WriteMode || mRedirectActive || at > mBitSize) return;
        mWritePos = at;
        writeUInt(v, numBits);
        mWritePos = saved;
    }
    // Appends `bits` bits of `source` taken from its bit `from` (bits least significant first);
    // `source` must be readable for sixteen bytes past the last of them. Where all of them fit
    // they go over a word at a time (FreeWrite::copy's steps).
    void appendBits(const unsigned char* source, uint32_t from, uint32_t bits) {
        const uint64_t end = uint64_t(mWritePos) + bits;
        if (std::endian::native == std::endian::little && mMode == WriteMode && !mError &&
            (end + 7) / 8 + 8 <= mByteSize && (mBitLimit == 0 || end <= mBitLimit)) {
            copyAt(mData, mWritePos, source, from, bits);
            mWritePos = static_cast<uint32_t>(end);
            if (mBitSize < mWritePos) mBitSize = mWritePos;
        } else {
            appendBitsChecked(source, from, bits);
        }
    }
    // appendBits in write mode for bits that writes must fit and that a room check asked for
    // `roomBits` (roomFor's count) at the write position: false, with the stream unchanged, when
    // either does not hold or the stream has failed, where the writes and checks would fail it.
    bool appendWithin(const unsigned char* source, uint32_t from, uint32_t bits, uint32_t roomBits) {
        const uint64_t end = uint64_t(mWritePos) + bits;
        if (mMode != WriteMode || mError || end > uint64_t(mByteSize) * 8 || (mBitLimit != 0 && end > mBitLimit) ||
            uint64_t(mWritePos) + roomBits > uint64_t(mByteLimit != 0 ? mByteLimit : mByteSize) * 8)
            return false;
        appendBits(source, from, bits);
        return true;
    }

    // ---- Writes that leave their checks to one asked before them ----
    // The most bits writeReferencedVector writes (class 0: the class and three floats).
    static constexpr uint32_t kMaxReferencedVectorBits = 2 + 3 * 32;
    // Whether `bits` more bits can go in at the write position without the checks of each write:
    // the stream is in write mode, has not failed, keeps no gap list and is not redirected, a
    // room check for `bits` passes, the writes fit and the buffer has eight bytes to spare past
    // them. False on a big-endian host.
    [[gnu::always_inline]] bool freeFor(uint32_t bits) const { return freeFrom(freeEnd(), bits); }
    // The bit position up to which freeFor grants the room (below zero: none). It holds while the
    // stream's mode, error, gap list, redirection, buffer and limits stay, so that a writer may
    // take it once for many writes and ask freeFrom of each.
    [[gnu::always_inline]] int64_t freeEnd() const { return mGaps != nullptr ? -1 : freeEndNotingGaps(); }
    // freeEnd and freeFor for writes whose referenced vectors note their gaps
    // (FreeWrite::putReferencedVectorOrGap): a gap list grants the room as well.
    [[gnu::always_inline]] int64_t freeEndNotingGaps() const {
        if (std::endian::native != std::endian::little || mMode != WriteMode || mError || mRedirectActive) return -1;
        const int64_t bufferBits = int64_t(mByteSize) * 8;
        // Eight bytes spared past the writes, and within the byte limit (the buffer's end is past
        // the spared bytes already) and the bit limit.
        int64_t end = bufferBits - 64;
        if (mByteLimit != 0 && int64_t(mByteLimit) * 8 < end) end = int64_t(mByteLimit) * 8;
        if (mBitLimit != 0 && int64_t(mBitLimit) < end) end = mBitLimit;
        return end;
    }
    [[gnu::always_inline]] bool freeNotingGapsFor(uint32_t bits) const { return freeFrom(freeEndNotingGaps(), bits); }
    // freeFor of `bits` at the write position, where `end` is what freeEnd answered.
    [[gnu::always_inline]] bool freeFrom(int64_t end, uint32_t bits) const {
        return int64_t(mWritePos) + int64_t(bits) <= end;
    }
    // Whether `bits` more bits of plain writes (writeUInt and what is made of it alone) go in at
    // the write position by writeUInt's own word-wise path: the stream is in write mode, has not
    // failed, the writes fit under its bit limit and the buffer has eight bytes to spare past them.
    // A gap list and a redirection change no plain write. False on a big-endian host.
    [[gnu::always_inline]] bool plainFor(uint32_t bits) const {
        const uint64_t end = uint64_t(mWritePos) + bits;
        return std::endian::native == std::endian::little && mMode == WriteMode && !mError &&
               end + 64 <= uint64_t(mByteSize) * 8 && (mBitLimit == 0 || end <= mBitLimit);
    }
    // Writes into the room freeFor (or, for plain writes, plainFor) granted, with the stream's buffer and write position held
    // here, so that the stores into the buffer need no reload of the stream's own fields; the
    // stream takes the position written to at finish().
    class FreeWrite {
    public:
        explicit FreeWrite(BitStream& stream) : mStream(stream), mData(stream.mData), mPos(stream.mWritePos) {}
        uint32_t position() const { return mPos; }
        // writeUInt's bits for 1 to 64 bits of v (none of v above them).
        [[gnu::always_inline]] void put(uint64_t v, uint32_t numBits) {
            putAt(mData, mPos, v, numBits);
            mPos += numBits;
        }
        // Passes over `numBits` bits, which a patch fills in afterwards.
        void skip(uint32_t numBits) { mPos += numBits; }
        // appendBits of `bits` bits of `source` from its bit `from`, whatever the two bit offsets:
        // each word of the stream made of two source words with one shift pair. `source` must be
        // readable for sixteen bytes past the last of those bits.
        [[gnu::always_inline]] void copy(const unsigned char* source, uint32_t from, uint32_t bits) {
            copyAt(mData, mPos, source, from, bits);
            mPos += bits;
        }
        // patchUInt of at most 57 bits that lie wholly below the write position.
        [[gnu::always_inline]] void patch(uint32_t at, uint32_t v, uint32_t numBits) {
            unsigned char* out = mData + (at >> 3);
            const uint64_t field = ((uint64_t(1) << numBits) - 1) << (at & 7);
            uint64_t word;
            __builtin_memcpy(&word, out, 8);
            word = (word & ~field) | ((uint64_t(v) << (at & 7)) & field);
            __builtin_memcpy(out, &word, 8);
        }
        // writeReferencedVector without a gap list, where kMaxReferencedVectorBits were granted
        // for it.
        [[gnu::always_inline]] void putReferencedVector(const float v[3], float precision) {
            putCompressedVector(v, mStream.mReference, precision);
        }
        // writeReferencedVector, where freeNotingGapsFor granted kMaxReferencedVectorBits for it:
        // the gap noted instead while the stream keeps a gap list.
        [[gnu::always_inline]] void putReferencedVectorOrGap(const float v[3], float precision) {
            if (mStream.mGaps != nullptr) [[unlikely]] {
                mStream.noteGap(mPos, v, precision);
                return;
            }
            putReferencedVector(v, precision);
        }
        // writeCompressedVector, where kMaxReferencedVectorBits were granted for it.
        [[gnu::always_inline]] void putCompressedVector(const float p[3], const float base[3], float precision) {
            const VectorFields f = vectorFields(p, base, precision, kCompressionBits, kCompressionRanges);
            put(f.first, f.firstBits);
            if (f.secondBits != 0) put(f.second, f.secondBits);
        }
        // writeFullVector's three floats in two puts: x and y in one word, z after them.
        [[gnu::always_inline]] void putFullVector(float x, float y, float z) {
            put(std::bit_cast<uint32_t>(x) | uint64_t(std::bit_cast<uint32_t>(y)) << 32, 64);
            put(std::bit_cast<uint32_t>(z), 32);
        }
        // writeQuaternion of 1 to 32 bits a part, where 1 + 3 x numBits were granted for it: the
        // sign and x in one put, y and z in the next (2 x numBits is at most 64); all four in one
        // where they fit a word.
        [[gnu::always_inline]] void putQuaternion(float x, float y, float z, float w, uint32_t numBits) {
            const QuaternionFields f = quaternionFields(x, y, z, w, numBits);
            if (1 + 3 * numBits <= 64) {
                put(f.head | f.tail << (1 + numBits), 1 + 3 * numBits);
            } else {
                put(f.head, 1 + numBits);
                put(f.tail, 2 * numBits);
            }
        }
        // Whether the stream has a reference position (writeReferencedVector's or a full vector).
        bool hasReference() const { return mStream.mHasReference; }
        void finish() {
            mStream.mWritePos = mPos;
            if (mStream.mBitSize < mPos) mStream.mBitSize = mPos;
        }

    private:
        BitStream& mStream;
        unsigned char* const mData;
        uint32_t mPos;
    };

    static bool m_relativeCompressionEnabled;
    static const uint32_t m_compressionVectorBitTable[4];
    static const uint32_t m_highCompressionVectorBitTable[4];

private:
    void skipBitsChecked(uint32_t n);
    [[gnu::cold]] void refuseMarkedWrite();
    [[gnu::cold]] void refuseMarkEnd();
    // A vector relative to `base` in steps of `precision` as writeVectorClass writes it by the
    // classes' field widths `widths` and their `ranges`: the class (`kind`) in the low two bits of
    // `first`, above them the three steps' signed fields (firstBits bits in all); for class 0
    // (relative compression off, or too far for the classes) the class and the first float in
    // `first`, the other two floats in `second`.
    struct VectorFields {
        uint64_t first = 0, second = 0;
        uint32_t firstBits = 0, secondBits = 0;
        int kind = 0;
    };
    [[gnu::always_inline]] static VectorFields vectorFields(const float p[3], const float base[3], float precision,
                                                            const uint32_t* widths, const float* ranges) {
        const float scale = 1.0f / precision;
        const float d[3] = {p[0] - base[0], p[1] - base[1], p[2] - base[2]};
        const float length = __builtin_sqrtf(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) * scale;
        VectorFields f;
        if (m_relativeCompressionEnabled) {
            if (length < ranges[3])
                f.kind = 3;
            else if (length < ranges[2])
                f.kind = 2;
            else if (length < ranges[1])
                f.kind = 1;
        }
        if (f.kind == 0) {
            f.first = uint64_t(std::bit_cast<uint32_t>(p[0])) << 2;
            f.firstBits = 2 + 32;
            f.second = std::bit_cast<uint32_t>(p[1]) | uint64_t(std::bit_cast<uint32_t>(p[2])) << 32;
            f.secondBits = 64;
            return f;
        }
        // Below the class's range each step is finite and far inside 32 bits, where the
        // conversion truncates as std::trunc does. Each class on its own, so that known widths
        // give fixed shifts and masks.
        const auto pack = [&](uint32_t width) {
            f.first = static_cast<uint32_t>(f.kind) |
                      uint64_t(signedField(static_cast<int32_t>(d[0] * scale), width)) << 2 |
                      uint64_t(signedField(static_cast<int32_t>(d[1] * scale), width)) << (2 + width) |
                      uint64_t(signedField(static_cast<int32_t>(d[2] * scale), width)) << (2 + 2 * width);
            f.firstBits = 2 + 3 * width;
        };
        if (f.kind == 1)
            pack(widths[1]);
        else if (f.kind == 2)
            pack(widths[2]);
        else
            pack(widths[3]);
        return f;
    }
    // A quaternion's parts as writeQuaternion sends them, x, y, z and w in lanes 0 to 3: all four
    // scaled to unit length first where x, y or z lies outside [-1, 1] (reported; left as they
    // are where the length is 0 or not finite), then each clamped to [-1, 1], not a number as 0
    // (w is sent by its sign alone, which the clamp keeps).
    [[gnu::always_inline]] static __m128 quaternionParts(float x, float y, float z, float w) {
        __m128 parts = _mm_setr_ps(x, y, z, w);
        const __m128 magnitudes = _mm_andnot_ps(_mm_set1_ps(-0.0f), parts);
        if ((_mm_movemask_ps(_mm_cmpgt_ps(magnitudes, _mm_set1_ps(1.0f))) & 7) != 0) [[unlikely]]
            parts = scaledToUnit(x, y, z, w);
        parts = _mm_and_ps(parts, _mm_cmpord_ps(parts, parts));
        return _mm_min_ps(_mm_max_ps(parts, _mm_set1_ps(-1.0f)), _mm_set1_ps(1.0f));
    }
    // quaternionParts' report and scaled parts.
    static __m128 scaledToUnit(float x, float y, float z, float w);
    // writeQuaternion's fields of 1 to 32 bits a part: the sign of w and x's writeSignedFloat field
    // above it in `head`, y's field and z's above it in `tail`.
    struct QuaternionFields {
        uint64_t head, tail;
    };
    [[gnu::always_inline]] static QuaternionFields quaternionFields(float x, float y, float z, float w,
                                                                    uint32_t numBits) {
        const __m128 parts = quaternionParts(x, y, z, w);
        const uint64_t negative = (_mm_movemask_ps(_mm_cmplt_ps(parts, _mm_setzero_ps())) >> 3) & 1;
        const __m128 unit = _mm_mul_ps(_mm_add_ps(parts, _mm_set1_ps(1.0f)), _mm_set1_ps(0.5f));
        // In [0, 2^32 - 1]: the conversions truncate as std::trunc would.
        const __m128d top =
            _mm_set1_pd(numBits == 32 ? 4294967295.0 : static_cast<double>((uint64_t(1) << numBits) - 1));
        const __m128d low = _mm_mul_pd(_mm_cvtps_pd(unit), top);
        const __m128d high = _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(unit, unit)), top);
        const uint64_t fx = static_cast<uint32_t>(_mm_cvttsd_si64(low));
        const uint64_t fy = static_cast<uint32_t>(_mm_cvttsd_si64(_mm_unpackhi_pd(low, low)));
        const uint64_t fz = static_cast<uint32_t>(_mm_cvttsd_si64(high));
        return {negative | fx << 1, fy | fz << numBits};
    }
    // writeReferencedVector's gap at bit `at`.
    void noteGap(uint32_t at, const float v[3], float precision);
    void clearState();
    void clearFields();                    // clearState without clearing any byte
    uint32_t readValue(uint32_t numBits);  // 0 and the underrun message on failure
    void writeUIntChecked(uint32_t v, uint32_t numBits);
    // The low numBits (at most 64) of v in one go where the stream is in write mode, has not
    // failed and has room for them all: false, with nothing written, otherwise.
    bool writeFitting(uint64_t v, uint32_t numBits);
    // FreeWrite::copy's and appendBits' steps at bit `pos` of `data`. Each word of the stream
    // from the byte of `pos` on is the pair of source words in hand shifted right by the source's
    // bit offset less the stream's; where that is below zero the pair starts a word early, with a
    // word of nothing. The first word keeps the stream's bits below `pos`, the last those past the
    // end.
    // The most bits that one eight-byte word holds at any bit offset.
    static constexpr uint32_t kOneTakeBits = 64 - 7;
    [[gnu::always_inline]] static void copyAt(unsigned char* data, uint32_t pos, const unsigned char* source,
                                              uint32_t from, uint32_t bits) {
        if (bits <= kOneTakeBits) {
            // One word of the source holds them at any bit offset, and one word of the stream
            // takes them (putAt's ninth byte is never needed).
            uint64_t word;
            __builtin_memcpy(&word, source + (from >> 3), 8);
            putAt(data, pos, (word >> (from & 7)) & ((uint64_t(1) << bits) - 1), bits);
            return;
        }
        unsigned char* out = data + (pos >> 3);
        const unsigned char* in = source + (from >> 3);
        const int behind = static_cast<int>(from & 7) - static_cast<int>(pos & 7);
        const unsigned r = static_cast<unsigned>(behind) & 63;
        uint64_t low = 0;
        if (behind >= 0) {
            __builtin_memcpy(&low, in, 8);
            in += 8;
        }
        const auto shifted = [r](uint64_t high, uint64_t lowWord) {
#if defined(__x86_64__)
            // The shift pair in one instruction (r is below 64).
            __asm__("shrdq %%cl, %1, %0" : "+r"(lowWord) : "r"(high), "c"(r) : "cc");
            return lowWord;
#else
            return r == 0 ? lowWord : (lowWord >> r) | (high << (64 - r));
#endif
        };
        const auto merge = [](unsigned char* to, uint64_t word, uint64_t theirsKept) {
            uint64_t theirs;
            __builtin_memcpy(&theirs, to, 8);
            word = (word & ~theirsKept) | (theirs & theirsKept);
            __builtin_memcpy(to, &word, 8);
        };
        uint32_t left = (pos & 7) + bits;  // counted from the first byte's bit 0
        uint64_t keep = (uint64_t(1) << (pos & 7)) - 1;
        uint64_t high;
        if (left > 64) {
            // The first word keeps the stream's bits below `pos`; the words between it and the
            // last are the stream's alone.
            __builtin_memcpy(&high, in, 8);
            merge(out, shifted(high, low), keep);
            low = high;
            keep = 0;
            for (left -= 64, in += 8, out += 8; left > 64; left -= 64, in += 8, out += 8) {
                __builtin_memcpy(&high, in, 8);
                const uint64_t word = shifted(high, low);
                __builtin_memcpy(out, &word, 8);
                low = high;
            }
        }
        __builtin_memcpy(&high, in, 8);
        merge(out, shifted(high, low), keep | (left == 64 ? 0 : ~uint64_t(0) << left));
    }
    [[gnu::always_inline]] static void putAt(unsigned char* data, uint32_t pos, uint64_t v, uint32_t numBits) {
        unsigned char* out = data + (pos >> 3);
        const uint32_t shift = pos & 7;
        const uint64_t field = numBits == 64 ? ~uint64_t(0) : (uint64_t(1) << numBits) - 1;
        uint64_t word;
        __builtin_memcpy(&word, out, 8);
        word = (word & ~(field << shift)) | (v << shift);
        __builtin_memcpy(out, &word, 8);
        if (shift + numBits > 64) {
            // The ninth byte takes what the shift pushed past the word.
            const unsigned high = (1u << (shift + numBits - 64)) - 1u;
            out[8] = static_cast<unsigned char>((out[8] & ~high) | (static_cast<unsigned>(v >> (64 - shift)) & high));
        }
    }
    void appendBitsChecked(const unsigned char* source, uint32_t from, uint32_t bits);
    bool roomForChecked(uint32_t bits);
    void noteCountGap(uint32_t& count);
    void writeUnsignedFloatChecked(float v, uint32_t numBits);
    void refuseSignedFloat(float v);
    int writeVectorClass(const float p[3], const float base[3], float precision, const uint32_t* table);
    void readVectorClass(float out[3], const float base[3], float precision, const uint32_t* table);

    unsigned char* mData = nullptr;
    uint32_t mByteSize = 0;
    uint32_t mByteLimit = 0;
    uint32_t mBitLimit = 0;
    bool mOwnsData = false;
    uint32_t mReadPos = 0;
    uint32_t mWritePos = 0;
    uint32_t mBitSize = 0;
    // The bytes from the start of a buffer the stream owns that may hold a set bit beyond the
    // size: those of a larger size it had (setByteSize lowers it without clearing) or the whole
    // buffer once it was handed out for writing. reset() clears these and the size's, not more:
    // the stream's own writes never go past its size, and rewind() clears what it takes back.
    uint32_t mTouchedBytes = 0;
    bool mError = false;
    int mErrorCode = ErrNone;
    BSPosition mRedirectSaved;
    int mMode = WriteMode;
    bool mMarkActive = false;
    BSPosition mMarkPos;
    uint32_t mMarkBitSize = 0;
    bool mRedirectActive = false;
    float mReference[3] = {0.0f, 0.0f, 0.0f};
    bool mHasReference = false;
    std::vector<Gap>* mGaps = nullptr;
};

}  // namespace vosk::zarn::io
