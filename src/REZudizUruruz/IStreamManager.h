#pragma once
// The five streams of a client connection share one interface: each manager appends its section
// to an outgoing packet, learns whether each packet it wrote into arrived, and reads its section
// of every received packet.
#include <cstdint>

#include "Engine/Core/IBase.h"

#include "Engine/IoNetwork/BitStream.h"

namespace vosk::qv {

class StreamLogLimit;

inline constexpr uint32_t IID_IStreamManager = 120004;

// The managers' ids: their registration order in the connection, their bit in a packet's stream
// mask and the order of their sections in the packet.
enum StreamManagerId : int {
    SMPlayerActions = 0,
    SMGameEvents = 1,
    SMGhosts = 2,
    SMStrings = 3,
    SMDownloads = 4,
};
inline constexpr int kStreamMaskBits = 6;  // at most six managers

// getError codes.
enum StreamManagerError : int {
    SMErrNone = 0,
    SMErrResendDoesNotFit = 1,  // a lost block no longer fits into the packet when written again
    SMErrBadSection = 2,        // a received section cannot be read (or player actions cannot be written)
};

// The connection's record of one sent packet, kept in a FIFO in sending order; never sent. The
// bit fields lie from the least significant bit of six consecutive bytes.
struct PacketStatus {
    int32_t packetId = 0;
    double sendTime = 0.0;  // left 0: no manager reads it, so a packet sent reads no clock for it
    uint64_t reserved : 4 = 0;
    uint64_t eventCount : 8 = 0;  // the game-event manager's block
    uint64_t eventBlockIndex : 5 = 0;
    uint64_t ghostCount : 8 = 0;     // the ghost manager's records
    uint64_t streamMask : 6 = 0;     // bit k: the manager with id k wrote a section
    uint64_t downloadCount : 8 = 0;  // the download manager's block
    uint64_t downloadBlockIndex : 5 = 0;
    uint64_t spare : 4 = 0;
    int32_t secondPacketNumber = 0;
    uint8_t spareByte = 0;
};

// No virtual destructor: release() destroys the manager as its own class.
class IStreamManager : public zarn::IBase {
public:
    virtual int getStreamManagerId() const = 0;
    // Takes effect only while the id is still -1.
    virtual void setStreamManagerId(int id) = 0;
    // Reads exactly this manager's section at the stream's read position; false (error 2) when it
    // is malformed or truncated.
    virtual bool processReceivedPacket(zarn::io::BitStream& stream) = 0;
    // The outcome of one sent packet into which this manager wrote.
    virtual void handlePacketStatus(PacketStatus& status, bool& delivered) = 0;
    // Appends the manager's section within `byteBudget` more bytes (0: no further limit) and
    // returns the bytes added; with nothing to send the stream is left exactly as it was.
    virtual int transmit(zarn::io::BitStream& stream, PacketStatus& status, uint32_t byteBudget) = 0;
    virtual void setConnectionId(int id) = 0;
    virtual int getError() = 0;

protected:
    ~IStreamManager() = default;
};

// What every manager keeps: the reference count, the ids, the error code and the bits read by
// the last successful processReceivedPacket.
class StreamManagerBase : public IStreamManager {
public:
    int32_t addRef() override { return ++mRefCount; }
    int32_t release() override;
    zarn::IBase* queryInterface(uint32_t iid) const override;
    int getStreamManagerId() const override { return mStreamManagerId; }
    void setStreamManagerId(int id) override {
        if (mStreamManagerId == -1) mStreamManagerId = id;
    }
    void setConnectionId(int id) override { mConnectionId = id; }
    int getError() override { return mError; }
    int getBitsRead() const { return mBitsRead; }
    int getConnectionId() const { return mConnectionId; }
    // The connection's limit on lines about what its peer sends; without one every line is written.
    void setLogLimit(StreamLogLimit* limit) { mLogLimit = limit; }

protected:
    StreamManagerBase() = default;
    StreamManagerBase(const StreamManagerBase&) = delete;
    StreamManagerBase& operator=(const StreamManagerBase&) = delete;
    virtual ~StreamManagerBase() = default;

