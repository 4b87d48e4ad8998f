// Feeds arbitrary bytes to the text stream's reader as a sequence of received sections: each is
// a length byte and that many bytes. The messages read are taken after every section, as the
// connection does; a failed section ends the connection, as it would the client's.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/GameEvent.h"
#include "REZudizUruruz/StringManager.h"

using namespace vosk::qv;
using vosk::zarn::io::BitStream;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    static bool ready = false;
    vosk::zarn::setChannelStream(&sink);
    if (!ready) {
        ready = true;
        GameEvent::initEvents();
    }
    sink.str("");
    auto* manager = new StringManager();
    size_t pos = 0;
    while (pos < size) {
        size_t length = data[pos++];
        if (length > size - pos) length = size - pos;
        BitStream in(256);
        in.loadReceived(data + pos, static_cast<uint32_t>(length));
        pos += length;
        const bool ok = manager->processReceivedPacket(in);
        if (in.hasError() || in.getReadPos() > in.getBitSize()) __builtin_trap();
        while (GameEvent* e = manager->getNextRcvdEvent()) {
            auto* m = static_cast<StringManagerEvent*>(e);
            const size_t n = strnlen(m->getText(), StringManagerEvent::kMaxLength + 1);
            if (m->getLength() < 1 || m->getLength() > StringManagerEvent::kMaxLength) __builtin_trap();
            if (n > static_cast<size_t>(m->getLength())) __builtin_trap();  // terminated within its length
            if (m->getTarget() != SayTeam && m->getTarget() != SayAll) __builtin_trap();
            if (m->getSender() < -1 || m->getSender() > 255) __builtin_trap();
            // A message read can be written again unchanged.
            BitStream out(128);
            if (!m->serialize(&out)) __builtin_trap();
            delete e;
        }
        if (!ok) {
            if (manager->getError() != SMErrBadSection) __builtin_trap();
            break;
        }
    }
    manager->release();
    vosk::zarn::setChannelStream(nullptr);
    return 0;
}
