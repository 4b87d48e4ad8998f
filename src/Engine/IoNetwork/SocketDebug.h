/*
 * Keeps the settings, clock and packet queue of a socket that stands in front of another one.
 * Owners set the lag range and the fault ratios, then call pulse() regularly with the elapsed
 * seconds, since a queued packet waits until a pulse carries the clock to its due time. Everything
 * starts at zero, so without settings no lag is added, but packets still pass through the queue.
 */
#pragma once
// A decorator that simulates a bad network (loss, lag, reordering, duplication, truncation,
// corruption, failed name lookups) in front of another socket. Its clock moves only by pulse().
#include <memory>
#include <vector>

#include "Engine/IoNetwork/SocketForwarder.h"

namespace vosk::network {

class SocketDebug : public SocketForwarder<ISocket> {
public:
    // A datagram with its own copy of the bytes and the address it had when sent, so a later
    // change of peer does not redirect it.
    struct Packet {
        Address address;
        std::vector<unsigned char> bytes;
        int length = 0;
        float dueTime = 0.0f;
    };
    // Duplicates and random extras take these places as well, so a burst between two pulses can
    // lose real packets.
    static constexpr int kQueueCapacity = 10;
    static constexpr int kScratchSize = 2048;

    SocketDebug() = default;
    explicit SocketDebug(ISocket* wrapped) { init(wrapped); }
    ~SocketDebug() override = default;

    // The wrapped socket is only borrowed: the destructor does not delete it, and it must outlive
    // its use here.
    void init(ISocket* wrapped) { mWrapped = wrapped; }
    // Advances the clock and sends every queued packet that is due.
    void pulse(float seconds);
    void setLagRange(float minimum, float maximum) {
        mLagMin = minimum;
        mLagMax = maximum;
    }
    void setDropRatio(float ratio) { mDropRatio = clampUnit(ratio); }
    float getDropRatio() const { return mDropRatio; }
    void setReorderRatio(float ratio) { mReorderRatio = clampUnit(ratio); }
    void setCorruptRatio(float ratio) { mCorruptRatio = ratio; }
    void setSpoofingRatio(float ratio) { mSpoofingRatio = ratio; }
    void setDuplicateRatio(float ratio) { mDuplicateRatio = ratio; }
    void setCatalogRatio(float ratio) { mCatalogRatio = ratio; }
    void setSizeRatio(float ratio) { mSizeRatio = ratio; }
    // The packet queued last is not necessarily the one due last, because reordering and
    // duplicates vary the due times.
    float getTimeOfLastPacket() const { return mQueue.empty() ? 0.0f : mQueue.back()->dueTime; }
    float getClock() const { return mClock; }
    int getQueuedCount() const { return static_cast<int>(mQueue.size()); }

    void close() override;
    bool send(const unsigned char* data, int length) override;
    int receiveFrom(unsigned char* buffer, int size) override;
    int receive(unsigned char* buffer, int size) override;
    bool setBroadcast(unsigned short port) override;
    void setPeerAddress(const Address& address) override;
    const Address& getPeerAddress() const override;
    bool stringToNameAndPort(const std::string& text, std::string* name, unsigned short* port) override;
    int nameToAddress(const std::string& text, Address* out, std::list<Address>* others) override;
    bool getBlockingMode() const override;
    bool setBlockingMode(bool blocking) override;

private:
    // Out-of-range ratios are pulled to the nearest end: 1.5 becomes 1 and -0.2 becomes 0.
    static float clampUnit(float r) { return r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r); }
    void queue(const Address& to, const unsigned char* data, int length);
    bool enqueue(const Address& to, const unsigned char* data, int length, float due);

    float mLagMin = 0.0f, mLagMax = 0.0f;
    float mCorruptRatio = 0.0f, mSpoofingRatio = 0.0f, mDuplicateRatio = 0.0f, mDropRatio = 0.0f, mCatalogRatio = 0.0f,
          mSizeRatio = 0.0f, mReorderRatio = 0.0f;
    unsigned char mScratch[kScratchSize] = {};
    std::vector<std::unique_ptr<Packet>> mQueue;
    float mClock = 0.0f;
    // getPeerAddress() returns a reference, so it needs an object to refer to while no socket is
    // wrapped.
    Address mNoPeer;
};

}  // namespace vosk::network
