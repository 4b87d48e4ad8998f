// Feeds arbitrary datagrams to a transport connection as its owner would: each input is a list
// of datagrams, each preceded by a 16-bit little-endian length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetworkProtocolNew/SWConnection.h"

using namespace vosk::zarn::io;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    vosk::zarn::setChannelStream(&sink);
    sink.str("");
    // One connection for the whole run (a new one maps a large receive queue): reset() gives back
    // the sequences, queues, delivery verdicts and counts of a new one, all that the input reaches.
    static SWConnection c;
    c.reset();
    c.setConnectionId(1);
    // Pretend twenty datagrams went out so that acknowledgements have something to confirm.
    unsigned char block[4] = {1, 2, 3, 4};
    for (int i = 0; i < 20; ++i) c.addPacketToSendBuffer(block, 4, 0);
    c.mNumSent = 20;

    size_t pos = 0;
    while (pos + 2 <= size) {
        size_t length = data[pos] | (size_t(data[pos + 1]) << 8);
        pos += 2;
        if (length > size - pos) length = size - pos;
        if (length > kMaxPacketSize) length = kMaxPacketSize;
        // Exact-size copy: reading past the datagram is caught.
        std::vector<unsigned char> datagram(data + pos, data + pos + length);
        pos += length;
        if (datagram.size() < kHeaderSize) continue;
        PacketHeader h = PacketHeader::read(datagram.data());
        bool refused = false;
        switch (h.kind) {
            case KindData: c.receiveData(datagram.data(), static_cast<uint32_t>(datagram.size()), 0, &refused); break;
            case KindPingRequest:
                if (datagram.size() == kPingRequestSize && datagram[12] == 1) c.catchUpSequence(h.sequence);
                c.confirmPacket(h.ackSequence, h.ackMask);
                break;
            default: c.confirmPacket(h.ackSequence, h.ackMask); break;
        }
        unsigned char out[kMaxPacketSize];
        uint32_t n = 0;
        PResult r;
        while ((r = c.getPacketFromRecvQueue(out, &n)) != PRNoPacket) {
            if (r == PROk && (n == 0 || n > kMaxBlockSize)) abort();
        }
        bool delivered;
        while (c.getPacketDeliveryStatus(delivered)) {
        }
        if (c.mLastReceivedSequence > 63 || c.mLastConfirmedSequence > 63) abort();
    }
    vosk::zarn::setChannelStream(nullptr);
    return 0;
}
