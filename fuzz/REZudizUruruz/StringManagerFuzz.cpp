// Feeds arbitrary bytes to the text stream's reader as a sequence of received sections: each is
// a length byte and that many bytes. The messages read are taken after every section, as the
// connection does; a failed section ends the connection, as it would the client's.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/GameEvent.h"
#include "REZudizUruruz/StringManager.h"
#include "FuzzPackets.h"

using namespace vosk::qv;
using vosk::zarn::io::BitStream;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korrinfuzz::QuietChannels quiet;
    static bool ready = false;
    if (!ready) {
        ready = true;
        GameEvent::initEvents();
    }
    auto* manager = new StringManager();
    korrinfuzz::forEachPacket(data, size, [&](BitStream& in) {
        const bool ok = manager->processReceivedPacket(in);
        if (in.hasError() || in.getReadPos() > in.getBitSize()) __builtin_trap();
        while (GameEvent* e = manager->getNextRcvdEvent()) {
            auto* m = static_cast<StringManagerEvent*>(e);
            const size_t n = strnlen(m->getText(), StringManagerEvent::kMaxLength + 1);
            if (m->getLength() < 1 || m->getLength() > StringManagerEvent::kMaxLength) __builtin_trap();
            if (n > static_cast<size_t>(m->getLength())) __builtin_trap();  // terminated within its length
            if (m->getTarget() != SayTeam && m->getTarget() != SayAll) __builtin_trap();
            if (m->getSender() < -1 || m->getSender() > 255) __builtin_trap();
            // A message read can be written again.
            BitStream out(128);
            if (!m->serialize(&out)) __builtin_trap();
            delete e;
        }
        if (!ok && manager->getError() != SMErrBadSection) __builtin_trap();
        return ok;  // a failed section ends the connection
    });
    manager->release();
    return 0;
}
