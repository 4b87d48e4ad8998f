#include "Engine/IoNetworkProtocolNew/PacketBuffers.h"

#include <cstring>
#include <new>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"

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

}  // namespace

// ---- PacketBuffer ----

PacketBuffer::PacketBuffer(uint32_t capacity) {
    if (!isPowerOfTwo(capacity)) {
        streamError() << "Failed to allocate memory for PacketBuffer";
        return;
    }
    mSlots = new (std::nothrow) Packet[capacity];
    bool ok = mSlots != nullptr;
    for (uint32_t i = 0; ok && i < capacity; ++i) {
        mSlots[i].data = new (std::nothrow) unsigned char[kMaxPacketSize]();
        ok = mSlots[i].data != nullptr;
    }
    if (!ok) {
        streamError() << "Failed to allocate memory for PacketBuffer";
        if (mSlots)
            for (uint32_t i = 0; i < capacity; ++i) delete[] mSlots[i].data;
        delete[] mSlots;
        mSlots = nullptr;
        return;
    }
    mCapacity = capacity;
    mMask = capacity - 1;
}

PacketBuffer::~PacketBuffer() {
    for (uint32_t i = 0; i < mCapacity; ++i) delete[] mSlots[i].data;
    delete[] mSlots;
}

bool PacketBuffer::pushBack(const Packet& packet) {
    if (!fitsOneDatagram(packet)) return false;
    if (full()) return false;
    Packet& slot = mSlots[mTail];
    copyPacket(slot, packet);
    mTail = (mTail + 1) & mMask;
    ++mCount;
    return true;
}

Packet* PacketBuffer::getFront() { return mCount ? &mSlots[mHead] : nullptr; }

void PacketBuffer::popFront() {
    if (!mCount) return;
    mSlots[mHead].length = 0;
    mHead = (mHead + 1) & mMask;
    --mCount;
}

void PacketBuffer::clear() {
    while (mCount) popFront();
    mHead = mTail = 0;
}

// ---- PacketQueue ----

PacketQueue::PacketQueue(uint32_t capacity) {
    if (!isPowerOfTwo(capacity)) {
        streamError() << "Failed to allocate memory for PacketQueue";
        return;
    }
    mSlots = new (std::nothrow) Packet[capacity];
    mBlock = new (std::nothrow) unsigned char[size_t(capacity) * kMaxPacketSize]();
    if (mSlots == nullptr || mBlock == nullptr) {
        streamError() << "Failed to allocate memory for PacketQueue";
        delete[] mSlots;
        delete[] mBlock;
        mSlots = nullptr;
        mBlock = nullptr;
        return;
    }
    for (uint32_t i = 0; i < capacity; ++i) mSlots[i].data = mBlock + size_t(i) * kMaxPacketSize;
    mCapacity = capacity;
    mMask = capacity - 1;
}

PacketQueue::~PacketQueue() {
    delete[] mSlots;
    delete[] mBlock;
}

bool PacketQueue::insert(const Packet& packet) {
    if (full()) return false;
    Packet& slot = mSlots[mTail];
    slot.event = packet.event;
    if (packet.event == PROk) {
        slot.sequence = packet.sequence;
        slot.length = packet.length < kMaxPacketSize ? packet.length : kMaxPacketSize;
        slot.readPos = packet.readPos;
        slot.receiveTime = packet.receiveTime;
        if (slot.length && packet.data) std::memcpy(slot.data, packet.data, slot.length);
    }
    mTail = (mTail + 1) & mMask;
    ++mCount;
    return true;
}

Packet* PacketQueue::getFront() { return mCount ? &mSlots[mHead] : nullptr; }

void PacketQueue::popFront() {
    if (!mCount) return;
    mSlots[mHead].length = 0;
    mSlots[mHead].sequence = 0;
    mSlots[mHead].event = PROk;
    mHead = (mHead + 1) & mMask;
    --mCount;
}

void PacketQueue::clear() {
    while (mCount) popFront();
    mHead = mTail = 0;
}

// ---- PacketSaveBuffer ----

PacketSaveBuffer::PacketSaveBuffer(uint32_t capacity) {
    mSlots = new (std::nothrow) Packet[capacity ? capacity : 1];
    mBlock = new (std::nothrow) unsigned char[size_t(capacity ? capacity : 1) * kMaxPacketSize]();
    if (capacity == 0 || mSlots == nullptr || mBlock == nullptr) {
        streamError() << "Failed to allocate memory for PacketSaveBuffer";
        delete[] mSlots;
        delete[] mBlock;
        mSlots = nullptr;
        mBlock = nullptr;
        return;
    }
    for (uint32_t i = 0; i < capacity; ++i) mSlots[i].data = mBlock + size_t(i) * kMaxPacketSize;
    mCapacity = capacity;
}

PacketSaveBuffer::~PacketSaveBuffer() {
    delete[] mSlots;
    delete[] mBlock;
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
