/*
 * Puts outgoing datagrams through random faults and a timed queue. send() draws the faults from
 * Chance and hands what is left to queue(), which gives each copy a due time; pulse() later passes
 * the due ones to the wrapped socket. Nothing goes out between two pulses, and calls for receiving
 * go straight through. With no wrapped socket, send() still reports success and the other calls
 * answer with empty or false values.
 */
#include "Engine/IoNetwork/SocketDebug.h"

#include <cstring>

#include "Engine/Math/Chance.h"

namespace vosk::network {

using zarn::Chance;

// The bytes are copied, so the caller may reuse its buffer at once. A full queue refuses the
// packet, which is then simply lost.
bool SocketDebug::enqueue(const Address& to, const unsigned char* data, int length, float due) {
    if (static_cast<int>(mQueue.size()) >= kQueueCapacity) return false;
    auto packet = std::make_unique<Packet>();
    packet->address = to;
    packet->bytes.assign(data, data + length);
    packet->length = length;
    packet->dueTime = due;
    mQueue.push_back(std::move(packet));
    return true;
}

void SocketDebug::queue(const Address& to, const unsigned char* data, int length) {
    // Lags add up when counted from the last queued packet: after one due at 2.0, a lag of 0.3
    // gives 2.3. Counted from a clock of 1.0 it gives 1.3, so this packet overtakes the other.
    float base = Chance::doIt(mReorderRatio) ? mClock : getTimeOfLastPacket();
    float due = base + Chance::between(mLagMin, mLagMax);
    if (!enqueue(to, data, length, due)) return;
    if (Chance::doIt(mDuplicateRatio)) {
        int copies = Chance::between(1, 6);
        // Each copy gets its own shift of up to half a second, so a duplicate can also arrive
        // ahead of its original.
        for (int i = 0; i < copies; ++i) enqueue(to, data, length, due + Chance::between(-0.5f, 0.5f));
    }
}

bool SocketDebug::send(const unsigned char* data, int length) {
    if (mWrapped == nullptr || data == nullptr || length < 0) return true;
    if (Chance::doIt(mDropRatio)) return true;
    const Address to = mWrapped->getPeerAddress();
    if (Chance::doIt(mSizeRatio)) {
        length = length > 1 ? Chance::between(1, length) : 1;
    } else if (Chance::doIt(mCorruptRatio) && length <= kScratchSize) {
        // The random bytes travel as a datagram of their own, queued ahead of the real one. The
        // scratch buffer is free again once queue() returns.
        Chance::bytes(mScratch, length);
        queue(to, mScratch, length);
    }
    queue(to, data, length);
    return true;
}

void SocketDebug::pulse(float seconds) {
    mClock += seconds;
    // Due times are not sorted, so the whole queue is walked. After an erase the next packet has
    // moved into place i, so i stays.
    for (size_t i = 0; i < mQueue.size();) {
        if (mQueue[i]->dueTime <= mClock) {
            std::unique_ptr<Packet> packet = std::move(mQueue[i]);
            mQueue.erase(mQueue.begin() + static_cast<long>(i));
            if (mWrapped) {
                mWrapped->setPeerAddress(packet->address);
                mWrapped->send(packet->bytes.data(), packet->length);
            }
        } else {
            ++i;
        }
    }
}

void SocketDebug::close() {
    if (mWrapped) mWrapped->close();
}
int SocketDebug::receiveFrom(unsigned char* buffer, int size) {
    return mWrapped ? mWrapped->receiveFrom(buffer, size) : 0;
}
int SocketDebug::receive(unsigned char* buffer, int size) { return mWrapped ? mWrapped->receive(buffer, size) : 0; }
bool SocketDebug::setBroadcast(unsigned short port) { return mWrapped && mWrapped->setBroadcast(port); }
void SocketDebug::setPeerAddress(const Address& address) {
    if (mWrapped) mWrapped->setPeerAddress(address);
}
const ISocket::Address& SocketDebug::getPeerAddress() const { return mWrapped ? mWrapped->getPeerAddress() : mNoPeer; }
bool SocketDebug::stringToNameAndPort(const std::string& text, std::string* name, unsigned short* port) {
    return mWrapped && mWrapped->stringToNameAndPort(text, name, port);
}
int SocketDebug::nameToAddress(const std::string& text, Address* out, std::list<Address>* others) {
    // 1 and 2 are failure codes of the real lookup too; 0 would mean success.
    if (Chance::doIt(mCatalogRatio)) return Chance::between(0, 2) == 0 ? 1 : 2;
    return SocketForwarder::nameToAddress(text, out, others);
}
bool SocketDebug::getBlockingMode() const { return mWrapped && mWrapped->getBlockingMode(); }
bool SocketDebug::setBlockingMode(bool blocking) { return mWrapped && mWrapped->setBlockingMode(blocking); }

}  // namespace vosk::network
