#pragma once
// Fixed-size datagram containers: every slot and its 1472-byte buffer exist from construction on,
// and adding or removing never allocates.
#include <cstdint>

#include "Engine/IoNetworkProtocolNew/PResult.h"

namespace vosk::zarn::io {

struct Packet {
    uint32_t length = 0;   // whole datagram, header included; 0 = empty slot
    uint32_t readPos = 0;  // offset of the block (7 for a data datagram)
    uint32_t sequence = 0;
    PResult event = PROk;  // not PROk: a connection event carried instead of data
    uint32_t receiveTime = 0;
    unsigned char* data = nullptr;
};

// The send side: a ring of `capacity` (a power of two) slots with their own buffers.
class PacketBuffer {
public:
    explicit PacketBuffer(uint32_t capacity);
    ~PacketBuffer();
    PacketBuffer(const PacketBuffer&) = delete;
    PacketBuffer& operator=(const PacketBuffer&) = delete;

    bool pushBack(const Packet& packet);
    Packet* getFront();
    void popFront();
    void clear();
    uint32_t size() const { return mCount; }
    uint32_t capacity() const { return mCapacity; }
    bool empty() const { return mCount == 0; }
    bool full() const { return mCount >= mCapacity; }

private:
    uint32_t mCount = 0, mHead = 0, mTail = 0;
    Packet* mSlots = nullptr;
    uint32_t mCapacity = 0, mMask = 0;
};

// The receive side: a ring of slots sharing one block of capacity x 1472 bytes.
class PacketQueue {
public:
    explicit PacketQueue(uint32_t capacity);
    ~PacketQueue();
    PacketQueue(const PacketQueue&) = delete;
    PacketQueue& operator=(const PacketQueue&) = delete;

    bool insert(const Packet& packet);
    Packet* getFront();
    void popFront();
    void clear();
    uint32_t size() const { return mCount; }
    uint32_t capacity() const { return mCapacity; }
    bool full() const { return mCount >= mCapacity; }

private:
    uint32_t mCount = 0, mHead = 0, mTail = 0;
    Packet* mSlots = nullptr;
    unsigned char* mBlock = nullptr;
    uint32_t mCapacity = 0, mMask = 0;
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
