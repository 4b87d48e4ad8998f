#include "Engine/IoNetworkProtocolNew/PacketBuffers.h"

#include <sys/mman.h>

#include <cstring>
#include <mutex>
#include <new>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define KORRIN_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define KORRIN_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#endif
#endif
#ifndef KORRIN_POISON
#define KORRIN_POISON(p, n) ((void)(p), (void)(n))
#define KORRIN_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace vosk::zarn::io {

namespace {

bool isPowerOfTwo(uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

bool fitsOneDatagram(const Packet& packet) {
    if (packet.length > kMaxPacketSize) {
        formatDebug("Packet to big!!! %d", static_cast<int>(packet.length));
        return false;
    }
    return true;
}

void copyPacket(Packet& slot, const Packet& packet) {
    slot.length = packet.length;
    slot.readPos = packet.readPos;
    slot.sequence = packet.sequence;
    slot.receiveTime = packet.receiveTime;
    if (packet.length && packet.data) std::memcpy(slot.data, packet.data, packet.length);
}

// A zeroed block of `bytes` mapped on its own: its pages take memory only once written, so the
// pages of a new connection's queue are only touched as datagrams land in them. (calloc gives no
// such promise: once the heap has handed back a large block, blocks of this size come from the
// heap, whose recycled memory calloc clears page by page.)
unsigned char* mapBlock(size_t bytes) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block != MAP_FAILED ? static_cast<unsigned char*>(block) : nullptr;
}

void unmapBlock(unsigned char* block, size_t bytes) {
    if (block != nullptr) munmap(block, bytes);
}

// Shared blocks of containers that were destroyed, kept for the next container of the same
// capacity: a server whose clients come and go does not map and unmap a 376 KB receive block per
// connection. A slot's bytes past its length are never read, so a block taken from here is not
// cleared; while it waits here it is poisoned for the address checker.
class SpareBlocks {
public:
    unsigned char* take(uint32_t capacity) {
        std::lock_guard<std::mutex> lock(mMutex);
        for (size_t i = mCount; i-- > 0;)  // the latest given first
            if (mSpare[i].capacity == capacity) {
                unsigned char* block = mSpare[i].block;
                mSpare[i] = mSpare[--mCount];
                KORRIN_UNPOISON(block, size_t(capacity) * kMaxPacketSize);
                return block;
            }
        return nullptr;
    }
    // False when full: the caller frees the block.
    bool give(unsigned char* block, uint32_t capacity) {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mCount == kMax) return false;
        KORRIN_POISON(block, size_t(capacity) * kMaxPacketSize);
        mSpare[mCount++] = {block, capacity};
        return true;
    }

private:
    static constexpr size_t kMax = 4;
    struct Entry {
        unsigned char* block;
        uint32_t capacity;
    };
    std::mutex mMutex;
    Entry mSpare[kMax] = {};
    size_t mCount = 0;
};

SpareBlocks& spareBlocks() {
    static SpareBlocks* spare = new SpareBlocks();  // outlives every container, even static ones
    return *spare;
}

void freeSharedBlock(unsigned char* block, uint32_t capacity) {
    if (block != nullptr && !spareBlocks().give(block, capacity)) unmapBlock(block, size_t(capacity) * kMaxPacketSize);
}

// Allocates `capacity` slots sharing one block of capacity x kMaxPacketSize bytes (freed with
// freeSharedBlock); on failure reports it for `owner` and leaves both null.
bool allocateSharedSlots(uint32_t capacity, Packet*& slots, unsigned char*& block, const char* owner) {
    slots = capacity ? new (std::nothrow) Packet[capacity] : nullptr;
    block = capacity ? spareBlocks().take(capacity) : nullptr;
    if (capacity && block == nullptr) block = mapBlock(size_t(capacity) * kMaxPacketSize);
    if (slots == nullptr || block == nullptr) {
        streamError() << "Failed to allocate memory for " << owner;
        delete[] slots;
        freeSharedBlock(block, capacity);
        slots = nullptr;
        block = nullptr;
        return false;
    }
    for (uint32_t i = 0; i < capacity; ++i) slots[i].data = block + size_t(i) * kMaxPacketSize;
    return true;
}

}  // namespace

// ---- PacketRing ----

void PacketRing::adopt(Packet* slots, uint32_t capacity) {
    mSlots = slots;
    mCapacity = capacity;
    mMask = capacity - 1;
}

void PacketRing::clear() {
    while (mCount) popFront();
    mHead = mTail = 0;
}

// ---- PacketBuffer ----

PacketBuffer::PacketBuffer(uint32_t capacity) {
    if (!isPowerOfTwo(capacity)) {
        streamError() << "Failed to allocate memory for PacketBuffer";
        return;
    }
    Packet* slots = nullptr;
    if (allocateSharedSlots(capacity, slots, mBlock, "PacketBuffer")) adopt(slots, capacity);
}

PacketBuffer::~PacketBuffer() { freeSharedBlock(mBlock, capacity()); }

bool PacketBuffer::pushBack(const Packet& packet) {
    if (!fitsOneDatagram(packet)) return false;
    if (full()) return false;
    copyPacket(backSlot(), packet);
    pushBackSlot();
    return true;
}

// ---- PacketQueue ----

PacketQueue::PacketQueue(uint32_t capacity) {
    if (!isPowerOfTwo(capacity)) {
        streamError() << "Failed to allocate memory for PacketQueue";
        return;
    }
    Packet* slots = nullptr;
    if (allocateSharedSlots(capacity, slots, mBlock, "PacketQueue")) adopt(slots, capacity);
}

PacketQueue::~PacketQueue() { freeSharedBlock(mBlock, capacity()); }

// ---- PacketSaveBuffer ----

PacketSaveBuffer::PacketSaveBuffer(uint32_t capacity) {
    if (allocateSharedSlots(capacity, mSlots, mBlock, "PacketSaveBuffer")) mCapacity = capacity;
}

PacketSaveBuffer::~PacketSaveBuffer() {
    delete[] mSlots;
    freeSharedBlock(mBlock, mCapacity);
}

bool PacketSaveBuffer::insert(const Packet& packet) {
    if (!fitsOneDatagram(packet)) return false;
    if (mCount >= mCapacity) return false;
    uint32_t index = 0;
    if (mCount != 0) {
        index = mCapacity;
        for (uint32_t i = mCapacity; i-- > 0;)
            if (mSlots[i].length == 0) {
                index = i;
                break;
            }
        if (index == mCapacity) return false;
    }
    copyPacket(mSlots[index], packet);
    ++mCount;
    return true;
}

Packet* PacketSaveBuffer::get(uint32_t index) {
    if (index >= mCapacity || mSlots[index].length == 0) return nullptr;
    return &mSlots[index];
}

bool PacketSaveBuffer::remove(uint32_t sequence) {
    for (uint32_t i = 0; i < mCapacity; ++i)
        if (mSlots[i].length != 0 && mSlots[i].sequence == sequence) {
            mSlots[i].length = 0;
            --mCount;
            return true;
        }
    return false;
}

void PacketSaveBuffer::clear() {
    for (uint32_t i = 0; i < mCapacity; ++i) mSlots[i].length = 0;
    mCount = 0;
}

}  // namespace vosk::zarn::io
