/*
 * Keeps vertex and index data in plain heap memory, reached either through a locked pointer or by
 * copying into it with update. Both block kinds work out their byte size in 64 bits and refuse
 * what does not fit in 32, and each lock or update passes a range check before memory is touched.
 * A vertex block gets its storage in create, while a dynamic index block waits for its first lock
 * or update and grows on demand. Failures are reported through Debug and returned as false.
 */
#include "Engine/RendMisc/RenderBlocks.h"

#include <cstring>
#include <new>

#include "Engine/Core/Debug.h"

namespace vosk::zarn::rend {

namespace {

const char* const kIndexBlockPath = "Engine/RendMisc/MemIndexBlock";
const char* const kVertexBlockPath = "Engine/RendMisc/MemVertexBlock";

void reportBlockAssert(const char* path, int line, const char* expression) {
    Debug::constdebug(DTAssert, path, line, expression);
}

// True when offset + size (in 64 bits) stays within the block's bytes; reports the range otherwise.
bool rangeFits(const char* path, int line, uint64_t offset, uint64_t size, uint64_t blockBytes) {
    if (offset + size <= blockBytes) return true;
    Debug::constdebug(DTAssert, path, line, "offset + size <= sizeBytes")
        << "range " << offset << " + " << size << " beyond " << blockBytes << " bytes; refused";
    return false;
}

}  // namespace

// Adds up the bytes of the elements whose bits are set; bits in neither table add nothing. Format
// 0x411 has bits 0, 4 and 10, so its stride is 12 + 12 + 8 = 32.
unsigned int getStride(unsigned int format) {
    auto has = [format](int bit) { return (format >> bit) & 1u; };
    static const struct {
        int bit;
        unsigned int bytes;
    } singles[] = {{0, 12}, {2, 16}, {21, 4}, {22, 8}, {23, 12}, {24, 16}, {29, 16}, {4, 12}, {6, 4}, {8, 4}};
    static const int groups[4][4] = {{9, 10, 11, 25}, {12, 13, 14, 26}, {15, 16, 17, 27}, {18, 19, 20, 28}};
    unsigned int stride = 0;
    for (const auto& s : singles)
        if (has(s.bit)) stride += s.bytes;
    // One group counts once: its first set bit in table order gives 4, 8, 12 or 16 bytes, and the
    // break ignores the rest.
    for (const auto& g : groups)
        for (int k = 0; k < 4; ++k)
            if (has(g[k])) {
                stride += 4u * (k + 1);
                break;
            }
    return stride;
}

// ---- MemVertexBlock ----------------------------------------------------------------------------

bool MemVertexBlock::create(unsigned int blockFormat, unsigned int vertexFormat, unsigned int count) {
    if (count == 0) reportBlockAssert(kVertexBlockPath, 143, "vertexCount > 0");
    const unsigned int stride = getStride(vertexFormat);
    const uint64_t bytes = uint64_t(stride) * count;
    if (bytes > UINT32_MAX) {
        Debug::constdebug(DTAssert, kVertexBlockPath, __LINE__, "sizeBytes < 4 GiB")
            << count << " vertexes of " << stride << " bytes refused";
        return false;
    }
    // Held in a local until it is known to exist, so a failed create leaves the block's former
    // data and fields as they were.
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[bytes]);
    if (!data) {
        Debug::constdebug(DTAssert, kVertexBlockPath, __LINE__, "data != NULL") << bytes << " bytes not available";
        return false;
    }
    mData = std::move(data);
    mVertexCount = count;
    mVertexFormat = vertexFormat;
    mBlockFormat = blockFormat;
    mVertexStride = stride;
    mSizeBytes = static_cast<unsigned int>(bytes);
    return true;
}

bool MemVertexBlock::lock(void** out, unsigned int offset, unsigned int size) {
    if (!rangeFits(kVertexBlockPath, __LINE__, offset, size, mSizeBytes)) return false;
    *out = mData.get() + offset;
    return true;
}

