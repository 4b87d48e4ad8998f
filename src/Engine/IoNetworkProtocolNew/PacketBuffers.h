#pragma once
// Fixed-size datagram containers: every slot and its 1472-byte buffer exist from construction on,
// and adding or removing never allocates. The slots of a container share one block of
// capacity x 1472 bytes, whose pages are only touched as datagrams land in them.
#include <cstdint>

#include "Engine/IoNetworkProtocolNew/PResult.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"

namespace vosk::zarn::io {

struct Packet {
    uint32_t length = 0;   // whole datagram, header included; 0 = empty slot
    uint32_t readPos = 0;  // offset of the block (7 for a data datagram)
    uint32_t sequence = 0;
    PResult event = PROk;  // not PROk: a connection event carried instead of data
    uint32_t receiveTime = 0;
    unsigned char* data = nullptr;
};

// A ring of `capacity` (a power of two) slots, filled at the back and emptied at the front. The
// containers below give the slots their buffers.
class PacketRing {
public:
    PacketRing(const PacketRing&) = delete;
    PacketRing& operator=(const PacketRing&) = delete;

    Packet* getFront() { return mCount ? &mSlots[mHead] : nullptr; }
    void popFront() {
        if (!mCount) return;
        mSlots[mHead].length = 0;
        mSlots[mHead].sequence = 0;
        mSlots[mHead].event = PROk;
        mHead = (mHead + 1) & mMask;
        // An emptied ring starts again at its first slot: a connection's queue, emptied every
        // frame, keeps writing the same few slots instead of walking its whole block, whose pages
        // are then never touched.
        if (--mCount == 0) mHead = mTail = 0;
    }
    void clear();
    uint32_t size() const { return mCount; }
    uint32_t capacity() const { return mCapacity; }
    bool empty() const { return mCount == 0; }
    bool full() const { return mCount >= mCapacity; }

protected:
    PacketRing() = default;
    ~PacketRing() { delete[] mSlots; }
    // Takes `slots` (already given their buffers) as the ring's `capacity` slots.
    void adopt(Packet* slots, uint32_t capacity);
    // The slot the next push fills (the caller has checked full()), and making it part of the ring.
    Packet& backSlot() { return mSlots[mTail]; }
    void pushBackSlot() {
        mTail = (mTail + 1) & mMask;
        ++mCount;
    }

    Packet* mSlots = nullptr;

private:
    uint32_t mCount = 0, mHead = 0, mTail = 0;
    uint32_t mCapacity = 0, mMask = 0;
};

// The send side.
class PacketBuffer : public PacketRing {
public:
    explicit PacketBuffer(uint32_t capacity);
    ~PacketBuffer();

    bool pushBack(const Packet& packet);
    // The slot the next push fills, for its datagram to be written in place (at most
    // kMaxPacketSize bytes), or null when the buffer is full; pushFilled() then makes it the back.
    Packet* backToFill() { return full() ? nullptr : &backSlot(); }
    void pushFilled() { pushBackSlot(); }

private:
    unsigned char* mBlock = nullptr;
};

// The receive side.
class PacketQueue : public PacketRing {
public:
    explicit PacketQueue(uint32_t capacity);
    ~PacketQueue();

    bool insert(const Packet& packet) {
        if (full()) return false;
        Packet& slot = backSlot();
        slot.event = packet.event;
        if (packet.event == PROk) {
            slot.sequence = packet.sequence;
            slot.length = packet.length < kMaxPacketSize ? packet.length : kMaxPacketSize;
            slot.readPos = packet.readPos;
            slot.receiveTime = packet.receiveTime;
            if (slot.length && packet.data) std::memcpy(slot.data, packet.data, slot.length);
        }
        pushBackSlot();
        return true;
    }

private:
    unsigned char* mBlock = nullptr;
};

// Slots addressed by index and freed by sequence number.
class PacketSaveBuffer {
public:
    explicit PacketSaveBuffer(uint32_t capacity);
    ~PacketSaveBuffer();
    PacketSaveBuffer(const PacketSaveBuffer&) = delete;
    PacketSaveBuffer& operator=(const PacketSaveBuffer&) = delete;

    bool insert(const Packet& packet);
    Packet* get(uint32_t index);
    bool remove(uint32_t sequence);
    void clear();
    uint32_t size() const { return mCount; }

private:
    uint32_t mCount = 0;
    Packet* mSlots = nullptr;
    unsigned char* mBlock = nullptr;
    uint32_t mCapacity = 0;
};

}  // namespace vosk::zarn::io
