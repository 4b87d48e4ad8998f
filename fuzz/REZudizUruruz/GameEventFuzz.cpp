// Feeds arbitrary bytes to a client connection as a sequence of received packets: each packet is
// a length byte and that many bytes. The connection reads the header and offers each section to
// its manager, as the server does for a client; a failed section ends the connection,
// as it would the client's. Every registered event's reader is reached through its type number.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "FuzzPackets.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameEvent.h"
#include "REZudizUruruz/GameEventMaker.h"
#include "REZudizUruruz/GameEventManager.h"

using namespace vosk::qv;
using vosk::zarn::io::BitStream;

namespace {

// Two readers of the shapes the events use, under type numbers the catalogue leaves free: fixed
// fields, and a text with an 8-bit length.
class FuzzNumberEvent : public StreamableEvent {
public:
    uint32_t value = 0;
    int32_t signedValue = 0;
    GameEventType getType() const override { return static_cast<GameEventType>(14); }
    bool serialize(BitStream* s) override {
        s->writeUInt(getType(), kGameEventTypeBits);
        s->writeUInt(value, 32);
        s->writeSInt(signedValue, 12);
        return endStreaming(s);
    }
    bool deSerialize(BitStream* s) override {
        value = s->readUInt(32);
        signedValue = s->readSInt(12);
        return endStreaming(s);
    }
};

class FuzzTextEvent : public StreamableEvent {
public:
    char text[64] = {};
    GameEventType getType() const override { return static_cast<GameEventType>(27); }
    bool serialize(BitStream* s) override {
        uint32_t n = 0;
        while (n < 63 && text[n]) ++n;
        s->writeUInt(getType(), kGameEventTypeBits);
        s->writeUInt(n, 8);
        for (uint32_t i = 0; i < n; ++i) s->writeUInt(static_cast<unsigned char>(text[i]), 8);
        return endStreaming(s);
    }
    bool deSerialize(BitStream* s) override {
        uint32_t n = s->readUInt(8);
        if (n > 63) {
            s->clearError();
            return false;
        }
        for (uint32_t i = 0; i < n; ++i) text[i] = static_cast<char>(s->readUInt(8));
        text[n] = '\0';
        return endStreaming(s);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    static bool ready = false;
    vosk::zarn::setChannelStream(&sink);
    if (!ready) {
        ready = true;
        GameEvent::initEvents();
        GameEvent::registerEventMaker(static_cast<GameEventType>(14),
                                      &GameEventMakerMaker<FuzzNumberEvent>::m_registerThis);
        GameEvent::registerEventMaker(static_cast<GameEventType>(27),
                                      &GameEventMakerMaker<FuzzTextEvent>::m_registerThis);
    }
    sink.str("");
    {
        ClientConnection connection;
        connection.setConnectionId(1);
        size_t delivered = 0;
        auto handler = [&](int, GameEvent* e) {
            if (e == nullptr || e->getNext() != nullptr) __builtin_trap();
            e->logInfo(false, 1);  // reads every text field the event holds
            ++delivered;
        };
        korrinfuzz::forEachPacket(data, size, [&](BitStream& in) {
            if (!connection.processReceivedPacket(in)) return true;
            return connection.processSections(in, handler, handler);  // a failure: the server disconnects such a client
        });
        // Whatever was delivered is ahead of nothing still pending in order.
        GameEventManager* events = connection.getGameEventManager();
        if (events->getPendingBlockCount() > GameEventManager::kBlockIndexCount) __builtin_trap();
        (void)delivered;
    }
    vosk::zarn::setChannelStream(nullptr);
    return 0;
}