bool MemVertexBlock::update(const void* source, unsigned int offset, unsigned int size) {
    // Size 0 stands for the whole block, which only fits together with offset 0.
    const unsigned int bytes = size == 0 ? mSizeBytes : size;
    if (!rangeFits(kVertexBlockPath, __LINE__, offset, bytes, mSizeBytes)) return false;
    if (bytes != 0) std::memcpy(mData.get() + offset, source, bytes);
    return true;
}

// ---- MemIndexBlock -----------------------------------------------------------------------------

bool MemIndexBlock::allocate() {
    // The old storage goes first, so its contents are never carried over to the new one.
    mRaw.reset();
    mData = nullptr;
    const uint64_t bytes = uint64_t(mIndexCount) * mIndexStride + 16;
    mRaw.reset(new (std::nothrow) uint8_t[bytes]);
    if (!mRaw) {
        Debug::constdebug(DTAssert, kIndexBlockPath, __LINE__, "m_data != NULL") << bytes << " bytes not available";
        mIndexCount = 0;
        return false;
    }
    const uintptr_t at = reinterpret_cast<uintptr_t>(mRaw.get());
    // Moves up to the next multiple of 16, which the 16 spare bytes leave room for: a remainder of
    // 8 moves 8 bytes, and the outer modulo turns 16 into 0 for an aligned address.
    mData = mRaw.get() + ((16 - at % 16) % 16);
    return true;
}

bool MemIndexBlock::create(unsigned int blockFormat, IndexFormatFlags indexFormat, unsigned int count) {
    const unsigned int stride = indexFormat != 0 ? 4 : 2;
    if (uint64_t(count) * stride > UINT32_MAX) {
        Debug::constdebug(DTAssert, kIndexBlockPath, __LINE__, "sizeBytes < 4 GiB")
            << count << " indexes of " << stride << " bytes refused";
        return false;
    }
    mRaw.reset();
    mData = nullptr;
    mIndexCount = count;
    mBlockFormat = blockFormat;
    mIndexFormat = indexFormat;
    mIndexStride = stride;
    if (blockFormat & BlockFormatDynamic) return true;
    if (count == 0) reportBlockAssert(kIndexBlockPath, 103, "m_indexCount > 0");
    return allocate();
}

// Grows the block to hold the request but never shrinks it. With 2-byte indexes and a count of
// 200, a request of 600 bytes raises the count to 300 and reallocates, which invalidates pointers
// from earlier locks.
bool MemIndexBlock::prepareDynamic(unsigned int offset, unsigned int size, int offsetLine, int sizeLine) {
    if (offset != 0) reportBlockAssert(kIndexBlockPath, offsetLine, "offset == 0");
    if (size == 0) reportBlockAssert(kIndexBlockPath, sizeLine, "size > 0");
    const unsigned int needed = size / mIndexStride;
    const bool grew = needed > mIndexCount;
    if (grew) mIndexCount = needed;
    if (grew || mRaw == nullptr) return allocate();
    return true;
}

bool MemIndexBlock::lock(void** out, unsigned int offset, unsigned int size) {
    // Must come before the range check, since it may raise the count that the size depends on.
    if ((mBlockFormat & BlockFormatDynamic) && !prepareDynamic(offset, size, 33, 34)) return false;
    if (!rangeFits(kIndexBlockPath, __LINE__, offset, size, getSizeBytes())) return false;
    *out = mData + offset;
    return true;
}

bool MemIndexBlock::update(const void* source, unsigned int offset, unsigned int size) {
    if ((mBlockFormat & BlockFormatDynamic) && !prepareDynamic(offset, size, 51, 52)) return false;
    const unsigned int bytes = size == 0 ? getSizeBytes() : size;
    if (!rangeFits(kIndexBlockPath, __LINE__, offset, bytes, getSizeBytes())) return false;
    if (bytes != 0) std::memcpy(mData + offset, source, bytes);
    return true;
}

}  // namespace vosk::zarn::rend
