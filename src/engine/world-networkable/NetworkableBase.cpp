/*
 * Supplies what the component templates share: memory for components and their rings, reading and
 * placing an object's transformation, small stream helpers, and the bookkeeping of received
 * records. Memory comes from two pools once initMemory has made them, and from the heap before
 * that. A received update first advances the history, then reads its fields; if it is refused, the
 * saved indices are put back. Failures are kept as the stream's error state until a finishing or
 * reporting helper clears it.
 */
#include "engine/world-networkable/NetworkableBase.h"

#include <cmath>
#include <new>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::zarn::world {

IMemoryPool* NetworkableBase::mMemoryPool = nullptr;
IMemoryPool* NetworkableBase::mUpdateMemoryPool = nullptr;

// Chunks hold 2048 components and 512 rings, as many as the 32-bit blocks of 100 and 2368 bytes.
void NetworkableBase::initMemory() {
    // The block sizes must be set before this call, as they fix the pools' layout. The null tests
    // make a repeated call harmless to blocks already handed out.
    if (mMemoryPool == nullptr) mMemoryPool = createMemoryPool(g_memBlockSize, g_memBlockSize * 2048, false, 0);
    if (mUpdateMemoryPool == nullptr)
        mUpdateMemoryPool = createMemoryPool(g_updateBlockSize, g_updateBlockSize * 512, false, 0);
}

// Before the module made the pools (tools and tests without it) memory comes from the heap.
void* takeRingBlock(size_t bytes) {
    if (NetworkableBase::mUpdateMemoryPool != nullptr && bytes <= size_t(NetworkableBase::g_updateBlockSize))
        return NetworkableBase::mUpdateMemoryPool->alloc(bytes);
    return ::operator new(bytes, std::nothrow);
}

void giveRingBlock(void* block) {
    if (block == nullptr) return;
    if (NetworkableBase::mUpdateMemoryPool != nullptr)
        NetworkableBase::mUpdateMemoryPool->free(block);
    else
        ::operator delete(block);
}

void* takeComponentBlock(size_t bytes, bool& fromPool) {
    // The caller stores this answer in the component, because giveComponentBlock cannot tell from
    // the address where a block came from.
    fromPool = NetworkableBase::mMemoryPool != nullptr && bytes <= size_t(NetworkableBase::g_memBlockSize);
    if (fromPool) return NetworkableBase::mMemoryPool->alloc(bytes);
    return ::operator new(bytes, std::nothrow);
}

void giveComponentBlock(void* block, bool fromPool) {
    if (block == nullptr) return;
    if (fromPool && NetworkableBase::mMemoryPool != nullptr)
        NetworkableBase::mMemoryPool->free(block);
    else
        ::operator delete(block);
}

// ---- Transformations ---------------------------------------------------------------------------

const Mat4& sampledTransformation(const IObject* object) {
    // This choice must agree with placeObject: a carried object's position is relative to its
    // parent on both sides.
    return object->getParent() != nullptr ? object->getRelativeTransformation() : object->getAbsoluteTransformation();
}

void placeObject(IObject* object, const Quat& rotation, const Vec3& position) {
    if (object == nullptr) return;
    Mat4 m;
    rotation.toMat(m);
    // The translation follows toMat, so whatever that left in these cells is replaced.
    m(3, 0) = position.x;
    m(3, 1) = position.y;
    m(3, 2) = position.z;
    if (object->getParent() != nullptr)
        object->setRelativeTransformation(m);
    else
        object->setAbsoluteTransformation(m);
}

// ---- Stream helpers -----------------------------------------------------------------------------

void writeRotation(io::BitStream& stream, const Quat& q, uint32_t bits) { stream.writeQuaternion(q, bits); }

void readRotation(io::BitStream& stream, Quat& q, uint32_t bits) { stream.readQuaternion(q, bits); }

void refuseUnlessFinite(io::BitStream& stream, float value) {
    // The error stays set while the remaining fields are read; the reader skeleton tests it
    // afterwards.
    if (!std::isfinite(value)) stream.setError(io::BitStream::ErrOutOfRange);
}

uint32_t streamPosition(const io::BitStream& stream) {
    // Callers subtract two of these positions to count bits, so the mode must not change in
    // between.
    return stream.getMode() == io::BitStream::ReadMode ? stream.getReadPos() : stream.getWritePos();
}

void reportWriteInReadMode(const io::BitStream& stream) {
    // This reports the wrong mode but does not stop the caller, which goes on with its write.
    if (stream.getMode() != io::BitStream::WriteMode) formatError("cant writeBits when stream in readMode");
}

void reportReadInWriteMode(const io::BitStream& stream) {
    if (stream.getMode() != io::BitStream::ReadMode) formatError("cant readBits when stream in writeMode");
}

void writeStateMask(io::BitStream& stream, uint32_t mask, uint32_t bits) { stream.writeUInt(mask, bits); }

uint32_t readStateMask(io::BitStream& stream, uint32_t bits) {
    // Zeroed because a narrow mask fills fewer than four bytes. The buffer's size is also why the
    // width is capped at 32.
    unsigned char bytes[4] = {0, 0, 0, 0};
    if (bits > 32) bits = 32;
    if (!stream.readBits(bytes, bits)) return 0;  // an underrun marked the stream failed
    // Assembled low byte first, whatever the host's byte order: bytes 0x05 and 0x02 give 0x205.
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}

NetworkableBase::ReceivedHistory NetworkableBase::advanceReceivedHistory(bool resetHistory, uint32_t& previous) {
    // Taken before anything changes, so that restoring also brings back the pending first update.
    const ReceivedHistory saved{mSampleCount, mNewestIndex, mOldestIndex, mFirstUpdatePending};
    if (mFirstUpdatePending) {
        mFirstUpdatePending = false;
        resetHistory = true;
    }
    if (resetHistory) mSampleCount = 0;
    previous = 0;
    // The new record and its predecessor are both slot 0 here, so there is no older record to step
    // from.
    if (mSampleCount == 0) {
        mNewestIndex = mOldestIndex = 0;
        mSampleCount = 1;
        return saved;
    }
    // A full ring gives up its oldest record. With newest 15 and oldest 0, the oldest becomes 1,
    // the new record takes slot 0, and the count goes from 16 to 15 and back to 16.
    if (mSampleCount == kSampleRingSize) {
        mSampleCount = kSampleRingSize - 1;
        mOldestIndex = (mOldestIndex + 1) % kSampleRingSize;
    }
    previous = mNewestIndex;
    mNewestIndex = (mNewestIndex + 1) % kSampleRingSize;
    ++mSampleCount;
    return saved;
}

void NetworkableBase::restoreReceivedHistory(const ReceivedHistory& saved) {
    mSampleCount = saved.count;
    mNewestIndex = saved.newest;
    mOldestIndex = saved.oldest;
    mFirstUpdatePending = saved.firstPending;
}

bool finishWrite(io::BitStream& stream, uint32_t start, int& bitsWritten) {
    if (stream.hasError()) {
        // Cleared so that the next write on this stream is not judged by this one's failure. The
        // counter is left alone on this path.
        stream.clearError();
        return false;
    }
    // Added to the running total: a write from position 40 to 77 adds 37.
    bitsWritten += static_cast<int>(stream.getWritePos() - start);
    return true;
}

void reportReadError(io::BitStream& stream) { formatReadError(stream, "error reading data"); }

void formatReadError(io::BitStream& stream, const char* text) {
    // Passing the text as an argument keeps a percent sign in it from being read as a format
    // directive.
    formatError("%s", text);
    stream.clearError();
}

}  // namespace vosk::zarn::world