    int mBitsRead = 0;
    int32_t mRefCount = 1;
    int mConnectionId = 0;
    int mError = SMErrNone;
    int mStreamManagerId = -1;
    StreamLogLimit* mLogLimit = nullptr;

    // True when a line about the peer's section may be written now.
    bool peerLineAllowed();
};

// The byte budget of one transmit call: lowers the stream's byte limit to the bytes already used
// plus the budget (never above the limit in force; a budget of 0 changes nothing) and restores it
// when it goes out of scope. bytesAdded() counts whole bytes of the stream's size since then.
class StreamByteBudget {
public:
    StreamByteBudget(zarn::io::BitStream& stream, uint32_t budget)
        : mStream(stream), mSavedLimit(stream.getByteLimit()), mBytesBefore(stream.getByteSize()) {
        if (budget == 0) return;
        uint64_t lowered = uint64_t(mBytesBefore) + budget;
        if (mSavedLimit != 0 && lowered > mSavedLimit) lowered = mSavedLimit;
        mStream.setByteLimit(static_cast<uint32_t>(lowered));
    }
    ~StreamByteBudget() { mStream.setByteLimit(mSavedLimit); }
    StreamByteBudget(const StreamByteBudget&) = delete;
    StreamByteBudget& operator=(const StreamByteBudget&) = delete;
    int bytesAdded() const { return static_cast<int>(mStream.getByteSize()) - static_cast<int>(mBytesBefore); }

private:
    zarn::io::BitStream& mStream;
    uint32_t mSavedLimit;
    uint32_t mBytesBefore;
};

// Whether a manager with nothing to write may answer 0 at once: on a stream with no error and no
// marked write open, reserving a section's header and taking it back (or failing to reserve it)
// leaves the stream exactly as it was, so the test stands for the whole attempt.
inline bool emptySectionLeavesStream(const zarn::io::BitStream& stream) {
    return !stream.hasError() && !stream.isMarkedWriteActive();
}

// Fills in `numBits` of `value` at `place`, reserved earlier below the write position (a section's
// header, a size), as setWritePosition, writeUInt and resetWritePosition would. Where the stream
// is in write mode with no redirection open and the place lies within it, which those calls come
// to, it is one patchUInt.
inline void fillIn(zarn::io::BitStream& stream, zarn::io::BSPosition& place, uint32_t value, uint32_t numBits) {
    using zarn::io::BitStream;
    if (stream.getMode() == BitStream::WriteMode && place.mode == BitStream::WriteMode && !stream.isWriteRedirected() &&
        place.pos <= stream.getBitSize()) {
        stream.patchUInt(place.pos, value, numBits);
        return;
    }
    stream.setWritePosition(place);
    stream.writeUInt(value, numBits);
    stream.resetWritePosition();
}

// Where a section begins in an outgoing packet. reserve() remembers the place and the stream's
// size and reserves the section's header bits in a marked write; it is false, with the stream
// unchanged, when they do not fit. rewind() takes the whole section back. The header is filled
// in afterwards between setWritePosition(position) and resetWritePosition().
struct SectionStart {
    zarn::io::BSPosition position;
    uint32_t bitSize = 0;

    bool reserve(zarn::io::BitStream& stream, uint32_t headerBits) {
        stream.getPosition(position);
        bitSize = stream.getBitSize();
        stream.beginMarkedWrite();
        stream.skipBits(headerBits);
        if (stream.hasError()) {
            stream.cancelMarkedWrite();
            return false;
        }
        stream.endMarkedWrite();
        return true;
    }
    void rewind(zarn::io::BitStream& stream) const { stream.rewind(position, bitSize); }
};

}  // namespace vosk::qv
