#pragma once
// The text lines of a string-stream section as a client reads them: the sender's section written
// into a packet and read back by a receiving string manager.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/GameEvent.h"
#include "REZudizUruruz/StringManager.h"

namespace korrintest {

struct TextMessage {
    std::string text;
    int target, sender;
    bool serverFlag, extraFlag;
    bool operator==(const TextMessage&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TextMessage& m) {
    return out << '"' << m.text << "\" target " << m.target << " sender " << m.sender << " flags " << m.serverFlag
               << m.extraFlag;
}

inline TextMessage messageOf(vosk::qv::GameEvent* e) {
    auto* m = static_cast<vosk::qv::StringManagerEvent*>(e);
    EXPECT_EQ(static_cast<int>(std::string(m->getText()).size()), m->getLength());
    return {m->getText(), m->getTarget(), m->getSender(), m->getServerFlag(), m->getExtraFlag()};
}

// Writes the sender's section after `offset` bits and returns the number of messages the
// receiver read from it (-1 when reading failed); the received messages are appended to `got`.
inline int passSection(vosk::qv::StringManager& sender, vosk::qv::StringManager& receiver,
                       std::vector<TextMessage>& got, uint32_t offset = 0, uint32_t byteLimit = 0) {
    vosk::zarn::io::BitStream out(1400);
    out.setByteLimit(byteLimit);
    out.skipBits(offset);
    vosk::qv::PacketStatus status;
    if (sender.transmit(out, status, 0) == 0 && out.getBitSize() == offset) return 0;
    vosk::zarn::io::BitStream in(1400);
    in.loadReceived(out.getData(), out.getByteSize());
    in.skipBits(offset);
    if (!receiver.processReceivedPacket(in)) return -1;
    int n = 0;
    while (vosk::qv::GameEvent* e = receiver.getNextRcvdEvent()) {
        got.push_back(messageOf(e));
        delete e;
        ++n;
    }
    return n;
}

}  // namespace korrintest
